/*
 * Drives the update dialog through its states: checking, update available, downloading, and the
 * outcomes. The check and the download each run on a thread of their own, which leaves the
 * controls alone and reports by messages to the user-interface thread. Download figures and the
 * download's outcome travel in shared_ under progressMutex_; the check result travels in the
 * message itself. handleMessage joins the finished thread and switches the page. state_ decides
 * both which actions are accepted and what paintClient draws, so the functions that change it also
 * ask for a repaint.
 */
#include "updater/dialog/CPenwick_UpdateDlg.h"

#include <initializer_list>

#include "ui/MessageBox.h"
#include "platform/Folders.h"
#include "platform/ProductConfig.h"
#include "updater/core/DownloadTexts.h"
#include "updater/core/PublisherKey.h"
#include "updater/core/UpdateTargets.h"
#include "updater/dialog/DialogLayout.h"

namespace tessaly::updater {

namespace {

// Messages from the background threads.
constexpr unsigned kCheckFinishedMessage = ui::kUserMessageBase + 1;  // wParam: the check result
constexpr unsigned kProgressMessage = ui::kUserMessageBase + 2;       // new progress to show
constexpr unsigned kDownloadFinishedMessage = ui::kUserMessageBase + 3;

const ui::TextStyle kLabelStyle{layout::kDialogFont, layout::kTextColor};

constexpr const char* kNotConfiguredText = "Updates are not configured for this installation.";
constexpr const char* kPackageManagerText = "Your system's package manager installs it.";

void setVisible(std::initializer_list<ui::Widget*> controls, bool visible) {
    for (ui::Widget* control : controls) control->setVisible(visible);
}

}  // namespace

// Hands the download's progress to the user-interface thread: the latest values are kept under the
// lock and one message at a time tells the dialog to show them.
class CPenwick_UpdateDlg::DownloadReporter : public DownloadObserver {
public:
    explicit DownloadReporter(CPenwick_UpdateDlg& dialog) : dialog_(dialog) {}

    // Must come before the figures can appear: refreshProgress shows nothing while started is
    // false.
    void onStarted(std::int64_t total) override {
        update([&](SharedProgress& shared) {
            shared.started = true;
            shared.total = total;
        });
    }
    // The second value is ignored, as the total was stored by onStarted.
    void onProgress(std::int64_t downloaded, std::int64_t) override {
        update([&](SharedProgress& shared) { shared.downloaded = downloaded; });
    }
    void onSpeed(const std::string& speed, const std::string& remaining) override {
        update([&](SharedProgress& shared) {
            shared.speed = speed;
            shared.remaining = remaining;
        });
    }

private:
    template <class Change>
    void update(Change change) {
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(dialog_.progressMutex_);
            change(dialog_.shared_);
            // If three changes arrive before the dialog reacts, the first one posts and the other
            // two just overwrite the values. The flag is read and set under the same lock as the
            // change, so refreshProgress cannot clear it in between.
            post = !dialog_.shared_.posted;
            dialog_.shared_.posted = true;
        }
        // Posted after the lock is released, so progressMutex_ is not held while the queue does
        // its work.
        if (post) ui::MessageQueue::shared().post(dialog_.targetId(), {kProgressMessage, 0, 0, {}});
    }

    CPenwick_UpdateDlg& dialog_;
};

// The base class is initialized first, so the title reads the product name before setup is moved
// into setup_.
CPenwick_UpdateDlg::CPenwick_UpdateDlg(Setup setup, CUpdrifter& engine)
    : TopWindow(Kind::Dialog, setup.arguments.productName + " - Updrift", layout::kClientSize),
      setup_(std::move(setup)),
      engine_(engine),
      installer_(publisherPublicKey()) {
    // The updater is a program of its own, not a dialog of an open window: it belongs in the taskbar.
    gtk_window_set_skip_taskbar_hint(gtk(), FALSE);
    gtk_window_set_modal(gtk(), FALSE);
}

CPenwick_UpdateDlg::~CPenwick_UpdateDlg() { stopThreads(); }

// The flag is set before joining, otherwise the wait would last until the work was complete. Both
// threads use this object, and destroying a std::thread that is still joinable ends the program,
// so the destructor has to come through here.
void CPenwick_UpdateDlg::stopThreads() {
    stopRequested_ = true;
    if (checkThread_.joinable()) checkThread_.join();
    if (downloadThread_.joinable()) downloadThread_.join();
}

