/*
 * Pins down a dictionary with text keys that searches its entries unsorted while it is small and
 * switches to sorted storage with binary search once it holds kSortThreshold entries. The sort
 * happens in a look-up and not when an entry is added, so the order of calls decides what a test
 * sees. Storage order is therefore read by index, which leaves it untouched, and objectForKey
 * serves as the trigger for sorting. Other tests follow the references held on keys and values,
 * the growth of the storage, copies and the printed form.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "FoundationTestSupport.h"

using namespace kstest;

namespace {

using DictionaryTest = FoundationTest;

// Copies the key texts by index, without a look-up that could sort the entries. The copies stay
// valid when the dictionary later sorts, removes or frees its keys.
std::vector<std::string> keysInStorageOrder(const KSDictionary& dictionary) {
    std::vector<std::string> keys;
    for (int i = 0; i < dictionary.count(); ++i) {
        keys.emplace_back(dictionary.keyAtIndex(i)->view());
    }
    return keys;
}

// Distinct keys in no particular order: "k<n>" with n scrambled.
std::string scrambledKey(int index) { return "k" + std::to_string((index * 37) % 101); }

TEST_F(DictionaryTest, SetLookUpReplaceAndRemove) {
    auto* dictionary = new KSDictionary();
    // No slots are reserved until the first entry arrives, which then brings eight.
    EXPECT_EQ(dictionary->capacity(), 0);
    dictionary->setObject("v1", "one");
    dictionary->setObject("v2", "two");
    EXPECT_EQ(dictionary->capacity(), 8);
    EXPECT_EQ(dictionary->count(), 2);

    auto* one = static_cast<KSString*>(dictionary->objectForKey("one"));
    ASSERT_NE(one, nullptr);
    EXPECT_STREQ(one->c_str(), "v1");
    // This key is a different object from the stored one, so finding the entry proves that keys
    // are compared by text and not by identity.
    KSString twoKey("two");
    EXPECT_STREQ(static_cast<KSString*>(dictionary->objectForKey(&twoKey))->c_str(), "v2");
    EXPECT_EQ(dictionary->objectForKey("three"), nullptr);
    EXPECT_EQ(dictionary->objectForKey(static_cast<const char*>(nullptr)), nullptr);

    // An existing key gets the new value in place, so the count stays at 2.
    dictionary->setObject("v1b", "one");
    EXPECT_EQ(dictionary->count(), 2);
    EXPECT_STREQ(static_cast<KSString*>(dictionary->objectForKey("one"))->c_str(), "v1b");

    dictionary->removeObjectForKey("one");
    // Removing a key that is not there leaves the count alone.
    dictionary->removeObjectForKey("absent");
    EXPECT_EQ(dictionary->count(), 1);
    EXPECT_EQ(dictionary->objectForKey("one"), nullptr);

    // Setting a null value removes the entry. The cast chooses between the object and the text
    // overload.
    dictionary->setObject(static_cast<KSObject*>(nullptr), &twoKey);
    EXPECT_EQ(dictionary->count(), 0);
    dictionary->release();
}

TEST_F(DictionaryTest, KeysAndValuesAreRetainedAndReleasedExactlyOnce) {
    std::vector<std::string> log;
    auto* key = new KSString("key");
    auto* oldValue = new DestructionProbe(log, "old");
    auto* newValue = new DestructionProbe(log, "new");
    auto* dictionary = new KSDictionary();

    dictionary->setObject(oldValue, key);
    // The key object itself is retained and not copied, so a caller must not expect an independent
    // key.
    EXPECT_EQ(key->retainCount(), 2);
    EXPECT_EQ(oldValue->retainCount(), 2);

    dictionary->setObject(newValue, key);
    EXPECT_EQ(oldValue->retainCount(), 1);
    EXPECT_EQ(newValue->retainCount(), 2);
    // Replacing a value leaves the stored key and its single dictionary reference as they were.
    EXPECT_EQ(key->retainCount(), 2);

    // Setting the stored value again changes no count.
    dictionary->setObject(newValue, key);
    EXPECT_EQ(newValue->retainCount(), 2);

    // The old value dies here because the replacement already took the dictionary's reference
    // away. The new one lives on until its entry is removed.
    oldValue->release();
    newValue->release();
    EXPECT_EQ(log, std::vector<std::string>{"old"});
    dictionary->removeObjectForKey(key);
    EXPECT_EQ(log, (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(key->retainCount(), 1);
    key->release();
    dictionary->release();
}

TEST_F(DictionaryTest, TextEntriesAreOwnedByTheDictionaryAlone) {
    auto* dictionary = new KSDictionary();
    dictionary->setObject("value", "key");
    dictionary->setObject(static_cast<KSObject*>(new KSNumber(3)), "number");
    // The object overload retained the number on top of its creation reference, which gives 2.
    // This release brings it to 1.
    dictionary->objectForKey("number")->release();  // the creator's reference
    for (int i = 0; i < dictionary->count(); ++i) {
        EXPECT_EQ(dictionary->keyAtIndex(i)->retainCount(), 1);
        EXPECT_EQ(dictionary->valueAtIndex(i)->retainCount(), 1);
    }
    // Null text as a value removes the entry just as a null object does.
    dictionary->setObject(static_cast<const char*>(nullptr), "key");
    EXPECT_EQ(dictionary->count(), 1);
    // One entry is left, so index 1 is out of range and gives null.
    EXPECT_EQ(dictionary->keyAtIndex(1), nullptr);
    dictionary->release();
}

TEST_F(DictionaryTest, SortsFromThirtyTwoEntriesAtLookUp) {
    auto* dictionary = new KSDictionary();
    // Stops one entry short of the threshold, at 31, to show that a look-up does not sort yet.
    for (int i = 0; i < KSDictionary::kSortThreshold - 1; ++i) {
        // 37 and 101 share no factor, so indexes below 101 give distinct keys: 0, 1, 2, 3 become
        // k0, k37, k74, k10. Their insertion order is not sorted, so a sort is visible.
        dictionary->setObject(static_cast<KSObject*>(new KSNumber(i)), scrambledKey(i).c_str());
        // While unsorted, a new entry goes to the end, so index i is the number just added. This
        // drops its creation reference.
        dictionary->valueAtIndex(i)->release();
    }
    std::vector<std::string> insertionOrder = keysInStorageOrder(*dictionary);
    EXPECT_NE(dictionary->objectForKey(scrambledKey(5).c_str()), nullptr);
    EXPECT_FALSE(dictionary->isSorted());
    EXPECT_EQ(keysInStorageOrder(*dictionary), insertionOrder);

    const int last = KSDictionary::kSortThreshold - 1;
    // Reaching the threshold by an addition does not sort by itself; the flag stays false until
    // the next look-up.
    dictionary->setObject(static_cast<KSObject*>(new KSNumber(last)), scrambledKey(last).c_str());
    dictionary->valueAtIndex(last)->release();
    EXPECT_FALSE(dictionary->isSorted());

    // The key is absent on purpose: a look-up that finds nothing sorts as well.
    dictionary->objectForKey("any");
    EXPECT_TRUE(dictionary->isSorted());
    std::vector<std::string> keys = keysInStorageOrder(*dictionary);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));

    // A new key goes to the end of a sorted dictionary and clears the flag, so it must be sorted
    // again before the next binary search. k999 also sorts after the other keys, whose numbers are
    // at most 100.
    dictionary->setObject("extra", "k999");
    EXPECT_FALSE(dictionary->isSorted());
    EXPECT_EQ(keysInStorageOrder(*dictionary).back(), "k999");

    // Every key is still found, by binary search, with its own value.
    for (int i = 0; i < KSDictionary::kSortThreshold; ++i) {
        // The first pass sorts the 33 entries again. Comparing each value with its index shows
        // that values move together with their keys.
        auto* value = static_cast<KSNumber*>(dictionary->objectForKey(scrambledKey(i).c_str()));
        ASSERT_NE(value, nullptr) << scrambledKey(i);
        EXPECT_EQ(value->intValue(), i);
    }
    EXPECT_TRUE(dictionary->isSorted());
    EXPECT_STREQ(static_cast<KSString*>(dictionary->objectForKey("k999"))->c_str(), "extra");
    // The two misses end at different places: k1000 falls between stored keys, while the empty
    // text comes before all of them.
    EXPECT_EQ(dictionary->objectForKey("k1000"), nullptr);
    EXPECT_EQ(dictionary->objectForKey(""), nullptr);
    dictionary->release();
}

TEST_F(DictionaryTest, SortedOrderIsSignedBytesWithPrefixesFirst) {
    auto* dictionary = new KSDictionary();
    // As a signed byte, \x80 is -128 and comes before the letters. std::string compares bytes as
    // unsigned and would put it last, so the expected order is written out instead of checked with
    // is_sorted.
    const char* keys[] = {"b", "ab", "\x80", "a", "B", "abc"};
    for (const char* key : keys) {
        dictionary->setObject("v", key);
    }
    // The fillers bring the count up to the threshold so that sorting takes place. They start with
    // z and so land behind the six keys under test.
    for (int i = 0; dictionary->count() < KSDictionary::kSortThreshold; ++i) {
        dictionary->setObject("filler", ("z" + std::to_string(i)).c_str());
    }
    dictionary->objectForKey("a");
    std::vector<std::string> stored = keysInStorageOrder(*dictionary);
    std::vector<std::string> expectedStart = {"\x80", "B", "a", "ab", "abc", "b"};
    EXPECT_EQ(std::vector<std::string>(stored.begin(), stored.begin() + 6), expectedStart);
    for (const char* key : keys) {
        // The binary search must use the same signed comparison as the sort, or it could look for
        // \x80 at the wrong end and miss it.
        EXPECT_NE(dictionary->objectForKey(key), nullptr) << key;
    }
    dictionary->release();
}

TEST_F(DictionaryTest, RemovalMovesTheLastEntryUnlessSorted) {
    auto* unsorted = new KSDictionary();
    for (const char* key : {"a", "b", "c", "d"}) {
        unsorted->setObject("v", key);
    }
    // The last entry d fills the place of b, so nothing else moves, but insertion order is lost.
    unsorted->removeObjectForKey("b");
    EXPECT_EQ(keysInStorageOrder(*unsorted), (std::vector<std::string>{"a", "d", "c"}));
    unsorted->release();

    auto* sorted = new KSDictionary();
    // Inserting from key132 down to key101 gives the exact reverse of sorted order. Adding 100
    // keeps three digits in each key, so text order and number order agree.
    for (int i = KSDictionary::kSortThreshold; i > 0; --i) {
        sorted->setObject("v", ("key" + std::to_string(100 + i)).c_str());
    }
    sorted->objectForKey("key101");
    ASSERT_TRUE(sorted->isSorted());
    // Here the gap has to be closed by moving the later entries down, since putting the last one
    // into it would break the order that binary search relies on.
    sorted->removeObjectForKey("key105");
    std::vector<std::string> keys = keysInStorageOrder(*sorted);
    EXPECT_EQ(keys.size(), static_cast<size_t>(KSDictionary::kSortThreshold - 1));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "key105"), keys.end());
    // The flag stays set although 31 entries are fewer than the threshold; dropping below it does
    // not undo the sort.
    EXPECT_TRUE(sorted->isSorted());
    sorted->release();
}

TEST_F(DictionaryTest, CapacityStartsAtEightAndDoubles) {
    auto* dictionary = new KSDictionary();
    const struct {
        int count;
        int capacity;
    } steps[] = {{1, 8}, {8, 8}, {9, 16}, {17, 32}};
    for (const auto& step : steps) {
        while (dictionary->count() < step.count) {
            // The current count is used as the key, so each key is new and each call raises the
            // count by one.
            dictionary->setObject("v", std::to_string(dictionary->count()).c_str());
        }
        EXPECT_EQ(dictionary->capacity(), step.capacity) << step.count;
    }
    dictionary->release();
}

TEST_F(DictionaryTest, CopySharesEntriesAndKeepsTheSortedState) {
    auto* source = new KSDictionary();
    auto* value = new KSString("shared");
    for (int i = 0; i < 40; ++i) {
        source->setObject(value, scrambledKey(i).c_str());
    }
    source->objectForKey("k0");
    ASSERT_TRUE(source->isSorted());
    // One reference belongs to this test and one to each of the 40 entries.
    EXPECT_EQ(value->retainCount(), 41);

    KSDictionary* duplicate = source->copy();
    EXPECT_EQ(duplicate->count(), 40);
    // The copy reserves exactly as many slots as it has entries. Doubling from eight had taken the
    // source to 64.
    EXPECT_EQ(duplicate->capacity(), 40);
    EXPECT_TRUE(duplicate->isSorted());
    // The 40 entries of the copy each retain the same value again: 41 + 40 = 81.
    EXPECT_EQ(value->retainCount(), 81);
    EXPECT_EQ(duplicate->keyAtIndex(0), source->keyAtIndex(0));
    EXPECT_EQ(duplicate->objectForKey(scrambledKey(17).c_str()), value);

    // The source goes first, so the copy must live on its own references. Each dictionary gives
    // back 40, which leaves the one held here.
    source->release();
    duplicate->release();
    EXPECT_EQ(value->retainCount(), 1);
    value->release();

    auto* empty = new KSDictionary();
    KSDictionary* emptyCopy = empty->copy();
    EXPECT_EQ(emptyCopy->capacity(), 0);
    // The copy of an empty dictionary has zero slots, so growing must not rely on doubling alone,
    // as twice 0 is still 0.
    emptyCopy->setObject("v", "k");
    EXPECT_EQ(emptyCopy->count(), 1);
    emptyCopy->release();
    empty->release();
}

TEST_F(DictionaryTest, Descriptions) {
    auto* dictionary = new KSDictionary();
    dictionary->setObject("v", "k");
    // Empty text is a valid key. It prints as nothing between the indentation and the equals sign.
    dictionary->setObject("w", "");
    EXPECT_STREQ(dictionary->description(), "{\n    k = v;\n     = w;\n}");
    EXPECT_STREQ(dictionary->descriptionWithIndent(1), "{\n        k = v;\n         = w;\n    }");

    auto* inner = new KSArray();
    inner->addObject("x");
    dictionary->setObject(inner, "list");
    inner->release();
    // The entry with the empty key sits in the middle, so the last entry, list, moves into its
    // place and follows k.
    dictionary->removeObjectForKey("");
    EXPECT_STREQ(dictionary->description(), "{\n    k = v;\n    list = (\n        x\n    );\n}");

    auto* empty = new KSDictionary();
    // Unlike an empty array, an empty dictionary prints no blank line between its brackets.
    EXPECT_STREQ(empty->description(), "{\n}");
    empty->release();
    dictionary->release();
}

TEST_F(DictionaryTest, DestructionReleasesKeyThenValueInStorageOrder) {
    auto* dictionary = new KSDictionary();
    dictionary->setObject("v1", "k1");
    dictionary->setObject("v2", "k2");
    std::string lines = traceOf([&] { dictionary->release(); });

    std::vector<std::string> destroyed;
    for (const std::string& line : splitLines(lines)) {
        if (line.find("~KSString(") != std::string::npos) {
            // Keeps the text after the bracket, closing bracket included, so a destructor line for
            // k1 becomes "k1)".
            destroyed.push_back(line.substr(line.find('(') + 1));
        }
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"k1)", "v1)", "k2)", "v2)"}));
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(lines.rfind(joined({kRelease, kDelete, kDictionaryDied}), 0), 0u);
    // The base class destructor runs after the derived one, so its line comes last.
    EXPECT_TRUE(lines.ends_with(kObjectDied));
}

TEST_F(DictionaryTest, ConstructionWritesOnlyTheBaseLine) {
    KSDictionary* dictionary = nullptr;
    // Only the line of the base class appears; the dictionary has a trace line for its destruction
    // but none for its construction.
    EXPECT_EQ(traceOf([&] { dictionary = new KSDictionary(); }), kObjectBorn);
    dictionary->release();
}

}  // namespace
