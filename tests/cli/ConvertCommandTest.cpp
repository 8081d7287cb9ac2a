// tessaly-convert end to end: the built program run on fixture PDFs, as from a script and as
// from a terminal.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/cli/ProgramRunner.h"
#include "tests/fixtures/FifoGuard.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

using testing::PdfBuilder;
using testing::ProgramResult;
using testing::runOnTerminal;
using testing::runProgram;
using testing::TempFolder;

// Has to be a path, not a bare name: runProgram and runOnTerminal hand it to execv, which does not
// search PATH.
constexpr const char* kProgram = TESSALY_CONVERT_BINARY;
constexpr const char* kUserPassword = "open sesame";

// Splits at line feeds without adding an empty line after a final one: "a\nb\n" and "a\nb" both
// give two lines, and empty text gives none. The tests rely on this when they count printed
// packages.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a further line feed `end` is npos, so the count is huge and substr clamps it to
        // the rest of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own temporary
// folder and no output from another test can satisfy its checks.
class ConvertCommandTest : public ::testing::Test {
protected:
    // A text PDF of `pages` pages.
    std::string textPdf(const std::string& name, int pages = 2) {
        // Each page carries its number and the document's name as text. The helpers use EXPECT
        // rather than ASSERT because ASSERT needs a function returning void, so a failed write is
        // reported but the test runs on.
        PdfBuilder builder;
        builder.addFont("F1", "Helvetica");
        for (int i = 1; i <= pages; ++i)
            builder.addPage("BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i) + " of " + name + ") Tj ET");
        const std::string path = temp.file(name + ".pdf");
        EXPECT_TRUE(builder.writeTo(path));
        return path;
    }

    // The same PDF encrypted with qpdf for kUserPassword.
    std::string encryptedPdf(const std::string& name) {
        // The plain source gets the suffix "-plain", leaving `name` itself to the encrypted file.
        // The converter names its output folder after the input, so "locked" is looked for under
        // out()/locked.
        const std::string plain = textPdf(name + "-plain");
        const std::string path = temp.file(name + ".pdf");
        const std::string command =
            "qpdf --encrypt '" + std::string(kUserPassword) + "' owner-secret 256 -- '" + plain + "' '" + path + "'";
        EXPECT_EQ(testing::runCommand(command), 0) << command;
        return path;
    }

    // Only names the folder and leaves its creation to the program, so a test can prove that
    // nothing was started by checking that the folder does not exist.
    std::string out() const { return temp.file("out"); }

    TempFolder temp;
};

TEST_F(ConvertCommandTest, ConvertsAndPrintsThePathOfAValidPackage) {
    const std::string pdf = textPdf("report", 3);
    const ProgramResult result = runProgram(kProgram, {"-o", out(), pdf});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");  // no trace lines, no progress bar off a terminal
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 1u) << result.out;
    const std::string& pptx = lines[0];
    // rfind with position 0 can match only at the start, which makes it a prefix test. The rest of
    // the name after "report_" is left open, apart from the extension checked below.
    EXPECT_EQ(pptx.rfind(out() + "/report/report_", 0), 0u) << pptx;
    EXPECT_TRUE(pptx.ends_with(".pptx"));
    ASSERT_TRUE(platform::fileExists(pptx));
    EXPECT_EQ(testing::validatePptx(pptx), "");
}

