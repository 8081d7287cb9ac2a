#pragma once
// The namespaces and relationship types of the package's parts, in one place.

namespace tessaly::pptx {

// Namespace of every relationships part.
inline constexpr const char* kRelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";

// Namespaces of the PresentationML parts.
inline constexpr const char* kDrawingMLNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr const char* kRelationshipIdNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kPresentationMLNamespace = "http://schemas.openxmlformats.org/presentationml/2006/main";
// The kind of graphic a graphic frame holds (a:graphicData's uri): a DrawingML table.
inline constexpr const char* kDrawingMLTableUri = "http://schemas.openxmlformats.org/drawingml/2006/table";
// PowerPoint 2010's extensions (sections) and the extension list entry that holds the sections.
inline constexpr const char* kPowerPoint2010Namespace = "http://schemas.microsoft.com/office/powerpoint/2010/main";
inline constexpr const char* kSectionListExtensionUri = "{521415D9-36F7-43E2-AB2F-B90AF26B5E84}";

// Namespaces of the package's own parts: the content types and the document properties.
inline constexpr const char* kContentTypesNamespace = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr const char* kExtendedPropertiesNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
inline constexpr const char* kVariantTypesNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
inline constexpr const char* kCorePropertiesNamespace =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr const char* kDublinCoreNamespace = "http://purl.org/dc/elements/1.1/";
inline constexpr const char* kDublinCoreTermsNamespace = "http://purl.org/dc/terms/";
inline constexpr const char* kDublinCoreTypesNamespace = "http://purl.org/dc/dcmitype/";
inline constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// Relationship types: the office document's (the prefix of presentation, slide, slideMaster,
// slideLayout, theme, image, ...) and the package's metadata types.
inline constexpr const char* kOfficeRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr const char* kOfficeDocumentRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* kExtendedPropertiesRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
inline constexpr const char* kHyperlinkRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
inline constexpr const char* kSlideRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
inline constexpr const char* kImageRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr const char* kSlideLayoutRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
inline constexpr const char* kThumbnailRelationship =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/thumbnail";
inline constexpr const char* kCorePropertiesRelationship =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";

}  // namespace tessaly::pptx
