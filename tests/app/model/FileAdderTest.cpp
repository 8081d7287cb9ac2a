// Adding files to the list: which files become rows, what each column holds, the messages for the
// files that are refused, the password dialog for encrypted files, the copies made for names that are
// not UTF-8, and the task ids.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/app/model/TestPdfs.h"
#include "app/model/BatchState.h"
#include "app/model/FileAdder.h"
#include "app/model/ListRemoval.h"
#include "app/model/ListRowText.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/FifoGuard.h"
#include "tests/fixtures/TempFolder.h"

namespace {

using namespace tessaly::testing;
namespace fs = tessaly::platform;
namespace col = list_column;

// Stands in for the window: records every message and password request, answers the dialog as told.
class RecordingUi : public AddFileUi {
public:
    // One recorded message. The flag belongs to the expected behaviour: the duplicate message
    // comes with false, the refusals of unreadable files with true.
    struct Shown {
        std::string text, caption;
        bool information;
    };
    struct Asked {
        std::string path, fileName, size;
    };
    // Messages pile up over a whole test, so a test that loops over several files has to clear
    // them before the next one.
    void showMessage(const std::string& text, const std::string& caption, bool information) override {
        messages.push_back({text, caption, information});
    }
    // The request is recorded before the answer goes back, so a cancelled dialog leaves its entry
    // in asked too. The same preset answer serves repeated requests until a test changes it.
    std::optional<PasswordAnswer> askPassword(const std::string& path, const std::string& fileName,
                                              const std::string& size) override {
        asked.push_back({path, fileName, size});
        return answer;
    }
    std::vector<Shown> messages;
    std::vector<Asked> asked;
    // Empty unless a test sets it, and empty means Cancel. A test that expects an encrypted file
    // to be added must fill it before calling add().
    std::optional<PasswordAnswer> answer;
};

// GoogleTest builds a new fixture for each test, so the list starts empty and the task ids start
// again at 1. The order of the fields matters: copies_ is built from temp_, and adder_ from list_
// and ui_, so those have to be declared first.
class FileAdderTest : public ::testing::Test {
protected:
    // Uses EXPECT_TRUE because the ASSERT macros return without a value and do not compile in a
    // function that returns a string. A failed write is reported, but the path still goes back to
    // the test.
    std::string pdf(const std::string& name, int pages = 3) {
        const std::string path = temp_.file(name);
        EXPECT_TRUE(writeTestPdf(path, pages));
        return path;
    }
    // A literal passed as contents ends at its first NUL byte when it is converted to std::string;
    // pass a string with an explicit length if NUL bytes must reach the file.
    std::string bytes(const std::string& name, const std::string& contents) {
        const std::string path = temp_.file(name);
        EXPECT_TRUE(fs::writeFile(path, contents));
        return path;
    }
    // Passing the row count as the index appends, so after a successful call the new row is the
    // last one.
    AddResult add(const std::string& path) { return adder_.addFile(list_.rowCount(), path, copies_); }

