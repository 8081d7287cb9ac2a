/*
 * Checks the slide master, the theme and the eleven slide layouts that the program carries as
 * embedded bytes, by looking for exact pieces of text in them and not by parsing the XML. Each
 * test fetches its part by name through templateBytes, copies it into a string and searches that
 * copy, so the tests share no changing state and can run in any order. One test covers the
 * encoding and line breaks of all thirteen parts, a parameterised one runs once per layout, and
 * two more cover the master and the theme. Because matching is textual, reordering a matched tag's
 * attributes fails a test even where the XML means the same.
 */
#include "pptx/Templates.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace tessaly::pptx {
namespace {

// The length is passed explicitly, so a zero byte would not cut the text short. An unknown name
// gives an empty string.
std::string templateText(const std::string& name) {
    const std::span<const unsigned char> bytes = templateBytes(name);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Walks the text one character at a time: the lead byte's high bits give the sequence length, and
// each byte after it must have the form 10xxxxxx. For example E6 A0 87 has E6 >> 4 == 0xE, so
// length 3, and both A0 and 87 masked with C0 give 80. Empty text counts as valid.
bool isValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Length 0 means a byte that cannot start a character, such as a stray 0x85; going on with
        // it would never advance i. The second test keeps the loop below from reading past the end
        // when the last character is cut off.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// Two names plus eleven layouts make the 13 that the first test compares with
// kEmbeddedTemplateCount, so a part added to the templates must be added here too.
std::vector<std::string> allTemplateNames() {
    std::vector<std::string> names = {"slideMaster1.xml", "theme1.xml"};
    for (int n = 1; n <= 11; ++n) {
        names.push_back("slideLayout" + std::to_string(n) + ".xml");
    }
    return names;
}

TEST(Templates, EveryFixedPartIsCarriedAsUtf8XmlWithCrLfLineBreaks) {
    EXPECT_EQ(kEmbeddedTemplateCount, 13u);
    for (const std::string& name : allTemplateNames()) {
        const std::string text = templateText(name);
        // Ends the test at the first absent part, since the checks below would only repeat that
        // failure.
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n")) << name;
        EXPECT_TRUE(isValidUtf8(text)) << name;
        std::size_t lineFeeds = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++lineFeeds;
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << name << ": bare line feed at byte " << i;
            } else if (text[i] == '\r') {
                // Together with the branch above, this lets CR and LF occur only as a pair, in
                // that order.
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << name << ": bare carriage return at " << i;
            }
        }
        EXPECT_GT(lineFeeds, 10u) << name;
    }
    // A name just past the last layout gives an empty span, not an error.
    EXPECT_TRUE(templateBytes("slideLayout12.xml").empty());
}

struct LayoutCase {
    int number;
    const char* name;
    const char* type;
    std::vector<std::string> placeholders;  // the <p:ph .../> tags besides date, footer and number
};

class LayoutTemplateTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTemplateTest, LayoutHasItsNameTypeAndPlaceholders) {
    const LayoutCase& c = GetParam();
    const std::string text = templateText("slideLayout" + std::to_string(c.number) + ".xml");
    // The leading space makes this match a whole attribute name, not the tail of a longer one
    // ending in "type".
    EXPECT_NE(text.find(std::string(" type=\"") + c.type + "\" preserve=\"1\">"), std::string::npos);
    EXPECT_NE(text.find(std::string("<p:cSld name=\"") + c.name + "\">"), std::string::npos);

    std::vector<std::string> found;
    // [^>]* cannot run past the end of a tag, so each placeholder gives its own match, in document
    // order.
    const std::regex placeholder("<p:ph[^>]*/>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    std::vector<std::string> expected = c.placeholders;
    // The three common placeholders must come last and in this order, because the vectors are
    // compared element by element. Layout 7 lists none of its own, so it must contain exactly
    // these three.
    expected.push_back("<p:ph type=\"dt\" sz=\"half\" idx=\"10\"/>");
    expected.push_back("<p:ph type=\"ftr\" sz=\"quarter\" idx=\"11\"/>");
    expected.push_back("<p:ph type=\"sldNum\" sz=\"quarter\" idx=\"12\"/>");
    EXPECT_EQ(found, expected);

    // Shape ids are unique within the layout.
    const std::regex shapeId("<p:cNvPr id=\"([0-9]+)\"");
    std::vector<std::string> ids;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), shapeId); it != std::sregex_iterator(); ++it) {
        const std::string id = (*it)[1];
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << "duplicate id " << id;
        ids.push_back(id);
    }
}

