#pragma once
// Reads a PDF's document properties: the title, author, subject, keywords and creation date of its
// document information dictionary, or of its XMP metadata where the dictionary has none.

#include <optional>
#include <string>

#include "records/DocumentProperties.h"

class PDFDoc;

namespace tessaly {

// Hold the PDF core's lock (PdfCoreLock.h) while calling.
DocumentProperties readDocumentProperties(PDFDoc& document);

// The steps, for tests.

// Text as a property keeps it: control characters, line breaks and tabs become spaces, runs of
// spaces one space, no space at either end, at most kMaxPropertyCharacters characters.
std::string cleanPropertyText(const std::u32string& text);
// A PDF date ("D:20240102030405+01'00'", the parts after the year optional) as a time; nothing
// when it is no date.
std::optional<std::time_t> timeOfPdfDate(const std::string& date);
// An XMP date ("2024-01-02T03:04:05+01:00", the parts after the year optional) as a time.
std::optional<std::time_t> timeOfXmpDate(const std::string& date);
// The properties an XMP packet gives (dc:title, dc:creator, dc:description, pdf:Keywords,
// xmp:CreateDate); empty where it gives none, is no XML, or is too large or nested too deep to
// read safely.
DocumentProperties propertiesOfXmp(const std::string& xmp);

}  // namespace tessaly
