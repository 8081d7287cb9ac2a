#pragma once
// The program's window messages: custom messages posted or sent to a target (a panel or the main
// window) and handled on the user-interface thread. Any thread may post (the message is queued and
// handled later by the GLib main loop) or send (the caller waits until the target has handled it and
// gets the result). A message for a target that no longer exists is dropped; a send to it returns 0.
// After shutdown() nothing is handled any more and a waiting send returns 0, so a worker can never
// hang on a closed window.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tessaly::ui {

// The first custom message value, as on the original platform.
constexpr unsigned kUserMessageBase = 0x0400;

struct Message {
    unsigned id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    // Payload owned by the message (a path, for instance), so nothing points into another thread's memory.
    std::string text;
};

using TargetId = std::uint64_t;

class MessageTarget {
public:
    MessageTarget();
    virtual ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    TargetId targetId() const { return id_; }
    virtual std::intptr_t handleMessage(const Message& message) = 0;

private:
    TargetId id_;
};

class MessageQueue {
public:
    static MessageQueue& shared();

    // Makes the calling thread the user-interface thread (the one running the GLib main loop).
    void bindToCurrentThread();
    bool onUiThread() const;

    void post(TargetId target, Message message);
    // From the user-interface thread the target handles the message at once.
    std::intptr_t send(TargetId target, Message message);

    // Drops queued messages, releases waiting senders and refuses further messages.
    void shutdown();
    // Accepts messages again (a new main window after shutdown, as in tests).
    void restart();

private:
    friend class MessageTarget;
    struct PendingSend {
        bool done = false;
        std::intptr_t result = 0;
    };
    struct Entry {
        TargetId target;
        Message message;
        std::shared_ptr<PendingSend> reply;  // null for a posted message
    };

    TargetId registerTarget(MessageTarget* target);
    void unregisterTarget(TargetId id);
    void enqueue(Entry entry);
    void dispatchPending();
    std::intptr_t deliver(TargetId target, const Message& message);
    static int onIdle(void* self);

    mutable std::mutex mutex_;
    std::condition_variable replied_;
    std::deque<Entry> queue_;
    std::map<TargetId, MessageTarget*> targets_;
    TargetId nextId_ = 1;
    bool idleScheduled_ = false;
    bool closed_ = false;
    std::thread::id uiThread_;
};

}  // namespace tessaly::ui