// Call it once, before the dialog runs. earlierResult matters only when the check is not manual,
// and must then be an update, because the update page is shown without testing it again.
void CPenwick_UpdateDlg::initialize(UpdateCheckResult earlierResult) {
    if (!setup_.iconPath.empty()) setIcon(setup_.iconPath);
    sidePicture_ = ui::Image::load(setup_.resourceFolder + "LEFTMAINPIC.png");
    errorPicture_ = ui::Image::load(setup_.resourceFolder + "ERRORPIC.png");
    noReleasePicture_ = ui::Image::load(setup_.resourceFolder + "NORELEASE.png");
    createControls();
    loading_->load(setup_.resourceFolder + "LOADING.gif");

    // Controls of the later pages start hidden; the functions that switch state reveal them.
    setVisible({downloadStatus_, totalProgress_, progress_, speedLabel_, remainTime_, install_, notice_, noticeDetail_,
                packageManager_},
               false);
    if (setup_.arguments.manualCheck) {
        showChecking();
        // The thread works on its own copy and does not read setup_.
        const UpdriftArguments arguments = setup_.arguments;
        checkThread_ = std::thread([this, arguments] {
            const UpdateCheckResult result = engine_.check(arguments.installedVersion, arguments.manifestFileName,
                                                           arguments.manifestAddress, &stopRequested_);
            // The result travels as an integer in wParam and is cast back in handleMessage.
            ui::MessageQueue::shared().post(targetId(),
                                            {kCheckFinishedMessage, static_cast<std::uintptr_t>(result), 0, {}});
        });
    } else {
        result_ = earlierResult;
        showUpdateAvailable();
    }
}

// The pointers set here are used by every page function, so this must run before the first of
// them. The controls are created whatever the state, and later only shown, hidden or given new
// text.
void CPenwick_UpdateDlg::createControls() {
    ui::Panel& panel = client();
    loading_ = panel.add<AnimatedPicture>(layout::kLoadingAnimation);
    checking_ = panel.add<ui::Label>(layout::kCheckingLabel, "Checking For Updates...", kLabelStyle);
    newRelease_ = panel.add<ui::Label>(layout::kNewReleaseLabel, "New Release Of " + setup_.arguments.productName + ":",
                                       kLabelStyle);
    version_ = panel.add<ui::Label>(layout::kVersionLabel, "", kLabelStyle);
    whatIsNew_ = panel.add<ui::Label>(layout::kWhatIsNewLabel, "What is new:", kLabelStyle);
    notes_ = panel.add<NotesBox>(layout::kNotesBox, layout::kDialogFont);
    update_ = panel.add<PushButton>(layout::kUpdateButton, "Update");
    cancel_ = panel.add<PushButton>(layout::kCancelButton, "Cancel");
    downloadStatus_ = panel.add<ui::Label>(layout::kDownloadStatusLabel, "Downloading...", kLabelStyle);
    totalProgress_ = panel.add<ui::Label>(layout::kTotalProgressLabel, "Total Progress:", kLabelStyle);
    progress_ = panel.add<ProgressBar>(layout::kProgressBar);
    speedLabel_ = panel.add<ui::Label>(layout::kSpeedLabel, "Current Speed:", kLabelStyle);
    remainTime_ = panel.add<ui::Label>(layout::kRemainTimeLabel, "Remain Time:", kLabelStyle);
    install_ = panel.add<PushButton>(layout::kInstallButton, "Install and Relaunch");
    notice_ = panel.add<ui::Label>(layout::kNoticeLabel, kNotConfiguredText, kLabelStyle);
    noticeDetail_ = panel.add<ui::Label>(layout::kNoticeDetailLabel, "", kLabelStyle);
    packageManager_ = panel.add<ui::Label>(layout::kPackageManagerLabel, kPackageManagerText, kLabelStyle);

    update_->setOnClick([this] { startDownload(); });
    cancel_->setOnClick([this] { requestClose(); });
    install_->setOnClick([this] { installAndRelaunch(); });
}

void CPenwick_UpdateDlg::showChecking() {
    state_ = State::Checking;
    setVisible({newRelease_, version_, whatIsNew_, notes_, update_}, false);
    setVisible({checking_, loading_}, true);
    client().invalidate();
}

// Reached after showChecking has hidden the release details, so only the waiting controls and the
// update button are left to hide. The picture for this page comes from paintClient, which looks at
// state_.
void CPenwick_UpdateDlg::showNoRelease() {
    state_ = State::NoRelease;
    setVisible({checking_, loading_, update_}, false);
    client().invalidate();
}

