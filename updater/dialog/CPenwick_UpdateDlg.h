#pragma once
// The updater's dialog: checks for a new release (in the background when the user asked for the
// check), shows the release with its notes and an "Update" button, downloads the update with its
// progress, speed and remaining time, and installs it. Background threads never touch the window:
// they post messages that the dialog handles on the user-interface thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/MessageQueue.h"
#include "ui/TopWindow.h"
#include "updater/core/CUpdrifter.h"
#include "updater/core/Downloader.h"
#include "updater/core/Installer.h"
#include "updater/core/UpdriftArguments.h"
#include "updater/dialog/AnimatedPicture.h"
#include "updater/dialog/NotesBox.h"
#include "updater/dialog/ProgressBar.h"
#include "updater/dialog/PushButton.h"

namespace tessaly::updater {

class CPenwick_UpdateDlg : public ui::TopWindow, public ui::MessageTarget {
public:
    enum class State {
        Checking,         // a manual check runs in the background
        NoRelease,        // final: no newer release, or the check failed
        NotConfigured,    // final: the installation names no update address, which the dialog says
        UpdateAvailable,  // the release and its notes with "Update" (or, for a program of the
                          // system's package manager, the note that the package manager installs it)
        Downloading,
        Downloaded,      // "Install and Relaunch" offered
        DownloadFailed,  // final
    };

    struct Setup {
        UpdriftArguments arguments;
        std::string resourceFolder;   // the folder of the dialog's pictures, ending in '/'
        std::string iconPath;         // the window icon ("" for none)
        std::string privateFolder;    // the program's private temporary folder, ending in '/'
        bool packageManaged = false;  // the program belongs to the package manager: nothing is installed here
    };

    // The texts drawn into the client area during the download.
    struct ProgressTexts {
        std::string percent, downloaded, total, speed, remaining;
    };

    CPenwick_UpdateDlg(Setup setup, CUpdrifter& engine);
    ~CPenwick_UpdateDlg() override;

    // Dialog start. With a manual check the dialog shows its checking state and checks in the
    // background; otherwise `earlierResult` is the update the program's own check found.
    void initialize(UpdateCheckResult earlierResult);

    State state() const { return state_; }
    UpdateCheckResult checkResult() const { return result_; }
    // True once a release installer was started from the private folder (which must then stay).
    bool installerStarted() const { return installerStarted_; }
    const ProgressTexts& progressTexts() const { return texts_; }
    const std::string& downloadTarget() const { return target_; }

    // The controls, for the program and its tests.
    PushButton& updateButton() { return *update_; }
    PushButton& cancelButton() { return *cancel_; }
    PushButton& installButton() { return *install_; }
    ui::Label& checkingLabel() { return *checking_; }
    ui::Label& newReleaseLabel() { return *newRelease_; }
    ui::Label& versionLabel() { return *version_; }
    ui::Label& downloadStatusLabel() { return *downloadStatus_; }
    ui::Label& speedLabel() { return *speedLabel_; }
    ui::Label& noticeLabel() { return *notice_; }
    ui::Label& noticeDetailLabel() { return *noticeDetail_; }
    ui::Label& packageManagerLabel() { return *packageManager_; }
    NotesBox& notesBox() { return *notes_; }
    ProgressBar& progressBar() { return *progress_; }
    AnimatedPicture& loadingAnimation() { return *loading_; }
    Installer& installer() { return installer_; }

protected:
    bool onCloseRequest() override;
    // Escape works as "Cancel", as in any dialog; Enter does nothing.
    void onDialogKey(bool accept) override;
    void paintClient(cairo_t* cr, ui::Size size) override;
    std::intptr_t handleMessage(const ui::Message& message) override;

private:
    class DownloadReporter;

    void createControls();
    void showChecking();
    void showNoRelease();
    void showNotConfigured();
    void showUpdateAvailable();
    void startDownload();
    void showDownloadOutcome(bool succeeded);
    void installAndRelaunch();
    void refreshProgress();
    void stopThreads();

    Setup setup_;
    CUpdrifter& engine_;
    Installer installer_;
    State state_ = State::Checking;
    UpdateCheckResult result_ = UpdateCheckResult::NotNewer;
    std::string target_;
    std::string signature_;
    bool installerStarted_ = false;

    ui::Image sidePicture_, errorPicture_, noReleasePicture_;
    ProgressTexts texts_;

    AnimatedPicture* loading_ = nullptr;
    ui::Label *checking_ = nullptr, *newRelease_ = nullptr, *version_ = nullptr, *whatIsNew_ = nullptr;
    NotesBox* notes_ = nullptr;
    PushButton *update_ = nullptr, *cancel_ = nullptr, *install_ = nullptr;
    ui::Label *notice_ = nullptr, *noticeDetail_ = nullptr, *packageManager_ = nullptr;
    ui::Label *downloadStatus_ = nullptr, *totalProgress_ = nullptr, *speedLabel_ = nullptr, *remainTime_ = nullptr;
    ProgressBar* progress_ = nullptr;

    // Shared with the background threads.
    std::atomic<bool> stopRequested_{false};
    std::thread checkThread_;
    std::thread downloadThread_;
    struct SharedProgress {
        bool started = false;
        std::int64_t total = 0;
        std::int64_t downloaded = 0;
        std::string speed, remaining;
        bool posted = false;  // a progress message is on its way; later changes ride with it
        bool succeeded = false;
        std::string failure;
        std::string signature;  // the download's verified signature
    };
    std::mutex progressMutex_;
    SharedProgress shared_;
};

}  // namespace tessaly::updater
