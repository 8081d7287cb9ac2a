/*
 * Converts one file by handing its task to convertDocument and turning the outcome into a
 * FileResult. A failure becomes a single line of text for the user, chosen first by the kind of
 * failure and then by why the document did not open.
 */
#include "cli/FileConversion.h"

#include "convert/CoreData.h"
#include "convert/DocumentConversion.h"

namespace tessaly::cli {

namespace {

// The one-line reason of a conversion that gave no package.
std::string failureText(const std::string& path, const ConversionResult& converted) {
    // Tested before `openFailure`, because here the document was converted and only writing its
    // package went wrong. The file at fault is added only when `problem` names one.
    if (converted.failure == ConversionFailure::Package)
        return "cannot convert " + path + ": the package could not be written in " + converted.basePath +
               (converted.problem.empty() ? "" : ": cannot write " + converted.problem);
    // There is no default, so a compiler that checks switches over enums can point out a reason
    // added later. The reasons that break share the "damaged PDF" message below.
    switch (converted.openFailure) {
        case JobOpenFailure::NotPlainFile: return "cannot open " + path + ": not a regular file";
        case JobOpenFailure::LinkedFolder:
            return "cannot convert " + path + ": the working folder " + converted.linkedFolder + " is a symbolic link";
        case JobOpenFailure::BadName:
        case JobOpenFailure::Folder: return "cannot convert " + path + ": " + converted.problem;
        case JobOpenFailure::None:
        case JobOpenFailure::Document:
        case JobOpenFailure::Collector: break;
    }
    return "cannot open " + path + ": damaged PDF";
}

}  // namespace

// `pageDone` is passed on as the conversion's hook.
FileResult convertFile(const FileTask& task, const std::string& outputRoot, const PageDone& pageDone) {
    ConversionRequest request;
    request.sourcePath = task.path;
    request.pages = task.pages;
    request.outputRoot = outputRoot;
    request.configFile = coreConfigurationFile();
    request.password = task.password;
    request.ocr = task.ocr;
    request.tables = task.tables;
    ConversionHooks hooks;
    hooks.pageDone = pageDone;
    const ConversionResult converted = convertDocument(request, hooks);

    FileResult result;
    result.input = task.path;
    // A failed file returns with only `input` and `error` filled in, before `ok` is set, so the
    // package path and the counts mean something only when `ok` is true.
    if (converted.failure != ConversionFailure::None) {
        result.error = failureText(task.path, converted);
        return result;
    }
    result.ok = true;
    result.output = converted.packagePath;
    result.pages = converted.pages;
    result.slides = converted.slides;
    result.seconds = converted.seconds;
    result.perPage = converted.perPage;
    return result;
}

}  // namespace tessaly::cli
