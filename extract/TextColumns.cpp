/*
 * Finds text set in columns by walking a page's lines in their given order, and leaves the result
 * in the first record of the lines concerned: a mark where a section starts and, on the section's
 * head, the column rectangles. Two neighbouring lines side by side open a section; later runs of
 * lines widen a column, add one, or end the section when a line spans several. The walk carries
 * the current head and its columns from line to line, and no line may be empty.
 */
#include "extract/TextColumns.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

namespace {

using Lines = std::vector<std::unique_ptr<TextLine>>;

ColumnRect lineRect(const CKS_TextFontInfo* p) {
    return {static_cast<float>(p->x), static_cast<float>(p->emTop), static_cast<float>(p->lineWidth),
            static_cast<float>(p->emBottom - p->emTop)};
}

// Edges that touch count as overlap: a line from 10 to 50 overlaps one that starts at 50.
bool overlapHorizontally(const CKS_TextFontInfo* p, const CKS_TextFontInfo* q) {
    return !(p->x + p->lineWidth < q->x || q->x + q->lineWidth < p->x);
}

bool verticallyApart(const CKS_TextFontInfo* p, const CKS_TextFontInfo* q) {
    return p->lineBottom < q->lineTop || q->lineBottom < p->lineTop;
}

bool rectsOverlapHorizontally(const ColumnRect& a, const ColumnRect& b) {
    return !(a.x > b.x + b.width || b.x > a.x + a.width);
}

int overlapCount(const ColumnRect& rect, const std::vector<ColumnRect>& rects) {
    return static_cast<int>(std::count_if(rects.begin(), rects.end(),
                                          [&](const ColumnRect& c) { return rectsOverlapHorizontally(c, rect); }));
}

// Some rectangle of one set overlaps more than one rectangle of the other set.
bool conflict(const std::vector<ColumnRect>& a, const std::vector<ColumnRect>& b) {
    // A line from 0 to 500 over columns 0 to 200 and 300 to 500 overlaps two of them, which is a
    // conflict. Without columns there is never one.
    for (const ColumnRect& rect : a)
        if (overlapCount(rect, b) > 1) return true;
    for (const ColumnRect& rect : b)
        if (overlapCount(rect, a) > 1) return true;
    return false;
}

float truncated(float value) { return std::trunc(value); }

// The running state of the column walk over one page.
class ColumnWalk {
public:
    explicit ColumnWalk(const Lines& lines) : lines_(lines) {}

    void run() {
        for (std::size_t k = 0; k + 1 < lines_.size(); ++k) {
            CKS_TextFontInfo* p = head(k);
            CKS_TextFontInfo* q = head(k + 1);
            if (verticallyApart(p, q)) {
                // With no columns open this changes nothing, so a section can only begin at the
                // two lines side by side below. The index still moves by one afterwards, so lines
                // of a run are visited again.
                processRun(k + 1);
            } else if (!overlapHorizontally(p, q)) {
                if (!columns_.empty()) {
                    processRun(k + 1);
                } else {  // two lines side by side start a section
                    sectionStart_ = p;
                    p->sectionStart = 1;
                    addColumn(p);
                    addColumn(q);
                    publish();
                }
            }
        }
    }

private:
    CKS_TextFontInfo* head(std::size_t line) const { return lines_[line]->front(); }

    // Hands the columns to the section head, sorted left to right. A head holds at most
    // kMaxColumnRects rectangles; further columns stay in the walk but are not published.
    void publish() {
        if (!sectionStart_) return;
        for (std::size_t pass = 1; pass < columns_.size(); ++pass)
            for (std::size_t j = 0; j + pass < columns_.size(); ++j)
                if (columns_[j + 1].x < columns_[j].x) std::swap(columns_[j], columns_[j + 1]);
        const std::size_t stored = std::min<std::size_t>(columns_.size(), CKS_TextFontInfo::kMaxColumnRects);
        sectionStart_->columnCount = static_cast<int>(stored);
        std::copy_n(columns_.begin(), stored, sectionStart_->columnRects.begin());
    }

    void addColumn(const CKS_TextFontInfo* p) { columns_.push_back(lineRect(p)); }