// Layout 1 has a centred title, layout 7 has no title and layout 11 a vertical one; the other
// eight use this tag.
const std::string kTitle = "<p:ph type=\"title\"/>";

// The lambda names each case by its layout number, so a failure reads Layout5 instead of a
// zero-based index. The numbers must stay distinct, as GoogleTest requires unique names.
INSTANTIATE_TEST_SUITE_P(
    ElevenLayouts, LayoutTemplateTest,
    ::testing::Values(
        LayoutCase{1, "Title Slide", "title", {"<p:ph type=\"ctrTitle\"/>", "<p:ph type=\"subTitle\" idx=\"1\"/>"}},
        LayoutCase{2, "Title and Content", "obj", {kTitle, "<p:ph idx=\"1\"/>"}},
        LayoutCase{3, "Node Title", "secHead", {kTitle, "<p:ph type=\"body\" idx=\"1\"/>"}},
        LayoutCase{
            4, "Two columns", "twoObj", {kTitle, "<p:ph sz=\"half\" idx=\"1\"/>", "<p:ph sz=\"half\" idx=\"2\"/>"}},
        LayoutCase{5,
                   "Compare",
                   "twoTxTwoObj",
                   {kTitle, "<p:ph type=\"body\" idx=\"1\"/>", "<p:ph sz=\"half\" idx=\"2\"/>",
                    "<p:ph type=\"body\" sz=\"quarter\" idx=\"3\"/>", "<p:ph sz=\"quarter\" idx=\"4\"/>"}},
        LayoutCase{6, "Only Title", "titleOnly", {kTitle}}, LayoutCase{7, "Blank", "blank", {}},
        LayoutCase{8,
                   "Content and Title",
                   "objTx",
                   {kTitle, "<p:ph idx=\"1\"/>", "<p:ph type=\"body\" sz=\"half\" idx=\"2\"/>"}},
        LayoutCase{9,
                   "Image and Title",
                   "picTx",
                   {kTitle, "<p:ph type=\"pic\" idx=\"1\"/>", "<p:ph type=\"body\" sz=\"half\" idx=\"2\"/>"}},
        LayoutCase{
            10, "Title and Vertical Text", "vertTx", {kTitle, "<p:ph type=\"body\" orient=\"vert\" idx=\"1\"/>"}},
        LayoutCase{11,
                   "Arrange headings and text vertically",
                   "vertTitleAndTx",
                   {"<p:ph type=\"title\" orient=\"vert\"/>", "<p:ph type=\"body\" orient=\"vert\" idx=\"1\"/>"}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return "Layout" + std::to_string(info.param.number); });

TEST(Templates, MasterNamesItsPlaceholdersAndListsTheElevenLayouts) {
    const std::string master = templateText("slideMaster1.xml");
    const char* const placeholders[][3] = {
        {"2", "标题占位符 1", "<p:ph type=\"title\"/>"},
        {"3", "文本占位符 2", "<p:ph type=\"body\" idx=\"1\"/>"},
        {"4", "日期占位符 3", "<p:ph type=\"dt\" sz=\"half\" idx=\"2\"/>"},
        {"5", "页脚占位符 4", "<p:ph type=\"ftr\" sz=\"quarter\" idx=\"3\"/>"},
        {"6", "灯片编号占位符 5", "<p:ph type=\"sldNum\" sz=\"quarter\" idx=\"4\"/>"},
    };
    // Each search starts where the previous one matched, so the shapes must also appear in the
    // listed order.
    std::size_t position = 0;
    for (const auto& [id, name, ph] : placeholders) {
        position = master.find(std::string("<p:cNvPr id=\"") + id + "\" name=\"" + name + "\"/>", position);
        ASSERT_NE(position, std::string::npos) << name;
        // The first placeholder tag after the shape's name is taken as that shape's own.
        const std::size_t tag = master.find("<p:ph", position);
        EXPECT_EQ(master.compare(tag, std::string(ph).size(), ph), 0) << name;
    }
    // Offsets and sizes are in EMU, 914400 to the inch, so 457200 is half an inch. The wide boxes
    // and the last small one share a right edge: 457200 + 8229600 = 6553200 + 2133600 = 8686800.
    // The line break and indentation are part of the match.
    const char* const boxes[] = {
        "<a:off x=\"457200\" y=\"274638\"/>\r\n            <a:ext cx=\"8229600\" cy=\"1143000\"/>",
        "<a:off x=\"457200\" y=\"1600200\"/>\r\n            <a:ext cx=\"8229600\" cy=\"4525963\"/>",
        "<a:off x=\"457200\" y=\"6356350\"/>\r\n            <a:ext cx=\"2133600\" cy=\"365125\"/>",
        "<a:off x=\"3124200\" y=\"6356350\"/>\r\n            <a:ext cx=\"2895600\" cy=\"365125\"/>",
        "<a:off x=\"6553200\" y=\"6356350\"/>\r\n            <a:ext cx=\"2133600\" cy=\"365125\"/>",
    };
    for (const char* box : boxes) {
        EXPECT_NE(master.find(box), std::string::npos) << box;
    }
    EXPECT_NE(master.find("<p:bgRef idx=\"1001\">\r\n        <a:schemeClr val=\"bg1\"/>"), std::string::npos);
    EXPECT_NE(master.find("<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\""
                          " accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\""
                          " accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"),
              std::string::npos);
    for (int n = 1; n <= 11; ++n) {
        // Ids run from 2147483649 with rId1 to 2147483659 with rId11. The LL suffix keeps the sum
        // in 64 bits, as these values do not fit a 32-bit int.
        const std::string entry =
            "<p:sldLayoutId id=\"" + std::to_string(2147483648LL + n) + "\" r:id=\"rId" + std::to_string(n) + "\"/>";
        EXPECT_NE(master.find(entry), std::string::npos) << entry;
    }
    for (const char* style : {"<p:titleStyle>", "<p:bodyStyle>", "<p:otherStyle>"}) {
        EXPECT_NE(master.find(style), std::string::npos) << style;
    }
}

TEST(Templates, ThemeCarriesTheOfficeSchemes) {
    const std::string theme = templateText("theme1.xml");
    EXPECT_NE(
        theme.find("<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office 主题\">"),
        std::string::npos);
    const char* const colours[][2] = {
        {"dk1", "<a:sysClr val=\"windowText\" lastClr=\"000000\"/>"},
        {"lt1", "<a:sysClr val=\"window\" lastClr=\"FFFFFF\"/>"},
        {"dk2", "<a:srgbClr val=\"1F497D\"/>"},
        {"lt2", "<a:srgbClr val=\"EEECE1\"/>"},
        {"accent1", "<a:srgbClr val=\"4F81BD\"/>"},
        {"accent2", "<a:srgbClr val=\"C0504D\"/>"},
        {"accent3", "<a:srgbClr val=\"9BBB59\"/>"},
        {"accent4", "<a:srgbClr val=\"8064A2\"/>"},
        {"accent5", "<a:srgbClr val=\"4BACC6\"/>"},
        {"accent6", "<a:srgbClr val=\"F79646\"/>"},
        {"hlink", "<a:srgbClr val=\"0000FF\"/>"},
        {"folHlink", "<a:srgbClr val=\"800080\"/>"},
    };
    for (const auto& [slot, colour] : colours) {
        // Requiring the slot's opening and closing tags around the colour ties it to that slot,
        // while \s* leaves the indentation free. The colour tags hold no regex special characters,
        // so they go in unescaped.
        const std::regex element(std::string("<a:") + slot + ">\\s*" + colour + "\\s*</a:" + slot + ">");
        EXPECT_TRUE(std::regex_search(theme, element)) << slot;
    }
    EXPECT_NE(theme.find("<a:clrScheme name=\"Office\">"), std::string::npos);
    EXPECT_NE(theme.find("<a:fontScheme name=\"Office\">"), std::string::npos);
    EXPECT_NE(theme.find("<a:fmtScheme name=\"Office\">"), std::string::npos);
    for (const char* font : {"majorFont", "minorFont"}) {
        const std::regex faces(
            std::string("<a:") + font +
            ">\\s*<a:latin typeface=\"Calibri\"/>\\s*<a:ea typeface=\"\"/>\\s*<a:cs typeface=\"\"/>");
        EXPECT_TRUE(std::regex_search(theme, faces)) << font;
    }
    // Only white space may separate these closing elements, so nothing can be added between them
    // or after them within the theme.
    EXPECT_TRUE(std::regex_search(theme, std::regex("<a:objectDefaults/>\\s*<a:extraClrSchemeLst/>\\s*</a:theme>")));
}

}  // namespace
}  // namespace tessaly::pptx
