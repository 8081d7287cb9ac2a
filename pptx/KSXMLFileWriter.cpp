/*
 * Writes XML piece by piece to a stdio stream, keeping only what is needed to finish the open
 * elements: their names and depth, whether the last start tag still lacks its closing bracket, and
 * the namespace bindings in scope. A stream has to be opened or set first; without one the calls
 * still track the nesting but write nothing. Attributes must directly follow their start tag,
 * because a child or text closes it. Output goes through put(), which stops at the first failure;
 * the writing calls return nothing, so close() is where the caller learns of it.
 */
#include "pptx/KSXMLFileWriter.h"

#include <cerrno>
#include <string>
#include <typeinfo>

#include "foundation/KSArray.h"
#include "foundation/KSDictionary.h"
#include "foundation/KSNumber.h"
#include "pptx/WriteFailure.h"

namespace {

constexpr const char* kXmlPrefix = "xml";
constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr const char* kXmlnsPrefix = "xmlns";
constexpr const char* kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";
constexpr const char* kEncoding = "UTF-8";
// Shown in place of the path when a writer has none.
constexpr const char* kNoPath = "(no path)";
// Stream buffer of a part file, in bytes: a slide file is written in a few large writes instead
// of one system call per tag.
constexpr std::size_t kWriteBufferSize = 64 * 1024;

// Bytes the escaping drops: control characters other than tab, line feed and carriage return,
// and 0xFE / 0xFF, which never occur in UTF-8.
bool isDroppedByte(unsigned char byte) {
    if (byte < 0x20) {
        return byte != 0x09 && byte != 0x0A && byte != 0x0D;
    }
    return byte == 0xFE || byte == 0xFF;
}

// The entity a byte is replaced with, or null when it passes unchanged.
const char* entityFor(unsigned char byte) {
    switch (byte) {
        case '"': return "&quot;";
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        // An apostrophe passes unchanged, since attribute values are written between double
        // quotes.
        default: return nullptr;
    }
}

// Adds a new string holding exactly `text` (even when empty) to `array`.
void addString(KSArray* array, const char* text) {
    KSString* string = new KSString(text);
    array->addObject(string);
    string->release();
}

void addFlag(KSArray* array, bool value) {
    KSNumber* number = new KSNumber(value);
    array->addObject(number);
    number->release();
}

}  // namespace

KSXMLFileWriter::KSXMLFileWriter()
    : elementNames_(new KSArray()),
      namespaceURIs_(new KSArray()),
      scopeMarks_(new KSArray()),
      namespacesDeclared_(new KSArray()),
      prefixOfURI_(new KSDictionary()),
      uriOfPrefix_(new KSDictionary()) {
    declareNamespace(kXmlPrefix, kXmlNamespace);
    declareNamespace(kXmlnsPrefix, kXmlnsNamespace);
    // Both prefixes are built into XML and need no xmlns attribute, so their flags become true.
    // The mark pushed below is 2, and closing a scope removes bindings only down to a mark, so
    // these two stay for the writer's lifetime.
    namespacesDeclared_->removeAllObjects();
    addFlag(namespacesDeclared_, true);
    addFlag(namespacesDeclared_, true);
    pushScopeMark();
}

KSXMLFileWriter::~KSXMLFileWriter() {
    if (path_ != nullptr) {
        path_->release();
        path_ = nullptr;
    }
    // A failure in this last flush reaches nobody: call close() beforehand to learn whether the
    // file is complete.
    close();
    elementNames_->release();
    namespaceURIs_->release();
    scopeMarks_->release();
    namespacesDeclared_->release();
    prefixOfURI_->release();
    uriOfPrefix_->release();
}

// Copies the path and the formatting settings only. The new writer has no stream, no open elements
// and none of the namespaces declared on this one; the caller owns it.
KSXMLFileWriter* KSXMLFileWriter::copy() const {
    KSXMLFileWriter* writer = new KSXMLFileWriter();
    writer->setPath(path_);
    writer->indentText_ = indentText_;
    writer->newlineText_ = newlineText_;
    writer->collapseEmptyElements_ = collapseEmptyElements_;
    return writer;
}

