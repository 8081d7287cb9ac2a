#include "app/CDlg_Main.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "app/AppLog.h"
#include "app/CDlg_Caption.h"
#include "app/CDlg_NoItemUI.h"
#include "app/CDlg_Option.h"
#include "app/CDlg_StatusBar.h"
#include "app/Dlg_MoreSetting.h"
#include "app/MainShadows.h"
#include "app/Messages.h"
#include "app/Skin.h"
#include "app/ui/DialogUnits.h"
#include "foundation/KSGarbager.h"
#include "platform/Folders.h"
#include "platform/Shell.h"

using namespace tessaly::ui;

namespace {

// Template sizes in dialog units, converted with the program's factor pair.
constexpr Size kMainTemplateSize{786, 584};  // the main dialog's client in pixels, as the skin fixes it
constexpr int kCaptionTemplateHeight = 26;
constexpr int kStatusTemplateHeight = 25;
constexpr int kOptionTemplateWidth = 156;
constexpr int kMainPointTenths = 90;      // the 9-point main font
constexpr int kExitPollMilliseconds = 20; // how often the exit waiter looks at ConverterIdle
// How long a second instance looks for the first one's window while that one is still starting.
constexpr int kRaiseTimeoutMilliseconds = 3000;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The PDF paths of a text/uri-list drop, in drop order.
std::vector<std::string> droppedPaths(GtkSelectionData* data) {
    std::vector<std::string> paths;
    gchar** uris = gtk_selection_data_get_uris(data);
    if (!uris) return paths;
    for (gchar** uri = uris; *uri; ++uri) {
        if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
            paths.emplace_back(path);
            g_free(path);
        }
    }
    g_strfreev(uris);
    return paths;
}

void onDragDataReceived(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint time,
                        gpointer self) {
    const std::vector<std::string> paths = droppedPaths(data);
    gtk_drag_finish(context, !paths.empty(), FALSE, time);
    if (!paths.empty()) static_cast<CDlg_Main*>(self)->addFiles(paths);
}

}  // namespace

CDlg_Main::CDlg_Main(std::vector<std::string> startupFiles)
    : TopWindow(Kind::Borderless, "Tessaly", kMainTemplateSize), startupFiles_(std::move(startupFiles)) {}

CDlg_Main::~CDlg_Main() {
    if (exitWaiter_.joinable()) {
        exitWaiter_.request_stop();
        exitWaiter_.join();
    }
    shadows_.reset();
}

std::string CDlg_Main::res(const std::string& relative) const { return resPath(ProgramFolder, relative); }

bool CDlg_Main::initialize() {
    // Files dropped from the file manager arrive as a URI list.
    gtk_drag_dest_set(GTK_WIDGET(gtk()), GTK_DEST_DEFAULT_ALL, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_dest_add_uri_targets(GTK_WIDGET(gtk()));
    g_signal_connect(gtk(), "drag-data-received", G_CALLBACK(onDragDataReceived), this);

    // One instance only: a second one raises the first and ends.
    switch (instanceLock_.acquire(instanceLockPath("Tessaly"))) {
        case InstanceLock::Result::HeldElsewhere:
            raiseInstanceWindow(kInstanceName, kRaiseTimeoutMilliseconds);
            return false;
        case InstanceLock::Result::Unavailable:
        case InstanceLock::Result::Acquired:
            break;
    }
    setInstanceProperty(gtk(), kInstanceName);

    ProgramFolder = tessaly::platform::programFolder();
    AppLog::shared().prepare(tessalyDataFolder(), std::time(nullptr));
    logInfo("Tessaly " TESSALY_VERSION " started from " + ProgramFolder);
    if (!instanceLock_.held()) logError("The single-instance lock " + instanceLockPath("Tessaly") + " cannot be used");

    // Linux has no Windows version, so the default flag (and with it "Tahoma") applies.
    OsFontFlag = osFontFlagForVersion("");
    FaceName = faceForFontFlag(OsFontFlag);
    MainFont = Font{FaceName, kMainPointTenths};

    createPanels();
    OptionPanelShown = true;
    if (ShadowWindow::screenIsComposited()) shadows_ = std::make_unique<MainShadows>(ProgramFolder, OptionPanelShown);

    metrics_.full = kMainTemplateSize;
    metrics_.optionWidth = dialogUnitsToPixelsX(kOptionTemplateWidth);
    metrics_.captionHeight = dialogUnitsToPixelsY(kCaptionTemplateHeight);
    metrics_.statusHeight = dialogUnitsToPixelsY(kStatusTemplateHeight);
    panelsReady_ = true;
    relayout();

    statusBar_->setItemControlsEnabled(false);
    option_->setItemControlsEnabled(false);
    loadSettings();
    setIcon(res("Icons/128.png"));

    if (!startupFiles_.empty()) addFiles(startupFiles_);
    return true;
}

void CDlg_Main::createPanels() {
    caption_ = client().add<CDlg_Caption>({}, *this);
    option_ = client().add<CDlg_Option>({}, *this);
    statusBar_ = client().add<CDlg_StatusBar>({}, *this);
    noItem_ = client().add<CDlg_NoItemUI>({}, *this);
}

void CDlg_Main::relayout() {
    if (!panelsReady_) return;
    const MainLayout layout = computeMainLayout(metrics_, OptionPanelShown);
    option_->setVisible(layout.optionVisible);
    client().place(*caption_, layout.caption);
    caption_->arrange(layout.caption.width);
    client().place(*statusBar_, layout.status);
    statusBar_->arrange(layout.status.width);
    if (layout.optionVisible) client().place(*option_, layout.option);
    // Until the file list exists the empty-list panel always holds the list area.
    noItem_->setVisible(ListEmpty);
    client().place(*noItem_, layout.listArea);
    noItem_->arrange(layout.listArea.size());
    setClientSize(layout.window);
    caption_->invalidate();
    statusBar_->invalidate();
    placeShadows();
}

void CDlg_Main::toggleOptionPanel() {
    OptionPanelShown = !OptionPanelShown;
    relayout();
    client().invalidate();
    // A size change brings the window to the front.
    if (gtk_widget_get_visible(GTK_WIDGET(gtk()))) gtk_window_present(gtk());
}

void CDlg_Main::checkListEmpty() {
    // The list has no rows until the file list is built; the empty state holds.
    ListEmpty = true;
    noItem_->setVisible(true);
    relayout();
    statusBar_->setItemControlsEnabled(false);
    option_->setItemControlsEnabled(false);
    option_->clearPreview();
}

void CDlg_Main::placeShadows() {
    if (!shadows_) return;
    shadows_->place(screenPosition(), clientSize(), OptionPanelShown);
}

void CDlg_Main::loadSettings() {
    readSettings(settingsFilePath(), Settings);
    Batch.OpenAfterConvert = Settings.OpenFileAfterConvert;
}

void CDlg_Main::showPreferences() {
    Dlg_MoreSetting dialog(*this);
    dialog.run();
}

void CDlg_Main::chooseFilesToAdd() {
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new("Add Files", gtk(), GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), TRUE);
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, "PDF Files(*.pdf)");
    gtk_file_filter_add_pattern(filter, "*.[pP][dD][fF]");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
    std::vector<std::string> paths;
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser));
        for (GSList* item = files; item; item = item->next) {
            paths.emplace_back(static_cast<char*>(item->data));
            g_free(item->data);
        }
        g_slist_free(files);
    }
    g_object_unref(chooser);
    if (!paths.empty()) addFiles(paths);
}