    TempFolder temp_;
    // The trailing slash matters: the tests build the expected path of a copy by appending the
    // bare file name.
    std::string copies_ = temp_.file("out/~Tessaly Temp/");
    FileListModel list_;
    RecordingUi ui_;
    FileAdder adder_{list_, ui_};
};

TEST_F(FileAdderTest, AGoodPdfBecomesAReadyRowWithEveryColumn) {
    const std::string path = pdf("report.pdf", 3);
    ASSERT_EQ(add(path), AddResult::Added);
    ASSERT_EQ(list_.rowCount(), 1);
    EXPECT_EQ(list_.text(0, col::kFileName), "report.pdf");
    // The size of a generated PDF is not fixed, so the expected text is computed from the file
    // here; the exact texts are checked with files of known size in the next test.
    EXPECT_EQ(list_.text(0, col::kFileSize), fileSizeText(fs::fileSize(path)));
    EXPECT_EQ(list_.text(0, col::kPageCount), "3");
    EXPECT_EQ(list_.text(0, col::kPageRange), "All Pages");
    EXPECT_EQ(list_.text(0, col::kIndicator), "");
    EXPECT_EQ(list_.text(0, col::kFormat), "xlsx");
    EXPECT_EQ(list_.text(0, col::kStatus), "Ready!");
    // For a plain UTF-8 name no copy is made, so kFile and kFileSpecialChar hold the same path.
    // They differ once a file has to be converted from a copy.
    EXPECT_EQ(list_.text(0, col::kFile), path);
    EXPECT_EQ(list_.text(0, col::kFileDst), "");
    EXPECT_EQ(list_.text(0, col::kPassword), "");
    EXPECT_EQ(list_.text(0, col::kPageRangeLegal), "All Pages");
    EXPECT_EQ(list_.text(0, col::kTaskId), "1");
    EXPECT_EQ(list_.text(0, col::kFileSpecialChar), path);
    EXPECT_FALSE(list_.isSelected(0));
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(ui_.asked.empty());
    EXPECT_TRUE(adder_.copyFolders().empty());
}

TEST_F(FileAdderTest, SizeTextsOfRealFiles) {
    const struct {
        std::int64_t bytes;
        // 500 bytes are 500 / 1024 = 0.488 KB, shown as 0.5. Exactly 1024 * 1024 bytes still read
        // as 1024.0 KB, so the change to MB comes somewhere above that size, not at it.
        const char* text;
    } cases[] = {{500, "0.5 KB"}, {3 * 1024 * 1024, "3.0 MB"}, {1024 * 1024, "1024.0 KB"}};
    for (const auto& c : cases) {
        // The byte count in the name gives each case its own path; a repeated path would be
        // refused as a duplicate.
        const std::string path = temp_.file("size-" + std::to_string(c.bytes) + ".pdf");
        ASSERT_TRUE(writePdfOfSize(path, c.bytes));
        // Makes sure the helper hit the exact size, so that a wrong text below can only come from
        // the adder.
        ASSERT_EQ(fs::fileSize(path), c.bytes);
        ASSERT_EQ(add(path), AddResult::Added) << c.bytes;
        EXPECT_EQ(list_.text(list_.rowCount() - 1, col::kFileSize), c.text) << c.bytes;
    }
}

// Relies on a file system that tells upper from lower case; elsewhere both names would lead to one
// file. The paths are compared exactly, case included.
TEST_F(FileAdderTest, TheSamePathTwiceIsRefusedButAnotherCaseIsAnotherFile) {
    const std::string lower = pdf("report.pdf");
    const std::string upper = pdf("Report.pdf");
    ASSERT_EQ(add(lower), AddResult::Added);
    EXPECT_EQ(add(lower), AddResult::Duplicate);
    ASSERT_EQ(ui_.messages.size(), 1u);
    // Text and caption are compared to the letter, so a change of wording in the adder has to be
    // made here as well.
    EXPECT_EQ(ui_.messages[0].text, lower + "\nhas exist yet\nwe will not add again,click ok to exit this dialog");
    EXPECT_EQ(ui_.messages[0].caption, "waring");
    EXPECT_FALSE(ui_.messages[0].information);
    EXPECT_EQ(add(upper), AddResult::Added);
    EXPECT_EQ(list_.rowCount(), 2);
    EXPECT_EQ(adder_.taskCounter(), 2);  // a refused file takes no task id
}

TEST_F(FileAdderTest, ALeadingOrTrailingSpaceInTheListedPathStillCountsAsListed) {
    const std::string path = pdf("report.pdf");
    ASSERT_EQ(add(path), AddResult::Added);
    // Pads the listed path with two spaces and a tab, while the path handed to add() stays as it
    // was. kFileSpecialChar is left untouched and still holds the plain path.
    list_.setText(0, col::kFile, "  " + path + "\t");
    EXPECT_EQ(add(path), AddResult::Duplicate);
}

TEST_F(FileAdderTest, FilesThatAreNotReadablePdfsAreRefusedWithTheirMessage) {
    const std::string cannotOpen =
        "Tessaly can't open this file,because it is ether not a supported file type or the file has been damaged.";
    const std::string notPlainFile =
        "Tessaly can't open this file, because it is a pipe, a device or a socket, not an ordinary file.";
    // The folder, the pipe and the link below all end in ".pdf", so the refusal cannot come from
    // the file extension.
    const std::string folder = temp_.file("folder.pdf");
    ASSERT_TRUE(fs::makeDirectories(folder));
    // Opening a named pipe for reading normally waits until some writer opens it. The adder has to
    // recognise the pipe without such an open, or adding it could hang; the guard is asked about
    // this at the end of the test.
    FifoGuard pipe(temp_.file("pipe.pdf"));
    ASSERT_TRUE(pipe.created());
    const std::string device = temp_.file("zero.pdf");
    // Reading /dev/zero never reaches an end, and its bytes are no PDF signature. The expected
    // NotPlainFile, not NotPdf, shows that the type of the link's target is judged before the
    // contents.
    ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
    // The files are written while this table is being filled. The message pointers point into the
    // two strings above, which must stay alive and unchanged until the loop is done. "%PD" is too
    // short to judge and is refused without a message; the lower-case signature shows that case
    // counts; the damaged file has a correct signature and fails later, when it is opened as a
    // document.
    const struct {
        const char* what;
        std::string path;
        AddResult result;
        const char* message;  // nullptr: no message
    } cases[] = {
        {"missing file", temp_.file("missing.pdf"), AddResult::CannotOpen, cannotOpen.c_str()},
        {"folder", folder, AddResult::CannotOpen, cannotOpen.c_str()},
        {"named pipe", pipe.path(), AddResult::NotPlainFile, notPlainFile.c_str()},
        {"link to a device", device, AddResult::NotPlainFile, notPlainFile.c_str()},
        {"empty file", bytes("empty.pdf", ""), AddResult::TooShort, nullptr},
        {"three bytes", bytes("short.pdf", "%PD"), AddResult::TooShort, nullptr},
        {"GIF picture", bytes("picture.pdf", "GIF89a\x01\x00\x01\x00"), AddResult::NotPdf, "Please choose a PDF file"},
        {"lower-case signature", bytes("lower.pdf", "%pdf-1.4\n"), AddResult::NotPdf, "Please choose a PDF file"},
        {"damaged PDF", bytes("damaged.pdf", "%PDF-1.4\nthis is not a document\n"), AddResult::Damaged,
         cannotOpen.c_str()},
    };
    for (const auto& c : cases) {
        ui_.messages.clear();
        EXPECT_EQ(add(c.path), c.result) << c.what;
        if (c.message) {
            ASSERT_EQ(ui_.messages.size(), 1u) << c.what;
            EXPECT_EQ(ui_.messages[0].text, c.message) << c.what;
            EXPECT_EQ(ui_.messages[0].caption, "Warning") << c.what;
            EXPECT_TRUE(ui_.messages[0].information) << c.what;
        } else {
            EXPECT_TRUE(ui_.messages.empty()) << c.what;
        }
    }
    // Checked after the loop, so that none of the cases can have left a row, used up a task id or
    // opened the password dialog.
    EXPECT_EQ(list_.rowCount(), 0);
    EXPECT_EQ(adder_.taskCounter(), 0);
    EXPECT_TRUE(ui_.asked.empty());
    EXPECT_FALSE(pipe.releasedAReader());
}

TEST_F(FileAdderTest, AnEncryptedFileIsAddedWithThePasswordAndPageCountOfTheDialog) {
    const std::string plain = pdf("plain.pdf", 2);
    const std::string locked = temp_.file("locked.pdf");
    ASSERT_TRUE(encryptPdf(plain, locked, "user-secret", "owner-secret"));

    // The cancelled attempt must leave no trace: the same file is added again below, is not taken
    // for a duplicate and still gets task id 1.
    ui_.answer = std::nullopt;  // Cancel
    EXPECT_EQ(add(locked), AddResult::PasswordCancelled);
    EXPECT_EQ(list_.rowCount(), 0);
    EXPECT_EQ(adder_.taskCounter(), 0);
    ASSERT_EQ(ui_.asked.size(), 1u);
    EXPECT_EQ(ui_.asked[0].path, locked);
    EXPECT_EQ(ui_.asked[0].fileName, "locked.pdf");
    EXPECT_EQ(ui_.asked[0].size, fileSizeText(fs::fileSize(locked)));

    // The blanks make this differ from the password the file was encrypted with, yet the row is
    // added. So the adder neither trims the answer nor tries it on the file; whatever checks it
    // has to do so before it gets here.
    ui_.answer = PasswordAnswer{" user-secret ", "2"};
    ASSERT_EQ(add(locked), AddResult::Added);
    EXPECT_EQ(list_.text(0, col::kPassword), " user-secret ");  // kept exactly as typed
    EXPECT_EQ(list_.text(0, col::kPageCount), "2");
    EXPECT_EQ(list_.text(0, col::kTaskId), "1");
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(FileAdderTest, AnOwnerOnlyEncryptedFileStillAsksForThePassword) {
    const std::string plain = pdf("plain.pdf", 2);
    const std::string ownerOnly = temp_.file("owner-only.pdf");
    // With an empty user password a PDF reader can open the file without asking. The adder still
    // has to show its dialog, because the file is encrypted.
    ASSERT_TRUE(encryptPdf(plain, ownerOnly, "", "owner-secret"));
    ui_.answer = PasswordAnswer{"owner-secret", "2"};
    ASSERT_EQ(add(ownerOnly), AddResult::Added);
    EXPECT_EQ(ui_.asked.size(), 1u);
}

TEST_F(FileAdderTest, ANameThatIsNotUtf8IsConvertedFromACleanlyNamedCopy) {
    // "r\xE9sum\xE9:v2.pdf": two Latin-1 letters (not UTF-8) and a colon.
    const std::string chosen = temp_.file("r\xE9sum\xE9:v2.pdf");
    // Take care when changing such names: a hex escape in C++ runs on over following hex digits,
    // so a letter from a to f or a digit right after \xE9 would alter the byte.
    ASSERT_TRUE(writeTestPdf(chosen, 4));
    ASSERT_EQ(add(chosen), AddResult::Added);

    // The first \xE9 turns into two spaces, and \xE9 with the colon after it into four. The file
    // name keeps its extension.
    const std::string copy = copies_ + "r  sum    v2.pdf";
    EXPECT_EQ(list_.text(0, col::kFile), copy);
    EXPECT_EQ(list_.text(0, col::kFileSpecialChar), chosen);
    // The name shown to the user follows another rule than the copy's name: a byte that is not
    // UTF-8 becomes U+FFFD, and the colon stays.
    EXPECT_EQ(list_.text(0, col::kFileName), "r\uFFFDsum\uFFFD:v2.pdf");
    EXPECT_EQ(list_.text(0, col::kPageCount), "4");  // probed through the copy
    std::string original, copied;
    ASSERT_TRUE(fs::readFile(chosen, original));
    ASSERT_TRUE(fs::readFile(copy, copied));
    EXPECT_EQ(copied, original);
    // The folder is reported once a copy has gone into it; in the tests where no copy is made this
    // list stays empty.
    EXPECT_EQ(adder_.copyFolders(), std::vector<std::string>{copies_});

    // The same file again is listed already (under the path the user chose).
    EXPECT_EQ(add(chosen), AddResult::Duplicate);
}

TEST_F(FileAdderTest, ACopyFolderThatIsALinkReceivesNoCopy) {
    // A file of the user's carries the name the copy would get.
    ASSERT_TRUE(fs::makeDirectories(temp_.file("user")));
    // Two pages here against five in the chosen file, so an overwritten file would show up in the
    // byte comparison below.
    ASSERT_TRUE(writeTestPdf(temp_.file("user/a  .pdf"), 2));
    std::string before;
    ASSERT_TRUE(fs::readFile(temp_.file("user/a  .pdf"), before));
    ASSERT_TRUE(fs::makeDirectories(temp_.file("out")));
    // The link is created without the trailing slash that copies_ has, since symlink() does not
    // accept a new name that ends in one. A path with the slash resolves through the link to the
    // user's folder, so the adder has to look at the link itself to notice it.
    ASSERT_EQ(::symlink(temp_.file("user").c_str(), temp_.file("out/~Tessaly Temp").c_str()), 0);
    const std::string chosen = temp_.file("a\xE9.pdf");
    ASSERT_TRUE(writeTestPdf(chosen, 5));

    EXPECT_EQ(add(chosen), AddResult::Damaged);  // refused like a file that cannot be opened
    EXPECT_EQ(list_.rowCount(), 0);
    std::string after;
    ASSERT_TRUE(fs::readFile(temp_.file("user/a  .pdf"), after));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(adder_.copyFolders().empty());
}

// \xE9 and \xE8 both turn into two spaces, so both files would get "a  .pdf". The page counts 1
// and 5 tell which file each row was really read from.
TEST_F(FileAdderTest, TwoNamesThatCleanUpAlikeNeverShareOneCopy) {
    const std::string first = temp_.file("a\xE9.pdf");
    const std::string second = temp_.file("a\xE8.pdf");
    ASSERT_TRUE(writeTestPdf(first, 1));
    ASSERT_TRUE(writeTestPdf(second, 5));
    ASSERT_EQ(add(first), AddResult::Added);
    ASSERT_EQ(add(second), AddResult::Added);
    EXPECT_EQ(list_.text(0, col::kFile), copies_ + "a  .pdf");
    // Two spaces from the cleaned name plus the one in " (2)" make three; the number goes before
    // the extension.
    EXPECT_EQ(list_.text(1, col::kFile), copies_ + "a   (2).pdf");
    EXPECT_EQ(list_.text(0, col::kPageCount), "1");
    EXPECT_EQ(list_.text(1, col::kPageCount), "5");
    std::string firstCopy, firstOriginal;
    ASSERT_TRUE(fs::readFile(copies_ + "a  .pdf", firstCopy));
    ASSERT_TRUE(fs::readFile(first, firstOriginal));
    EXPECT_EQ(firstCopy, firstOriginal);  // the first row still converts its own file
}

TEST_F(FileAdderTest, TaskIdsCountUpAndAreNeverReused) {
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) ASSERT_EQ(add(pdf(name)), AddResult::Added);
    RemovedTaskIds removed;
    // Removes the last row, which holds id 3. The next file must get 4: the counter goes on from
    // the highest id given out, not from the number of rows.
    ASSERT_TRUE(removeListRow(list_, 2, removed));
    ASSERT_EQ(add(pdf("d.pdf")), AddResult::Added);
    std::vector<std::string> ids;
    for (int row = 0; row < list_.rowCount(); ++row) ids.push_back(list_.text(row, col::kTaskId));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(adder_.taskCounter(), 4);
}

TEST_F(FileAdderTest, RowsGoInAtTheGivenIndex) {
    // Both files go in at index 0, so the second pushes the first down to row 1 and the list order
    // is the reverse of the adding order.
    ASSERT_EQ(adder_.addFile(0, pdf("a.pdf"), copies_), AddResult::Added);
    ASSERT_EQ(adder_.addFile(0, pdf("b.pdf"), copies_), AddResult::Added);
    EXPECT_EQ(list_.text(0, col::kFileName), "b.pdf");
    EXPECT_EQ(list_.text(1, col::kFileName), "a.pdf");
}

}  // namespace
