#pragma once
// The application object: starts the window system, runs the main window until it closes and shuts
// the message queue down. run() returns the process exit code (1 when another instance runs).

#include <string>
#include <vector>

class CTessalyApp {
public:
    int run(int argc, char** argv);

    // The files named on the command line, as absolute paths, in order; options (words starting
    // with '-') are skipped, and everything after "--" is a file.
    static std::vector<std::string> filesFromCommandLine(int argc, char** argv, const std::string& currentFolder);

    // Whether the object family's trace lines are wanted: "--trace" before "--" on the command
    // line, or the environment variable TESSALY_TRACE set to anything but "" or "0". Off otherwise:
    // the lines carry the text of every converted document.
    static bool traceRequested(int argc, char** argv, const char* environmentValue);
};
