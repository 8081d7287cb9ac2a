/*
 * Writes the presentation-level parts, some generated element by element through XMLPartFile and
 * some copied from embedded templates. The parts refer to each other by relationship ids and slide
 * ids, so numbers chosen in one function must match those in another.
 * writePresentationRelationships has to run before writePresentation: it stores the slides'
 * relationship ids in info.slideEntries, which the slide list and the section list then read and
 * writePresentation finally empties. The writers make their folder first and stop at the first
 * failure, leaving files already written in place.
 */
#include "pptx/PresentationParts.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "pptx/PartFiles.h"
#include "pptx/Templates.h"

namespace tessaly::pptx {
namespace {

// The id of the one slide master; slide-master ids start at 2^31.
constexpr const char* kSlideMasterId = "2147483648";
// Slide ids start at 256.
constexpr int kFirstSlideId = 256;
// Notes page: 7.5 x 10 inches.
constexpr const char* kNotesWidthEmu = "6858000";
// An inch is 914400 EMU, so 10 inches give 9144000 here and 7.5 inches give the 6858000 above.
constexpr const char* kNotesHeightEmu = "9144000";
// Default text style: nine levels indented by half an inch each.
constexpr int kTextLevels = 9;
// As a 64-bit value it makes the margin product in writeDefaultTextStyle 64-bit as well.
constexpr std::int64_t kLevelIndentEmu = 457200;
// The default table style (Medium Style 2 - Accent 1).
constexpr const char* kDefaultTableStyle = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";

// Returns a string by value: its c_str() may be passed directly within one call, but a type used
// over several statements or in a loop must first be kept in a variable, as slideType and
// masterType are.
std::string relationshipType(const char* name) { return std::string(kOfficeRelationshipType) + name; }

// Binds the DrawingML, relationship and PresentationML prefixes for the next start tag.
void declarePresentationNamespaces(KSXMLFileWriter& writer) {
    writer.declareNamespace("a", kDrawingMLNamespace);
    writer.declareNamespace("r", kRelationshipIdNamespace);
    writer.declareNamespace("p", kPresentationMLNamespace);
}

// The list holds bare pointers, so the texts must live until the call returns. Temporaries such as
// std::to_string(...).c_str() written inside the braces do, because they last to the end of the
// full expression.
void writeEmptyWithAttributes(KSXMLFileWriter& writer, const char* name,
                              std::initializer_list<std::pair<const char*, const char*>> attributes) {
    writer.writeStartElement(name);
    for (const auto& [attribute, value] : attributes) {
        writer.writeAttribute(attribute, value);
    }
    writer.writeEndElement();
}

// Writes one of the embedded fixed files at packageFolder + relativePath.
bool writeTemplate(const KSString& packageFolder, const char* relativePath, const char* templateName,
                   std::string& failure) {
    // The relative path says where the file goes, the template name which embedded bytes it gets;
    // the two are passed separately because the template is looked up without its folder.
    return writeFixedPart(partPath(packageFolder, relativePath), templateBytes(templateName), failure);
}

// "rId1" must stay the id that writePresentationRelationships gives the slide master. The master's
// own id lies at 2^31, above the range of slide ids, so the two kinds cannot collide.
void writeSlideMasterList(KSXMLFileWriter& writer) {
    writer.writeStartElement("p:sldMasterIdLst");
    writeEmptyWithAttributes(writer, "p:sldMasterId", {{"id", kSlideMasterId}, {"r:id", "rId1"}});
    writer.writeEndElement();
}

void writeSlideList(KSXMLFileWriter& writer, const PresentationInfo& info) {
    if (info.slideEntries.empty()) {
        return;  // an empty p:sldIdLst would be invalid: the element is left out
    }
    writer.writeStartElement("p:sldIdLst");
    // Slide ids follow the order of slideEntries: the third slide gets 258 and, with relationship
    // ids starting at rId6, refers to rId8. writeSectionList computes the same ids from slide
    // numbers, so a change of numbering here must be made there too.
    int slideId = kFirstSlideId;
    for (const KSString& relationshipId : info.slideEntries) {
        writer.writeStartElement("p:sldId");
        writer.writeAttribute("id", std::to_string(slideId++).c_str());
        writer.writeAttribute("r:id", relationshipId);
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

// The sections, as PowerPoint 2010 keeps them in the presentation's extension list: each names
// its slides by their ids. Each section's id is a GUID made from its number, so that a document
// converted again gives the same part.
void writeSectionList(KSXMLFileWriter& writer, const PresentationInfo& info) {
    // Sections point at slides by the ids in p:sldIdLst; without that list there is nothing they
    // could name, so the whole extension is left out.
    if (info.sections.empty() || info.slideEntries.empty()) return;
    writer.writeStartElement("p:extLst");
    writer.writeStartElement("p:ext");
    writer.writeAttribute("uri", kSectionListExtensionUri);
    writer.writeStartElement("p14:sectionLst");
    // Bound as a plain attribute on the element that first uses the prefix; a namespace
    // declaration also covers the name of its own element, so p14 is valid from here down to the
    // end of the list.
    writer.writeAttribute("xmlns:p14", kPowerPoint2010Namespace);
    // Counted from the listed slides and not from info.slideCount, since only listed slides have
    // an id in this part.
    const int slideCount = static_cast<int>(info.slideEntries.size());
    for (std::size_t k = 0; k < info.sections.size(); ++k) {
        const SlideSection& section = info.sections[k];
        char id[64];
        // The section number fills the last group as twelve upper-case hex digits, so the tenth
        // section ends in 00000000000A. Numbers differ within a presentation, which keeps the ids
        // distinct; the text is 38 characters long and fits the buffer.
        std::snprintf(id, sizeof id, "{5EC7104E-0000-4000-8000-%012zX}", k + 1);
        writer.writeStartElement("p14:section");
        writer.writeAttribute("name", section.name.c_str());
        writer.writeAttribute("id", id);
        writer.writeStartElement("p14:sldIdLst");
        for (int slide = section.firstSlide; slide < section.firstSlide + section.slideCount; ++slide) {
            // Slides outside the list are skipped, because their ids would name nothing. With five
            // slides, a section starting at 4 with a count of 3 lists only 259 and 260. A section
            // left without slides is still written, with an empty list.
            if (slide < 1 || slide > slideCount) continue;
            writeEmptyWithAttributes(writer, "p14:sldId", {{"id", std::to_string(kFirstSlideId + slide - 1).c_str()}});
        }
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
}

void writeSlideSize(KSXMLFileWriter& writer, const PresentationInfo& info) {
    // Width and height are resolved separately, so a single unknown one takes its default while
    // the other is kept. Both strings are named variables so that their pointers stay valid during
    // the call below.
    const std::string width = std::to_string(slideExtentEmu(info.slideWidth, kDefaultSlideWidthEmu));
    const std::string height = std::to_string(slideExtentEmu(info.slideHeight, kDefaultSlideHeightEmu));
    writeEmptyWithAttributes(writer, "p:sldSz", {{"cx", width.c_str()}, {"cy", height.c_str()}, {"type", "screen4x3"}});
}

// One level's run defaults: 18 pt, kerning from 12 pt, text colour, theme minor fonts.
void writeLevelRunProperties(KSXMLFileWriter& writer) {
    // Sizes are in hundredths of a point, hence 1800 for 18 pt. The schema fixes the order of the
    // children: the fill comes before the fonts, and these go latin, ea, cs.
    writer.writeStartElement("a:defRPr");
    writer.writeAttribute("sz", "1800");
    writer.writeAttribute("kern", "1200");
    writer.writeStartElement("a:solidFill");
    writeEmptyWithAttributes(writer, "a:schemeClr", {{"val", "tx1"}});
    writer.writeEndElement();
    writeEmptyWithAttributes(writer, "a:latin", {{"typeface", "+mn-lt"}});
    writeEmptyWithAttributes(writer, "a:ea", {{"typeface", "+mn-ea"}});
    writeEmptyWithAttributes(writer, "a:cs", {{"typeface", "+mn-cs"}});
    writer.writeEndElement();
}

void writeDefaultTextStyle(KSXMLFileWriter& writer) {
    writer.writeStartElement("p:defaultTextStyle");
    // The general paragraph defaults must precede the numbered levels, which follow in ascending
    // order.
    writer.writeStartElement("a:defPPr");
    writeEmptyWithAttributes(writer, "a:defRPr", {{"lang", "en-US"}});
    writer.writeEndElement();
    for (int level = 1; level <= kTextLevels; ++level) {
        const KSString element(KSFormat, "a:lvl%dpPr", level);
        // The first level starts at the margin: level 1 gives 0, level 2 gives 457200 and level 9
        // gives 8 x 457200 = 3657600.
        const std::string margin = std::to_string((level - 1) * kLevelIndentEmu);
        writer.writeStartElement(element.c_str());
        writer.writeAttribute("marL", margin.c_str());
        writer.writeAttribute("algn", "l");
        writer.writeAttribute("defTabSz", "914400");
        writer.writeAttribute("rtl", "0");
        writer.writeAttribute("eaLnBrk", "1");
        writer.writeAttribute("latinLnBrk", "0");
        writer.writeAttribute("hangingPunct", "1");
        writeLevelRunProperties(writer);
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

// The scale is the fraction n/d, so 100/100 shows the view at its natural size on both axes. It
// has to be written inside an open p:cViewPr, before p:origin.
void writeScale(KSXMLFileWriter& writer) {
    writer.writeStartElement("p:scale");
    writeEmptyWithAttributes(writer, "a:sx", {{"n", "100"}, {"d", "100"}});
    writeEmptyWithAttributes(writer, "a:sy", {{"n", "100"}, {"d", "100"}});
    writer.writeEndElement();
}

void writeNormalView(KSXMLFileWriter& writer) {
    writer.writeStartElement("p:normalViewPr");
    writer.writeAttribute("showOutlineIcons", "0");
    writeEmptyWithAttributes(writer, "p:restoredLeft", {{"sz", "15620"}});
    writeEmptyWithAttributes(writer, "p:restoredTop", {{"sz", "94660"}});
    writer.writeEndElement();
}

// The guides belong to p:cSldViewPr and not to p:cViewPr, so the latter is closed before the guide
// list begins.
void writeSlideView(KSXMLFileWriter& writer) {
    writer.writeStartElement("p:slideViewPr");
    writer.writeStartElement("p:cSldViewPr");
    writer.writeStartElement("p:cViewPr");
    writer.writeAttribute("varScale", "1");
    writeScale(writer);
    writeEmptyWithAttributes(writer, "p:origin", {{"x", "-252"}, {"y", "-84"}});
    writer.writeEndElement();
    writer.writeStartElement("p:guideLst");
    writeEmptyWithAttributes(writer, "p:guide", {{"orient", "horz"}, {"pos", "2160"}});
    writeEmptyWithAttributes(writer, "p:guide", {{"pos", "2880"}});
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
}

void writeNotesTextView(KSXMLFileWriter& writer) {
    writer.writeStartElement("p:notesTextViewPr");
    writer.writeStartElement("p:cViewPr");
    writeScale(writer);
    writeEmptyWithAttributes(writer, "p:origin", {{"x", "0"}, {"y", "0"}});
    writer.writeEndElement();
    writer.writeEndElement();
}

}  // namespace

std::int64_t slideExtentEmu(float points, std::int64_t defaultEmu) {
    // In double precision: the float's exact value times 12700, so 595.29998779 pt gives
    // 7560309.84..., truncated to 7560309 (a float product would round to 7560310 first).
    const double emu = std::trunc(static_cast<double>(points) * static_cast<double>(kEmuPerPoint));
    // Tested after truncation, so a size below one EMU also counts as unknown. NaN has to be
    // caught here: it would fail both comparisons below and reach the integer cast, whose result
    // is then undefined.
    if (std::isnan(emu) || emu == 0.0) {
        return defaultEmu;
    }
    // Negative sizes end here too. 50 pt is 635000 EMU and is raised to 914400, whereas 720 pt
    // passes through as 9144000.
    if (emu <= static_cast<double>(kMinSlideExtentEmu)) {
        return kMinSlideExtentEmu;
    }
    // Compared as double, before the cast, so that infinity and values too large for the integer
    // type are caught. 5000 pt would be 63500000 EMU and becomes 51206400.
    if (emu >= static_cast<double>(kMaxSlideExtentEmu)) {
        return kMaxSlideExtentEmu;
    }
    return static_cast<std::int64_t>(emu);
}

bool writePresentationRelationships(const KSString& packageFolder, PresentationInfo& info, std::string& failure) {
    // Emptied before anything can fail, so a repeated call does not append to old ids and a folder
    // error leaves none behind.
    info.slideEntries.clear();
    if (!makeFolder(partPath(packageFolder, "ppt/_rels/"), failure)) {
        return false;
    }
    XMLPartFile part(partPath(packageFolder, "ppt/_rels/presentation.xml.rels"));
    KSXMLFileWriter& writer = part.writer();
    writer.writeStartElement("Relationships");
    writer.writeAttribute("xmlns", kRelationshipsNamespace);
    // rId1 to rId5 are fixed, and kFirstSlideRelationshipNumber must be one more than the last of
    // them. Another fixed relationship means raising that constant, or it would share an id with
    // the first slide.
    writeRelationship(writer, "rId1", relationshipType("slideMaster").c_str(), "slideMasters/slideMaster1.xml");
    writeRelationship(writer, "rId2", relationshipType("presProps").c_str(), "presProps.xml");
    writeRelationship(writer, "rId3", relationshipType("viewProps").c_str(), "viewProps.xml");
    writeRelationship(writer, "rId4", relationshipType("theme").c_str(), "theme/theme1.xml");
    writeRelationship(writer, "rId5", relationshipType("tableStyles").c_str(), "tableStyles.xml");
    const std::string slideType = relationshipType("slide");
    for (int n = 1; n <= info.slideCount; ++n) {
        // Slide 1 gets 1 + 6 - 1, that is rId6, and slide 3 gets rId8.
        KSString id(KSFormat, "rId%d", n + kFirstSlideRelationshipNumber - 1);
        const KSString target(KSFormat, "slides/slide%d.xml", n);
        writeRelationship(writer, id.c_str(), slideType.c_str(), target.c_str());
        // Stored without knowing whether the write worked, since that is only reported by
        // finish(). If finish() fails, the ids stay in info until the next call of this function
        // or of writePresentation.
        info.slideEntries.push_back(id);
    }
    writer.writeEndElement();
    return part.finish(failure);
}

bool writePresentation(const KSString& packageFolder, PresentationInfo& info, std::string& failure) {
    // The result is carried in a variable instead of returned early, so that every outcome reaches
    // the clearing of slideEntries at the end.
    bool written = makeFolder(partPath(packageFolder, "ppt/"), failure);
    if (written) {
        XMLPartFile part(partPath(packageFolder, "ppt/presentation.xml"));
        KSXMLFileWriter& writer = part.writer();
        // The prefixes are declared before p:presentation is started, because they attach to the
        // next start tag and that tag already uses one of them.
        declarePresentationNamespaces(writer);
        writer.writeStartElement("p:presentation");
        writer.writeAttribute("saveSubsetFonts", "1");
        // The calls from here to writeSectionList follow the child order the schema prescribes:
        // masters, slides, slide size, notes size, text style, extensions. A new child has to go
        // in at its schema position.
        writeSlideMasterList(writer);
        writeSlideList(writer, info);
        writeSlideSize(writer, info);
        writeEmptyWithAttributes(writer, "p:notesSz", {{"cx", kNotesWidthEmu}, {"cy", kNotesHeightEmu}});
        writeDefaultTextStyle(writer);
        writeSectionList(writer, info);
        writer.writeEndElement();
        written = part.finish(failure);
    }
    // Must come after both lists have been written, as both read the ids.
    info.slideEntries.clear();
    return written;
}

bool writePresentationProperties(const KSString& packageFolder, std::string& failure) {
    if (!makeFolder(partPath(packageFolder, "ppt/"), failure)) {
        return false;
    }
    XMLPartFile part(partPath(packageFolder, "ppt/presProps.xml"));
    KSXMLFileWriter& writer = part.writer();
    declarePresentationNamespaces(writer);
    // The root element has no children or attributes of its own; the part exists because rId2 of
    // the presentation relationships points to it.
    writer.writeStartElement("p:presentationPr");
    writer.writeEndElement();
    return part.finish(failure);
}

bool writeSlideLayouts(const KSString& packageFolder, std::string& failure) {
    // Making the _rels folder also makes its parent, ppt/slideLayouts/, into which the templates
    // are written below.
    if (!makeFolder(partPath(packageFolder, "ppt/slideLayouts/_rels/"), failure)) {
        return false;
    }
    const std::string masterType = relationshipType("slideMaster");
    for (int n = 1; n <= kSlideLayoutCount; ++n) {
        {
            // The inner block ends the life of the relationship file's writer before the layout
            // itself is written.
            const KSString relsPath(KSFormat, "ppt/slideLayouts/_rels/slideLayout%d.xml.rels", n);
            XMLPartFile part(partPath(packageFolder, relsPath.c_str()));
            KSXMLFileWriter& writer = part.writer();
            writer.writeStartElement("Relationships");
            writer.writeAttribute("xmlns", kRelationshipsNamespace);
            writeRelationship(writer, "rId1", masterType.c_str(), "../slideMasters/slideMaster1.xml");
            writer.writeEndElement();
            if (!part.finish(failure)) {
                return false;
            }
        }
        // One name serves twice, as the key of the embedded template and as the file name, so the
        // templates have to be named slideLayout1.xml to slideLayout11.xml.
        const KSString name(KSFormat, "slideLayout%d.xml", n);
        const KSString layoutPath = KSString("ppt/slideLayouts/") + name;
        if (!writeTemplate(packageFolder, layoutPath.c_str(), name.c_str(), failure)) {
            return false;
        }
    }
    return true;
}

bool writeSlideMaster(const KSString& packageFolder, std::string& failure) {
    if (!makeFolder(partPath(packageFolder, "ppt/slideMasters/_rels/"), failure)) {
        return false;
    }
    {
        XMLPartFile part(partPath(packageFolder, "ppt/slideMasters/_rels/slideMaster1.xml.rels"));
        KSXMLFileWriter& writer = part.writer();
        writer.writeStartElement("Relationships");
        writer.writeAttribute("xmlns", kRelationshipsNamespace);
        const std::string layoutType = relationshipType("slideLayout");
        // The layouts take rId1 to rId11, so the theme follows as rId12. The master's XML comes
        // from fixed bytes that do not follow this numbering: if the layout count or the order
        // changes, the template has to be changed to fit.
        for (int n = 1; n <= kSlideLayoutCount; ++n) {
            const KSString id(KSFormat, "rId%d", n);
            const KSString target(KSFormat, "../slideLayouts/slideLayout%d.xml", n);
            writeRelationship(writer, id.c_str(), layoutType.c_str(), target.c_str());
        }
        const KSString themeId(KSFormat, "rId%d", kSlideLayoutCount + 1);
        writeRelationship(writer, themeId.c_str(), relationshipType("theme").c_str(), "../theme/theme1.xml");
        writer.writeEndElement();
        if (!part.finish(failure)) {
            return false;
        }
    }
    return writeTemplate(packageFolder, "ppt/slideMasters/slideMaster1.xml", "slideMaster1.xml", failure);
}

bool writeTableStyles(const KSString& packageFolder, std::string& failure) {
    if (!makeFolder(partPath(packageFolder, "ppt/"), failure)) {
        return false;
    }
    XMLPartFile part(partPath(packageFolder, "ppt/tableStyles.xml"));
    KSXMLFileWriter& writer = part.writer();
    writer.declareNamespace("a", kDrawingMLNamespace);
    writer.writeStartElement("a:tblStyleLst");
    // The list defines no styles itself and only names the default one by its GUID.
    writer.writeAttribute("def", kDefaultTableStyle);
    writer.writeEndElement();
    return part.finish(failure);
}

bool writeTheme(const KSString& packageFolder, std::string& failure) {
    // The short-circuit keeps the folder's failure text: the template is not tried when the folder
    // could not be made.
    return makeFolder(partPath(packageFolder, "ppt/theme/"), failure) &&
           writeTemplate(packageFolder, "ppt/theme/theme1.xml", "theme1.xml", failure);
}

bool writeViewProperties(const KSString& packageFolder, std::string& failure) {
    if (!makeFolder(partPath(packageFolder, "ppt/"), failure)) {
        return false;
    }
    XMLPartFile part(partPath(packageFolder, "ppt/viewProps.xml"));
    KSXMLFileWriter& writer = part.writer();
    declarePresentationNamespaces(writer);
    writer.writeStartElement("p:viewPr");
    // The views must keep this order, with the grid spacing last, because the schema defines them
    // as a sequence.
    writeNormalView(writer);
    writeSlideView(writer);
    writeNotesTextView(writer);
    writeEmptyWithAttributes(writer, "p:gridSpacing", {{"cx", "78028800"}, {"cy", "78028800"}});
    writer.writeEndElement();
    return part.finish(failure);
}

}  // namespace tessaly::pptx
