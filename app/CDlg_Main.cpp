#include "app/CDlg_Main.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "app/model/AppLog.h"
#include "app/BatchRunner.h"
#include "app/CDlg_Caption.h"
#include "app/CDlg_NoItemUI.h"
#include "app/CDlg_Option.h"
#include "app/CDlg_StatusBar.h"
#include "app/CDlg_decrypt.h"
#include "app/CSkinListCtrl.h"
#include "app/Dlg_MoreSetting.h"
#include "app/model/FileAdder.h"
#include "app/model/ListRemoval.h"
#include "app/model/ListRowText.h"
#include "app/MainShadows.h"
#include "app/Messages.h"
#include "app/Skin.h"
#include "ui/DialogUnits.h"
#include "ui/MessageBox.h"
#include "foundation/KSGarbager.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/Shell.h"

using namespace tessaly::ui;

namespace {

// Template sizes in dialog units, converted with the program's factor pair.
constexpr Size kMainTemplateSize{786, 584};  // the main dialog's client in pixels, as the skin fixes it
constexpr int kCaptionTemplateHeight = 26;
constexpr int kStatusTemplateHeight = 25;
constexpr int kOptionTemplateWidth = 156;
constexpr int kMainPointTenths = 90;       // the 9-point main font
constexpr int kExitPollMilliseconds = 20;  // how often the exit waiter looks at ConverterIdle
// How long a second instance looks for the first one's window while that one is still starting.
constexpr int kRaiseTimeoutMilliseconds = 3000;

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

const char* describe(AddResult result) {
    switch (result) {
        case AddResult::Added: return "added";
        case AddResult::Duplicate: return "listed already";
        case AddResult::CannotOpen: return "cannot be opened";
        case AddResult::NotPlainFile: return "not a regular file";
        case AddResult::TooShort: return "shorter than 4 bytes";
        case AddResult::NotPdf: return "not a PDF file";
        case AddResult::Damaged: return "damaged";
        case AddResult::PasswordCancelled: return "password not given";
    }
    return "";
}

}  // namespace

// The window side of adding a file: message boxes owned by the main window and the password dialog.
struct MainAddFileUi : AddFileUi {
    explicit MainAddFileUi(CDlg_Main& main) : main(main) {}
    void showMessage(const std::string& text, const std::string& caption, bool information) override {
        messageBox(main.gtk(), text, caption, MessageButtons::Ok,
                   information ? MessageIcon::Information : MessageIcon::None);
    }
    std::optional<PasswordAnswer> askPassword(const std::string& path, const std::string& fileNameText,
                                              const std::string& sizeText) override {
        CDlg_decrypt dialog(main, path, fileNameText, sizeText);
        return dialog.run();
    }
    CDlg_Main& main;
};

CDlg_Main::CDlg_Main(std::vector<std::string> startupFiles)
    : TopWindow(Kind::Borderless, "Tessaly", kMainTemplateSize), startupFiles_(std::move(startupFiles)) {}

CDlg_Main::~CDlg_Main() {
    // The worker and animation threads use the window's flags and panels: they end first.
    batchRunner_.reset();
    if (exitWaiter_.joinable()) {
        exitWaiter_.request_stop();
        exitWaiter_.join();
    }
    shadows_.reset();
}

std::string CDlg_Main::res(const std::string& relative) const { return resPath(ResourceFolder, relative); }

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
        case InstanceLock::Result::Acquired: break;
    }
    setInstanceProperty(gtk(), kInstanceName);

    ProgramFolder = tessaly::platform::programFolder();
    ResourceFolder = tessaly::platform::resourceFolder();
    Links = tessaly::platform::loadProductConfig();
    AppLog::shared().prepare(tessalyDataFolder(), std::time(nullptr));
    logInfo("Tessaly " TESSALY_VERSION " started from " + ProgramFolder);
    if (ResourceFolder.empty()) logError("The data folder (share/tessaly/ beside bin/) was not found");
    if (!instanceLock_.held()) logError("The single-instance lock " + instanceLockPath("Tessaly") + " cannot be used");

    // Linux has no Windows version, so the default flag (and with it "Tahoma") applies.
    OsFontFlag = osFontFlagForVersion("");
    FaceName = faceForFontFlag(OsFontFlag);
    MainFont = Font{FaceName, kMainPointTenths};

    createPanels();
    OptionPanelShown = true;
    if (ShadowWindow::screenIsComposited()) shadows_ = std::make_unique<MainShadows>(ResourceFolder, OptionPanelShown);

    metrics_.full = kMainTemplateSize;
    metrics_.optionWidth = dialogUnitsToPixelsX(kOptionTemplateWidth);
    metrics_.captionHeight = dialogUnitsToPixelsY(kCaptionTemplateHeight);
    metrics_.statusHeight = dialogUnitsToPixelsY(kStatusTemplateHeight);
    panelsReady_ = true;
    relayout();

    setItemControlsEnabled(false);
    loadSettings();
    setIcon(res("Icons/128.png"));

    // Files named on the command line are added once the window runs (a password dialog needs it shown).
    if (!startupFiles_.empty()) MessageQueue::shared().post(targetId(), Message{WM_ADD_STARTUP_FILES, 0, 0, {}});
    return true;
}

