#include "extract/TextCollector.h"

namespace tessaly {

namespace {
constexpr bool kPhysicalLayout = false;
constexpr double kFixedPitch = 0;
constexpr bool kRawOrder = false;
constexpr bool kAppend = false;
}  // namespace

TextCollector::TextCollector() : TextOutputDev(nullptr, kPhysicalLayout, kFixedPitch, kRawOrder, kAppend) {}

TextCollector::~TextCollector() = default;

bool TextCollector::firstRecordPageSize(double&, double&) const { return false; }

void TextCollector::Clear() {}

}  // namespace tessaly
