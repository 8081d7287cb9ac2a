#pragma once
// A link of a page: the area it covers, in the device space of the page's text records (points,
// y down, the crop box's top-left corner at 0,0), and where it leads.

#include <string>

namespace tessaly {

struct PageLink {
    enum class Kind { kWeb, kPage };
    double left = 0, top = 0, right = 0, bottom = 0;
    Kind kind = Kind::kWeb;
    std::string uri;  // a web or mail address (kWeb)
    int page = 0;     // the page it opens, 1-based (kPage)
};

}  // namespace tessaly
