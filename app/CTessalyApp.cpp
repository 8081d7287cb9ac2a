/*
 * Turns the command line and one environment variable into a running main window and an exit code.
 * run() settles tracing first, while argv is still complete, then lets GTK take its own options
 * out of argv, ties the message queue to this thread, and only then reads the file names from what
 * is left. The dialog lives in an inner block, so it is destroyed before the queue is shut down.
 */
#include "app/CTessalyApp.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "app/CDlg_Main.h"
#include "ui/MessageQueue.h"
#include "foundation/KSTrace.h"

namespace {
constexpr const char* kTraceOption = "--trace";
constexpr const char* kTraceVariable = "TESSALY_TRACE";
}  // namespace

std::vector<std::string> CTessalyApp::filesFromCommandLine(int argc, char** argv, const std::string& currentFolder) {
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.empty()) continue;
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument[0] == '-') continue;  // GTK's own options were taken out already
        // A relative name is joined to the folder: "a.pdf" in "/home/u" gives "/home/u/a.pdf", and
        // in "/" gives "/a.pdf" without a doubled slash. With no known folder the name stays as
        // typed.
        if (argument[0] == '/' || currentFolder.empty())
            files.push_back(argument);
        else
            files.push_back(currentFolder + (currentFolder.back() == '/' ? "" : "/") + argument);
    }
    return files;
}

bool CTessalyApp::traceRequested(int argc, char** argv, const char* environmentValue) {
    if (environmentValue && *environmentValue && std::string(environmentValue) != "0") return true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--") break;
        if (argument == kTraceOption) return true;
    }
    return false;
}

int CTessalyApp::run(int argc, char** argv) {
    KSSetTraceEnabled(traceRequested(argc, argv, std::getenv(kTraceVariable)));
    // The window layer speaks X11 (window positions for the shadows, the single-instance property);
    // on a Wayland desktop the program runs through XWayland.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) return 1;
    tessaly::ui::MessageQueue::shared().bindToCurrentThread();

    char folder[PATH_MAX];
    const std::string currentFolder = ::getcwd(folder, sizeof folder) ? folder : "";
    int exitCode = 0;
    {
        // argc and argv were passed to GTK by address, so this call sees the shortened list.
        CDlg_Main dialog(filesFromCommandLine(argc, argv, currentFolder));
        if (dialog.initialize())
            dialog.runModal();
        else
            exitCode = 1;
    }
    tessaly::ui::MessageQueue::shared().shutdown();
    return exitCode;
}
