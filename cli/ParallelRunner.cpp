#include "cli/ParallelRunner.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cli/DisplayText.h"
#include "convert/JobFolders.h"
#include "foundation/KSGarbager.h"
#include "platform/FileSystem.h"

namespace tessaly::cli {

namespace {

// Messages from a converting process to the parent, framed as one kind byte, a 32-bit length and
// the text (paths may hold any byte, newlines included). A converted file sends its result as JSON
// and then the package's path as it is (JSON text holds only valid UTF-8).
constexpr char kPageDone = 'P';
constexpr char kResult = 'R';
constexpr char kFinished = 'D';
constexpr char kFailed = 'E';
constexpr std::size_t kFrameHeader = 1 + sizeof(std::uint32_t);
constexpr std::size_t kReadBlock = 4096;

void sendFrame(int fd, char kind, const std::string& text) {
    std::string frame(kFrameHeader, '\0');
    frame[0] = kind;
    const auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(frame.data() + 1, &length, sizeof length);
    frame += text;
    // A failed write means the parent is gone: nobody is left to tell.
    platform::writeAll(fd, frame.data(), frame.size());
}

// The child's side: convert, report, leave.
[[noreturn]] void runChild(const FileTask& task, const std::string& outputRoot, int fd) {
    const FileResult result =
        convertFile(task, outputRoot, [fd](int pagesDone) { sendFrame(fd, kPageDone, std::to_string(pagesDone)); });
    const bool ok = result.ok;
    if (ok) sendFrame(fd, kResult, toJson(result, JsonBytes::Replaced));
    sendFrame(fd, ok ? kFinished : kFailed, ok ? result.output : result.error);
    close(fd);
    KSGarbager::DestroySharedGarbager();
    std::exit(ok ? 0 : 1);
}

struct Running {
    std::size_t task = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes received but not yet a whole frame
    int pagesDone = 0;
    bool reported = false;  // a final message arrived
    FileResult result;      // from the result message
};

class Runner {
public:
    Runner(const std::vector<FileTask>& tasks, const std::string& outputRoot, int jobs, ProgressBar& bar,
           ResultOutput& output)
        : tasks_(tasks), outputRoot_(outputRoot), jobs_(jobs), bar_(bar), output_(output) {}

    int run() {
        for (std::size_t task = 0; task < tasks_.size(); ++task) {
            waiting_.push_back(task);
            documentFolders_.push_back(computeJobFolders(tasks_[task].path, outputRoot_).basePath);
        }
        while (!waiting_.empty() || !running_.empty()) {
            while (static_cast<int>(running_.size()) < jobs_) {
                const std::optional<std::size_t> task = nextStartable();
                if (!task) break;
                start(*task);
            }
            if (running_.empty()) continue;
            waitForOutput();
        }
        bar_.clear();
        return failures_;
    }

private:
    // The first waiting file whose document folder no running conversion works in. Two files of one
    // name (a/x.pdf and b/x.pdf into one output folder) share a document folder: the conversion job
    // locks it, so the second would only wait for the first; starting another file meanwhile keeps
    // every process busy.
    std::optional<std::size_t> nextStartable() {
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
            bool busy = false;
            for (const Running& child : running_) busy = busy || documentFolders_[child.task] == documentFolders_[*it];
            if (busy) continue;
            const std::size_t task = *it;
            waiting_.erase(it);
            return task;
        }
        return std::nullopt;
    }

    void start(std::size_t task) {
        int fds[2];
        if (pipe(fds) != 0) {
            fail(task, "cannot convert " + tasks_[task].path + ": " + std::strerror(errno));
            return;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            fail(task, "cannot convert " + tasks_[task].path + ": " + std::strerror(errno));
            return;
        }
        if (pid == 0) {
            close(fds[0]);
            for (const Running& other : running_) close(other.fd);
            runChild(tasks_[task], outputRoot_, fds[1]);
        }
        close(fds[1]);
        Running child;
        child.task = task;
        child.pid = pid;
        child.fd = fds[0];
        running_.push_back(std::move(child));
    }

