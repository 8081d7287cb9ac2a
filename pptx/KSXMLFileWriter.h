// KSXMLFileWriter: streams one XML file of the presentation package.
//
// The writer keeps no document in memory: start tags, attributes, text and end
// tags go to the file as they are written. Layout of the output:
//   - the declaration <?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
//     with no line break after it;
//   - every start tag on a new line, indented with one tab per enclosing element;
//   - an element closed right after its start tag becomes an empty-element tag
//     ("<a:off x=\"0\"/>");
//   - an element holding text is written on one line (start tag, text, end tag);
//   - an element with children ends on its own line at its own indentation;
//   - no line break after the last end tag.
//
// Attribute values and text are escaped: " & < > become &quot; &amp; &lt; &gt;,
// the control bytes below 0x20 other than tab, line feed and carriage return
// are dropped, as are the bytes 0xFE and 0xFF (never part of UTF-8); every
// other byte passes unchanged (the apostrophe and UTF-8 sequences included).
//
// Namespaces bound with declareNamespace before a start tag are written as
// xmlns:prefix attributes of that tag, right after its name and in binding
// order, and are dropped again when that element ends.
//
// Life cycle, as every caller uses it:
//     KSXMLFileWriter* writer = new KSXMLFileWriter();
//     writer->setPath(&path);        // retains the path
//     writer->openFile();            // mode "wb"; on failure nothing is written
//     writer->writeStartDocument();
//     ... elements ...
//     writer->writeEndDocument();
//     if (!writer->close()) report(writer->failure());
//     writer->release();
// Writes are appended through the stream's buffer and reach the disk at the
// latest on close(); text written straight to file() between writer calls goes
// through the same stream and so stays in order.
//
// Failures are sticky: the first one (the file cannot be created, a write comes
// up short, the close cannot write out the buffer) is kept as "PATH: reason",
// every later write is skipped, and close() returns false.
//
// Not thread-safe: a writer is used by one thread.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "foundation/KSObject.h"
#include "foundation/KSString.h"

class KSArray;
class KSDictionary;
class KSNumber;

class KSXMLFileWriter : public KSObject {
public:
    // No path, no file; indentation "\t", line breaks "\n", empty elements
    // collapsed. The predefined bindings "xml" and "xmlns" are in place and
    // count as declared (they are never written).
    KSXMLFileWriter();

    // Releases the path and closes the file if it is still open.
    ~KSXMLFileWriter() override;

    KSXMLFileWriter(const KSXMLFileWriter&) = delete;
    KSXMLFileWriter& operator=(const KSXMLFileWriter&) = delete;

    // Slot overrides (same slot order as KSObject).
    // A new writer with this writer's layout settings and path, not yet
    // attached to a file (two writers never share one file).
    KSXMLFileWriter* copy() const override;
    const char* typeName() const override;
    const char* className() const override;  // "KSXMLFileWriter"
    // "(" followed by a newline.
    const char* descriptionWithIndent(int level) override;

    // The file's path; the writer retains `path` and releases the one it held.
    void setPath(KSString* path);
    const KSString* path() const { return path_; }

    // Opens the file at the path with mode "wb" (created or truncated) and
    // forgets an earlier failure. False when there is no path or the file cannot
    // be created: that is the writer's failure, and every later write is skipped.
    bool openFile();

    // Attaches an already open stream; the writer owns it from now on (and
    // closes it) unless it is standard output, which is never closed or
    // flushed by the writer.
    void setFile(std::FILE* file);

    // The open stream, or null. Text written to it directly between writer
    // calls lands in order (the stream is only ever appended to; do not seek it).
    std::FILE* file() const { return file_; }

    // Closes the file (unless it is standard output). No write follows. True
    // when everything written since openFile reached the file, closing included;
    // false after any failure (failure() says which).
    bool close();

    // The first failure since the file was opened, as "PATH: reason", or "".
    const std::string& failure() const { return failure_; }
    bool failed() const { return !failure_.empty(); }

    // Indentation written once per open element before a tag on a new line;
    // null disables indentation. The text must outlive the writer.
    void setIndentText(const char* text) { indentText_ = text; }
    // Line break written before each tag on a new line; null disables breaks.
    void setNewlineText(const char* text) { newlineText_ = text; }

    // The XML declaration (no line break after it). Sets the encoding to
    // "UTF-8". Writes nothing when the end of the file cannot be reached.
    void writeStartDocument();
    const KSString& encoding() const { return encoding_; }

    // Starts an element; `name` includes its prefix ("p:sld"). A null or
    // empty name is ignored.
    void writeStartElement(const char* name);

    // A space, name="escaped value", only while a start tag is open (that is,
    // before any child or text of the element); dropped otherwise.
    void writeAttribute(const char* name, const char* value);
    void writeAttribute(const char* name, const KSString& value);

    // Closes an open start tag and writes the escaped text; the element's end
    // tag then follows the text directly.
    void writeString(const char* text);
    void writeString(const KSString& text);

    // Binds `prefix` (empty or null: the default namespace) to `uri` for the
    // element that starts next.
    void declareNamespace(const char* prefix, const char* uri);

    // The namespace URI bound to `prefix` in the current scope, or null.
    const KSString* namespaceForPrefix(const char* prefix) const;

    // Closes the innermost open element ("/>" when it has no content). Does
    // nothing when no element is open.
    void writeEndElement();

    // A complete empty element on a new line; the depth is unchanged.
    void writeEmptyElement(const char* name);

    // Closes every open element, innermost first.
    void writeEndDocument();

    // Writes the ">" of an open start tag (nothing when none is open), so that
    // raw content can follow as the element's children.
    void closeStartTag();

    // Appends the bytes as they are (no escaping).
    void writeRaw(const char* text);
    void writeRaw(std::string_view bytes);

    // Appends the text escaped as described above; null writes nothing.
    void writeEscaped(const char* text);

    int depth() const { return depth_; }

private:
    // One write of the writer, appended to the stream; skipped after a failure.
    void put(std::string_view bytes);
    // Keeps the first failure: the path and the system's text for `errorNumber`.
    void recordFailure(int errorNumber);
    void writeText(std::string_view text);
    void writeAttributeValue(const char* name, std::string_view value);
    void appendEscaped(std::string& out, std::string_view text) const;
    void appendLineStart(std::string& out, int indentLevels) const;
    void closeStartTagInto(std::string& out);
    // Closes an open start tag, then the new line, the indent and '<' with the element's name.
    std::string tagOpening(const char* name);
    void appendPendingNamespaces(std::string& out);
    void pushScopeMark();
    void closeNamespaceScope();
    void removeBinding(int index);

    KSString* path_ = nullptr;          // retained
    std::FILE* file_ = nullptr;         // owned unless it is stdout
    KSString encoding_;                 // "UTF-8" once the declaration is written
    int depth_ = 0;                     // open elements
    bool startTagOpen_ = false;         // the open start tag still lacks its ">"
    bool newlineBeforeEndTag_ = false;  // the next end tag goes on its own line
    KSArray* elementNames_;             // KSString per open element, innermost last
    KSArray* namespaceURIs_;            // KSString per binding, in binding order
    KSArray* scopeMarks_;               // KSNumber per scope: bindings bound when it started
    KSArray* namespacesDeclared_;       // KSNumber (bool) per binding: written already
    KSDictionary* prefixOfURI_;         // URI -> prefix
    KSDictionary* uriOfPrefix_;         // prefix -> URI
    const char* indentText_ = "\t";
    const char* newlineText_ = "\n";
    bool collapseEmptyElements_ = true;
    std::string failure_;               // first failure, "PATH: reason"
};
