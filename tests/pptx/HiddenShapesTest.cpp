#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pptx/HiddenShapes.h"
#include "pptx/KSPPTXFreeform.h"
#include "pptx/KSPPTXPicture.h"
#include "tests/pptx/FreeformFixtures.h"

namespace tessaly::pptx {
namespace {

using testing::rectanglePoints;

struct Slide {
    std::vector<std::unique_ptr<KSPPTXShape>> shapes;
    std::vector<std::vector<PathExtent>> extents;
    int next = 0;

    // A filled rectangle (opacity `opacity`), or only its outline when `filled` is false.
    KSPPTXFreeform& rect(float x, float y, float width, float height, float opacity = 1, bool filled = true,
                         float outline = 1) {
        auto shape = std::make_unique<KSPPTXFreeform>(next++);
        testing::shapeAsRectangle(*shape, x, y, width, height);
        shape->filled = filled;
        shape->fillOpacity = opacity;
        if (!filled) {
            shape->stroked = true;
            shape->lineWidth = outline;
        }
        KSPPTXFreeform& made = *shape;
        shapes.push_back(std::move(shape));
        extents.push_back(pathExtents(made));
        return made;
    }
    // An opaque square frame: the outer square and the hole's square in one path, both drawn the
    // same way round (a page fills it with the even-odd rule).
    void frame(float x, float y, float size, float border) {
        KSPPTXFreeform& made = rect(x, y, size, size);
        std::vector<FreeformPoint> hole = rectanglePoints(x + border, y + border, size - 2 * border, size - 2 * border);
        made.points.insert(made.points.end(), hole.begin(), hole.end());
        extents.back() = pathExtents(made);
    }
    void picture(float x, float y, float width, float height) {
        auto shape = std::make_unique<KSPPTXPicture>(next++);
        shape->x = x;
        shape->y = y;
        shape->width = width;
        shape->height = height;
        shapes.push_back(std::move(shape));
        extents.emplace_back();
    }
    // The shape numbers left after the hidden freeforms are removed.
    std::vector<int> kept() {
        removeHiddenFreeforms(shapes, extents);
        EXPECT_EQ(shapes.size(), extents.size());
        std::vector<int> numbers;
        for (const auto& shape : shapes) numbers.push_back(shape->shapeNumber());
        return numbers;
    }
};

TEST(HiddenShapes, OnlyPathsWhollyUnderLaterOpaqueFillsGo) {
    struct Case {
        const char* what;
        void (*build)(Slide&);
        std::vector<int> kept;
    } cases[] = {
        {"a square under a larger one", [](Slide& s) { s.rect(10, 10, 5, 5); s.rect(0, 0, 20, 20); }, {1}},
        {"a square over a larger one", [](Slide& s) { s.rect(0, 0, 20, 20); s.rect(10, 10, 5, 5); }, {0, 1}},
        {"a square showing 1 pt beyond the one above",
         [](Slide& s) { s.rect(0, 0, 21, 20); s.rect(0, 0, 20, 20); }, {0, 1}},
        {"a square reaching 0.05 pt beyond the one above",
         [](Slide& s) { s.rect(0, 0, 20.05f, 20); s.rect(0, 0, 20, 20); }, {1}},
        {"a square under two that meet over it",
         [](Slide& s) { s.rect(5, 5, 10, 10); s.rect(0, 0, 10, 20); s.rect(10, 0, 10, 20); }, {1, 2}},
        {"a square under a translucent one", [](Slide& s) { s.rect(5, 5, 5, 5); s.rect(0, 0, 20, 20, 0.5f); }, {0, 1}},
        {"a square inside an outline", [](Slide& s) { s.rect(5, 5, 5, 5); s.rect(0, 0, 20, 20, 1, false); }, {0, 1}},
        {"an outline under a fill", [](Slide& s) { s.rect(5, 5, 5, 5, 1, false); s.rect(0, 0, 20, 20); }, {1}},
        {"a square seen through the hole of a frame", [](Slide& s) { s.rect(12, 12, 6, 6); s.frame(0, 0, 30, 10); },
         {0, 1}},
        {"a hairline outline under a fill of its rectangle",
         [](Slide& s) { s.rect(0, 0, 20, 20, 1, false, 0.25f); s.rect(0, 0, 20, 20); }, {0, 1}},
        {"a square under a picture", [](Slide& s) { s.rect(5, 5, 5, 5); s.picture(0, 0, 20, 20); }, {0, 1}},
        {"a square under a fill drawn after a picture",
         [](Slide& s) { s.rect(5, 5, 5, 5); s.picture(30, 0, 20, 20); s.rect(0, 0, 20, 20); }, {1, 2}},
    };
    for (const Case& c : cases) {
        Slide slide;
        c.build(slide);
        EXPECT_EQ(slide.kept(), c.kept) << c.what;
    }
}

TEST(HiddenShapes, TestingStopsWhenTheSlidesPixelBudgetIsSpent) {
    // A small square under fifteen page-sized fills, each a little smaller than the one before
    // so that none hides another: testing them spends the budget before the square is reached,
    // and the square stays although it is covered.
    Slide slide;
    slide.rect(100, 100, 10, 10);
    for (int i = 0; i < 15; ++i) slide.rect(0, 0, 800 - i, 800 - i);
    std::vector<int> all(16);
    for (int i = 0; i < 16; ++i) all[i] = i;
    EXPECT_EQ(slide.kept(), all);

    // The same square under one such fill goes.
    Slide small;
    small.rect(100, 100, 10, 10);
    small.rect(0, 0, 800, 800);
    EXPECT_EQ(small.kept(), (std::vector<int>{1}));
}

TEST(HiddenShapes, AJoinedFreeformGoesOnlyWhenEveryPathIsCovered) {
    Slide slide;
    KSPPTXFreeform& joined = slide.rect(5, 5, 5, 5);
    joined.morePaths.push_back(rectanglePoints(50, 5, 5, 5));
    joined.width = 50;
    slide.extents[0] = pathExtents(joined);
    slide.rect(0, 0, 20, 20);  // covers the first path only
    EXPECT_EQ(slide.kept(), (std::vector<int>{0, 1}));

    slide.rect(45, 0, 20, 20);  // and now the second
    EXPECT_EQ(slide.kept(), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace tessaly::pptx