    void waitForOutput() {
        std::vector<pollfd> polled;
        for (const Running& child : running_) polled.push_back({child.fd, POLLIN, 0});
        if (poll(polled.data(), polled.size(), -1) < 0) return;  // interrupted: poll again
        for (std::size_t i = polled.size(); i-- > 0;) {
            if (polled[i].revents == 0) continue;
            char block[kReadBlock];
            const ssize_t got = read(running_[i].fd, block, sizeof block);
            if (got < 0 && errno == EINTR) continue;
            if (got > 0) {
                running_[i].pending.append(block, static_cast<std::size_t>(got));
                readFrames(running_[i]);
                continue;
            }
            finish(i);
        }
    }

    void readFrames(Running& child) {
        while (child.pending.size() >= kFrameHeader) {
            std::uint32_t length = 0;
            std::memcpy(&length, child.pending.data() + 1, sizeof length);
            if (child.pending.size() < kFrameHeader + length) return;
            const char kind = child.pending[0];
            const std::string text = child.pending.substr(kFrameHeader, length);
            child.pending.erase(0, kFrameHeader + length);
            if (kind == kPageDone) {
                pagesDone_ += std::atoi(text.c_str()) - child.pagesDone;
                child.pagesDone = std::atoi(text.c_str());
                bar_.update(pagesDone_, label(child));
            } else if (kind == kResult) {
                if (auto result = fileResultFromJson(text)) child.result = std::move(*result);
            } else if (kind == kFinished) {
                child.reported = true;
                child.result.ok = true;
                child.result.input = tasks_[child.task].path;  // both as given, byte for byte
                child.result.output = text;
                bar_.clear();
                output_.converted(child.result);
                bar_.update(pagesDone_, label(child));
            } else if (kind == kFailed) {
                child.reported = true;
                fail(child.task, text);
            }
        }
    }

    // The child closed its end: collect it and report a death without a final message.
    void finish(std::size_t index) {
        Running child = std::move(running_[index]);
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(index));
        close(child.fd);
        int status = 0;
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {}
        const bool cleanExit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (child.reported && (cleanExit || failedTask(child.task))) return;
        std::string why = "the conversion process ended";
        if (WIFSIGNALED(status))
            why += " by signal " + std::to_string(WTERMSIG(status));
        else if (WIFEXITED(status))
            why += " with status " + std::to_string(WEXITSTATUS(status));
        fail(child.task, "cannot convert " + tasks_[child.task].path + ": " + why);
    }

    void fail(std::size_t task, const std::string& message) {
        bar_.clear();
        FileResult failure;
        failure.input = tasks_[task].path;
        failure.error = message;
        output_.failed(failure);
        failed_.push_back(task);
        ++failures_;
    }

    bool failedTask(std::size_t task) const {
        for (std::size_t failed : failed_)
            if (failed == task) return true;
        return false;
    }

    std::string label(const Running& child) const {
        std::string text = displayText(platform::fileNameOf(tasks_[child.task].path));
        if (running_.size() > 1) text += " (+" + std::to_string(running_.size() - 1) + " more)";
        return text;
    }

    const std::vector<FileTask>& tasks_;
    const std::string& outputRoot_;
    int jobs_;
    ProgressBar& bar_;
    ResultOutput& output_;
    std::vector<Running> running_;
    std::vector<std::size_t> waiting_;          // files not started yet, in the order given
    std::vector<std::string> documentFolders_;  // each file's document folder, by task
    std::vector<std::size_t> failed_;
    int pagesDone_ = 0;
    int failures_ = 0;
};

}  // namespace

int runConversions(const std::vector<FileTask>& tasks, const std::string& outputRoot, int jobs, ProgressBar& bar,
                   ResultOutput& output) {
    return Runner(tasks, outputRoot, jobs, bar, output).run();
}

}  // namespace tessaly::cli
