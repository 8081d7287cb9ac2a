#pragma once
// The main window: a borderless, skinned window holding the caption bar, the option panel, the
// status bar and, in the remaining area, the file list or the empty-list panel in its place, with six
// shadow strips around it. It refuses to run twice, prepares the log, loads the settings, handles
// the panels' messages and runs the exit sequence.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/model/BatchState.h"
#include "app/MainLayout.h"
#include "app/model/Settings.h"
#include "ui/MessageQueue.h"
#include "ui/SingleInstance.h"
#include "platform/ProductConfig.h"
#include "ui/Text.h"
#include "ui/TopWindow.h"

class BatchRunner;
class CDlg_Caption;
class CDlg_Option;
class CDlg_StatusBar;
class CDlg_NoItemUI;
class CSkinListCtrl;
class FileAdder;
class MainShadows;
struct MainAddFileUi;

class CDlg_Main : public tessaly::ui::TopWindow, public tessaly::ui::MessageTarget {
public:
    // The property and lock name that marks the running instance.
    static constexpr const char* kInstanceName = "Kestrane Tessaly";

    // `startupFiles`: files named on the command line, added once the window is up.
    explicit CDlg_Main(std::vector<std::string> startupFiles);
    ~CDlg_Main() override;

    // Start-up of the dialog. False when another instance runs: it was raised and this process
    // should end with exit code 1.
    bool initialize();

    // --- State other parts of the program use ---
    std::string ProgramFolder;
    std::string ResourceFolder;              // the data folder: Res/, the manual, the PDF core's CMAP/
    tessaly::platform::ProductConfig Links;  // the addresses of this installation (tessaly.conf)
    bool OptionPanelShown = false;
    bool ListEmpty = true;
    int OsFontFlag = 1;
    tessaly::ui::Font MainFont;  // 9 pt of the chosen face
    std::string FaceName;        // the chosen face
    SettingsValues Settings;     // the values of Settings.xml as last read
    BatchFlags Batch;
    RemovedTaskIds RemovedTasks;
    int ContextItem = -1;

    std::string res(const std::string& relative) const;

    CDlg_Caption& caption() const { return *caption_; }
    CDlg_Option& option() const { return *option_; }
    CDlg_StatusBar& statusBar() const { return *statusBar_; }
    CSkinListCtrl& list() const { return *list_; }
    // The convert button's batches.
    BatchRunner& batchRunner() const { return *batchRunner_; }

    // Recomputes the layout (also on WM_RELAYOUT).
    void relayout();
    // The status bar's option-panel toggle.
    void toggleOptionPanel();
    // Reads Settings.xml into Settings and copies the preference to Batch.OpenAfterConvert.
    void loadSettings();
    // Runs the preferences dialog.
    void showPreferences();
    // Lets the user choose PDF files and adds them (add buttons of the status bar and the empty-list panel).
    void chooseFilesToAdd();
    // Adds files to the list as one batch (the add dialog, a drop, the command line): each file is
    // checked and becomes a row; afterwards the last row is selected and previewed.
    void addFiles(const std::vector<std::string>& paths);
    // Adds one file as a row at `index`; true when a row was created.
    bool addFile(int index, const std::string& path);
    // The last task id given to a row.
    int taskCounter() const;
    // The folder that receives the copies of files whose names are not UTF-8.
    std::string specialCharFolder() const;

    // --- File list actions ---
    // A click on the list selected `row`: the option panel shows its texts, settings and preview.
    void onListRowClicked(int row);
    // Removes one row (its remove icon, the context menu, WM_REMOVE_ITEM).
    void removeItem(int row);
    // The status bar's remove button: every selected row.
    void removeSelected();
    // The status bar's clean-all button.
    void cleanAll();
    // Starts the thread that waits for the batch worker to stop (polling ConverterIdle every 20 ms)
    // and then posts the close request again.
    void startExitWaiter();

    std::intptr_t handleMessage(const tessaly::ui::Message& message) override;

protected:
    bool onCloseRequest() override;
    void onMoved(Point position) override;
    void onMinimized(bool minimized) override;
    void paintClient(cairo_t* cr, Size size) override;

private:
    void createPanels();
    void checkListEmpty();
    void placeShadows();
    void removeSpecialCharFolders();
    // Shows a row's texts, settings and first page in the option panel.
    void showRowInOptionPanel(int row);
    // Enables or disables every control that needs list rows.
    void setItemControlsEnabled(bool enabled);

    std::vector<std::string> startupFiles_;
    std::string privateCopyRoot_;  // copies' folder when there is no output directory
    tessaly::ui::InstanceLock instanceLock_;
    MainMetrics metrics_;
    bool panelsReady_ = false;
    bool exiting_ = false;
    CDlg_Caption* caption_ = nullptr;
    CDlg_Option* option_ = nullptr;
    CDlg_StatusBar* statusBar_ = nullptr;
    CDlg_NoItemUI* noItem_ = nullptr;
    CSkinListCtrl* list_ = nullptr;
    std::unique_ptr<MainAddFileUi> addFileUi_;
    std::unique_ptr<FileAdder> adder_;
    std::unique_ptr<MainShadows> shadows_;
    std::jthread exitWaiter_;
    std::unique_ptr<BatchRunner> batchRunner_;
};
