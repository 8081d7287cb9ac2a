#pragma once
// The custom window messages exchanged between the panels, the main window and the batch worker.

#include "app/ui/MessageQueue.h"

// The list has perhaps lost its last row: bring back the empty-list panel when it is empty.
constexpr unsigned WM_LIST_EMPTY_CHECK = tessaly::ui::kUserMessageBase + 100;
// Open a path (wParam 0) or show it in the file manager (wParam 1); the path is the message text.
constexpr unsigned WM_OPEN_PATH = tessaly::ui::kUserMessageBase + 101;
// Recompute the main window's layout.
constexpr unsigned WM_RELAYOUT = tessaly::ui::kUserMessageBase + 103;
// Remove the list row whose index is wParam.
constexpr unsigned WM_REMOVE_ITEM = tessaly::ui::kUserMessageBase + 104;
// To the status bar: a file was converted (path in the message text); open it when the preference says so.
constexpr unsigned WM_OPEN_CONVERTED = tessaly::ui::kUserMessageBase + 1234;
// The close request of a window (what the desktop's close button sends).
constexpr unsigned WM_CLOSE = 0x0010;

// wParam values of WM_OPEN_PATH.
constexpr unsigned kOpenPathOpen = 0;
constexpr unsigned kOpenPathReveal = 1;