TEST_F(ConvertCommandTest, EachFileThatCannotBeOpenedFailsWithOneLine) {
    const std::string good = textPdf("good");
    const std::string notPdf = temp.file("notes.pdf");
    ASSERT_TRUE(platform::writeFile(notPdf, "PK\x03\x04 a zip archive, not a PDF"));
    std::string pdf;
    ASSERT_TRUE(platform::readFile(textPdf("whole", 3), pdf));
    const std::string damaged = temp.file("damaged.pdf");
    // The first third keeps the PDF header but loses the end of the file, where the trailer
    // stands. That makes it a damaged PDF, unlike notes.pdf, which has no PDF header at all.
    ASSERT_TRUE(platform::writeFile(damaged, pdf.substr(0, pdf.size() / 3)));
    const std::string locked = encryptedPdf("locked");
    const std::string missing = temp.file("missing.pdf");

    // The good file stands between failing ones, so the run has to carry on after a failure as
    // well as report later ones. No password is supplied for the locked file, and standard input
    // is /dev/null, so there is nobody to ask.
    const ProgramResult result = runProgram(kProgram, {"-o", out(), notPdf, damaged, good, locked, missing});

    EXPECT_EQ(result.exitCode, 1);
    // The whole list is compared, which fixes the order of the messages to that of the arguments
    // and allows no extra line.
    EXPECT_EQ(linesOf(result.err), (std::vector<std::string>{
                                       "cannot open " + notPdf + ": not a PDF file",
                                       "cannot open " + damaged + ": damaged PDF",
                                       "cannot open " + locked + ": wrong password",
                                       "cannot open " + missing + ": No such file or directory",
                                   }));
    // The good file is converted all the same, and nothing is left under a final name for the others.
    const std::vector<std::string> made = linesOf(result.out);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].rfind(out() + "/good/good_", 0), 0u);
    EXPECT_FALSE(platform::isDirectory(out() + "/notes"));
    EXPECT_FALSE(platform::isDirectory(out() + "/locked"));
}

TEST_F(ConvertCommandTest, PipesAndDevicesFailWithOneLineWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until a writer opens it, so a converter that
    // simply opened its input would hang here.
    testing::FifoGuard pipe(temp.file("pipe.pdf"), std::chrono::seconds(10));
    ASSERT_TRUE(pipe.created());
    const std::string device = temp.file("zero.pdf");
    // The link gives the device a .pdf name. Reading /dev/zero never reaches end of file, so the
    // program has to refuse it by its file type instead of reading it to the end.
    ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
    const std::string good = textPdf("good");

    const ProgramResult result = runProgram(kProgram, {"-o", out(), pipe.path(), device, good});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(linesOf(result.err), (std::vector<std::string>{
                                       "cannot open " + pipe.path() + ": not a regular file",
                                       "cannot open " + device + ": not a regular file",
                                   }));
    EXPECT_EQ(linesOf(result.out).size(), 1u);
    EXPECT_FALSE(pipe.releasedAReader());
}

TEST_F(ConvertCommandTest, AWorkingFolderThatIsALinkFailsThatFileAndKeepsTheLinkedFiles) {
    const std::string pdf = textPdf("report");
    // Puts a link to a folder of user data where the converter wants its working folder. Writing
    // or clearing through that link would reach files outside the output folder.
    ASSERT_TRUE(platform::makeDirectories(temp.file("user")));
    ASSERT_TRUE(platform::writeFile(temp.file("user/precious.txt"), "user data"));
    ASSERT_TRUE(platform::makeDirectories(out() + "/report"));
    const std::string working = out() + "/report/~TessalyFiles";
    ASSERT_EQ(symlink(temp.file("user").c_str(), working.c_str()), 0);

    const ProgramResult result = runProgram(kProgram, {"-o", out(), pdf});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "cannot convert " + pdf + ": the working folder " + working + " is a symbolic link\n");
    EXPECT_EQ(result.out, "");
    std::string contents;
    ASSERT_TRUE(platform::readFile(temp.file("user/precious.txt"), contents));
    EXPECT_EQ(contents, "user data");
    // A ppt folder here would show that parts of the package had been written through the link,
    // even with the text file untouched.
    EXPECT_FALSE(platform::isDirectory(temp.file("user/ppt")));
}

TEST_F(ConvertCommandTest, PasswordsComeFromAFileOrTheEnvironmentNeverFromTheCommandLine) {
    const std::string locked = encryptedPdf("locked");
    const std::string passwordFile = temp.file("password.txt");
    // The file ends in a line feed that is not part of the password, so the conversion succeeds
    // only if the program drops it.
    ASSERT_TRUE(platform::writeFile(passwordFile, std::string(kUserPassword) + "\n"));
    const std::string wrongFile = temp.file("wrong.txt");
    ASSERT_TRUE(platform::writeFile(wrongFile, "not it\n"));

    const ProgramResult fromFile = runProgram(kProgram, {"-o", out(), "--password-file", passwordFile, locked});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_EQ(linesOf(fromFile.out).size(), 1u);

    const ProgramResult fromEnvironment =
        runProgram(kProgram, {"-o", out(), locked}, {{"TESSALY_PASSWORD", kUserPassword}});
    EXPECT_EQ(fromEnvironment.exitCode, 0) << fromEnvironment.err;

    const ProgramResult wrong = runProgram(kProgram, {"-o", out(), "--password-file", wrongFile, locked});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err, "cannot open " + locked + ": wrong password\n");

    // The exit codes tell the cases apart: 1 means that a file failed, as with the wrong password
    // above, while 2 means that the command itself was refused. The password given here is the
    // right one, so only the way of passing it can be the cause.
    const ProgramResult onCommandLine = runProgram(kProgram, {"-o", out(), "--password", kUserPassword, locked});
    EXPECT_EQ(onCommandLine.exitCode, 2);
    EXPECT_EQ(onCommandLine.out, "");

    const ProgramResult unreadable = runProgram(kProgram, {"--password-file", temp.file("none.txt"), locked});
    EXPECT_EQ(unreadable.exitCode, 2);
}

