/*
 * Writes the parts that describe the package as a whole, from its relationships and content types
 * to its document properties and thumbnail, then calls the writers of the presentation-level
 * parts. A part writer here makes the folder first, then either fills an XMLPartFile through its
 * writer and returns what finish reports, or hands ready content to writeFixedPart. Small helpers
 * in the unnamed namespace write the repeated element shapes. The parts refer to one another by
 * fixed names and by the slide and layout counts, so a part that is renamed or added has to change
 * in the content types and relationships too.
 */
#include "pptx/PackageParts.h"

#include <string>

#include "platform/Clock.h"
#include "pptx/PartFiles.h"
#include "pptx/PresentationParts.h"
#include "pptx/Thumbnail.h"

namespace tessaly::pptx {
namespace {

// Ends in a dot because presentationMLType appends the part's kind directly to it.
constexpr const char* kPresentationMLType = "application/vnd.openxmlformats-officedocument.presentationml.";

// W3C date and time in UTC. Written with explicit fields rather than %X, whose form depends on
// the locale (it would add "PM" in some).
constexpr const char* kCoreTimeFormat = "%Y-%m-%dT%H:%M:%SZ";
// The title of a package whose document names none.
constexpr const char* kDefaultTitle = "Slide 1";

// Puts the kind between the common prefix and "+xml": "slideLayout" gives
// "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml".
std::string presentationMLType(const char* name) { return std::string(kPresentationMLType) + name + "+xml"; }

// Start and end are paired here, so a caller can't leave the element open. Elements that need an
// attribute or optional text are written out by hand instead.
void writeTextElement(KSXMLFileWriter& writer, const char* name, const char* text) {
    writer.writeStartElement(name);
    writer.writeString(text);
    writer.writeEndElement();
}

// Sets the content type of parts by file extension, given without its dot. It holds for a part
// that has no Override of its own.
void writeDefault(KSXMLFileWriter& writer, const char* extension, const char* contentType) {
    writer.writeStartElement("Default");
    writer.writeAttribute("Extension", extension);
    writer.writeAttribute("ContentType", contentType);
    writer.writeEndElement();
}

// Sets the content type of one part, which wins over the Default for its extension. The part name
// is absolute within the package and starts with '/', unlike the relative targets in the
// relationships part.
void writeOverride(KSXMLFileWriter& writer, const char* partName, const std::string& contentType) {
    writer.writeStartElement("Override");
    writer.writeAttribute("PartName", partName);
    writer.writeAttribute("ContentType", contentType.c_str());
    writer.writeEndElement();
}

// The value is passed as text for every type, so a vt:i4 count arrives here as "1".
void writeVariant(KSXMLFileWriter& writer, const char* type, const char* value) {
    writer.writeStartElement("vt:variant");
    writeTextElement(writer, type, value);
    writer.writeEndElement();
}

// Starts `name` and the vt:vector inside it; the caller writes the items and ends both.
void startVector(KSXMLFileWriter& writer, const char* name, const char* size, const char* baseType) {
    // Two elements stay open on return, so each caller ends with two writeEndElement calls: the
    // first closes the vector, the second `name`.
    writer.writeStartElement(name);
    writer.writeStartElement("vt:vector");
    writer.writeAttribute("size", size);
    writer.writeAttribute("baseType", baseType);
}

// The vector alternates a heading with the number of titles under it. Its size counts variants,
// not pairs: two headings with their counts make 4.
void writeHeadingPairs(KSXMLFileWriter& writer) {
    startVector(writer, "HeadingPairs", "4", "variant");
    writeVariant(writer, "vt:lpstr", "Theme");
    writeVariant(writer, "vt:i4", "1");
    writeVariant(writer, "vt:lpstr", "Slide Titles");
    writeVariant(writer, "vt:i4", "1");
    writer.writeEndElement();
    writer.writeEndElement();
}

// The titles follow the order of the heading pairs, and the size is the sum of their counts: 1
// theme + 1 slide title = 2. A change to one of the two functions needs the same change in the
// other.
void writeTitlesOfParts(KSXMLFileWriter& writer) {
    startVector(writer, "TitlesOfParts", "2", "lpstr");
    writeTextElement(writer, "vt:lpstr", "Office Theme");
    writeTextElement(writer, "vt:lpstr", "Slide 1");
    writer.writeEndElement();
    writer.writeEndElement();
}

// The type attribute uses the xsi and dcterms prefixes, so this works only inside a root that has
// both declared, as writeCoreProperties does.
void writeDateElement(KSXMLFileWriter& writer, const char* name, const std::string& timestamp) {
    writer.writeStartElement(name);
    writer.writeAttribute("xsi:type", "dcterms:W3CDTF");
    writer.writeString(timestamp.c_str());
    writer.writeEndElement();
}

}  // namespace

bool writePackageRelationships(const KSString& packageFolder, std::string& failure) {
    if (!makeFolder(partPath(packageFolder, "_rels/"), failure)) {
        return false;
    }
    XMLPartFile part(partPath(packageFolder, "_rels/.rels"));
    KSXMLFileWriter& writer = part.writer();
    writer.writeStartElement("Relationships");
    writer.writeAttribute("xmlns", kRelationshipsNamespace);
    struct Entry {
        const char* type;
        const char* target;
    };
    // Targets are relative to the package root, so they have no leading '/'. The order decides the
    // ids: the presentation gets rId1 and the extended properties rId4.
    const Entry entries[] = {
        {kOfficeDocumentRelationship, "ppt/presentation.xml"},
        {kThumbnailRelationship, "docProps/thumbnail.jpeg"},
        {kCorePropertiesRelationship, "docProps/core.xml"},
        {kExtendedPropertiesRelationship, "docProps/app.xml"},
    };
    int number = 1;
    for (const Entry& entry : entries) {
        const KSString id(KSFormat, "rId%d", number++);
        writeRelationship(writer, id.c_str(), entry.type, entry.target);
    }
    writer.writeEndElement();
    // The writer calls above are not checked one by one; success or failure comes from finish
    // alone, so it has to be the last step.
    return part.finish(failure);
}

// Lists parts by name and count without looking into the folder, so it can run before the layouts,
// master and theme are written. The names must match those their writers use.
bool writeContentTypes(const KSString& packageFolder, const PresentationInfo& info, std::string& failure) {
    if (!makeFolder(folderPath(packageFolder), failure)) {
        return false;
    }
    XMLPartFile part(partPath(packageFolder, "[Content_Types].xml"));
    KSXMLFileWriter& writer = part.writer();
    writer.writeStartElement("Types");
    writer.writeAttribute("xmlns", kContentTypesNamespace);
    // The defaults cover what has no Override below, such as the .rels parts and the JPEG
    // thumbnail.
    writeDefault(writer, "xml", "application/xml");
    writeDefault(writer, "jpeg", "image/jpeg");
    writeDefault(writer, "jpg", "image/jpg");
    writeDefault(writer, "png", "image/png");
    writeDefault(writer, "rels", "application/vnd.openxmlformats-package.relationships+xml");
    writeOverride(writer, "/ppt/presentation.xml", presentationMLType("presentation.main"));
    writeOverride(writer, "/ppt/slideMasters/slideMaster1.xml", presentationMLType("slideMaster"));
    writeOverride(writer, "/ppt/presProps.xml", presentationMLType("presProps"));
    writeOverride(writer, "/ppt/viewProps.xml", presentationMLType("viewProps"));
    writeOverride(writer, "/ppt/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml");
    writeOverride(writer, "/ppt/tableStyles.xml", presentationMLType("tableStyles"));
    const std::string layoutType = presentationMLType("slideLayout");
    // Layout files are numbered from 1 up to and including kSlideLayoutCount.
    for (int n = 1; n <= kSlideLayoutCount; ++n) {
        const KSString name(KSFormat, "/ppt/slideLayouts/slideLayout%d.xml", n);
        writeOverride(writer, name.c_str(), layoutType);
    }
    writeOverride(writer, "/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    writeOverride(writer, "/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    const std::string slideType = presentationMLType("slide");
    // A slideCount of 3 lists slide1.xml to slide3.xml, and 0 lists none. A slide file beyond the
    // count would get only the general XML type.
    for (int n = 1; n <= info.slideCount; ++n) {
        const KSString name(KSFormat, "/ppt/slides/slide%d.xml", n);
        writeOverride(writer, name.c_str(), slideType);
    }
    writer.writeEndElement();
    return part.finish(failure);
}

bool writeAppProperties(const KSString& packageFolder, const PresentationInfo& info, std::string& failure) {
    // The three writers of docProps parts each make this folder, so that each can be called alone.
    // Run in sequence, they rely on makeFolder succeeding for a folder that already exists.
    if (!makeFolder(partPath(packageFolder, "docProps/"), failure)) {
        return false;
    }
    XMLPartFile part(partPath(packageFolder, "docProps/app.xml"));
    KSXMLFileWriter& writer = part.writer();
    writer.writeStartElement("Properties");
    writer.writeAttribute("xmlns", kExtendedPropertiesNamespace);
    writer.writeAttribute("xmlns:vt", kVariantTypesNamespace);
    writeTextElement(writer, "TotalTime", "7");
    writeTextElement(writer, "Words", "0");
    writeTextElement(writer, "Application", "Microsoft Office PowerPoint");
    writeTextElement(writer, "PresentationFormat", "On-screen Show (4:3)");
    writeTextElement(writer, "Paragraphs", "0");
    // The slide count is the one value here taken from `info`; the rest is fixed text.
    writeTextElement(writer, "Slides", std::to_string(info.slideCount).c_str());
    writeTextElement(writer, "Notes", "0");
    writeTextElement(writer, "HiddenSlides", "0");
    writeTextElement(writer, "MMClips", "0");
    writeTextElement(writer, "ScaleCrop", "false");
    writeHeadingPairs(writer);
    writeTitlesOfParts(writer);
    writer.writeStartElement("Company");
    writer.writeEndElement();
    writeTextElement(writer, "LinksUpToDate", "false");
    writeTextElement(writer, "SharedDoc", "false");
    writeTextElement(writer, "HyperlinksChanged", "false");
    writeTextElement(writer, "AppVersion", "12.0000");
    writer.writeEndElement();
    return part.finish(failure);
}

bool writeCoreProperties(const KSString& packageFolder, const DocumentProperties& properties, std::time_t now,
                         std::string& failure) {
    if (!makeFolder(partPath(packageFolder, "docProps/"), failure)) {
        return false;
    }
    XMLPartFile part(partPath(packageFolder, "docProps/core.xml"));
    KSXMLFileWriter& writer = part.writer();
    // The prefixes are declared before the root element starts, since the root's own name already
    // uses cp.
    writer.declareNamespace("cp", kCorePropertiesNamespace);
    writer.declareNamespace("dc", kDublinCoreNamespace);
    writer.declareNamespace("dcterms", kDublinCoreTermsNamespace);
    writer.declareNamespace("dcmitype", kDublinCoreTypesNamespace);
    writer.declareNamespace("xsi", kSchemaInstanceNamespace);
    writer.writeStartElement("cp:coreProperties");
    writeTextElement(writer, "dc:title", properties.title.empty() ? kDefaultTitle : properties.title.c_str());
    if (!properties.subject.empty()) writeTextElement(writer, "dc:subject", properties.subject.c_str());
    // Unlike the subject and keywords, which are left out when empty, the creator element is
    // written even without an author.
    writer.writeStartElement("dc:creator");
    if (!properties.author.empty()) writer.writeString(properties.author.c_str());
    writer.writeEndElement();
    if (!properties.keywords.empty()) writeTextElement(writer, "cp:keywords", properties.keywords.c_str());
    writeTextElement(writer, "cp:lastModifiedBy", "Tessaly");
    writeTextElement(writer, "cp:revision", "3");
    // `now` is formatted once, so a document without a creation time gets identical created and
    // modified values.
    const std::string timestamp = platform::formatUtcTime(kCoreTimeFormat, now);
    writeDateElement(writer, "dcterms:created",
                     properties.created ? platform::formatUtcTime(kCoreTimeFormat, *properties.created) : timestamp);
    writeDateElement(writer, "dcterms:modified", timestamp);
    writer.writeEndElement();
    return part.finish(failure);
}

// The bitmap is made only after the folder is there, because && skips the second call when the
// first fails.
bool writeThumbnail(const KSString& packageFolder, std::string& failure) {
    return makeFolder(partPath(packageFolder, "docProps/"), failure) &&
           writeFixedPart(partPath(packageFolder, "docProps/thumbnail.jpeg"), makeThumbnailBitmap(), failure);
}

// The content types and application properties read info.slideCount early in the chain, so it must
// be final before this call. The current time is read here and passed on, which lets
// writeCoreProperties be called with a chosen time.
bool writePackageParts(const KSString& packageFolder, PresentationInfo& info, std::string& failure) {
    // In the documented order; the first part that fails ends the work.
    return writePackageRelationships(packageFolder, failure) &&
           writeContentTypes(packageFolder, info, failure) &&
           writeAppProperties(packageFolder, info, failure) &&
           writeCoreProperties(packageFolder, info.properties, std::time(nullptr), failure) &&
           writeThumbnail(packageFolder, failure) &&
           writePresentationRelationships(packageFolder, info, failure) &&
           writePresentation(packageFolder, info, failure) &&
           writePresentationProperties(packageFolder, failure) &&
           writeSlideLayouts(packageFolder, failure) &&
           writeSlideMaster(packageFolder, failure) &&
           writeTableStyles(packageFolder, failure) &&
           writeTheme(packageFolder, failure) &&
           writeViewProperties(packageFolder, failure);
}

}  // namespace tessaly::pptx
