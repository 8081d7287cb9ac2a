#pragma once
// The lock around the PDF core's process-wide state.
//
// The core keeps global state without locks of its own: its parameter object (which a conversion
// job replaces when it opens), and the font and CMap caches behind it. The window program probes
// files on its interface thread while the batch worker converts on another, so every use of the
// core goes through this one lock: opening a document, displaying a page, replacing or dropping
// the parameters. It is recursive, so a locked step may call another. A conversion holds it page
// by page, never for a whole document, so a probe waits at most one page.

#include <mutex>

namespace tessaly {

class PdfCoreLock {
public:
    PdfCoreLock();
    ~PdfCoreLock();
    PdfCoreLock(const PdfCoreLock&) = delete;
    PdfCoreLock& operator=(const PdfCoreLock&) = delete;

private:
    std::unique_lock<std::recursive_mutex> lock_;
};

}  // namespace tessaly
