/*
 * Reads the program's arguments in one pass from left to right into a CommandLine, and prints the
 * synopsis, the help and the version. Each argument is a file, a switch, or an option that takes
 * the next argument as its value. Values with a fixed form are checked while parsing, so a
 * mistyped page range, job count or language list is reported before any file is touched. The
 * first mistake ends the parse with a one-line reason. The help text is plain text kept apart from
 * the parser, so a changed option or default has to be changed in both.
 */
#include "cli/CommandLine.h"

#include <charconv>
#include <string_view>

#include "convert/PageRange.h"
#include "ocr/OcrEngine.h"

namespace tessaly::cli {

namespace {

// More parallel processes than this is surely a typo (each holds a whole document).
constexpr int kMaxJobs = 256;
// A page list is checked for its form against a document this long before any file is opened.
constexpr int kLongestCheckedDocument = 1000000;

// from_chars skips no blanks and takes no leading '+', and `stop == end` refuses trailing
// characters, so "4x" and " 4" both fail. Digits too long for an int come back as an error in
// `problem`. A number such as 300 is stored in `jobs` before the range test refuses it, so `jobs`
// counts only when the result is true.
bool parseJobs(std::string_view text, int& jobs) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, jobs);
    return problem == std::errc() && stop == end && jobs >= 1 && jobs <= kMaxJobs;
}

// The real page count is not known yet, so the parsed list is thrown away and only the verdict is
// used. A range that passes here can still ask for pages a given document does not have.
bool wellFormedRange(const std::string& range) {
    if (range == kAllPagesText) return true;
    std::vector<int> pages;
    return parsePageRange(range, kLongestCheckedDocument, pages) == kPageRangeAccepted;
}

}  // namespace

// Starts from a fresh CommandLine, so nothing survives from an earlier call. An option given twice
// keeps its last value. After a false return `commandLine` holds whatever was read before the
// mistake, and after a true one `error` is untouched.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine, std::string& error) {
    commandLine = CommandLine();
    commandLine.pageRange = std::string(kAllPagesText);
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The empty test must come before `arg[0]`. A lone "-" and an empty argument count as file
        // names, as does everything after "--", which is how a file called "-x.pdf" can be given.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            commandLine.files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            commandLine.help = true;
            continue;
        }
        if (arg == "--trace") {
            commandLine.trace = true;
            continue;
        }
        if (arg == "--version") {
            commandLine.version = true;
            continue;
        }
        if (arg == "--json") {
            commandLine.json = true;
            continue;
        }
        if (arg == "--no-ocr") {
            commandLine.ocr = false;
            continue;
        }
        if (arg == "--no-tables") {
            commandLine.tables = false;
            continue;
        }
        if (arg == "-q" || arg == "--quiet") {
            commandLine.quiet = true;
            continue;
        }
        // These names are compared whole, so the value must be a separate argument: "-j 4" works,
        // while "-j4" ends as an unknown option.
        if (arg == "-o" || arg == "-p" || arg == "-j" || arg == "--password-file" || arg == "--ocr-lang") {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // Moves `i` past the value so that the loop does not read it again. The value is taken
            // even when it starts with '-': "-o --json" names a folder "--json" and does not turn
            // JSON on.
            const std::string value = argv[++i];
            if (arg == "-o") {
                commandLine.outputRoot = value;
            } else if (arg == "-p") {
                if (!wellFormedRange(value)) {
                    error = "bad page range \"" + value + "\" (use for example 1,3,5-9)";
                    return false;
                }
                commandLine.pageRange = value;
            } else if (arg == "-j") {
                if (!parseJobs(value, commandLine.jobs)) {
                    error = "-j needs a number from 1 to " + std::to_string(kMaxJobs);
                    return false;
                }
            } else if (arg == "--ocr-lang") {
                if (!ocr::wellFormedLanguages(value)) {
                    error = "bad --ocr-lang \"" + value + "\" (use language codes joined by +, for example eng+deu)";
                    return false;
                }
                commandLine.ocrLanguages = value;
            } else {
                // The last option left of the five is --password-file. Another option added to the
                // condition above needs its own branch before this one, or its value would land
                // here.
                commandLine.passwordFile = value;
            }
            continue;
        }
        // Has to stay below the exact match of --password-file, which shares the prefix. It
        // catches forms such as "--password=abc", and the message leaves the argument out so that
        // a password typed there is not printed again.
        if (arg.starts_with("--password")) {
            error = "passwords are not taken from the command line; use --password-file or TESSALY_PASSWORD";
            return false;
        }
        // Reached by every other argument that starts with '-', so a new switch must be tested
        // above this point.
        error = "unknown option " + std::string(arg);
        return false;
    }
    // Checked after the whole pass, since --help or --version may stand anywhere. They do not
    // excuse a mistake elsewhere: "--help --foo" still fails.
    if (commandLine.files.empty() && !commandLine.help && !commandLine.version) {
        error = "no PDF file given";
        return false;
    }
    return true;
}

void printSynopsis(std::FILE* out) {
    std::fputs(
        "usage: tessaly-convert [-o DIR] [-p RANGE] [--password-file F] [-j N] [--no-ocr | --ocr-lang L]\n"
        "                       [--no-tables] [--json | -q] [--trace] FILE.pdf...\n"
        "       tessaly-convert --help | --version\n",
        out);
}

// Begins with the synopsis, so the short and the full help cannot differ in their usage lines.
void printUsage(std::FILE* out) {
    printSynopsis(out);
    std::fputs(
        "Converts each PDF into a PowerPoint package and prints the package's path.\n"
        "  -o DIR              put each document's folder in DIR (default: beside the PDF)\n"
        "  -p RANGE            pages to convert, for example 1,3,5-9 (default: all pages)\n"
        "  --password-file F   password for encrypted PDFs: the first line of F\n"
        "                      (else $TESSALY_PASSWORD, else asked for on the terminal)\n"
        "  -j N                convert N files at the same time\n"
        "  --ocr-lang L        languages of scanned pages, whose text is recognised: Tesseract\n"
        "                      codes joined by +, for example eng+deu (default: eng)\n"
        "  --no-ocr            keep scanned pages as pictures, without recognising their text\n"
        "  --no-tables         keep tables as text boxes and rules instead of PowerPoint tables\n"
        "  --json              print one JSON object a line per file instead of the path:\n"
        "                      input, ok, output, pages, slides, seconds and per_page\n"
        "                      (page, slide, text_boxes, pictures, freeforms, tables,\n"
        "                      left_out and ocr for a recognised scanned page); or input,\n"
        "                      ok and error for a file that failed\n"
        "  -q, --quiet         print no paths and no progress bar (failures still go to\n"
        "                      standard error)\n"
        "  --trace             show trace lines and the PDF reader's messages\n"
        "  -h, --help          show this help\n"
        "  --version           show the version\n"
        "Each document gets a folder DIR/NAME/ with NAME_YYYYmmddHHMMSS.pptx in it.\n"
        "Exit status: 0 all converted, 1 some file failed, 2 usage error.\n"
        "Examples:\n"
        "  tessaly-convert -o slides -p 1-3 report.pdf\n"
        "  tessaly-convert --json -j 2 -o out *.pdf | jq -r 'select(.ok) | .output'\n",
        out);
}

void printVersion(std::FILE* out, const char* version) { std::fprintf(out, "tessaly-convert %s\n", version); }

}  // namespace tessaly::cli