void CPenwick_UpdateDlg::showNotConfigured() {
    state_ = State::NotConfigured;
    setVisible({checking_, loading_, update_}, false);
    noticeDetail_->setText("The update address is set in " + platform::systemConfigFolder() +
                           platform::kProductConfigFileName + ".");
    setVisible({notice_, noticeDetail_}, true);
    client().invalidate();
}

void CPenwick_UpdateDlg::showUpdateAvailable() {
    state_ = State::UpdateAvailable;
    // The manifest is read when no check is running: the silent check ended before the dialog
    // existed, and the thread of a manual one has been joined.
    const ManifestValues& manifest = engine_.manifest();
    version_->setText(manifest.releaseVersion);
    notes_->setText(notesForDisplay(manifest.releaseNotes));
    setVisible({checking_, loading_}, false);
    setVisible({newRelease_, version_, whatIsNew_, notes_}, true);
    if (setup_.packageManaged) {
        // The package manager owns the installed files: only it may replace them.
        packageManager_->setVisible(true);
    } else {
        update_->setVisible(true);
    }
    client().invalidate();
}

void CPenwick_UpdateDlg::startDownload() {
    // Leaving UpdateAvailable makes a second click do nothing. That matters because assigning to
    // downloadThread_ while it still holds a running thread would end the program.
    if (state_ != State::UpdateAvailable || setup_.packageManaged) return;
    state_ = State::Downloading;
    setVisible({update_, version_, newRelease_, whatIsNew_, notes_}, false);
    downloadStatus_->setText("Downloading...");
    setVisible({downloadStatus_, totalProgress_, speedLabel_, remainTime_, progress_}, true);
    client().invalidate();

    const ManifestValues& manifest = engine_.manifest();
    // Address and target are worked out here and given to the thread as copies, so it needs
    // neither the engine nor setup_.
    const std::string address = downloadAddressFor(result_, manifest);
    const auto target = downloadTargetFor(result_, manifest, setup_.arguments.installedPath, setup_.privateFolder);
    if (!target) {
        // An installer address that names no usable file: nothing is downloaded.
        showDownloadOutcome(false);
        return;
    }
    // Kept for starting a release installer later; a build update is installed by the path of the
    // installed executable instead.
    target_ = *target;
    downloadThread_ = std::thread([this, address, target = *target] {
        // The reporter lives on the thread's stack and is used during the download call below, so
        // it needs no owner in the dialog.
        DownloadReporter reporter(*this);
        Downloader downloader(publisherPublicKey());
        const DownloadResult result = downloader.download(address, target, reporter, &stopRequested_);
        {
            // The outcome is stored before the message is posted, so the handler finds it
            // complete.
            std::lock_guard<std::mutex> lock(progressMutex_);
            shared_.succeeded = result.ok();
            shared_.failure = result.detail;
            shared_.signature = result.signature;
        }
        ui::MessageQueue::shared().post(targetId(), {kDownloadFinishedMessage, 0, 0, {}});
    });
}

// Runs on the user-interface thread, for a progress message and once more when the download has
// ended. It copies the shared values and does the slower control work without the lock.
void CPenwick_UpdateDlg::refreshProgress() {
    SharedProgress progress;
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        // Cleared in the same locked step as the copy: a change made after it posts a new message,
        // so no figures are left unseen.
        shared_.posted = false;
        progress = shared_;
    }
    // A download that fails before its total is known gets here with nothing to show.
    if (!progress.started) return;
    // The empty text covers the first call, when the total may happen to equal the range the bar
    // already has.
    if (progress_->range() != progress.total || texts_.total.empty()) {
        progress_->setRange(progress.total);
        texts_.total = totalText(progress.total);
    }
    progress_->setPosition(progress.downloaded);
    texts_.downloaded = downloadedText(progress.downloaded);
    texts_.percent = percentText(progress.downloaded, progress.total);
    texts_.speed = progress.speed;
    texts_.remaining = progress.remaining;
    // Just the five text areas are repainted, not the pictures around them.
    for (const ui::Rect& area : {layout::kPercentArea, layout::kDownloadedArea, layout::kTotalArea, layout::kSpeedArea,
                                 layout::kRemainingArea})
        client().invalidate(area);
}

// Used when a download ends, when no target path could be made and when the installer rejects the
// file. Speed and remaining time no longer apply in any of these cases.
void CPenwick_UpdateDlg::showDownloadOutcome(bool succeeded) {
    texts_.speed.clear();
    texts_.remaining.clear();
    if (succeeded) {
        state_ = State::Downloaded;
        downloadStatus_->setText("Download Successful!");
        setVisible({downloadStatus_, totalProgress_, progress_, install_}, true);
        setVisible({speedLabel_, remainTime_}, false);
    } else {
        state_ = State::DownloadFailed;
        downloadStatus_->setText("Download Error!");
        setVisible({downloadStatus_, totalProgress_, speedLabel_, remainTime_, progress_, install_}, false);
        // Forgets the figures of the failed download, including the total.
        texts_ = {};
    }
    client().invalidate();
}

