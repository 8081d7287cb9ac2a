/*
 * Drives the XML writer through its public calls and compares the bytes it leaves on disk with
 * exact strings. The fixture opens a new writer on a file in a temporary folder, the test body
 * writes to it, and finish() ends the document, closes and releases the writer and reads the file
 * back. Because finish() ends the document, a test may leave elements open. Tests of failing
 * paths, copying and reference counts build their own writers, since the fixture insists that the
 * file opens.
 */
#include "pptx/KSXMLFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/fixtures/TempFolder.h"
#include "tests/pptx/PptxTestSupport.h"

namespace tessaly::pptx {
namespace {

using testing::readFileBytes;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

// A writer on a fresh file, driven the way the part writers drive it.
class XMLWriterTest : public ::testing::Test {
protected:
    // setPath() retains the string, so the local reference is given up at once and the writer
    // alone keeps the path alive. A failed ASSERT here makes GoogleTest skip the test body but
    // still run TearDown(), which then releases the writer.
    void SetUp() override {
        path_ = folder_.file("part.xml");
        KSString* path = new KSString(path_.c_str());
        writer_ = new KSXMLFileWriter();
        writer_->setPath(path);
        path->release();
        ASSERT_TRUE(writer_->openFile());
    }

    // Releases the writer only when finish() has not done so. finish() sets the pointer to null
    // after its own release, and without that check the object would be released twice.
    void TearDown() override {
        if (writer_ != nullptr) {
            writer_->release();
        }
    }

    // Ends the document, closes and deletes the writer, and returns the file's bytes.
    std::string finish() {
        // The order matters: open elements are closed while the stream still takes writes, and the
        // stream is closed before the file is read, because bytes still in its buffer would be
        // missing from the result.
        writer_->writeEndDocument();
        EXPECT_TRUE(writer_->close()) << writer_->failure();
        EXPECT_EQ(writer_->failure(), "");
        writer_->release();
        writer_ = nullptr;
        return readFileBytes(path_);
    }