const char* KSXMLFileWriter::typeName() const { return typeid(KSXMLFileWriter).name(); }

const char* KSXMLFileWriter::className() const { return "KSXMLFileWriter"; }

const char* KSXMLFileWriter::descriptionWithIndent(int /*level*/) { return storeDescription("(\n"); }

void KSXMLFileWriter::setPath(KSString* path) {
    if (path != nullptr) {
        // Retained before the old path is released, so that setting the same string again cannot
        // destroy it in between.
        path->retain();
    }
    if (path_ != nullptr) {
        path_->release();
    }
    path_ = path;
}

bool KSXMLFileWriter::openFile() {
    close();
    // Cleared after close(), which may record a failure of the previous file; that one must not
    // silence writes to the new file.
    failure_.clear();
    if (path_ == nullptr || path_->isEmpty()) {
        recordFailure(ENOENT);
        return false;
    }
    file_ = std::fopen(path_->c_str(), "wb");
    if (file_ == nullptr) {
        recordFailure(errno);
        return false;
    }
    std::setvbuf(file_, nullptr, _IOFBF, kWriteBufferSize);
    return true;
}

void KSXMLFileWriter::setFile(std::FILE* file) {
    if (file != file_) {
        close();
    }
    file_ = file;
}

bool KSXMLFileWriter::close() {
    // The process's standard output is let go of but not closed. The result also covers failures
    // put() recorded earlier, even when no stream is left.
    if (file_ != nullptr && file_ != stdout) {
        // A write made straight to file() that failed shows only in the stream's error flag.
        if (std::ferror(file_)) {
            recordFailure(EIO);
        }
        // Closing writes out what the buffer still holds: a full disk often shows only here.
        if (std::fclose(file_) != 0) {
            recordFailure(errno);
        }
    }
    file_ = nullptr;
    return failure_.empty();
}

void KSXMLFileWriter::recordFailure(int errorNumber) {
    // The first failure is kept, as later ones tend to follow from it; openFile() clears it.
    if (failure_.empty()) {
        failure_ = tessaly::pptx::writeFailure(path_ != nullptr ? path_->view() : kNoPath, errorNumber);
    }
}

void KSXMLFileWriter::put(std::string_view bytes) {
    // The stream is only ever appended to (nothing seeks it), so its buffer keeps every write,
    // and anything written straight to file() in between, in order; close() flushes. After a
    // failure the file is incomplete anyway: nothing more is written.
    if (file_ == nullptr || bytes.empty() || !failure_.empty()) {
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        recordFailure(errno);
    }
}

void KSXMLFileWriter::writeStartDocument() {
    if (file_ == nullptr || std::fseek(file_, 0, SEEK_END) != 0) {
        return;
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"";
    out += kEncoding;
    encoding_ = kEncoding;
    out += "\" standalone=\"yes\" ?>";
    put(out);
}

// Copies unchanged stretches whole and breaks them only at a byte to replace or drop. For "a<b" it
// appends "a" at index 1, then "&lt;", sets runStart to 2 and appends "b" after the loop. Bytes of
// multi-byte UTF-8 characters pass untouched.
void KSXMLFileWriter::appendEscaped(std::string& out, std::string_view text) const {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const char* entity = entityFor(byte);
        if (entity == nullptr && !isDroppedByte(byte)) {
            continue;
        }
        out.append(text.substr(runStart, i - runStart));
        if (entity != nullptr) {
            out += entity;
        }
        runStart = i + 1;
    }
    out.append(text.substr(runStart));
}

void KSXMLFileWriter::appendLineStart(std::string& out, int indentLevels) const {
    if (newlineText_ != nullptr) {
        out += newlineText_;
    }
    if (indentText_ != nullptr) {
        for (int i = 0; i < indentLevels; ++i) {
            out += indentText_;
        }
    }
}

void KSXMLFileWriter::closeStartTagInto(std::string& out) {
    if (startTagOpen_) {
        out += '>';
        startTagOpen_ = false;
    }
}