TEST_F(ConvertCommandTest, UsageErrorsExitWithTwoBeforeAnyWork) {
    const std::string pdf = textPdf("doc");
    // Covers a missing input, an unknown option, a job count that is zero or not a number, a page
    // range with trailing text, an option without its value, malformed language lists and a value
    // given to a plain switch. Each list is a complete command line of its own.
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"-o", out()},
        {"--frobnicate", pdf},
        {"-j", "0", pdf},
        {"-j", "many", pdf},
        {"-p", "3-1x", pdf},
        {pdf, "-o"},
        {"--ocr-lang", pdf},
        {"--ocr-lang", "eng+", pdf},
        {"--ocr-lang", "../eng", pdf},
        {"--no-tables=yes", pdf},
    };
    for (const auto& arguments : usages) {
        const ProgramResult result = runProgram(kProgram, arguments);
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(arguments);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage: tessaly-convert"), std::string::npos);
    }
    // One check after the loop is enough, since all the runs share the same output folder and any
    // of them creating it would leave it behind.
    EXPECT_FALSE(platform::isDirectory(out()));
}

TEST_F(ConvertCommandTest, APageRangeBeyondTheDocumentFailsThatFile) {
    const std::string shortPdf = textPdf("short", 2);
    const std::string longPdf = textPdf("long", 6);
    // Page 1 exists in both documents, but 5-6 only in the longer one. The short file has to fail
    // as a whole instead of yielding just page 1, and the long one shows that a range ending on
    // the last page is accepted.
    const ProgramResult result = runProgram(kProgram, {"-o", out(), "-p", "1,5-6", shortPdf, longPdf});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "cannot convert " + shortPdf + ": page range \"1,5-6\" goes beyond its 2 pages\n");
    const std::vector<std::string> made = linesOf(result.out);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].rfind(out() + "/long/long_", 0), 0u);
}

TEST_F(ConvertCommandTest, ParallelJobsConvertEveryFile) {
    // Four files for three jobs, so at least one file has to wait for a job to become free.
    std::vector<std::string> arguments = {"-j", "3", "-o", out()};
    std::vector<std::string> expected;
    for (const char* name : {"alpha", "beta", "gamma", "delta"}) {
        arguments.push_back(textPdf(name, 4));
        expected.push_back(out() + "/" + name + "/" + name + "_");
    }
    const ProgramResult result = runProgram(kProgram, arguments);

    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> made = linesOf(result.out);
    ASSERT_EQ(made.size(), expected.size()) << result.out;
    // Parallel jobs may finish in any order, so both lists are sorted before they are paired. The
    // prefixes sort like the full paths because the document names already differ before the open
    // part of the file name.
    std::sort(made.begin(), made.end());
    std::sort(expected.begin(), expected.end());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].rfind(expected[i], 0), 0u) << made[i];
        EXPECT_EQ(testing::validatePptx(made[i]), "");
    }
}

