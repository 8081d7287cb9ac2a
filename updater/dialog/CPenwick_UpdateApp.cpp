/*
 * Runs the updater from start to exit code. It takes the instance lock, reads the command line,
 * makes a private folder and, unless the check is manual, asks the engine for an update before any
 * window exists. The dialog then works with that same engine, so the manifest found by the silent
 * check is still at hand. The private folder is removed on the way out unless a started installer
 * needs it.
 */
#include "updater/dialog/CPenwick_UpdateApp.h"

#include <gtk/gtk.h>

#include <csignal>

#include "ui/MessageQueue.h"
#include "ui/SingleInstance.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "updater/core/CUpdrifter.h"
#include "updater/core/PackageManaged.h"
#include "updater/core/PublisherKey.h"
#include "updater/core/UpdriftArguments.h"
#include "updater/dialog/CPenwick_UpdateDlg.h"

namespace tessaly::updater {

namespace {

// How long a second instance looks for the first one's window (it may still be checking silently).
constexpr int kRaiseTimeoutMilliseconds = 2000;

// GTK reads only the program name: the updater's own arguments are never taken for GTK options.
bool startWindowSystem(char* programName) {
    gdk_set_allowed_backends("x11");
    int argc = 1;
    char* argvStorage[] = {programName, nullptr};
    char** argv = argvStorage;
    return gtk_init_check(&argc, &argv);
}

}  // namespace

std::string CPenwick_UpdateApp::resourceFolder(const std::string& dataFolder) { return dataFolder + "Res/Updrift/"; }

std::string CPenwick_UpdateApp::iconPath(const std::string& dataFolder) { return dataFolder + "Res/Icons/128.png"; }

int CPenwick_UpdateApp::run(int argc, char** argv) {
    // A server closing the connection early must fail the transfer, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> arguments(argv, argv + argc);
    char programName[] = "updrift";

    ui::InstanceLock instanceLock;
    // The lock is tried before the arguments are read, so a second start raises the first window
    // even with an incomplete command line.
    if (instanceLock.acquire(ui::instanceLockPath(kUpdriftInstanceName)) == ui::InstanceLock::Result::HeldElsewhere) {
        if (startWindowSystem(programName)) ui::raiseInstanceWindow(kUpdriftInstanceName, kRaiseTimeoutMilliseconds);
        return 1;
    }
    const auto command = readUpdriftArguments(arguments);
    if (!command) return 0;

    const std::string privateFolder = platform::makePrivateTempFolder("updrift-");
    CUpdrifter engine(privateFolder, publisherPublicKey());
    UpdateCheckResult earlierResult = UpdateCheckResult::NotNewer;
    if (!command->manualCheck) {
        earlierResult = engine.check(command->installedVersion, command->manifestFileName, command->manifestAddress);
        // Without an update the silent run ends before GTK is started, so nothing appears on the
        // screen.
        if (!isUpdate(earlierResult)) {
            if (!privateFolder.empty()) platform::removeFolderRecursive(privateFolder);
            return 0;
        }
    }

    int exitCode = 0;
    bool keepFolder = false;
    if (startWindowSystem(programName)) {
        // Must come before initialize(), which may start a thread that posts to this queue.
        ui::MessageQueue::shared().bindToCurrentThread();
        const std::string dataFolder = platform::resourceFolder();
        // The dialog lives in this block: its destructor joins the worker threads, so they have
        // ended before the private folder is removed below. The engine it refers to was created
        // earlier and outlives it.
        CPenwick_UpdateDlg dialog({*command, resourceFolder(dataFolder), iconPath(dataFolder), privateFolder,
                                   installedByPackageManager(command->installedPath)},
                                  engine);
        dialog.initialize(earlierResult);
        ui::setInstanceProperty(dialog.gtk(), kUpdriftInstanceName);
        dialog.runModal();
        keepFolder = dialog.installerStarted();  // the installer runs from there
        ui::MessageQueue::shared().shutdown();
    } else {
        exitCode = 1;
    }
    if (!privateFolder.empty() && !keepFolder) platform::removeFolderRecursive(privateFolder);
    return exitCode;
}

}  // namespace tessaly::updater