std::string KSXMLFileWriter::tagOpening(const char* name) {
    std::string out;
    closeStartTagInto(out);
    appendLineStart(out, depth_);
    out += '<';
    out += name;
    return out;
}

// An empty name opens nothing, so a writeEndElement() meant for it would close the enclosing
// element instead. The order matters: tagOpening() indents by the depth before it is raised, and
// the pending namespaces are written before the new mark, which then counts them as this
// element's.
void KSXMLFileWriter::writeStartElement(const char* name) {
    if (name == nullptr || *name == '\0') {
        return;
    }
    std::string out = tagOpening(name);
    addString(elementNames_, name);
    ++depth_;
    startTagOpen_ = true;
    newlineBeforeEndTag_ = true;
    appendPendingNamespaces(out);
    pushScopeMark();
    put(out);
}

void KSXMLFileWriter::appendPendingNamespaces(std::string& out) {
    // Bindings below the enclosing mark were written by an outer element; those from it on were
    // declared since and belong on this tag.
    const auto* mark = static_cast<const KSNumber*>(scopeMarks_->lastObject());
    const int first = mark != nullptr ? mark->intValue() : 0;
    for (int i = first; i < namespaceURIs_->count(); ++i) {
        const auto* declared = static_cast<const KSNumber*>(namespacesDeclared_->objectAtIndex(i));
        if (declared->boolValue()) {
            continue;
        }
        auto* uri = static_cast<KSString*>(namespaceURIs_->objectAtIndex(i));
        const auto* prefix = static_cast<const KSString*>(prefixOfURI_->objectForKey(uri));
        out += " xmlns";
        if (prefix != nullptr && !prefix->isEmpty()) {
            out += ':';
            out.append(prefix->view());
        }
        out += "=\"";
        appendEscaped(out, uri->view());
        out += '"';
    }
    // Every binding from the mark on is written now: mark them all declared.
    const int bound = namespaceURIs_->count();
    for (int i = bound - 1; i >= first; --i) {
        namespacesDeclared_->removeLastObject();
    }
    for (int i = first; i < bound; ++i) {
        addFlag(namespacesDeclared_, true);
    }
}

void KSXMLFileWriter::pushScopeMark() {
    const int bound = namespaceURIs_->count();
    KSObject* last = scopeMarks_->lastObject();
    if (last != nullptr && static_cast<const KSNumber*>(last)->intValue() == bound) {
        scopeMarks_->addObject(last);
        return;
    }
    KSNumber* mark = new KSNumber(static_cast<int32_t>(bound));
    scopeMarks_->addObject(mark);
    mark->release();
}

void KSXMLFileWriter::removeBinding(int index) {
    auto* uri = static_cast<KSString*>(namespaceURIs_->objectAtIndex(index));
    // The prefix string belongs to prefixOfURI_, so drop the entry keyed by it first.
    if (const auto* prefix = static_cast<const KSString*>(prefixOfURI_->objectForKey(uri))) {
        uriOfPrefix_->removeObjectForKey(prefix);
    }
    prefixOfURI_->removeObjectForKey(uri);
    namespaceURIs_->removeObjectAtIndex(index);
    namespacesDeclared_->removeObjectAtIndex(index);
}

// With one namespace declared before the root, the marks are 2 and then 3. A child without
// declarations pushes another 3, and its end removes no binding; the root's end returns to 2 and
// removes the binding at index 2. A namespace declared for one child is therefore gone for its
// next sibling.
void KSXMLFileWriter::closeNamespaceScope() {
    // The element's own mark goes; its bindings (made before its start tag, or
    // inside it and never used by a child) reach down to the enclosing mark.
    scopeMarks_->removeLastObject();
    const auto* enclosing = static_cast<const KSNumber*>(scopeMarks_->lastObject());
    const int keep = enclosing != nullptr ? enclosing->intValue() : 0;
    for (int i = namespaceURIs_->count() - 1; i >= keep; --i) {
        removeBinding(i);
    }
}

