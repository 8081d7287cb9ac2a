#include "extract/ImageOutputDev.h"

namespace tessaly {

ImageOutputDev::ImageOutputDev(const char* fileRoot) : fileRoot_(fileRoot ? fileRoot : "") {}

ImageOutputDev::~ImageOutputDev() = default;

bool ImageOutputDev::firstRecordPageSize(double&, double&) const { return false; }

void ImageOutputDev::clearRecords() {}

}  // namespace tessaly
