// tessaly-convert: converts PDF files from a terminal or a script with the same conversion job as
// the window program. Prints the path of each package made (or a JSON object per file with
// --json); exit status 0 when every file was converted, 1 when some file failed (one line each on
// standard error), 2 for a usage error.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Error.h"
#include "cli/CommandLine.h"
#include "cli/DisplayText.h"
#include "cli/DocumentCheck.h"
#include "cli/FileConversion.h"
#include "cli/ParallelRunner.h"
#include "cli/Password.h"
#include "cli/ProgressBar.h"
#include "cli/ResultOutput.h"
#include "convert/JobFolders.h"
#include "convert/PageRange.h"
#include "foundation/KSGarbager.h"
#include "foundation/KSTrace.h"

namespace {

using namespace tessaly::cli;

constexpr int kExitOk = 0;
constexpr int kExitFileFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kPasswordAttempts = 3;

// The PDF core reports every syntax problem of a damaged file on its error channel; a terminal
// user gets one line per file instead, and the core's messages only with --trace.
void quietCoreErrors(ErrorCategory, Goffset, const char*) {}

FileResult failure(const std::string& path, std::string error) {
    FileResult result;
    result.input = path;
    result.error = std::move(error);
    return result;
}

int usageError(const std::string& error) {
    std::fprintf(stderr, "tessaly-convert: %s\n", displayText(error).c_str());
    printSynopsis(stderr);
    return kExitUsage;
}

// Opens the file with the given password; when none was given and it needs one, asks on the
// terminal (trying the password typed for an earlier file first).
DocumentCheck openWithPassword(const std::string& path, const std::optional<std::string>& given,
                               std::optional<std::string>& typed, std::string& password) {
    password = given.value_or(typed.value_or(""));
    DocumentCheck check = checkDocument(path, password);
    if (check.result != OpenResult::wrongPassword || given || !canPrompt()) return check;
    for (int attempt = 1; attempt <= kPasswordAttempts; ++attempt) {
        const std::optional<std::string> answer = promptPassword("Password for " + displayText(path) + ": ");
        if (!answer) break;
        check = checkDocument(path, *answer);
        if (check.result != OpenResult::wrongPassword) {
            password = *answer;
            typed = *answer;
            break;
        }
    }
    return check;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write then fails with EFBIG, which names the file and
    // fails that conversion, instead of the signal ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    CommandLine commandLine;
    std::string error;
    if (!parseCommandLine(argc, argv, commandLine, error)) return usageError(error);
    if (commandLine.help) {
        printUsage(stdout);
        return kExitOk;
    }
    if (commandLine.version) {
        printVersion(stdout, TESSALY_VERSION);
        return kExitOk;
    }
    ResultOutput output(commandLine.json    ? OutputMode::Json
                        : commandLine.quiet ? OutputMode::Quiet
                                            : OutputMode::Paths);
    KSSetTraceEnabled(commandLine.trace);
    if (!commandLine.trace) setErrorCallback(quietCoreErrors);

    const std::optional<std::string> given = givenPassword(commandLine.passwordFile, error);
    if (!error.empty()) return usageError(error);

    int failures = 0;
    int totalPages = 0;
    std::vector<FileTask> tasks;
    std::optional<std::string> typed;
    for (const std::string& path : commandLine.files) {
        FileTask task;
        task.path = path;
        task.ocr.enabled = commandLine.ocr;
        task.ocr.languages = commandLine.ocrLanguages;
        task.tables = commandLine.tables;
        // A name that can give no package fails now, not after its pages were converted.
        const tessaly::JobFolders folders = tessaly::computeJobFolders(path, commandLine.outputRoot);
        if (const tessaly::JobNameProblem problem = tessaly::checkJobFolders(folders);
            problem != tessaly::JobNameProblem::None) {
            output.failed(failure(path, "cannot convert " + path + ": " +
                                            tessaly::describeJobNameProblem(problem, folders, path)));
            ++failures;
            continue;
        }
        DocumentCheck check = openWithPassword(path, given, typed, task.password);
        if (check.result == OpenResult::opened && check.pageCount == 0) check.result = OpenResult::damaged;
        if (check.result != OpenResult::opened) {
            output.failed(failure(path, openFailureMessage(path, check)));
            ++failures;
            continue;
        }
        if (tessaly::parsePageRange(commandLine.pageRange, check.pageCount, task.pages) !=
            tessaly::kPageRangeAccepted) {
            output.failed(failure(path, "cannot convert " + path + ": page range \"" + commandLine.pageRange +
                                            "\" goes beyond its " + std::to_string(check.pageCount) + " pages"));
            ++failures;
            continue;
        }
        totalPages += static_cast<int>(task.pages.size());
        tasks.push_back(std::move(task));
    }

    // The bar would be torn apart by trace lines, so tracing turns it off.
    ProgressBar bar(isatty(STDERR_FILENO) == 1 && !commandLine.trace && !commandLine.quiet, totalPages);
    failures += runConversions(tasks, commandLine.outputRoot, commandLine.jobs, bar, output);
    KSGarbager::DestroySharedGarbager();
    return failures == 0 ? kExitOk : kExitFileFailed;
}