void KSXMLFileWriter::writeEndElement() {
    if (depth_ <= 0) {
        return;
    }
    std::string out;
    // An element without content ends as "/>" or, when collapsing is off, as a start and end tag
    // on one line. Otherwise the end tag gets its own line, unless text came last: a line break
    // there would become part of the text.
    if (startTagOpen_ && collapseEmptyElements_) {
        out += "/>";
    } else {
        if (startTagOpen_) {
            closeStartTagInto(out);
        } else if (newlineBeforeEndTag_) {
            appendLineStart(out, depth_ - 1);
        }
        out += "</";
        if (const auto* name = static_cast<const KSString*>(elementNames_->lastObject())) {
            out.append(name->view());
        }
        out += '>';
    }
    --depth_;
    closeNamespaceScope();
    elementNames_->removeLastObject();
    startTagOpen_ = false;
    newlineBeforeEndTag_ = true;
    put(out);
}

// Takes no attributes, since no start tag is left open, and no pending namespaces, which wait for
// the next writeStartElement().
void KSXMLFileWriter::writeEmptyElement(const char* name) {
    if (name == nullptr || *name == '\0') {
        return;
    }
    std::string out = tagOpening(name);
    out += "/>";
    newlineBeforeEndTag_ = true;
    put(out);
}

// Ends the elements still open, innermost first. The stream stays open, and its buffer is written
// out by close().
void KSXMLFileWriter::writeEndDocument() {
    while (depth_ > 0) {
        writeEndElement();
    }
}

void KSXMLFileWriter::writeAttribute(const char* name, const char* value) {
    writeAttributeValue(name, value != nullptr ? std::string_view(value) : std::string_view());
}

void KSXMLFileWriter::writeAttribute(const char* name, const KSString& value) {
    writeAttributeValue(name, value.view());
}

// Without an open start tag the attribute is dropped silently. The name is written as given; only
// the value is escaped.
void KSXMLFileWriter::writeAttributeValue(const char* name, std::string_view value) {
    if (!startTagOpen_ || name == nullptr) {
        return;
    }
    std::string out = " ";
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
    put(out);
}

void KSXMLFileWriter::writeString(const char* text) {
    writeText(text != nullptr ? std::string_view(text) : std::string_view());
}

void KSXMLFileWriter::writeString(const KSString& text) { writeText(text.view()); }

// Null or empty text still closes the start tag, so the element ends as a start and end tag pair
// even when empty elements are collapsed.
void KSXMLFileWriter::writeText(std::string_view text) {
    std::string out;
    closeStartTagInto(out);
    appendEscaped(out, text);
    newlineBeforeEndTag_ = false;
    put(out);
}

// Call it before the writeStartElement() that should carry the declaration. A null or empty prefix
// declares the default namespace. The URI and its flag are added together because both arrays
// share one index.
void KSXMLFileWriter::declareNamespace(const char* prefix, const char* uri) {
    const char* prefixText = prefix != nullptr ? prefix : "";
    const char* uriText = uri != nullptr ? uri : "";
    addString(namespaceURIs_, uriText);
    prefixOfURI_->setObject(prefixText, uriText);  // (value, key)
    uriOfPrefix_->setObject(uriText, prefixText);
    addFlag(namespacesDeclared_, false);
}

const KSString* KSXMLFileWriter::namespaceForPrefix(const char* prefix) const {
    return static_cast<const KSString*>(uriOfPrefix_->objectForKey(prefix != nullptr ? prefix : ""));
}

void KSXMLFileWriter::closeStartTag() {
    std::string out;
    closeStartTagInto(out);
    put(out);
}

// Neither this nor writeEscaped() ends an open start tag: call closeStartTag() first when the
// bytes are element content, or they land inside the tag.
void KSXMLFileWriter::writeRaw(const char* text) {
    if (text != nullptr) {
        put(text);
    }
}

void KSXMLFileWriter::writeRaw(std::string_view bytes) { put(bytes); }

void KSXMLFileWriter::writeEscaped(const char* text) {
    if (text == nullptr) {
        return;
    }
    std::string out;
    appendEscaped(out, text);
    put(out);
}
