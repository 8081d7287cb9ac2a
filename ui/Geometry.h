#pragma once
// Plain geometry and colour values of the window layer. Coordinates are pixels; a rectangle is its
// top-left corner and its size.

namespace tessaly::ui {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static Rect fromEdges(int left, int top, int right, int bottom) { return {left, top, right - left, bottom - top}; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    Size size() const { return {width, height}; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    bool operator==(const Rect&) const = default;
};

// An opaque RGB colour, components 0..255.
struct Color {
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
    bool operator==(const Color&) const = default;
};

}  // namespace tessaly::ui