    void growColumns(const ColumnRect& r) {
        for (ColumnRect& c : columns_) {
            if (!rectsOverlapHorizontally(c, r)) continue;
            // Edges are cut toward zero to whole units: a column from 72.6 to 172.8 joined with a
            // line from 70.9 to 180.5 becomes 70 to 180, width 110.
            const float x = truncated(std::min(c.x, r.x));
            const float y = truncated(std::min(c.y, r.y));
            const float right = truncated(std::max(c.x + c.width, r.x + r.width));
            const float bottom = truncated(std::max(c.y + c.height, r.y + r.height));
            c = {x, y, right - x, bottom - y};
        }
        publish();
    }

    void updateColumns(const CKS_TextFontInfo* p) {
        const ColumnRect r = lineRect(p);
        const int n = overlapCount(r, columns_);
        if (n == 1) {
            growColumns(r);
        } else if (n == 0 && !columns_.empty()) {
            addColumn(p);
            publish();
        }
    }

    void breakAt(CKS_TextFontInfo* p) {
        // This has to come before the clearing, since it writes the columns to the old head.
        publish();
        p->sectionStart = 1;
        sectionStart_ = nullptr;
        columns_.clear();
    }

    void forgetSection() {
        // The old head keeps the columns last published to it.
        sectionStart_ = nullptr;
        columns_.clear();
    }

    void singleLineRule(CKS_TextFontInfo* p) {
        const ColumnRect r = lineRect(p);
        const int n = overlapCount(r, columns_);
        // A line over several columns ends the section here, whereas updateColumns ignores it.
        if (n >= 2) {
            breakAt(p);
        } else if (n == 1) {
            growColumns(r);
        } else if (!columns_.empty()) {
            addColumn(p);
            publish();
        }
    }

    // The run of lines that starts at line s: r0 and the lines beside it.
    void processRun(std::size_t s) {
        CKS_TextFontInfo* r0 = head(s);
        // Lines are compared with r0 alone, so two later lines of the run may still lie above each
        // other.
        std::size_t e = s + 1;
        while (e < lines_.size() && !verticallyApart(head(e), r0) && !overlapHorizontally(head(e), r0)) ++e;

        // The pairs include the line before the run, which exists because run() passes k + 1.
        // These checks come before any column is changed, so a section that ends here has taken in
        // nothing from this run.
        for (std::size_t u = s - 1; u < e; ++u)
            for (std::size_t v = u + 1; v < e; ++v) {
                CKS_TextFontInfo* p = head(u);
                const CKS_TextFontInfo* q = head(v);
                const bool stacked = overlapHorizontally(p, q) || verticallyApart(p, q);
                if (stacked && overlapCount(lineRect(p), columns_) > 1) {
                    breakAt(p);
                    r0->sectionStart = 1;
                    return;
                }
                if (!stacked && conflict({lineRect(p), lineRect(q)}, columns_)) {
                    forgetSection();
                    r0->sectionStart = 1;
                    return;
                }
            }

        if (s + 1 == lines_.size()) {
            if (conflict({lineRect(r0)}, columns_))
                breakAt(r0);
            else
                updateColumns(r0);
            return;
        }

        for (std::size_t u = s; u < e; ++u) {
            CKS_TextFontInfo* p = head(u);
            if (e - s == 1) singleLineRule(p);
            // In a run of two lines only the first is handled here; while columns are open, the
            // second follows when run() compares the pair and starts a run at it.
            for (std::size_t v = u + 1; v < e; ++v) {
                const CKS_TextFontInfo* q = head(v);
                if (overlapHorizontally(p, q) || verticallyApart(p, q)) {
                    singleLineRule(p);
                } else if (conflict({lineRect(p), lineRect(q)}, columns_)) {
                    // Earlier lines of this run may have widened or added columns since the first
                    // checks, so a conflict can still appear here.
                    publish();
                    forgetSection();
                    return;
                } else {
                    updateColumns(p);
                }
            }
        }
    }

    const Lines& lines_;
    std::vector<ColumnRect> columns_;
    CKS_TextFontInfo* sectionStart_ = nullptr;
};

}  // namespace

// The walk's state ends with this call; fewer than two lines are left untouched.
void detectColumns(const Lines& lines) { ColumnWalk(lines).run(); }

}  // namespace tessaly
