/*
 * Carries messages from any thread to their targets on the user-interface thread. Entries collect
 * in a queue that one GLib idle callback empties in order, and a sender on another thread sleeps
 * until its entry is marked done. One mutex guards the queue, the target table and the replies,
 * and it is released while a target's handler runs.
 */
#include "ui/MessageQueue.h"

#include <glib.h>

#include <vector>

namespace tessaly::ui {

MessageTarget::MessageTarget() : id_(MessageQueue::shared().registerTarget(this)) {}
MessageTarget::~MessageTarget() { MessageQueue::shared().unregisterTarget(id_); }

MessageQueue& MessageQueue::shared() {
    static MessageQueue queue;
    return queue;
}

// Must run before the first send() from this thread: until then send() would queue the message and
// wait for the very loop it blocks.
void MessageQueue::bindToCurrentThread() {
    std::lock_guard lock(mutex_);
    uiThread_ = std::this_thread::get_id();
}

bool MessageQueue::onUiThread() const {
    std::lock_guard lock(mutex_);
    return uiThread_ == std::this_thread::get_id();
}

TargetId MessageQueue::registerTarget(MessageTarget* target) {
    std::lock_guard lock(mutex_);
    // Ids count up and are not reused, so a stale id cannot reach a newer target.
    const TargetId id = nextId_++;
    targets_[id] = target;
    return id;
}

void MessageQueue::unregisterTarget(TargetId id) {
    std::lock_guard lock(mutex_);
    targets_.erase(id);
    // Senders waiting on this target get 0 now rather than never.
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->target != id) {
            ++it;
            continue;
        }
        if (it->reply) it->reply->done = true;
        it = queue_.erase(it);
    }
    replied_.notify_all();
}

void MessageQueue::post(TargetId target, Message message) { enqueue({target, std::move(message), nullptr}); }

std::intptr_t MessageQueue::send(TargetId target, Message message) {
    if (onUiThread()) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return 0;
        }
        // Handled directly, ahead of messages already queued; waiting here would block the loop
        // that empties the queue.
        return deliver(target, message);
    }
    auto reply = std::make_shared<PendingSend>();
    enqueue({target, std::move(message), reply});
    std::unique_lock lock(mutex_);
    // The senders share one condition variable, so each rechecks its own reply. It may already be
    // done if the queue was closed.
    replied_.wait(lock, [&] { return reply->done; });
    return reply->result;
}

void MessageQueue::enqueue(Entry entry) {
    std::lock_guard lock(mutex_);
    if (closed_) {
        if (entry.reply) entry.reply->done = true;
        return;
    }
    queue_.push_back(std::move(entry));
    if (!idleScheduled_) {
        idleScheduled_ = true;
        g_idle_add(&MessageQueue::onIdle, this);
    }
}

int MessageQueue::onIdle(void* self) {
    static_cast<MessageQueue*>(self)->dispatchPending();
    return G_SOURCE_REMOVE;
}

void MessageQueue::dispatchPending() {
    std::deque<Entry> batch;
    {
        std::lock_guard lock(mutex_);
        // Reset before the handlers run, so a message posted by one of them schedules a new
        // callback for the next batch.
        idleScheduled_ = false;
        batch.swap(queue_);
    }
    for (Entry& entry : batch) {
        std::intptr_t result = 0;
        bool open;
        {
            std::lock_guard lock(mutex_);
            // Checked per entry, since a handler may call shutdown() in mid-batch; the rest then
            // yield 0.
            open = !closed_;
        }
        if (open) result = deliver(entry.target, entry.message);
        if (entry.reply) {
            std::lock_guard lock(mutex_);
            entry.reply->result = result;
            entry.reply->done = true;
            replied_.notify_all();
        }
    }
}

std::intptr_t MessageQueue::deliver(TargetId target, const Message& message) {
    MessageTarget* receiver = nullptr;
    {
        std::lock_guard lock(mutex_);
        const auto it = targets_.find(target);
        if (it != targets_.end()) receiver = it->second;
    }
    return receiver ? receiver->handleMessage(message) : 0;
}

void MessageQueue::shutdown() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (Entry& entry : queue_)
        if (entry.reply) entry.reply->done = true;
    queue_.clear();
    replied_.notify_all();
}

void MessageQueue::restart() {
    std::lock_guard lock(mutex_);
    closed_ = false;
}

}  // namespace tessaly::ui
