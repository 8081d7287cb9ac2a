#pragma once
// The main window: a borderless, skinned window holding the caption bar, the option panel, the
// status bar and, in the remaining area, the file list or the empty-list panel in its place, with six
// shadow strips around it. It refuses to run twice, prepares the log, loads the settings, handles
// the panels' messages and runs the exit sequence.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/BatchState.h"
#include "app/MainLayout.h"
#include "app/Settings.h"
#include "app/ui/MessageQueue.h"
#include "app/ui/SingleInstance.h"
#include "app/ui/Text.h"
#include "app/ui/TopWindow.h"

class CDlg_Caption;
class CDlg_Option;
class CDlg_StatusBar;
class CDlg_NoItemUI;
class MainShadows;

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
    bool OptionPanelShown = false;
    bool ListEmpty = true;
    int OsFontFlag = 1;
    tessaly::ui::Font MainFont;      // 9 pt of the chosen face
    std::string FaceName;            // the chosen face
    SettingsValues Settings;         // the three values of Settings.xml as last read
    BatchFlags Batch;
    RemovedTaskIds RemovedTasks;
    int ContextItem = -1;

    std::string res(const std::string& relative) const;

    CDlg_Caption& caption() const { return *caption_; }
    CDlg_Option& option() const { return *option_; }
    CDlg_StatusBar& statusBar() const { return *statusBar_; }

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
    // Adds files to the list. Until the file list exists the paths are kept (in order, without
    // duplicates) as pending files and logged.
    void addFiles(const std::vector<std::string>& paths);
    const std::vector<std::string>& pendingFiles() const { return pendingFiles_; }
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
    void removeSpecialCharFolder();

    std::vector<std::string> startupFiles_;
    std::vector<std::string> pendingFiles_;
    tessaly::ui::InstanceLock instanceLock_;
    MainMetrics metrics_;
    bool panelsReady_ = false;
    bool exiting_ = false;
    CDlg_Caption* caption_ = nullptr;
    CDlg_Option* option_ = nullptr;
    CDlg_StatusBar* statusBar_ = nullptr;
    CDlg_NoItemUI* noItem_ = nullptr;
    std::unique_ptr<MainShadows> shadows_;
    std::jthread exitWaiter_;
};