void CDlg_Main::createPanels() {
    caption_ = client().add<CDlg_Caption>({}, *this);
    option_ = client().add<CDlg_Option>({}, *this);
    statusBar_ = client().add<CDlg_StatusBar>({}, *this);
    batchRunner_ = std::make_unique<BatchRunner>(*this);
    noItem_ = client().add<CDlg_NoItemUI>({}, *this);
    list_ = client().add<CSkinListCtrl>({}, *this);
    list_->setVisible(false);
    addFileUi_ = std::make_unique<MainAddFileUi>(*this);
    adder_ = std::make_unique<FileAdder>(list_->model(), *addFileUi_);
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
    // The list holds the list area while it has rows; the empty-list panel stands in for it otherwise.
    noItem_->setVisible(ListEmpty);
    list_->setVisible(!ListEmpty);
    client().place(*noItem_, layout.listArea);
    noItem_->arrange(layout.listArea.size());
    client().place(*list_, {layout.listArea.x, layout.listArea.y, kListSize.width, kListSize.height});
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

void CDlg_Main::setItemControlsEnabled(bool enabled) {
    statusBar_->setItemControlsEnabled(enabled);
    option_->setItemControlsEnabled(enabled);
}

void CDlg_Main::checkListEmpty() {
    if (!list_->model().empty()) return;
    ListEmpty = true;
    relayout();
    setItemControlsEnabled(false);
    option_->clearPreview();
}

void CDlg_Main::placeShadows() {
    if (!shadows_) return;
    shadows_->place(screenPosition(), clientSize(), OptionPanelShown);
}

void CDlg_Main::loadSettings() {
    const std::string path = settingsFilePath();
    const DamagedSettings damaged = readSettings(path, Settings);
    Batch.OpenAfterConvert = Settings.OpenFileAfterConvert;
    if (!damaged.found) return;
    // A damaged file is set aside, so the user hears of it once; a file that could not be moved is
    // reported on every reading, since it is still in the way.
    const std::string fate =
        damaged.keptAs.empty() ? " (it could not be set aside)" : "; it was kept as " + damaged.keptAs;
    logError("The settings file " + path + " is damaged; the default settings are used" + fate);
    MessageQueue::shared().post(targetId(), Message{WM_SETTINGS_DAMAGED, 0, 0, damagedSettingsText(path, damaged)});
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

std::string CDlg_Main::specialCharFolder() const { return specialCharFolderFor(option_->outputDirectory()); }

int CDlg_Main::taskCounter() const { return adder_->taskCounter(); }

bool CDlg_Main::addFile(int index, const std::string& path) {
    std::string copyFolder = specialCharFolder();
    if (option_->outputDirectory().empty() && needsSpecialCharCopy(path)) {
        // Without an output directory the copies go to a private folder of this run.
        if (privateCopyRoot_.empty()) privateCopyRoot_ = tessaly::platform::makePrivateTempFolder("tessaly-");
        if (!privateCopyRoot_.empty()) copyFolder = specialCharFolderFor(privateCopyRoot_);
    }
    const AddResult result = adder_->addFile(index, path, copyFolder);
    if (result == AddResult::Added)
        logInfo("Added " + path + " as task " + std::to_string(adder_->taskCounter()));
    else
        logInfo("Not added (" + std::string(describe(result)) + "): " + path);
    if (result != AddResult::Added) return false;
    option_->selectFirstFormat();
    return true;
}

void CDlg_Main::addFiles(const std::vector<std::string>& paths) {
    FileListModel& model = list_->model();
    const bool hadRows = !model.empty();
    for (const std::string& path : paths) addFile(model.rowCount(), path);
    if (model.empty()) return;
    if (!hadRows) {
        ListEmpty = false;
        relayout();
        setItemControlsEnabled(true);
    }
    const int last = model.rowCount() - 1;
    model.selectOnly(last);
    model.setFocusedRow(last);
    list_->ensureVisible(last);
    list_->invalidate();
    // Texts, preview and also the page-range controls follow the newly selected row, so the panel never
    // shows another row's range for it.
    showRowInOptionPanel(last);
}

void CDlg_Main::showRowInOptionPanel(int row) {
    const FileListModel& model = list_->model();
    if (!model.validRow(row)) return;
    option_->setPreviewTexts(
        model.text(row, list_column::kFileName),
        pageLineText(model.text(row, list_column::kPageCount), model.text(row, list_column::kFileSize)));
    option_->setNoPreview(false);
    option_->showRowSettings(model.text(row, list_column::kPageRangeLegal), model.text(row, list_column::kFormat));
    option_->showPreview(model.text(row, list_column::kFile), model.text(row, list_column::kPassword));
}

void CDlg_Main::onListRowClicked(int row) { showRowInOptionPanel(row); }

void CDlg_Main::removeItem(int row) {
    if (!removeListRow(list_->model(), row, RemovedTasks)) return;
    list_->ensureVisible(-1);
    list_->invalidate();
    MessageQueue::shared().send(targetId(), Message{WM_LIST_EMPTY_CHECK, 0, 0, {}});
}

void CDlg_Main::removeSelected() {
    const int last = removeSelectedListRows(list_->model(), RemovedTasks);
    if (last >= 0) {
        list_->ensureVisible(last);
        // The panel follows the newly selected row, so it never shows a removed file.
        showRowInOptionPanel(last);
    } else {
        list_->ensureVisible(-1);
    }
    list_->invalidate();
    MessageQueue::shared().send(targetId(), Message{WM_LIST_EMPTY_CHECK, 0, 0, {}});
}

void CDlg_Main::cleanAll() {
    removeAllListRows(list_->model(), RemovedTasks);
    list_->ensureVisible(-1);
    list_->invalidate();
    option_->resetAfterCleanAll();
    MessageQueue::shared().send(targetId(), Message{WM_LIST_EMPTY_CHECK, 0, 0, {}});
}

std::intptr_t CDlg_Main::handleMessage(const Message& message) {
    switch (message.id) {
        case WM_CLOSE: requestClose(); return 1;
        case WM_RELAYOUT: relayout(); return 1;
        case WM_LIST_EMPTY_CHECK: checkListEmpty(); return 1;
        case WM_OPEN_PATH: {
            const std::string path = trimWhiteSpace(message.text);
            if (path.empty()) return 0;
            const bool ok = message.wParam == kOpenPathReveal ? tessaly::platform::revealInFileManager(path)
                                                              : tessaly::platform::openWithDesktop(path);
            return ok ? 1 : 0;
        }
        case WM_REMOVE_ITEM:
            if (!list_->model().validRow(static_cast<int>(message.wParam))) return 0;
            removeItem(static_cast<int>(message.wParam));
            return 1;
        case WM_SETTINGS_DAMAGED:
            messageBox(gtk(), message.text, kDamagedSettingsCaption, MessageButtons::Ok, MessageIcon::Warning);
            return 1;
        case WM_ADD_STARTUP_FILES: addFiles(std::exchange(startupFiles_, {})); return 1;
        default: return 0;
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

void CDlg_Main::removeSpecialCharFolders() {
    // The copies of files whose names the converter could not take live in "~Tessaly Temp" of the
    // output folder current when each was added. Only the files directly in such a folder are deleted
    // (a link among them, or in the folder's place, is removed and never followed); a subfolder or the
    // first failure stops the cleanup of that folder.
    std::vector<std::string> folders = adder_->copyFolders();
    if (!option_->outputDirectory().empty() &&
        std::find(folders.begin(), folders.end(), specialCharFolder()) == folders.end())
        folders.push_back(specialCharFolder());
    for (const std::string& folder : folders) tessaly::platform::removeFolderOfFiles(folder);
    if (!privateCopyRoot_.empty()) tessaly::platform::removeFolderRecursive(privateCopyRoot_);
}

bool CDlg_Main::onCloseRequest() {
    if (exiting_) return true;
    if (!statusBar_->mayClose()) return false;
    exiting_ = true;
    removeSpecialCharFolders();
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
