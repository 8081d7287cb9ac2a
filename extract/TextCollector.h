#pragma once
// The text collector: the PDF core's text device, created without an output file, into which the
// conversion job displays each page first. It needs no non-text drawing, so the image and path
// hooks stay silent during its pass.

#include "TextOutputDev.h"

namespace tessaly {

class TextCollector : public TextOutputDev {
public:
    TextCollector();
    ~TextCollector() override;

    bool needNonText() override { return false; }

    // Page size of the page's first text record, when the page has one.
    bool firstRecordPageSize(double& width, double& height) const;

    // Destroys every record of the page.
    void Clear();
};

}  // namespace tessaly
