#pragma once
// What converting one file gave. The process that converts the file fills it in and hands it to
// the parent as JSON; the parent prints the package's path or, for scripts, the JSON itself, one
// object a line:
//   {"input":"a.pdf","ok":true,"output":".../a_20240101120000.pptx","pages":2,"slides":2,
//    "seconds":0.412,"per_page":[{"page":1,"slide":1,"text_boxes":3,"pictures":1,"freeforms":12,
//    "tables":1,"left_out":[]},...]}
//   {"input":"b.pdf","ok":false,"error":"cannot open b.pdf: damaged PDF"}

#include <optional>
#include <string>
#include <vector>

#include "convert/ConversionJob.h"

namespace tessaly::cli {

struct FileResult {
    std::string input;                  // the PDF as named on the command line
    bool ok = false;                    // a package was made
    std::string output;                 // the package's path, when ok
    std::string error;                  // one line saying why not, when not ok
    int pages = 0;                      // pages converted
    int slides = 0;                     // slides in the package
    double seconds = 0;                 // wall-clock time of the conversion
    std::vector<SlideContent> perPage;  // one entry per slide
};

// What the pages of a result were converted without: the objects (one reason each) and the
// pages that lacked any.
struct LeftOutCount {
    int objects = 0;
    int pages = 0;
};
LeftOutCount leftOutCount(const FileResult& result);

// How the paths and the error of a result are written when they are not valid UTF-8 (a file name
// may hold any byte).
enum class JsonBytes {
    // Each byte that is not part of well-formed UTF-8 is written as the escape \udcXX (XX its
    // value), the convention of Python's "surrogateescape": json.loads then os.fsencode give back
    // the exact bytes. Valid UTF-8 is written as it is.
    Escaped,
    // Such bytes become U+FFFD: text that every JSON reader takes (between our own processes,
    // where the paths travel as bytes beside it).
    Replaced,
};

// One line of JSON without a line break (the fields of a failure: input, ok and error only).
std::string toJson(const FileResult& result, JsonBytes bytes = JsonBytes::Escaped);

// The result back from toJson's text; nothing when the text is not such an object.
std::optional<FileResult> fileResultFromJson(const std::string& text);

}  // namespace tessaly::cli