// Two PDFs of one name share their document folder under -o: each package must hold its own
// document and both must be whole.
TEST_F(ConvertCommandTest, SameNamedFilesUnderParallelJobsEachGetTheirOwnWholePackage) {
    std::vector<std::string> arguments = {"-j", "2", "-o", out()};
    // Both inputs are called x.pdf and so lead to out()/x. Each of the six pages names its source
    // folder, which lets the checks below tell whose slide ended up where.
    for (const char* folder : {"a", "b"}) {
        ASSERT_TRUE(platform::makeDirectories(temp.file(folder)));
        PdfBuilder builder;
        builder.addFont("F1", "Helvetica");
        for (int page = 1; page <= 6; ++page)
            builder.addPage("BT /F1 24 Tf 72 700 Td (Only in " + std::string(folder) + ") Tj ET");
        arguments.push_back(temp.file(std::string(folder) + "/x.pdf"));
        ASSERT_TRUE(builder.writeTo(arguments.back()));
    }
    const ProgramResult result = runProgram(kProgram, arguments);

    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> made = linesOf(result.out);
    ASSERT_EQ(made.size(), 2u) << result.out;
    EXPECT_NE(made[0], made[1]);
    std::vector<std::string> owners;
    for (const std::string& package : made) {
        EXPECT_EQ(testing::validatePptx(package), "") << package;
        std::string slides;
        // unzip -p writes the entry to standard output, where runProgram collects it. All six
        // slides are joined before the search, so a single slide from the other document is enough
        // to make both texts appear.
        for (int slide = 1; slide <= 6; ++slide)
            slides += runProgram("/usr/bin/unzip", {"-p", package, "ppt/slides/slide" + std::to_string(slide) + ".xml"}).out;
        const bool a = slides.find("Only in a") != std::string::npos;
        const bool b = slides.find("Only in b") != std::string::npos;
        EXPECT_NE(a, b) << package;  // one document's text, never both
        owners.push_back(a ? "a" : "b");
    }
    // Each package holds one document by now; this rules out that both hold the same one.
    EXPECT_NE(owners[0], owners[1]);
}

TEST_F(ConvertCommandTest, NamesThatGiveNoPackageFailBeforeAnyWorkAndNamesAreShownEscaped) {
    // Without its ".pdf" extension this name is "..", which as a folder name would mean the parent
    // of the output folder. The file itself is a PDF made by PdfBuilder, so the refusal concerns
    // the name alone.
    const std::string dots = temp.file("...pdf");
    ASSERT_TRUE(platform::writeFile(dots, testing::PdfBuilder().build()));
    const ProgramResult refused = runProgram(kProgram, {"-o", out(), dots});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "cannot convert " + dots + ": its name gives no folder name for the package\n");
    EXPECT_FALSE(platform::isDirectory(out()));

    // A line feed, an escape sequence and a byte that is not UTF-8 in the name.
    const std::string odd = "odd\n\x1b[31m\xff";
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addPage("BT /F1 24 Tf 72 700 Td (Odd) Tj ET");
    ASSERT_TRUE(builder.writeTo(temp.file(odd + ".pdf")));
    const ProgramResult paths = runProgram(kProgram, {"-o", out(), temp.file(odd + ".pdf")});
    EXPECT_EQ(paths.exitCode, 0) << paths.err;
    const std::vector<std::string> lines = linesOf(paths.out);
    ASSERT_EQ(lines.size(), 1u) << paths.out;
    // In plain output each such byte is shown as \x and two upper-case hex digits, so one path
    // stays on one line and cannot send an escape sequence to a terminal. The text after the
    // escape byte, "[31m", is printable and stays as it is.
    EXPECT_EQ(lines[0].rfind(out() + "/odd\\x0A\\x1B[31m\\xFF/odd\\x0A\\x1B[31m\\xFF_", 0), 0u) << lines[0];

    const ProgramResult json = runProgram(kProgram, {"--json", "-o", out(), temp.file(odd + ".pdf")});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    // The byte 0xFF has no place in JSON text, so it appears as the lone surrogate U+DCFF, that is
    // 0xDC00 + 0xFF. Python's os.fsencode, used below, turns such a surrogate back into the
    // original byte.
    EXPECT_NE(json.out.find("\"input\":\"" + temp.file("odd\\n\\u001b[31m\\udcff.pdf") + "\""), std::string::npos)
        << json.out;
    // The escapes give back the exact bytes of the path.
    const std::string decoded =
        runProgram("/usr/bin/python3",
                   {"-c", "import json,os,sys; sys.stdout.buffer.write(os.fsencode(json.loads(sys.argv[1])['output']))",
                    json.out})
            .out;
    EXPECT_TRUE(platform::fileExists(decoded)) << decoded;
    EXPECT_EQ(decoded.rfind(out() + "/" + odd + "/" + odd + "_", 0), 0u);
}

