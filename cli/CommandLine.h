#pragma once
// The command line of tessaly-convert:
//   tessaly-convert [-o DIR] [-p RANGE] [--password-file F] [-j N] [--trace] FILE.pdf...
// Passwords are never taken from the command line (other users can read it in the process list).

#include <cstdio>
#include <string>
#include <vector>

namespace tessaly::cli {

struct CommandLine {
    std::string outputRoot;    // -o: folder for the per-document folders; empty: beside each PDF
    std::string pageRange;     // -p: page range text as the page-range parser reads it
    std::string passwordFile;  // --password-file: file whose first line is the password
    int jobs = 1;              // -j: files converted at the same time, each in its own process
    bool trace = false;        // --trace: the object family's trace lines and the PDF core's messages
    bool help = false;         // -h, --help
    std::vector<std::string> files;
};

// Parses argv. Returns false for a usage error and says why in `error` (one line, no newline).
bool parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine, std::string& error);

// The one-line synopsis, and the full help below it.
void printSynopsis(std::FILE* out);
void printUsage(std::FILE* out);

}  // namespace tessaly::cli
