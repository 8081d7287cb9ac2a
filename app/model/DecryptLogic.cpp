#include "app/model/DecryptLogic.h"

#include <algorithm>

#include "app/model/FileListModel.h"
#include "convert/DocumentProbe.h"

namespace {
// The window unrolls in steps of this fraction of the background's height.
constexpr int kUnrollSteps = 5;
}  // namespace

bool DecryptLogic::finishEnabled(std::string_view typed) { return !trimWhiteSpace(typed).empty(); }

DecryptLogic::Unroll DecryptLogic::unrollStep(int height, int imageHeight) {
    // At least one pixel per tick, so a missing (or tiny) background still ends the unrolling.
    const int next = height + std::max(1, imageHeight / kUnrollSteps);
    if (next > imageHeight) return {std::max(0, imageHeight), true};
    return {next, false};
}

DecryptLogic::FinishOutcome DecryptLogic::finish(const std::string& typed) {
    int pageCount = 0;
    const int error = tessaly::checkDocumentPassword(path_, typed, pageCount);
    if (error == tessaly::kCoreErrorEncrypted) return FinishOutcome::WrongPassword;
    password_ = typed;
    pageCountText_ = error == tessaly::kCoreErrorNone ? std::to_string(pageCount) : std::string();
    return FinishOutcome::Ended;
}
