#include "tests/pptx/PptxTestSupport.h"

#include <minizip/unzip.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/KSTrace.h"

namespace tessaly::pptx::testing {
namespace {

// The KS family's trace lines are not under test here; keep the test output readable.
const bool kTraceOff = [] {
    KSSetTraceEnabled(false);
    return true;
}();

}  // namespace

std::string readFileBytes(const std::string& path, bool* exists) {
    std::ifstream in(path, std::ios::binary);
    if (exists != nullptr) {
        *exists = static_cast<bool>(in);
    }
    if (!in) {
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool readZip(const std::string& zipPath, std::vector<ZipEntry>& entries) {
    entries.clear();
    unzFile archive = unzOpen64(zipPath.c_str());
    if (archive == nullptr) {
        return false;
    }
    bool ok = true;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        std::array<char, 1024> name{};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(archive) != UNZ_OK) {
            ok = false;
            break;
        }
        ZipEntry entry;
        entry.name = name.data();
        entry.compressionMethod = static_cast<int>(info.compression_method);
        entry.year = static_cast<int>(info.tmu_date.tm_year);
        entry.month = static_cast<int>(info.tmu_date.tm_mon);
        entry.day = static_cast<int>(info.tmu_date.tm_mday);
        entry.hour = static_cast<int>(info.tmu_date.tm_hour);
        entry.minute = static_cast<int>(info.tmu_date.tm_min);
        entry.second = static_cast<int>(info.tmu_date.tm_sec);
        std::array<char, 8192> buffer{};
        int read = 0;
        while ((read = unzReadCurrentFile(archive, buffer.data(), buffer.size())) > 0) {
            entry.contents.append(buffer.data(), static_cast<std::size_t>(read));
        }
        if (read < 0 || unzCloseCurrentFile(archive) != UNZ_OK) {
            ok = false;
        }
        entries.push_back(std::move(entry));
    }
    unzClose(archive);
    return ok;
}

}  // namespace tessaly::pptx::testing