    tessaly::testing::TempFolder folder_;
    std::string path_;
    // Holds the one reference from new; null from the moment finish() has given it up.
    KSXMLFileWriter* writer_ = nullptr;
};

// The line break and the tabs come before a tag, not after it. So the declaration is followed
// directly by "\n<Types", and the document ends at "</Types>" without a final newline. An element
// that got no content collapses to "<Default/>".
TEST_F(XMLWriterTest, RootWithAttributeAndEmptyChildLaysOutOnePerLine) {
    writer_->writeStartDocument();
    writer_->writeStartElement("Types");
    writer_->writeAttribute("xmlns", "urn:x");
    writer_->writeStartElement("Default");
    writer_->writeEndElement();
    writer_->writeEndElement();
    EXPECT_EQ(finish(), kDeclaration + "\n<Types xmlns=\"urn:x\">\n\t<Default/>\n</Types>");
}

// An end tag goes on its own line only if the element had child elements. p:cViewPr contains a:sx,
// so its end tag is indented by two tabs like its start tag, while Title has only text and is
// closed on the same line.
TEST_F(XMLWriterTest, NestedElementsIndentByDepthAndTextStaysOnItsLine) {
    writer_->writeStartDocument();
    writer_->writeStartElement("p:viewPr");
    writer_->writeStartElement("p:slideViewPr");
    writer_->writeStartElement("p:cViewPr");
    writer_->writeAttribute("varScale", "1");
    writer_->writeStartElement("a:sx");
    writer_->writeAttribute("n", "100");
    writer_->writeEndElement();
    writer_->writeEndElement();
    writer_->writeStartElement("Title");
    writer_->writeString("Slide 1");
    writer_->writeEndElement();
    writer_->writeStartElement("Company");
    writer_->writeEndElement();
    writer_->writeEndElement();
    writer_->writeEndElement();
    EXPECT_EQ(finish(), kDeclaration +
                            "\n<p:viewPr>"
                            "\n\t<p:slideViewPr>"
                            "\n\t\t<p:cViewPr varScale=\"1\">"
                            "\n\t\t\t<a:sx n=\"100\"/>"
                            "\n\t\t</p:cViewPr>"
                            "\n\t\t<Title>Slide 1</Title>"
                            "\n\t\t<Company/>"
                            "\n\t</p:slideViewPr>"
                            "\n</p:viewPr>");
}

// No writeStartDocument() here, so the file has no declaration and begins with the line break that
// precedes the first start tag.
TEST_F(XMLWriterTest, ElementWithOnlyTextHasNoBreakInside) {
    writer_->writeStartElement("a:t");
    writer_->writeString("Hello world");
    writer_->writeEndElement();
    EXPECT_EQ(finish(), "\n<a:t>Hello world</a:t>");
}

// The child decides the layout, even after text: once "b" has been written inside "a", the end tag
// of "a" moves to its own line. The added break and tab become part of the content of "a".
TEST_F(XMLWriterTest, ChildAfterTextStillEndsParentOnItsOwnLine) {
    writer_->writeStartElement("a");
    writer_->writeString("x");
    writer_->writeStartElement("b");
    writer_->writeEndElement();
    writer_->writeEndElement();
    EXPECT_EQ(finish(), "\n<a>x\n\t<b/>\n</a>");
}

// Writing an empty string counts as content. It closes the start tag, so the element ends as a
// pair of tags, unlike Company in the nested test, which gets no writeString() call and becomes
// "<Company/>".
TEST_F(XMLWriterTest, EmptyStringStillClosesTheStartTag) {
    writer_->writeStartElement("dc:creator");
    writer_->writeString("");
    writer_->writeEndElement();
    EXPECT_EQ(finish(), "\n<dc:creator></dc:creator>");
}

// depth() counts the open elements, here a, b and c. No end calls are made in the body; the
// writeEndDocument() inside finish() produces the three end tags.
TEST_F(XMLWriterTest, EndDocumentClosesEveryOpenElementInnermostFirst) {
    writer_->writeStartDocument();
    writer_->writeStartElement("a");
    writer_->writeStartElement("b");
    writer_->writeStartElement("c");
    writer_->writeString("t");
    EXPECT_EQ(writer_->depth(), 3);
    EXPECT_EQ(finish(), kDeclaration + "\n<a>\n\t<b>\n\t\t<c>t</c>\n\t</b>\n</a>");
}

// An attribute is accepted only while a start tag is still open. The three dropped ones come
// before an element exists, after text has closed the tag, and after a child has closed it. The
// output also shows that the writer accepts a second top-level element.
TEST_F(XMLWriterTest, AttributesOutsideAnOpenStartTagAreDropped) {
    writer_->writeAttribute("early", "1");  // no element yet
    writer_->writeStartElement("a");
    writer_->writeAttribute("kept", "1");
    writer_->writeString("text");
    writer_->writeAttribute("afterText", "1");
    writer_->writeEndElement();
    writer_->writeStartElement("b");
    writer_->writeStartElement("c");
    writer_->writeEndElement();
    writer_->writeAttribute("afterChild", "1");
    writer_->writeEndElement();
    EXPECT_EQ(finish(), "\n<a kept=\"1\">text</a>\n<b>\n\t<c/>\n</b>");
}

// writeEmptyElement() needs no matching end call. It closes the start tag of "a" and takes the
// indent of a child, but depth() stays at 1, so the single writeEndElement() closes "a".
TEST_F(XMLWriterTest, EmptyElementSitsOnItsOwnLineWithoutChangingDepth) {
    writer_->writeStartElement("a");
    writer_->writeEmptyElement("b");
    writer_->writeEmptyElement("c");
    EXPECT_EQ(writer_->depth(), 1);
    writer_->writeEndElement();
    EXPECT_EQ(finish(), "\n<a>\n\t<b/>\n\t<c/>\n</a>");
}

struct EscapeCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    std::string input;
    std::string expected;
};

class XMLWriterEscapeTest : public XMLWriterTest, public ::testing::WithParamInterface<EscapeCase> {};

// Sends one input down three paths: attribute value, element text and a direct writeEscaped()
// call. The raw "|" marks where the element ends and the direct output begins, and the same
// expected text must appear in all three places.
TEST_P(XMLWriterEscapeTest, TextAndAttributeValuesAreEscapedAlike) {
    const EscapeCase& c = GetParam();
    writer_->writeStartElement("e");
    writer_->writeAttribute("v", c.input.c_str());
    writer_->writeString(c.input.c_str());
    writer_->writeEndElement();
    writer_->writeRaw("|");
    writer_->writeEscaped(c.input.c_str());
    EXPECT_EQ(finish(), "\n<e v=\"" + c.expected + "\">" + c.expected + "</e>|" + c.expected);
}

// Some literals are split after a hex escape because the escape takes as many hex digits as
// follow: "\x01b" would be one character, not byte 1 and a "b". Among the control bytes, tab,
// newline and carriage return are kept, as is 0x7F, while 0x01, 0x0C and 0x1F are dropped. The
// percent case shows that input is not used as a format string. The last case shows that text
// escaped twice changes, since "&amp;" becomes "&amp;amp;".
INSTANTIATE_TEST_SUITE_P(EscapingTable, XMLWriterEscapeTest,
                         ::testing::Values(EscapeCase{"Markup", "a\"b&c<d>e", "a&quot;b&amp;c&lt;d&gt;e"},
                                           EscapeCase{"ApostropheAndWhitespaceKept", "it's\ta\nb\rc", "it's\ta\nb\rc"},
                                           EscapeCase{"Utf8Kept",
                                                      "caf\xC3\xA9 \xE4\xB8\xBB\xE9\xA2\x98 \xF0\x9F\x98\x80",
                                                      "caf\xC3\xA9 \xE4\xB8\xBB\xE9\xA2\x98 \xF0\x9F\x98\x80"},
                                           EscapeCase{"ControlBytesDropped",
                                                      "a\x01"
                                                      "b\x0C"
                                                      "c\x1F"
                                                      "d\x7F",
                                                      "abcd\x7F"},
                                           EscapeCase{"FeFfDropped", "x\xFEy\xFFz\xFD", "xyz\xFD"},
                                           EscapeCase{"PercentKept", "100% %s %d", "100% %s %d"},
                                           EscapeCase{"EntitiesAreNotReused", "&amp;", "&amp;amp;"}),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// The file is created but stays empty, which also shows that ending a document with no open
// elements writes nothing.
TEST_F(XMLWriterTest, NullTextWritesNothing) {
    writer_->writeEscaped(nullptr);
    writer_->writeRaw(static_cast<const char*>(nullptr));
    EXPECT_EQ(finish(), "");
}

// Declared bindings wait for the next start tag and are written in the order of declaration, ahead
// of the attributes. The lookup returns the URI as it was given; the ampersand is escaped only in
// the file.
TEST_F(XMLWriterTest, DeclaredNamespacesOpenTheNextStartTagInBindingOrder) {
    writer_->declareNamespace("a", "urn:a");
    writer_->declareNamespace("r", "urn:r&x");
    writer_->declareNamespace("p", "urn:p");
    writer_->writeStartElement("p:presentation");
    writer_->writeAttribute("saveSubsetFonts", "1");
    EXPECT_STREQ(writer_->namespaceForPrefix("r")->c_str(), "urn:r&x");
    writer_->writeStartElement("p:sldMasterIdLst");  // bindings are not repeated on children
    writer_->writeEndElement();
    writer_->writeEndElement();
    EXPECT_EQ(finish(),
              "\n<p:presentation xmlns:a=\"urn:a\" xmlns:r=\"urn:r&amp;x\" xmlns:p=\"urn:p\" saveSubsetFonts=\"1\">"
              "\n\t<p:sldMasterIdLst/>"
              "\n</p:presentation>");
}

// A binding belongs to the element started after the declaration, not to the one already open: x
// is declared while "root" is open but is written on "first". Once "first" ends the prefix is
// unknown again and can be bound to another URI. An empty prefix gives the default namespace,
// written as plain xmlns.
TEST_F(XMLWriterTest, NamespaceBindingEndsWithItsElement) {
    writer_->writeStartElement("root");
    writer_->declareNamespace("x", "urn:x");
    writer_->declareNamespace("", "urn:default");
    writer_->writeStartElement("first");
    EXPECT_NE(writer_->namespaceForPrefix("x"), nullptr);
    writer_->writeEndElement();
    EXPECT_EQ(writer_->namespaceForPrefix("x"), nullptr);
    writer_->declareNamespace("x", "urn:x2");
    writer_->writeStartElement("second");
    writer_->writeEndElement();
    writer_->writeEndElement();
    EXPECT_EQ(finish(),
              "\n<root>\n\t<first xmlns:x=\"urn:x\" xmlns=\"urn:default\"/>\n\t<second xmlns:x=\"urn:x2\"/>\n</root>");
}

TEST_F(XMLWriterTest, PredefinedBindingsAreKnownButNeverWritten) {
    EXPECT_STREQ(writer_->namespaceForPrefix("xml")->c_str(), "http://www.w3.org/XML/1998/namespace");
    EXPECT_STREQ(writer_->namespaceForPrefix("xmlns")->c_str(), "http://www.w3.org/2000/xmlns/");
    writer_->writeStartElement("a");
    writer_->writeEndElement();
    EXPECT_EQ(finish(), "\n<a/>");
}

// file() hands out the stream the writer itself uses, so both kinds of output share one buffer and
// keep their order. The direct write comes after a child has closed the start tag of p:spTree;
// with that tag still open, the text would land inside it.
TEST_F(XMLWriterTest, DirectWritesToTheStreamStayInOrder) {
    writer_->writeStartElement("p:spTree");
    writer_->writeStartElement("a");
    writer_->writeEndElement();
    std::fputs("\n\t<p:pic/>", writer_->file());
    writer_->writeRaw("<!-- raw -->");
    writer_->writeStartElement("b");
    writer_->writeEndElement();
    writer_->writeEndElement();
    EXPECT_EQ(finish(), "\n<p:spTree>\n\t<a/>\n\t<p:pic/><!-- raw -->\n\t<b/>\n</p:spTree>");
}

// After an explicit close without writeString(), the end tag goes on its own line, although the
// raw child stays on the line of the start tag.
TEST_F(XMLWriterTest, RawChildrenFollowAnExplicitlyClosedStartTag) {
    writer_->writeStartElement("a:path");
    writer_->writeAttribute("w", "10");
    writer_->closeStartTag();
    writer_->closeStartTag();            // already closed: nothing more
    writer_->writeAttribute("h", "10");  // dropped: the start tag is closed
    writer_->writeRaw("<a:close/>");
    writer_->writeEndElement();
    EXPECT_EQ(finish(), "\n<a:path w=\"10\"><a:close/>\n</a:path>");
}

TEST_F(XMLWriterTest, WithoutIndentAndNewlineTheOutputIsCompact) {
    writer_->setIndentText(nullptr);
    writer_->setNewlineText(nullptr);
    writer_->writeStartElement("a");
    writer_->writeStartElement("b");
    writer_->writeString("t");
    writer_->writeEndElement();
    writer_->writeEmptyElement("c");
    writer_->writeEndElement();
    EXPECT_EQ(finish(), "<a><b>t</b><c/></a>");
}

// An ignored start call opens nothing, so an end call meant for it would close the parent instead.
// Surplus end calls leave depth() at 0 rather than taking it below.
TEST_F(XMLWriterTest, EmptyNamesAndSurplusEndElementsAreIgnored) {
    writer_->writeStartElement("");
    writer_->writeStartElement(nullptr);
    writer_->writeStartElement("a");
    writer_->writeEndElement();
    writer_->writeEndElement();
    writer_->writeEndElement();
    EXPECT_EQ(writer_->depth(), 0);
    EXPECT_EQ(finish(), "\n<a/>");
}

// The ">" of a start tag is held back until content or the end arrives, so closing at this point
// leaves "<a" in the file. Later writes are dropped without counting as a failure, and the second
// close() inside finish() still succeeds.
TEST_F(XMLWriterTest, NothingIsWrittenAfterClose) {
    writer_->writeStartElement("a");
    writer_->close();
    writer_->writeEndElement();
    writer_->writeRaw("more");
    EXPECT_EQ(finish(), "\n<a");
}

// The reason recorded by openFile() survives the ignored writes and the failing close(). The
// writer still has its one reference, so release() returns true as the object goes.
TEST(XMLWriter, FileThatCannotBeCreatedGetsNoWrites) {
    KSXMLFileWriter* writer = new KSXMLFileWriter();
    KSString* path = new KSString("/nonexistent-folder/part.xml");
    writer->setPath(path);
    path->release();
    EXPECT_FALSE(writer->openFile());
    writer->writeStartDocument();
    writer->writeStartElement("a");
    writer->writeEndDocument();
    EXPECT_TRUE(writer->encoding().isEmpty());
    EXPECT_FALSE(writer->close());
    EXPECT_EQ(writer->failure(), "/nonexistent-folder/part.xml: No such file or directory");
    EXPECT_EQ(writer->retainCount(), 1);
    EXPECT_TRUE(writer->release());
}

// On the device that is always full every write fails: the first failure is kept with the path and
// close() reports it, whether it shows at a write (a document larger than the stream's buffer) or
// only when close() writes the buffer out (a small one).
TEST(XMLWriter, AFailedWriteIsKeptWithThePathAndReportedByClose) {
    // One element fits in the stream's buffer, so failed() is still false before close(). Each
    // a:off line takes 20 bytes, so 20000 of them make about 400,000 bytes, which forces the
    // buffer out during the writes and sets failed() early.
    for (const int elements : {1, 20000}) {
        KSXMLFileWriter* writer = new KSXMLFileWriter();
        KSString* path = new KSString("/dev/full");
        writer->setPath(path);
        path->release();
        ASSERT_TRUE(writer->openFile());
        writer->writeStartDocument();
        writer->writeStartElement("p:spTree");
        for (int i = 0; i < elements; ++i) {
            writer->writeStartElement("a:off");
            writer->writeAttribute("x", "12700");
            writer->writeEndElement();
        }
        writer->writeEndDocument();
        EXPECT_EQ(writer->failed(), elements > 1) << elements;
        EXPECT_FALSE(writer->close()) << elements;
        EXPECT_EQ(writer->failure(), "/dev/full: No space left on device") << elements;
        writer->release();
    }
}

// The copy is a separate object with its own count of 1 and no open file, so the caller owns both
// and has to release both.
TEST(XMLWriter, IdentifiesItselfAsAnObjectOfTheFamily) {
    KSXMLFileWriter* writer = new KSXMLFileWriter();
    EXPECT_STREQ(writer->className(), "KSXMLFileWriter");
    EXPECT_TRUE(writer->isKindOfClassNamed("KSXMLFileWriter"));
    EXPECT_STREQ(writer->description(), "(\n");
    KSXMLFileWriter* copy = writer->copy();
    EXPECT_NE(copy, writer);
    EXPECT_EQ(copy->file(), nullptr);
    EXPECT_EQ(copy->retainCount(), 1);
    copy->release();
    writer->release();
}

// The count is 1 from new and 2 once the writer holds the path; it falls back to 1 when the writer
// is deleted.
TEST(XMLWriter, PathIsRetainedUntilTheWriterGoes) {
    KSString* path = new KSString("x.xml");
    KSXMLFileWriter* writer = new KSXMLFileWriter();
    writer->setPath(path);
    EXPECT_EQ(path->retainCount(), 2);
    writer->release();
    EXPECT_EQ(path->retainCount(), 1);
    path->release();
}

}  // namespace
}  // namespace tessaly::pptx
