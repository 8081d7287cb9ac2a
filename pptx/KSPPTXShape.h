#pragma once
// Slide shapes: the common base of text boxes, pictures and freeforms. The slide writer creates
// and fills them (fields in points and degrees) and calls write() inside the slide's shape tree;
// each shape converts to EMU as it writes.

#include <string>

#include "foundation/KSString.h"
#include "records/Geometry.h"

class KSXMLFileWriter;

namespace tessaly::pptx {

// Unit conversions of slide XML.
inline constexpr int kHundredthsPerPoint = 100;  // font sizes and spacing
inline constexpr int kRotationUnitsPerDegree = 60000;
inline constexpr int kOpacityUnitsPerWhole = 100000;

// Limits of the schema's EMU types, which a client enforces: ST_Coordinate for offsets and path
// points, ST_PositiveCoordinate (the same from 0) for extents and path sizes, ST_TextMargin for
// paragraph margins. A page can declare any size, so its geometry can reach past all of them.
inline constexpr double kMinCoordinateEmu = -27273042329600.0;
inline constexpr double kMaxCoordinateEmu = 27273042316900.0;
inline constexpr double kMaxTextMarginEmu = 51206400.0;

// "%0.0f" of a value: rounded to a whole number without decimals. A value that is not finite
// (a damaged PDF can produce such coordinates) is written as 0, since a client rejects "nan" and
// "inf"; a value that rounds to zero from below is written as "0", not "-0".
std::string formatWhole(double value);
// formatWhole of a value kept within [low, high]: beyond them (infinity too, which a finite
// coordinate overflowing a float product gives) it is written as the nearest limit; a value that
// is not a number is written as 0.
std::string formatWithin(double value, double low, double high);
// An offset or point in EMU within ST_Coordinate, and an extent within ST_PositiveCoordinate.
std::string coordinateText(double emu);
std::string extentText(double emu);
// "%02X%02X%02X" of a colour.
std::string colourText(int red, int green, int blue);

struct BodyProperties {
    KSString wrap;      // empty by default
    int leftInset = 0;  // EMU
    int topInset = 0;
    int rightInset = 0;
    int bottomInset = 0;
    bool rtlCol = false;
    // The box grows with its text (a:spAutoFit); off (a:noAutofit) for a box that does not wrap,
    // which keeps its size and its text at its left edge (a viewer that grows such a box centres
    // the text in it).
    bool growWithText = true;
    KSString anchor{"ctr"};  // kept for completeness; not written
};

// An element holding only attributes, written as an empty-element tag.
void writeEmptyElement(KSXMLFileWriter& writer, const char* name,
                       std::initializer_list<std::pair<const char*, std::string>> attributes = {});

class KSPPTXShape {
public:
    static constexpr int kTextBox = 0;
    static constexpr int kFreeform = 1;
    static constexpr int kPicture = 2;
    static constexpr int kTable = 4;  // a graphic frame holding a table

    KSPPTXShape(int shapeNumber, int shapeKind) : shapeNumber_(shapeNumber), shapeKind_(shapeKind) {}
    virtual ~KSPPTXShape() = default;
    KSPPTXShape(const KSPPTXShape&) = delete;
    KSPPTXShape& operator=(const KSPPTXShape&) = delete;

    // Writes one complete p:sp element: the non-visual properties, the shape properties, the
    // style and the text body, in that order.
    virtual void write(KSXMLFileWriter* writer);
    virtual void writeNonVisualProperties() {}
    virtual void writeShapeProperties() {}
    virtual void writeStyle() {}
    virtual void writeTextBody() {}

    // The shape's box in points (an unturned box: a turned picture's box before its rotation).
    struct Box {
        float x = 0, y = 0, width = 0, height = 0;
    };
    virtual Box box() const { return {}; }

    // The drawing the shape belongs to on its page (a form, or paths under one clip); 0 for none.
    int drawing = 0;

    int shapeNumber() const { return shapeNumber_; }
    int shapeKind() const { return shapeKind_; }
    // The id written in p:cNvPr: id 1 is the slide's shape tree group.
    int shapeId() const { return shapeNumber_ + 2; }
    BodyProperties& bodyProperties() { return body_; }
    const BodyProperties& bodyProperties() const { return body_; }

protected:
    KSXMLFileWriter* writer() const { return writer_; }
    void setWriter(KSXMLFileWriter* writer) { writer_ = writer; }
    // An element holding only attributes, written as an empty-element tag.
    void writeEmpty(const char* name, std::initializer_list<std::pair<const char*, std::string>> attributes = {});
    // a:xfrm child elements a:off and a:ext from EMU texts.
    void writeOffsetAndExtent(const std::string& x, const std::string& y, const std::string& cx, const std::string& cy);
    // a:xfrm of a box given in points as 32-bit floats; each EMU product stays a 32-bit float,
    // negative extents are written as 0 and everything is kept within the schema's limits. A
    // rotation (degrees, clockwise) other than 0 and a horizontal flip are written as the
    // element's rot and flipH attributes.
    void writeBoxTransform(float x, float y, float width, float height, float rotation = 0, bool flipH = false);
    // a:prstGeom prst="rect" with its empty a:avLst.
    void writeRectangleGeometry();

private:
    int shapeNumber_;
    int shapeKind_;
    BodyProperties body_;
    KSXMLFileWriter* writer_ = nullptr;
};

}  // namespace tessaly::pptx
