/*
 * Writes the click action of a run or a shape as an a:hlinkClick element. Attributes go out before
 * the optional extension list, since they belong to the start tag.
 */
#include "pptx/Hyperlink.h"

#include "pptx/KSPPTXShape.h"
#include "pptx/KSXMLFileWriter.h"

namespace tessaly::pptx {

namespace {
// A link to another slide of the presentation.
constexpr const char* kSlideJumpAction = "ppaction://hlinksldjump";
constexpr const char* kLinkColourExtensionUri = "{A12FA001-AC4F-418D-AE19-62706E023703}";
constexpr const char* kLinkColourNamespace = "http://schemas.microsoft.com/office/drawing/2018/hyperlinkcolor";
}  // namespace

void writeHyperlinkClick(KSXMLFileWriter& w, const Hyperlink& link, bool keepTextColour) {
    w.writeStartElement("a:hlinkClick");
    // Written without testing link.isEmpty(), so the caller decides whether there is a link;
    // writeRun tests it first.
    w.writeAttribute("r:id", link.relationshipId);
    if (link.jumpsToSlide) w.writeAttribute("action", kSlideJumpAction);
    if (keepTextColour) {
        w.writeStartElement("a:extLst");
        w.writeStartElement("a:ext");
        w.writeAttribute("uri", kLinkColourExtensionUri);
        // The extension's prefix is declared on the element itself, so the slide's root needs no
        // declaration for it.
        writeEmptyElement(w, "ahyp:hlinkClr", {{"xmlns:ahyp", kLinkColourNamespace}, {"val", "tx"}});
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
}

}  // namespace tessaly::pptx
