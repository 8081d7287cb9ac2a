#pragma once
// The custom window messages exchanged between the panels, the main window and the batch worker.

#include "ui/MessageQueue.h"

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

// Messages of the file list control, for the batch worker (FileListAccess sends them from its thread).
// The number of rows.
constexpr unsigned LVM_GETITEMCOUNT = 0x1004;
// Repaint the whole list.
constexpr unsigned LVM_REDRAWITEMS = 0x1015;
// A cell's text: wParam the row, lParam a ListTextRequest* naming the column and receiving the text.
constexpr unsigned LVM_GETITEMTEXT = 0x1073;
// Set a cell's text: wParam the row, lParam the column, the text in the message text.
constexpr unsigned LVM_SETITEMTEXT = 0x1074;
// Repaint the status icon of the row in wParam (the converting animation).
constexpr unsigned LVM_REDRAWSTATUSICON = tessaly::ui::kUserMessageBase + 300;
// Add the files named on the command line (posted to the main window once it runs).
constexpr unsigned WM_ADD_STARTUP_FILES = tessaly::ui::kUserMessageBase + 301;

// Tell the user that the settings file was damaged (the message text) and the defaults are used;
// posted, so that the box shows once the main window runs.
constexpr unsigned WM_SETTINGS_DAMAGED = tessaly::ui::kUserMessageBase + 305;

// Set the text of the row whose task id is wParam: lParam the column, the text in the message text.
// Nothing is written when no row has that task id any more.
constexpr unsigned LVM_SETTASKITEMTEXT = tessaly::ui::kUserMessageBase + 302;
// The task ids of every row, in list order: lParam a ListTaskIdsRequest* receiving them.
constexpr unsigned LVM_GETTASKIDS = tessaly::ui::kUserMessageBase + 305;
// Every column of the row whose task id is wParam: lParam a ListTaskRowRequest* receiving them
// (found stays false when no row has that task id any more).
constexpr unsigned LVM_GETTASKROW = tessaly::ui::kUserMessageBase + 306;
// To the batch runner: the batch has ended (sent by the worker before it marks the converter idle).
constexpr unsigned WM_BATCH_ENDED = tessaly::ui::kUserMessageBase + 303;
// To the batch runner: advance the converting rows' status animation by one frame.
constexpr unsigned WM_ANIMATION_TICK = tessaly::ui::kUserMessageBase + 304;

// wParam values of WM_OPEN_PATH.
constexpr unsigned kOpenPathOpen = 0;
constexpr unsigned kOpenPathReveal = 1;
