// tessaly-convert as a tool for scripts: the version, the help, quiet runs, and one JSON object a
// line per file that a script can check without reading prose.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/DisplayText.h"
#include "cli/FileResult.h"
#include "platform/FileSystem.h"
#include "tests/cli/ProgramRunner.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

using nlohmann::json;
using testing::PdfBuilder;
using testing::ProgramResult;
using testing::runProgram;

// The build must define this macro as a string literal. The tests using it start the program
// itself and judge it by its exit code and two output streams alone.
constexpr const char* kProgram = TESSALY_CONVERT_BINARY;

// Splits the output at newlines and parses each piece with exceptions off. Text that is not JSON
// becomes a discarded value instead of throwing, so the number of lines stays right: "{}\nx" gives
// two entries, the second discarded, and empty text gives none.
std::vector<json> jsonLines(const std::string& text) {
    std::vector<json> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // On a last line without a newline, end is npos; npos - start is still at least the length
        // of the rest, so substr takes all that remains.
        lines.push_back(json::parse(text.substr(start, end - start), nullptr, false));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// GoogleTest builds a new fixture for each test, so no test sees the PDFs or packages of another.
class Scripting : public ::testing::Test {
protected:
    // Page 1: one line of text. Page 2: a line of text, a filled rectangle and a picture.
    std::string mixedPdf(const std::string& name) {
        PdfBuilder builder;
        builder.addFont("F1", "Helvetica");
        // The picture is 2 x 2 pixels of three 8-bit components, hence 12 bytes of data.
        builder.addXObject("Im1", builder.addImage("Im1", 2, 2, 8, "/DeviceRGB", std::string(12, '\x80')));
        builder.addPage("BT /F1 24 Tf 72 700 Td (Only text) Tj ET");
        // The counts expected in the JSON test follow from this content: the Tj gives a text box,
        // the filled rectangle a freeform, the Do a picture. Changing it means changing them too.
        // The q and Q keep the scale of 100 to the picture.
        builder.addPage(
            "BT /F1 24 Tf 72 700 Td (Text and art) Tj ET 0 0 1 rg 100 100 200 50 re f "
            "q 100 0 0 100 300 300 cm /Im1 Do Q");
        const std::string path = temp.file(name + ".pdf");
        // An ASSERT would not compile here, since it returns without a value from a function that
        // must give a string.
        EXPECT_TRUE(builder.writeTo(path));
        return path;
    }
    std::string out() const { return temp.file("out"); }

    testing::TempFolder temp;
};

TEST_F(Scripting, VersionIsTheBuildsVersion) {
    const ProgramResult result = runProgram(kProgram, {"--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, std::string("tessaly-convert ") + TESSALY_VERSION + "\n");
}

TEST_F(Scripting, HelpNamesEveryOptionAndAnExample) {
    const ProgramResult result = runProgram(kProgram, {"--help"});
    EXPECT_EQ(result.exitCode, 0);
    // Each entry is looked for as a plain substring, so an option has to be printed with its
    // argument name, as in -o DIR. A new option is checked only once it is listed here.
    for (const char* option :
         {"-o DIR", "-p RANGE", "--password-file F", "-j N", "--no-ocr", "--ocr-lang L", "--no-tables", "--json",
          "--quiet", "--trace", "--help", "--version", "Examples:", "Exit status:"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

TEST_F(Scripting, JsonGivesOneObjectALinePerFileWithWhatEachSlideHolds) {
    const std::string mixed = mixedPdf("mixed");
    const std::string notPdf = temp.file("notes.pdf");
    // The name ends in .pdf, so the content alone must get the file refused.
    ASSERT_TRUE(platform::writeFile(notPdf, "not a PDF at all"));

    const ProgramResult result = runProgram(kProgram, {"--json", "-j", "2", "-o", out(), mixed, notPdf});

    // One failed file is enough for exit code 1, even though the other one converts.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "cannot open " + notPdf + ": not a PDF file\n");  // failures still on stderr
    const std::vector<json> lines = jsonLines(result.out);
    ASSERT_EQ(lines.size(), 2u) << result.out;
    // A line that did not parse is no object. Stopping here keeps the lookups by key below from
    // throwing on it.
    for (const json& line : lines) ASSERT_TRUE(line.is_object()) << result.out;
    // The refused file was the second argument yet has the first line, so a script has to match
    // lines by their "input" and not by position.
    const json& failed = lines[0];  // found before any conversion starts
    const json& converted = lines[1];

    // Comparing the whole object also proves that a failed file carries no other key, such as
    // "output" or "pages".
    EXPECT_EQ(failed,
              json({{"input", notPdf}, {"ok", false}, {"error", "cannot open " + notPdf + ": not a PDF file"}}));

    EXPECT_EQ(converted["input"], mixed);
    EXPECT_EQ(converted["ok"], true);
    const std::string package = converted["output"];
    // Only the start of the name is compared, because what follows "mixed_" differs from run to
    // run.
    EXPECT_TRUE(package.starts_with(out() + "/mixed/mixed_")) << package;
    EXPECT_EQ(testing::validatePptx(package), "");
    EXPECT_EQ(converted["pages"], 2);
    EXPECT_EQ(converted["slides"], 2);
    EXPECT_TRUE(converted["seconds"].is_number());
    EXPECT_GE(converted["seconds"].get<double>(), 0.0);
    // The whole array is compared, so an extra key on a page, such as "ocr", would fail the test;
    // the order of keys inside an object does not matter.
    EXPECT_EQ(converted["per_page"],
              json::parse(R"([{"page":1,"slide":1,"text_boxes":1,"pictures":0,"freeforms":0,"tables":0,"left_out":[]},
                              {"page":2,"slide":2,"text_boxes":1,"pictures":1,"freeforms":1,"tables":0,
                               "left_out":[]}])"));
}

TEST_F(Scripting, APageRangeNamesThePagesTheSlidesCameFrom) {
    const ProgramResult result = runProgram(kProgram, {"--json", "-p", "2", "-o", out(), mixedPdf("second")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<json> lines = jsonLines(result.out);
    ASSERT_EQ(lines.size(), 1u);
    // "pages" counts the pages converted, 1 here, and not the two of the PDF. Below, "page" keeps
    // the number in the PDF while "slide" starts at 1.
    EXPECT_EQ(lines[0]["pages"], 1);
    ASSERT_EQ(lines[0]["per_page"].size(), 1u);
    EXPECT_EQ(lines[0]["per_page"][0]["page"], 2);
    EXPECT_EQ(lines[0]["per_page"][0]["slide"], 1);
}

TEST_F(Scripting, JsonGivesTheReasonsOfContentLeftOut) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addOversizedImageMask("Big");
    builder.addPage("BT /F1 24 Tf 72 700 Td (Plain) Tj ET");
    // The mask is drawn just 50 points wide, so it is its size in pixels that gets it left out.
    builder.addPage("BT /F1 24 Tf 72 700 Td (Huge) Tj ET q 50 0 0 50 10 10 cm /Big Do Q");
    const std::string huge = temp.file("huge.pdf");
    ASSERT_TRUE(builder.writeTo(huge));

    // This variable hides the json type named at the top, which is why the rest of the test spells
    // out nlohmann::json.
    const ProgramResult json = runProgram(kProgram, {"--json", "-o", out(), huge});
    EXPECT_EQ(json.exitCode, 0) << json.err;  // the package is still made
    const std::vector<nlohmann::json> lines = jsonLines(json.out);
    ASSERT_EQ(lines.size(), 1u) << json.out;
    // A page that lost nothing still has the key, with an empty array.
    EXPECT_EQ(lines[0]["per_page"][0]["left_out"], nlohmann::json::array());
    const nlohmann::json& reasons = lines[0]["per_page"][1]["left_out"];
    ASSERT_EQ(reasons.size(), 1u) << json.out;
    EXPECT_TRUE(reasons[0].get<std::string>().starts_with("image mask: 100000 x 100000 pixels")) << reasons[0];
}

TEST_F(Scripting, QuietPrintsNothingButFailures) {
    const std::string mixed = mixedPdf("quiet");
    const std::string missing = temp.file("missing.pdf");
    // Both spellings run on the same PDF and output folder, so the second run meets the package of
    // the first.
    for (const char* option : {"-q", "--quiet"}) {
        const ProgramResult result = runProgram(kProgram, {option, "-o", out(), mixed, missing});
        EXPECT_EQ(result.exitCode, 1) << option;
        EXPECT_EQ(result.out, "") << option;
        EXPECT_EQ(result.err, "cannot open " + missing + ": No such file or directory\n") << option;
    }
    std::vector<std::string> packages;
    // A name with a slash lies in a subfolder and is not counted. One package for each of the two
    // runs makes 2, so the later run replaced nothing.
    for (const std::string& name : platform::listPlainFiles(out() + "/quiet/"))
        if (name.ends_with(".pptx") && name.find('/') == std::string::npos) packages.push_back(name);
    EXPECT_EQ(packages.size(), 2u);
}

// A converting process hands its result to the parent as this JSON: every count of a slide, and
// the ocr field of a recognised page, must come back as it went.
TEST(ScriptingJson, TheShapeCountsAndTheOcrFieldOfRecognisedPagesAreWrittenAndReadBack) {
    cli::FileResult result;
    result.input = "scan.pdf";
    result.ok = true;
    result.output = "out/scan.pptx";
    result.pages = result.slides = 2;
    SlideContent recognised;
    recognised.pageNumber = recognised.slideNumber = 1;
    // The JSON keeps one decimal: 87.54 is written as 87.5, and 87.5 is what comes back.
    recognised.ocrConfidence = 87.54;
    recognised.ocrWords = 120;
    SlideContent plain;
    plain.pageNumber = plain.slideNumber = 2;
    // The four counts differ, so two fields swapped on the way out or back would show.
    plain.textBoxes = 5;
    plain.pictures = 4;
    plain.freeforms = 3;
    plain.tables = 2;
    result.perPage = {recognised, plain};

    const json object = json::parse(cli::toJson(result));
    EXPECT_EQ(object["per_page"][0]["ocr"], json::parse(R"({"confidence":87.5,"words":120})"));
    EXPECT_FALSE(object["per_page"][1].contains("ocr"));
    EXPECT_EQ(object["per_page"][1]["tables"], 2);

    const std::optional<cli::FileResult> back = cli::fileResultFromJson(cli::toJson(result));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->perPage.size(), 2u);
    ASSERT_TRUE(back->perPage[0].ocrConfidence.has_value());
    EXPECT_DOUBLE_EQ(*back->perPage[0].ocrConfidence, 87.5);
    EXPECT_EQ(back->perPage[0].ocrWords, 120);
    EXPECT_FALSE(back->perPage[1].ocrConfidence.has_value());
    const SlideContent& counts = back->perPage[1];
    // The inner parentheses keep the macro from taking the commas in the braces as separators of
    // its arguments.
    EXPECT_EQ((std::vector<int>{counts.textBoxes, counts.pictures, counts.freeforms, counts.tables}),
              (std::vector<int>{5, 4, 3, 2}));
}

// Names may hold any byte: a terminal is shown the odd ones escaped, and JSON carries them all.
TEST(ScriptingNames, OddBytesAreShownEscapedAndCarriedByteForByteInJson) {
    const struct {
        std::string name;
        std::string shown;
        std::string json;
    } cases[] = {
        {"plain é €.pdf", "plain é €.pdf", "\"plain é €.pdf\""},
        {"line\nfeed\ttab", "line\\x0Afeed\\x09tab", "\"line\\nfeed\\ttab\""},
        {"\x1b[2Jclear", "\\x1B[2Jclear", "\"\\u001b[2Jclear\""},
        {"c1 \xc2\x9b csi", "c1 \\xC2\\x9B csi", "\"c1 \xc2\x9b csi\""},
        {"latin1 \xe9 \xff", "latin1 \\xE9 \\xFF", "\"latin1 \\udce9 \\udcff\""},
        {"cut \xe2\x82", "cut \\xE2\\x82", "\"cut \\udce2\\udc82\""},
        {"quote \" back \\", "quote \" back \\", "\"quote \\\" back \\\\\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::displayText(c.name), c.shown) << c.name;
        cli::FileResult failed;
        failed.input = c.name;
        failed.error = "cannot open " + c.name;
        const std::string line = cli::toJson(failed);
        // Cutting before ,"ok" leaves {"input":"..." and so compares the name alone; this needs
        // "input" to be the first key and "ok" the next.
        EXPECT_EQ(line.substr(0, line.find(",\"ok\"")), "{\"input\":" + c.json) << c.name;
        // Between our own processes the text must parse everywhere: stray bytes become U+FFFD.
        EXPECT_TRUE(json::accept(cli::toJson(failed, cli::JsonBytes::Replaced))) << c.name;
    }
}

// Recognition in English and PowerPoint tables are on unless the options turn them off, each
// option acting on its own setting only.
TEST(ScriptingCommandLine, RecognitionAndTablesAreOnUnlessTheOptionsSayOtherwise) {
    const struct {
        std::vector<const char*> arguments;
        bool ocr;
        const char* languages;
        bool tables;
    } cases[] = {
        {{"a.pdf"}, true, "eng", true},
        {{"--ocr-lang", "deu+chi_sim", "a.pdf"}, true, "deu+chi_sim", true},
        {{"--no-ocr", "a.pdf"}, false, "eng", true},
        {{"--no-tables", "a.pdf"}, true, "eng", false},
        {{"a.pdf", "--no-tables", "--no-ocr"}, false, "eng", false},
        {{"--no-tables", "--ocr-lang", "fra", "a.pdf"}, true, "fra", false},
    };
    for (const auto& c : cases) {
        // The first entry stands for the program's name, as in main, so the options start at index
        // 1.
        std::vector<const char*> argv = {"tessaly-convert"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        // A new CommandLine for each case starts from the defaults, so no setting carries over
        // from the case before.
        cli::CommandLine line;
        std::string error;
        ASSERT_TRUE(cli::parseCommandLine(static_cast<int>(argv.size()), argv.data(), line, error)) << error;
        EXPECT_EQ(line.ocr, c.ocr);
        EXPECT_EQ(line.ocrLanguages, c.languages);
        EXPECT_EQ(line.tables, c.tables);
        // The value of --ocr-lang must not end up among the files, and a file named before the
        // options must still be found.
        EXPECT_EQ(line.files, std::vector<std::string>{"a.pdf"});
    }
}

}  // namespace
}  // namespace tessaly