void CPenwick_UpdateDlg::installAndRelaunch() {
    // The button acts only after a successful download, when target_ and signature_ are set.
    if (state_ != State::Downloaded) return;
    // A build update is installed over the current executable; a release update starts the
    // downloaded installer. Both get the signature that came with the download.
    const InstallOutcome outcome = result_ == UpdateCheckResult::BuildUpdate
                                       ? installer_.installBuildUpdate(setup_.arguments.installedPath, signature_)
                                       : installer_.startReleaseInstaller(target_, signature_);
    switch (outcome.status) {
        case InstallOutcome::Status::Installed:
            // Only a release installer runs from the private folder, and this flag makes the
            // program keep that folder on exit.
            installerStarted_ = result_ == UpdateCheckResult::ReleaseUpdate;
            endModal();
            break;
        // Leaves the Downloaded state, so the same file cannot be tried again.
        case InstallOutcome::Status::Rejected: showDownloadOutcome(false); break;
        // The state stays Downloaded, so after reading the message the user can press the button
        // again.
        case InstallOutcome::Status::Failed:
            ui::messageBox(gtk(), outcome.message, setup_.arguments.productName + " - Updrift", ui::MessageButtons::Ok,
                           ui::MessageIcon::Error);
            break;
    }
}

bool CPenwick_UpdateDlg::onCloseRequest() {
    // Background work stops as soon as it notices; the threads are joined when the dialog goes.
    stopRequested_ = true;
    return true;
}

void CPenwick_UpdateDlg::onDialogKey(bool accept) {
    // The accepting key does nothing here, so it cannot start a download or an installation.
    if (!accept) requestClose();
}

void CPenwick_UpdateDlg::paintClient(cairo_t* cr, ui::Size size) {
    // The fill covers the whole client area and so has to come before the pictures and texts.
    ui::fillRect(cr, {0, 0, size.width, size.height}, layout::kBackground);
    sidePicture_.drawScaled(cr, layout::kSidePicture);
    if (state_ == State::NoRelease) noReleasePicture_.drawScaled(cr, layout::kNoticePicture);
    if (state_ == State::DownloadFailed) errorPicture_.drawScaled(cr, layout::kNoticePicture);
    // The figures are drawn only while downloading and after success; in other states old texts
    // are not drawn.
    if (state_ != State::Downloading && state_ != State::Downloaded) return;
    const ui::TextStyle style{layout::kDialogFont, layout::kTextColor};
    ui::drawText(cr, texts_.percent, style, layout::kPercentArea);
    ui::drawText(cr, texts_.downloaded, style, layout::kDownloadedArea);
    ui::drawText(cr, texts_.total, style, layout::kTotalArea);
    ui::drawText(cr, texts_.speed, style, layout::kSpeedArea);
    ui::drawText(cr, texts_.remaining, style, layout::kRemainingArea);
}

std::intptr_t CPenwick_UpdateDlg::handleMessage(const ui::Message& message) {
    switch (message.id) {
        case kCheckFinishedMessage:
            // Posting was the thread's last step, so this wait is short. Joining also makes the
            // engine's manifest ready to read here.
            if (checkThread_.joinable()) checkThread_.join();
            result_ = static_cast<UpdateCheckResult>(message.wParam);
            if (isUpdate(result_))
                showUpdateAvailable();
            else if (result_ == UpdateCheckResult::NotConfigured)
                showNotConfigured();
            else
                showNoRelease();
            return 1;
        case kProgressMessage: refreshProgress(); return 1;
        case kDownloadFinishedMessage: {
            if (downloadThread_.joinable()) downloadThread_.join();
            // Takes in the last figures, so that after a success the page shows the final amount
            // and percentage even if no progress message was handled since.
            refreshProgress();
            bool succeeded = false;
            {
                std::lock_guard<std::mutex> lock(progressMutex_);
                succeeded = shared_.succeeded;
                // Copied into a member of the dialog, so installAndRelaunch can use it without the
                // lock.
                signature_ = shared_.signature;
            }
            showDownloadOutcome(succeeded);
            return 1;
        }
        default: return 0;
    }
}

}  // namespace tessaly::updater