void CDlg_Main::addFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (std::find(pendingFiles_.begin(), pendingFiles_.end(), path) != pendingFiles_.end()) continue;
        pendingFiles_.push_back(path);
        logInfo("File to add: " + path);
    }
}

std::intptr_t CDlg_Main::handleMessage(const Message& message) {
    switch (message.id) {
        case WM_CLOSE:
            requestClose();
            return 1;
        case WM_RELAYOUT:
            relayout();
            return 1;
        case WM_LIST_EMPTY_CHECK:
            checkListEmpty();
            return 1;
        case WM_OPEN_PATH: {
            const std::string path = trimmed(message.text);
            if (path.empty()) return 0;
            const bool ok = message.wParam == kOpenPathReveal ? tessaly::platform::revealInFileManager(path)
                                                              : tessaly::platform::openWithDesktop(path);
            return ok ? 1 : 0;
        }
        case WM_REMOVE_ITEM:
            return 0;  // no rows yet
        default:
            return 0;
    }
}

void CDlg_Main::startExitWaiter() {
    if (exitWaiter_.joinable()) return;
    const TargetId self = targetId();
    BatchFlags* flags = &Batch;
    exitWaiter_ = std::jthread([self, flags](std::stop_token stop) {
        while (!stop.stop_requested() && flags->ConverterIdle.load() != 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(kExitPollMilliseconds));
        if (!stop.stop_requested()) MessageQueue::shared().post(self, Message{WM_CLOSE, 0, 0, {}});
    });
}

void CDlg_Main::removeSpecialCharFolder() {
    // The copies of files whose names the converter could not take live in "~Tessaly Temp" of the
    // output folder. Only plain files directly in it are deleted; the first failure stops the cleanup.
    const std::string& output = option_->outputDirectory();
    if (output.empty()) return;
    const std::string folder = output + "~Tessaly Temp/";
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return;
    bool failed = false;
    while (const dirent* entry = ::readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (::unlink((folder + entry->d_name).c_str()) != 0) {
            failed = true;
            break;
        }
    }
    ::closedir(directory);
    if (!failed) ::rmdir(folder.c_str());
}

bool CDlg_Main::onCloseRequest() {
    if (exiting_) return true;
    if (!statusBar_->mayClose()) return false;
    exiting_ = true;
    removeSpecialCharFolder();
    removeInstanceProperty(gtk(), kInstanceName);
    logInfo("Tessaly exits");
    AppLog::shared().release();
    KSGarbager::DestroySharedGarbager();
    shadows_.reset();
    return true;
}

void CDlg_Main::onMoved(Point) { placeShadows(); }

void CDlg_Main::onMinimized(bool minimized) {
    if (shadows_) shadows_->setVisible(!minimized, OptionPanelShown);
}

void CDlg_Main::paintClient(cairo_t* cr, Size size) {
    fillRect(cr, {0, 0, size.width, size.height}, skin_colors::kWhite);
    drawPixelLine(cr, 0, 0, 0, size.height - 1, skin_colors::kBorder);
    drawPixelLine(cr, size.width - 1, 0, size.width - 1, size.height - 1, skin_colors::kBorder);
}
