#pragma once
// A one-line text box (GtkEntry) styled to sit flat in a panel: a 1-pixel frame, no theme padding,
// the dialog font. Text is UTF-8.

#include <functional>
#include <string>

#include "ui/Text.h"
#include "ui/Widget.h"

namespace tessaly::ui {

class EditBox : public Widget {
public:
    explicit EditBox(const Font& font = {});

    void setText(const std::string& text);
    std::string text() const;
    void setReadOnly(bool readOnly);
    // Shows every typed character as a bullet.
    void setPasswordMode(bool password);

    void setOnChanged(std::function<void()> callback) { onChanged_ = std::move(callback); }
    void setOnFocusIn(std::function<void()> callback) { onFocusIn_ = std::move(callback); }
    void setOnFocusOut(std::function<void()> callback) { onFocusOut_ = std::move(callback); }

private:
    static void onChangedSignal(GtkEditable*, gpointer self);
    static gboolean onFocusInSignal(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onFocusOutSignal(GtkWidget*, GdkEvent*, gpointer self);

    bool settingText_ = false;
    std::function<void()> onChanged_, onFocusIn_, onFocusOut_;
};

}  // namespace tessaly::ui
