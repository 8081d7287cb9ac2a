/*
 * Turns a page's link annotations into records that hold a target and an upright rectangle in
 * device space. Each annotation passes a check of its action's kind, then of its address or
 * destination page, and only then is its rectangle computed. One that fails a check adds a reason
 * to leftOut and the loop goes on with the next.
 */
#include "extract/PageLinks.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "Annot.h"
#include "GfxState.h"
#include "Link.h"
#include "PDFDoc.h"
#include "Page.h"

namespace tessaly {
namespace {

// The device space of the page's records: 72 dpi, the crop box, the page's rotation, y down.
constexpr double kDeviceDpi = 72;
// Addresses longer than this (bytes) are left out: no viewer needs them.
constexpr std::size_t kMaxAddressBytes = 2048;

const char* const kOpenableSchemes[] = {"http", "https", "mailto", "ftp"};

// The reason a link with `action` is left out, or "" when it is kept.
std::string refusalOf(const LinkAction* action) {
    if (!action) return "a link without an action";
    switch (action->getKind()) {
        case actionLaunch: return "a link that runs a program";
        case actionJavaScript: return "a link that runs a script";
        case actionGoToR: return "a link to another file";
        // These two kinds pass only this first check; readPageLinks still tests the address or the
        // page they lead to.
        case actionGoTo:
        case actionURI: return "";
        default: return "a link of an action a slide cannot hold";
    }
}

}  // namespace

bool isOpenableAddress(const std::string& uri) {
    const std::size_t colon = uri.find(':');
    if (colon == std::string::npos || uri.size() > kMaxAddressBytes) return false;
    std::string scheme = uri.substr(0, colon);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::none_of(std::begin(kOpenableSchemes), std::end(kOpenableSchemes),
                     [&](const char* known) { return scheme == known; }))
        return false;
    // No control characters or spaces: they have no place in an address and could change what a
    // viewer makes of it.
    return std::none_of(uri.begin(), uri.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

int pageOfGoTo(PDFDoc& document, const LinkAction* action) {
    if (!action || action->getKind() != actionGoTo) return 0;
    const auto* goTo = static_cast<const LinkGoTo*>(action);
    // Owns a destination looked up by name. `destination` only borrows it, so this has to live
    // until the page number has been read.
    std::unique_ptr<LinkDest> named;
    const LinkDest* destination = goTo->getDest();
    if (!destination && goTo->getNamedDest()) {
        named = document.findDest(goTo->getNamedDest());
        destination = named.get();
    }
    if (!destination || !destination->isOk()) return 0;
    const int page =
        destination->isPageRef() ? document.findPage(destination->getPageRef()) : destination->getPageNum();
    // One range test covers both ways of naming a page: a reference that findPage does not find,
    // and a number in the file that is below 1 or past the last page.
    return page >= 1 && page <= document.getNumPages() ? page : 0;
}

PageLinks readPageLinks(PDFDoc& document, int pageNumber) {
    PageLinks found;
    Page* page = document.getPage(pageNumber);
    if (!page) return found;
    const std::unique_ptr<Links> links = page->getLinks();
    if (!links) return found;
    // At 72 dpi one unit is one point, and the last argument turns y downwards: on an unrotated
    // page 792 points high with its origin at 0, y = 700 becomes 92.
    GfxState state(kDeviceDpi, kDeviceDpi, page->getCropBox(), page->getRotate(), true);
    for (const AnnotLink* annotation : links->getLinks()) {
        if (!annotation) continue;
        // Only kept links count towards the limit. Once it is reached, a single reason stands for
        // all the annotations that remain.
        if (found.links.size() == kMaxLinksPerPage) {
            found.leftOut.push_back("a link beyond the " + std::to_string(kMaxLinksPerPage) + " a page may hold");
            break;
        }
        const LinkAction* action = annotation->getAction();
        const std::string refusal = refusalOf(action);
        if (!refusal.empty()) {
            found.leftOut.push_back(refusal);
            continue;
        }
        PageLink link;
        if (action->getKind() == actionURI) {
            link.uri = static_cast<const LinkURI*>(action)->getURI();
            if (!isOpenableAddress(link.uri)) {
                found.leftOut.push_back("a link to an address a viewer should not open");
                continue;
            }
        } else {
            link.kind = PageLink::Kind::kPage;
            link.page = pageOfGoTo(document, action);
            if (link.page == 0) {
                found.leftOut.push_back("a link to no page of the document");
                continue;
            }
        }
        // Flipping y and rotating the page can change which corner is top left, so all four
        // corners are transformed and the extremes taken. On that 792-point page, y from 700 to
        // 720 maps to 92 and 72, which gives top 72 and bottom 92.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        annotation->getRect(&x1, &y1, &x2, &y2);
        double xs[4], ys[4];
        state.transform(x1, y1, &xs[0], &ys[0]);
        state.transform(x2, y1, &xs[1], &ys[1]);
        state.transform(x1, y2, &xs[2], &ys[2]);
        state.transform(x2, y2, &xs[3], &ys[3]);
        link.left = *std::min_element(xs, xs + 4);
        link.right = *std::max_element(xs, xs + 4);
        link.top = *std::min_element(ys, ys + 4);
        link.bottom = *std::max_element(ys, ys + 4);
        found.links.push_back(std::move(link));
    }
    return found;
}

}  // namespace tessaly