TEST_F(ConvertCommandTest, APasswordFileIsReadOnlyWhenPlainAndOnlyItsFirstBytes) {
    const std::string locked = encryptedPdf("locked");
    const std::string large = temp.file("large.txt");
    // A mebibyte of filler follows the password line, and the conversion still has to succeed with
    // the first line alone.
    ASSERT_TRUE(platform::writeFile(large, std::string(kUserPassword) + "\n" + std::string(1 << 20, 'x')));
    const ProgramResult fromLarge = runProgram(kProgram, {"-o", out(), "--password-file", large, locked});
    EXPECT_EQ(fromLarge.exitCode, 0) << fromLarge.err;

    // One never reaches end of file and the other is a directory. Both must end the run with 2,
    // and only the start of the message is compared because the reason after the colon differs.
    for (const std::string& unreadable : {std::string("/dev/zero"), temp.path()}) {
        const ProgramResult result = runProgram(kProgram, {"-o", out(), "--password-file", unreadable, locked});
        EXPECT_EQ(result.exitCode, 2) << unreadable;
        EXPECT_EQ(result.err.rfind("tessaly-convert: cannot read password file " + unreadable + ": ", 0), 0u)
            << result.err;
    }
}

TEST_F(ConvertCommandTest, TraceShowsTheObjectFamilysLines) {
    const ProgramResult result = runProgram(kProgram, {"--trace", "-o", out(), textPdf("traced")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("[KSFoundation] KSObject KSObject()"), std::string::npos);
}

// An object left out of a page (here an image mask declaring 100000 x 100000 pixels over one byte)
// changes nothing of the output; only the trace tells of it.
TEST_F(ConvertCommandTest, ObjectsLeftOutAreNotedAndTracedWithTheirReasons) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addOversizedImageMask("Big");
    // The mask is scaled to a 50 x 50 point square beside ordinary text, so the page still has
    // something to convert once the mask is left out.
    builder.addPage("BT /F1 24 Tf 72 700 Td (Huge mask) Tj ET q 50 0 0 50 10 10 cm /Big Do Q");
    const std::string pdf = temp.file("huge.pdf");
    ASSERT_TRUE(builder.writeTo(pdf));

    const ProgramResult plain = runProgram(kProgram, {"-o", out(), pdf});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    // The package is made; a note says that it lacks something.
    EXPECT_EQ(plain.err, pdf + ": 1 object(s) left out on 1 page(s); --json gives the reasons\n");
    ASSERT_EQ(linesOf(plain.out).size(), 1u) << plain.out;
    EXPECT_EQ(testing::validatePptx(linesOf(plain.out)[0]), "");

    // Runs into the same output folder again, which already holds the first package. The messages
    // are searched for rather than compared whole, because the trace adds lines of its own around
    // them.
    const ProgramResult traced = runProgram(kProgram, {"--trace", "-o", out(), pdf});
    EXPECT_EQ(traced.exitCode, 0);
    EXPECT_EQ(linesOf(traced.out).size(), 1u) << traced.out;
    EXPECT_NE(traced.err.find("page 1: left out image mask: 100000 x 100000 pixels"), std::string::npos);
    EXPECT_NE(traced.err.find(pdf + ": 1 object(s) left out on 1 page(s)"), std::string::npos);
}

TEST_F(ConvertCommandTest, OnATerminalAsksForThePasswordWithoutEchoAndShowsProgress) {
    const std::string locked = encryptedPdf("locked");
    // The empty value removes TESSALY_PASSWORD from the program's environment, so an inherited
    // password cannot make the prompt unnecessary. The password is typed only once the prompt has
    // appeared.
    const ProgramResult result = runOnTerminal(kProgram, {"-o", out(), locked}, "Password for " + locked + ": ",
                                               std::string(kUserPassword) + "\n", {{"TESSALY_PASSWORD", ""}});

    EXPECT_EQ(result.exitCode, 0) << result.out;
    // Whatever the terminal echoes comes back in `out` together with the program's own output, so
    // an echoed password would be found here. The 2 pages below are the default of textPdf.
    EXPECT_EQ(result.out.find(kUserPassword), std::string::npos) << "the password was echoed";
    EXPECT_NE(result.out.find("2/2 pages"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(out() + "/locked/locked_"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace tessaly
