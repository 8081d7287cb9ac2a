#pragma once
// The password dialog for an encrypted PDF: a caption-less window that unrolls downward from the
// bottom of the main window's caption bar, shows the file's name and size over its background picture,
// and asks for the password. "Finish" is enabled while the typed text is not blank; a wrong password
// keeps the dialog open with a message. Enter, Escape and the window's close command do nothing: the
// dialog ends only through "Cancel" or "Finish".

#include <optional>
#include <string>

#include "app/model/DecryptLogic.h"
#include "app/model/FileAdder.h"
#include "ui/EditBox.h"
#include "ui/Image.h"
#include "ui/ImageButton.h"
#include "ui/Timer.h"
#include "ui/TopWindow.h"

class CDlg_Main;

class CDlg_decrypt : public tessaly::ui::TopWindow {
public:
    // The window's title (it has no caption of its own; the desktop's window list shows it).
    static constexpr const char* kTitle = "Password";

    CDlg_decrypt(CDlg_Main& main, const std::string& path, const std::string& fileNameText,
                 const std::string& sizeText);
    ~CDlg_decrypt() override;

    // Runs the dialog; the password and page count when it ended with "Finish".
    std::optional<PasswordAnswer> run();

    // Test hooks: the window's current height and whether it has unrolled completely.
    int currentHeight() const { return height_; }
    bool fullyShown() const { return shown_; }

protected:
    bool onCloseRequest() override { return false; }
    void paintClient(cairo_t* cr, tessaly::ui::Size size) override;

private:
    bool unrollTick();
    bool enableTick();
    void onCancel();
    void onFinish();
    void stopTimers();

    CDlg_Main& main_;
    DecryptLogic logic_;
    tessaly::ui::Image background_;
    tessaly::ui::Size fullSize_;
    int height_ = 0;
    bool shown_ = false;
    bool accepted_ = false;
    tessaly::ui::EditBox* password_;
    tessaly::ui::ImageButton* cancel_;
    tessaly::ui::ImageButton* finish_;
    tessaly::ui::Timer unrollTimer_;  // timer 1
    tessaly::ui::Timer enableTimer_;  // timer 2
};
