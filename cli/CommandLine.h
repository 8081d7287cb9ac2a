#pragma once
// The command line of tessaly-convert:
//   tessaly-convert [-o DIR] [-p RANGE] [--password-file F] [-j N] [--no-ocr | --ocr-lang L]
//                   [--no-tables] [--json | --quiet] [--trace] FILE.pdf...
//   tessaly-convert --help | --version
// Passwords are never taken from the command line (other users can read it in the process list).

#include <cstdio>
#include <string>
#include <vector>

namespace tessaly::cli {

struct CommandLine {
    std::string outputRoot;            // -o: folder for the per-document folders; empty: beside each PDF
    std::string pageRange;             // -p: page range text as the page-range parser reads it
    std::string passwordFile;          // --password-file: file whose first line is the password
    int jobs = 1;                      // -j: files converted at the same time, each in its own process
    bool trace = false;                // --trace: the object family's trace lines and the PDF core's messages
    bool json = false;                 // --json: one JSON object a line per file instead of the paths
    bool ocr = true;                   // --no-ocr turns off the text recognition of scanned pages
    std::string ocrLanguages = "eng";  // --ocr-lang: Tesseract language codes joined with '+'
    bool tables = true;                // --no-tables keeps tables as text boxes and rules
    bool quiet = false;                // -q, --quiet: no paths and no progress bar; failures still on stderr
    bool help = false;                 // -h, --help
    bool version = false;              // --version
    std::vector<std::string> files;
};

// Parses argv. Returns false for a usage error and says why in `error` (one line, no newline).
// With --help or --version no file is needed.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine, std::string& error);

// The one-line synopsis, and the full help below it: every option, the output, the exit status and
// examples.
void printSynopsis(std::FILE* out);
void printUsage(std::FILE* out);
// "tessaly-convert VERSION" with the given version.
void printVersion(std::FILE* out, const char* version);

}  // namespace tessaly::cli
