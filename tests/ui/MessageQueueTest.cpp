/*
 * Checks delivery through the one shared MessageQueue: messages from worker threads must reach
 * their target on the thread bound in SetUp, which plays the user-interface thread. Nothing a
 * worker posts or sends is handled until that thread turns the GLib loop, so the tests call
 * pumpUntil and must not block on a waiting sender before that, unless the target is destroyed or
 * the queue shut down, which releases the sender.
 */
#include <gtest/gtest.h>
#include <glib.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "ui/MessageQueue.h"

namespace {

using tessaly::ui::Message;
using tessaly::ui::MessageQueue;
using tessaly::ui::MessageTarget;

constexpr auto kTimeout = std::chrono::seconds(5);

// Runs the GLib main loop of this (user-interface) thread until `done` holds or the time is up.
template <class Predicate>
bool pumpUntil(Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // FALSE keeps the call from blocking, so the deadline is checked even when no event comes;
        // the short sleep spares the processor while idle.
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class Recorder : public MessageTarget {
public:
    std::intptr_t handleMessage(const Message& message) override {
        handledOn.push_back(std::this_thread::get_id());
        ids.push_back(message.id);
        texts.push_back(message.text);
        // Doubling wParam makes a handled send recognisable: 21 comes back as 42, whereas a
        // released or refused send gives 0.
        return static_cast<std::intptr_t>(message.wParam) * 2;
    }
    std::vector<unsigned> ids;
    std::vector<std::string> texts;
    std::vector<std::thread::id> handledOn;
};

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageQueue::shared().restart();
        MessageQueue::shared().bindToCurrentThread();
    }
    void TearDown() override {
        // Leave nothing queued for the next test.
        pumpUntil([] { return !g_main_context_pending(nullptr); });
        // Undoes a shutdown() made by the test, as the queue is shared by the whole process.
        MessageQueue::shared().restart();
    }
};

TEST_F(MessageQueueTest, PostedMessagesArriveInOrderOnTheUiThread) {
    Recorder target;
    constexpr unsigned kCount = 50;
    std::thread worker([&] {
        for (unsigned i = 0; i < kCount; ++i)
            MessageQueue::shared().post(target.targetId(), {1000 + i, 0, 0, std::to_string(i)});
    });
    // Joined before the loop runs: post does not wait for its target, and all 50 messages are
    // queued before the first is handled.
    worker.join();
    ASSERT_TRUE(pumpUntil([&] { return target.ids.size() == kCount; }));
    for (unsigned i = 0; i < kCount; ++i) {
        EXPECT_EQ(target.ids[i], 1000 + i);
        EXPECT_EQ(target.texts[i], std::to_string(i));
        EXPECT_EQ(target.handledOn[i], std::this_thread::get_id());
    }
}

TEST_F(MessageQueueTest, SendFromAWorkerWaitsUntilTheUiThreadHandledIt) {
    Recorder target;
    std::atomic<bool> returned{false};
    auto result = std::async(std::launch::async, [&] {
        const std::intptr_t value = MessageQueue::shared().send(target.targetId(), {7, 21, 0, "path"});
        returned = true;
        return value;
    });
    // Without the main loop running the message cannot be handled, so the sender is still waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned.load());
    EXPECT_TRUE(target.ids.empty());
    // The loop has to turn before result.get(): a blocked main thread could not handle the message
    // the worker waits for.
    ASSERT_TRUE(pumpUntil([&] { return returned.load(); }));
    EXPECT_EQ(result.get(), 42);
    ASSERT_EQ(target.handledOn.size(), 1u);
    EXPECT_EQ(target.handledOn[0], std::this_thread::get_id());
}

TEST_F(MessageQueueTest, SendOnTheUiThreadIsHandledAtOnce) {
    Recorder target;
    EXPECT_EQ(MessageQueue::shared().send(target.targetId(), {3, 5, 0, {}}), 10);
    EXPECT_EQ(target.ids.size(), 1u);
}

TEST_F(MessageQueueTest, AGoneTargetGetsNothingAndItsSenderIsReleased) {
    auto target = std::make_unique<Recorder>();
    const auto id = target->targetId();
    MessageQueue::shared().post(id, {1, 0, 0, {}});
    auto sent = std::async(std::launch::async, [id] { return MessageQueue::shared().send(id, {2, 4, 0, {}}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    target.reset();  // before the loop ran
    // No loop turn in between: destroying the target must release the sender by itself, with 0
    // instead of 4 * 2 = 8.
    ASSERT_EQ(sent.wait_for(kTimeout), std::future_status::ready);
    EXPECT_EQ(sent.get(), 0);
    Recorder other;
    MessageQueue::shared().post(other.targetId(), {9, 0, 0, {}});
    ASSERT_TRUE(pumpUntil([&] { return !other.ids.empty(); }));
    EXPECT_EQ(other.ids, std::vector<unsigned>{9});  // the old messages were dropped, not delivered elsewhere
}

TEST_F(MessageQueueTest, ShutdownReleasesWaitingSendersAndRefusesNewMessages) {
    Recorder target;
    auto sent = std::async(std::launch::async, [&] {
        return MessageQueue::shared().send(target.targetId(), {2, 4, 0, {}});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MessageQueue::shared().shutdown();
    ASSERT_EQ(sent.wait_for(kTimeout), std::future_status::ready);
    EXPECT_EQ(sent.get(), 0);
    // On the bound thread a working queue would answer 1 * 2 = 2 at once; the 0 shows the message
    // being refused.
    EXPECT_EQ(MessageQueue::shared().send(target.targetId(), {3, 1, 0, {}}), 0);
    auto late = std::async(std::launch::async, [&] {
        return MessageQueue::shared().send(target.targetId(), {4, 1, 0, {}});
    });
    ASSERT_EQ(late.wait_for(kTimeout), std::future_status::ready);
    EXPECT_EQ(late.get(), 0);
    // Gives anything still queued a chance to run, so a message delivered after the shutdown would
    // show up in ids.
    pumpUntil([] { return !g_main_context_pending(nullptr); });
    EXPECT_TRUE(target.ids.empty());
}

}  // namespace
