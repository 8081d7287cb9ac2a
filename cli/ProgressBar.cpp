#include "cli/ProgressBar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace tessaly::cli {

namespace {

constexpr int kBarCells = 30;
constexpr int kFallbackColumns = 80;  // when the terminal does not say how wide it is
constexpr const char* kEraseLine = "\r\033[K";

int terminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kFallbackColumns;
}

}  // namespace

void ProgressBar::update(int pagesDone, const std::string& label) {
    if (!enabled_) return;
    const int total = std::max(totalPages_, 1);
    const int done = std::clamp(pagesDone, 0, total);
    const int filled = done * kBarCells / total;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain starting with "[" +.
    std::string line(1, '[');
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarCells - filled), '.');
    line += "] ";
    line += std::to_string(pagesDone);
    line += '/';
    line += std::to_string(totalPages_);
    line += " pages  ";
    line += label;
    // One column is kept free so that the terminal never wraps the line.
    std::size_t width = static_cast<std::size_t>(std::max(terminalColumns() - 1, 1));
    if (line.size() > width) {
        while (width > 0 && (static_cast<unsigned char>(line[width]) & 0xC0) == 0x80) --width;  // whole characters
        line.resize(width);
    }
    std::fputs(kEraseLine, stderr);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    shown_ = true;
}

void ProgressBar::clear() {
    if (!enabled_ || !shown_) return;
    std::fputs(kEraseLine, stderr);
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace tessaly::cli
