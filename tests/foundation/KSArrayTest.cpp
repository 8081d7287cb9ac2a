/*
 * Pins down how a KSArray manages slots, ownership and order. Capacity is compared against the
 * count while objects come and go, in the doubling mode and in the fixed-step mode. Ownership is
 * read from retain counts and from a log that DestructionProbe objects write to when they die.
 * Trace output is captured by running a lambda through traceOf and comparing it with expected
 * lines put together by joined. Objects made with new start at a count of 1, so a test has to give
 * that reference up before the array is the sole owner.
 */
#include "FoundationTestSupport.h"

using namespace kstest;

namespace {

using ArrayTest = FoundationTest;

TEST_F(ArrayTest, StorageDoublesWhenFullAndHalvesWhenHalfEmpty) {
    auto* array = new KSArray();
    EXPECT_EQ(array->capacity(), 8);
    EXPECT_EQ(array->count(), 0);

    // The rows run on one array, each from the state the previous row left. They sit on both sides
    // of a boundary: 8 objects still fit 8 slots, the 9th doubles them to 16, the 17th to 32.
    const struct {
        int count;     // objects after the step
        int capacity;  // capacity expected then
    } growth[] = {{8, 8}, {9, 16}, {16, 16}, {17, 32}};
    for (const auto& step : growth) {
        while (array->count() < step.count) {
            array->addObject(array->count());
        }
        EXPECT_EQ(array->capacity(), step.capacity) << "after growing to " << step.count;
    }

    // Halving happens when the count falls to half the capacity: with 16 slots, 9 objects keep
    // them and 8 objects reduce them to 8. The last row is the exception, as an empty array keeps
    // one slot instead of going to 0.
    const struct {
        int count;
        int capacity;
    } shrinking[] = {{16, 16}, {9, 16}, {8, 8}, {5, 8}, {4, 4}, {2, 2}, {1, 1}, {0, 1}};
    for (const auto& step : shrinking) {
        while (array->count() > step.count) {
            array->removeLastObject();
        }
        EXPECT_EQ(array->capacity(), step.capacity) << "after shrinking to " << step.count;
    }

    // It still grows from its smallest size.
    for (int i = 0; i < 3; ++i) {
        array->addObject(i);
    }
    // From the one slot left over, the second object doubles the capacity to 2 and the third
    // doubles it to 4.
    EXPECT_EQ(array->capacity(), 4);
    array->release();
}

TEST_F(ArrayTest, PositiveGrowthStepGrowsAndShrinksBySteps) {
    auto* array = new KSArray(4);
    for (int i = 0; i < 9; ++i) {
        array->addObject(i);
    }
    // Nine objects need three steps of 4, so 12 slots, where doubling would have given 16.
    EXPECT_EQ(array->capacity(), 12);
    array->removeLastObject();
    // With 8 objects a whole step of 4 is unused and is given back at once.
    EXPECT_EQ(array->capacity(), 8);
    array->removeAllObjects();
    // In step mode an empty array gives up its last slot too, unlike the doubling mode, which
    // stays at 1.
    EXPECT_EQ(array->capacity(), 0);
    array->addObject(true);
    EXPECT_EQ(array->capacity(), 4);
    EXPECT_EQ(array->count(), 1);
    array->release();
}

// EXPECT_EXIT runs the block in a child process, so the exit does not end the test run itself.
// Both the exit code 1 and the message on standard error have to match.
TEST_F(ArrayTest, GrowingPastTheSlotLimitEndsTheProcess) {
    // With a step this large, the first growth asks for more slots than allowed.
    EXPECT_EXIT(
        {
            KSArray array(KSArray::kMaxCapacity);
            for (int i = 0; i <= KSArray::kInitialCapacity; ++i) {
                // The inclusive loop bound adds one object more than kInitialCapacity; it is this
                // last addition that forces the growth.
                array.addObject(i);
            }
        },
        testing::ExitedWithCode(1), "Bogus memory allocation size\n");
}

TEST_F(ArrayTest, StoredObjectsAreRetainedAndReleasedOnRemoval) {
    std::vector<std::string> log;
    auto* first = new DestructionProbe(log, "first");
    auto* second = new DestructionProbe(log, "second");
    auto* array = new KSArray();
    array->addObject(first);
    array->addObject(second);
    // The cast selects the object overload, since a bare nullptr would fit the text overload
    // equally well. A null object is ignored, so the count stays at 2.
    array->addObject(static_cast<KSObject*>(nullptr));
    EXPECT_EQ(array->count(), 2);
    EXPECT_EQ(first->retainCount(), 2);
    // Giving up the creation references leaves the array as sole owner, so a removal destroys the
    // object immediately and shows up in the log.
    first->release();
    second->release();

    array->removeObjectAtIndex(0);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(array->objectAtIndex(0), second);
    EXPECT_EQ(array->count(), 1);

    // Indexes past the end or below zero remove nothing and are not an error.
    array->removeObjectAtIndex(5);
    array->removeObjectAtIndex(-1);
    EXPECT_EQ(array->count(), 1);
    array->release();
    // The extra parentheses keep the comma inside the braces from splitting the macro argument.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ArrayTest, RemovalClosesTheGapInOrder) {
    auto* array = new KSArray();
    for (const char* text : {"a", "b", "c", "d"}) {
        array->addObject(text);
    }
    // The objects behind the gap move down one place each, so c and d keep their order. An
    // unsorted dictionary behaves differently and puts its last entry into the gap.
    array->removeObjectAtIndex(1);
    ASSERT_EQ(array->count(), 3);
    const char* expected[] = {"a", "c", "d"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(static_cast<KSString*>(array->objectAtIndex(i))->c_str(), expected[i]);
    }
    EXPECT_EQ(array->lastObject(), array->objectAtIndex(2));
    array->release();
}

TEST_F(ArrayTest, RemoveAllReleasesFromTheLastAndDestructionFromTheFirst) {
    std::vector<std::string> log;
    // Each probe is released right after it is added, so the array holds the only reference and
    // the log order equals the order in which the array lets go.
    auto fill = [&](KSArray* array) {
        for (const char* name : {"1", "2", "3"}) {
            auto* probe = new DestructionProbe(log, name);
            array->addObject(probe);
            probe->release();
        }
    };

    auto* array = new KSArray();
    fill(array);
    array->removeAllObjects();
    EXPECT_EQ(log, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(array->count(), 0);
    EXPECT_EQ(array->lastObject(), nullptr);

    // The emptied array is filled again, which also shows that it stays usable after
    // removeAllObjects. This time its destruction releases the objects, from index 0 upwards.
    log.clear();
    fill(array);
    array->release();
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ArrayTest, ConvenienceAdditionsMakeObjectsTheArrayOwnsAlone) {
    auto* array = new KSArray();
    std::string lines = traceOf([&] {
        // Empty and null text add no object, yet each call still writes its own trace line.
        array->addObject("");
        array->addObject(static_cast<const char*>(nullptr));
    });
    EXPECT_EQ(lines, joined({kArrayAddText, kArrayAddText}));
    EXPECT_EQ(array->count(), 0);

    array->addObject("text");
    array->addObject(7);
    // A bool argument picks its own overload, so the number remembers that it was made from a bool
    // and not from 0.
    array->addObject(false);
    ASSERT_EQ(array->count(), 3);

    auto* text = array->objectAtIndex(0);
    auto* seven = array->objectAtIndex(1);
    auto* flag = array->objectAtIndex(2);
    EXPECT_TRUE(text->isKindOfClassNamed("KSString"));
    EXPECT_STREQ(static_cast<KSString*>(text)->c_str(), "text");
    EXPECT_EQ(static_cast<KSNumber*>(seven)->intValue(), 7);
    EXPECT_TRUE(static_cast<KSNumber*>(flag)->isBool());
    EXPECT_FALSE(static_cast<KSNumber*>(flag)->boolValue());
    for (KSObject* object : {text, seven, flag}) {
        // The new object starts at 1, storing it raises the count to 2, and the addition then
        // drops its creation reference, which leaves 1.
        EXPECT_EQ(object->retainCount(), 1);
    }
    array->release();
}

TEST_F(ArrayTest, AdditionTraceLines) {
    auto* array = new KSArray();
    EXPECT_EQ(traceOf([&] { array->addObject(3); }),
              joined({kArrayAddInt, kObjectBorn, kNumberBorn, kArrayAdd, kRelease}));
    // Bools leave the same trace lines as integers, so the trace alone cannot tell the two apart.
    EXPECT_EQ(traceOf([&] { array->addObject(true); }),
              joined({kArrayAddInt, kObjectBorn, kNumberBorn, kArrayAdd, kRelease}));
    EXPECT_EQ(traceOf([&] { array->addObject("q"); }),
              joined({kArrayAddText, kObjectBorn, "14:00:09 [KSFoundation] KSString KSString()-Chars-Length\n",
                      kStringSetup, kArrayAdd, kRelease}));
    array->release();
}

TEST_F(ArrayTest, OutOfRangeIndexGivesNull) {
    auto* array = new KSArray();
    array->addObject("x");
    EXPECT_EQ(array->objectAtIndex(-1), nullptr);
    // With one object stored, index 1 equals the count and is the first invalid index.
    EXPECT_EQ(array->objectAtIndex(1), nullptr);
    EXPECT_NE(array->objectAtIndex(0), nullptr);
    array->release();
}

TEST_F(ArrayTest, CopyAndAddFromArrayRetainEveryObjectAgain) {
    auto* source = new KSArray();
    auto* shared = new KSString("shared");
    source->addObject(shared);
    source->addObject(1);

    KSArray* duplicate = source->copy();
    EXPECT_EQ(duplicate->count(), 2);
    EXPECT_EQ(duplicate->objectAtIndex(0), shared);
    // The three references belong to this test, the source and the duplicate; the objects
    // themselves are shared and not cloned.
    EXPECT_EQ(shared->retainCount(), 3);
    EXPECT_EQ(duplicate->retainCount(), 1);

    // Appending an array to itself must stop after the objects it held at the start: 2 become 4. A
    // loop that followed the growing count would never end.
    duplicate->addObjectsFromArray(duplicate);
    EXPECT_EQ(duplicate->count(), 4);
    EXPECT_EQ(duplicate->objectAtIndex(2), shared);
    // The duplicate now holds the string twice, next to the source and this test. Releasing both
    // arrays takes away three of the four references.
    EXPECT_EQ(shared->retainCount(), 4);
    duplicate->addObjectsFromArray(nullptr);
    EXPECT_EQ(duplicate->count(), 4);

    duplicate->release();
    source->release();
    EXPECT_EQ(shared->retainCount(), 1);
    shared->release();
}

TEST_F(ArrayTest, Descriptions) {
    auto* letters = new KSArray();
    letters->addObject("a");
    letters->addObject("b");
    EXPECT_STREQ(letters->description(), "(\n    a,\n    b\n)");

    auto* empty = new KSArray();
    // The line breaks after the opening and before the closing bracket are written even without
    // entries, which leaves an empty line.
    EXPECT_STREQ(empty->description(), "(\n\n)");

    auto* nested = new KSArray();
    nested->addObject(letters);
    nested->addObject(2);
    // Inner objects are described one level deeper; a number brings its own
    // indentation and newline.
    EXPECT_STREQ(nested->description(), "(\n    (\n        a,\n        b\n    ),\n        2.000000\n\n)");
    // The indent does not apply to the opening bracket, which follows text already on the line.
    // Entries get 8 spaces and the closing bracket 4.
    EXPECT_STREQ(letters->descriptionWithIndent(1), "(\n        a,\n        b\n    )");

    nested->release();
    letters->release();
    empty->release();
}

}  // namespace
