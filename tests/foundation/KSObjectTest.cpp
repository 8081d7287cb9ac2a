/*
 * Pins down what the base class gives its descendants: counting references, class names, identity,
 * copying, descriptions and the trace switch. Destruction is made visible in two ways, through the
 * log of a DestructionProbe and through captured trace lines. KSRectF serves as the example of a
 * class that inherits the base answers, while KSString and others replace them. The default of the
 * trace switch is read during static initialisation, since a test body would run too late to see
 * it.
 */
#include <typeinfo>

#include "FoundationTestSupport.h"

using namespace kstest;

namespace {

// Read during static initialisation, before any test can touch the switch.
const bool traceOnAtStart = KSTraceEnabled();

// A class that declares no name at all.
class NamelessObject : public KSObject {
public:
    // Returns null so that a comparison of names has to cope with a class that has none.
    const char* className() const override { return nullptr; }
};

using ObjectTest = FoundationTest;

TEST_F(ObjectTest, RetainAndReleaseFollowTheCount) {
    std::vector<std::string> log;
    auto* probe = new DestructionProbe(log, "probe");
    EXPECT_EQ(probe->retainCount(), 1);

    // Returning the object itself lets a caller retain and store it in one expression.
    EXPECT_EQ(probe->retain(), probe);
    EXPECT_EQ(probe->retainCount(), 2);

    EXPECT_FALSE(probe->release());
    EXPECT_EQ(probe->retainCount(), 1);
    EXPECT_TRUE(log.empty());

    // The result is true only when the release destroyed the object, so the pointer is dead from
    // here on.
    EXPECT_TRUE(probe->release());
    EXPECT_EQ(log, std::vector<std::string>{"probe"});
}

TEST_F(ObjectTest, DecrementRetainCountNeverDestroysButReleaseBelowOneDoes) {
    std::vector<std::string> log;
    auto* probe = new DestructionProbe(log, "probe");
    // Lowers the count without looking at the result, so an object can exist with a count of 0.
    probe->decrementRetainCount();
    EXPECT_EQ(probe->retainCount(), 0);
    EXPECT_TRUE(log.empty());

    // A release that leaves the count at 0 or below destroys the object.
    EXPECT_TRUE(probe->release());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ObjectTest, ReleaseWritesReleaseThenDeleteAndDestructorLines) {
    auto* object = new KSObject();
    object->retain();

    EXPECT_EQ(traceOf([&] { object->release(); }), kRelease);
    // Giving up the last reference writes the release line, then the delete line, then that of the
    // destructor.
    EXPECT_EQ(traceOf([&] { object->release(); }), joined({kRelease, kDelete, kObjectDied}));
}

TEST_F(ObjectTest, DerivedLinesNestInsideTheBaseLines) {
    KSNumber* number = nullptr;
    // The base constructor runs first and the base destructor last, so the number's own lines lie
    // between them.
    EXPECT_EQ(traceOf([&] { number = new KSNumber(5); }), joined({kObjectBorn, kNumberBorn}));
    EXPECT_EQ(traceOf([&] { number->release(); }), joined({kRelease, kDelete, kNumberDied, kObjectDied}));
}

TEST_F(ObjectTest, TraceIsOffByDefaultAndTheSwitchSilencesEverything) {
    EXPECT_FALSE(traceOnAtStart);

    KSSetTraceEnabled(false);
    EXPECT_FALSE(KSTraceEnabled());
    testing::internal::CaptureStderr();
    // The KSFormat tag selects the constructor that takes a printf pattern. The string then passes
    // through creation, pooling and destruction with the switch off.
    auto* text = new KSString(KSFormat, "%d", 7);
    text->autorelease();
    KSGarbager::ShareGarbager()->clean();
    KSTraceFormat("%s", "formatted while off\n");
    KSTraceLine("written while off\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    KSSetTraceEnabled(true);
    EXPECT_TRUE(KSTraceEnabled());
    testing::internal::CaptureStderr();
    KSTraceLine("plain\n");
    KSTraceFormat("value %d\n", 42);
    // A null line writes nothing, so the captured text holds just the other two.
    KSTraceLine(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "plain\nvalue 42\n");
    KSSetTraceEnabled(false);
}

TEST_F(ObjectTest, ClassNamesOfTheFamily) {
    KSObject object;
    KSString string;
    KSNumber number(1);
    KSArray array;
    KSDictionary dictionary;
    KSRectF rect;

    const struct {
        const KSObject* object;
        const char* expected;
    } cases[] = {
        {&object, "KSObject"}, {&string, "KSString"},         {&number, "KSNumber"},
        {&array, "KSArray"},   {&dictionary, "KSDictionary"}, {&rect, "KSObject"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.object->className(), c.expected);
    }
}

TEST_F(ObjectTest, TypeNameIsThatOfTheImplementingClass) {
    KSObject object;
    KSString string;
    KSRectF rect;
    // The text of typeid names is up to the compiler, so it is compared with typeid and not with a
    // literal.
    EXPECT_STREQ(object.typeName(), typeid(KSObject).name());
    EXPECT_STREQ(string.typeName(), typeid(KSString).name());
    // KSRectF does not override the slot.
    EXPECT_STREQ(rect.typeName(), object.typeName());
}

TEST_F(ObjectTest, IsKindOfClassNamedComparesTheWholeName) {
    KSRectF rect;
    KSString string;
    NamelessObject nameless;

    // The name is compared as a whole and in its exact case, and parent classes are not
    // considered: a KSString is no KSObject here, while a KSRectF is one through its inherited
    // name. A null name matches only a class whose own name is null.
    const struct {
        const KSObject* object;
        const char* name;
        bool expected;
    } cases[] = {
        {&rect, "KSObject", true},   {&string, "KSObject", false},  {&string, "KSString", true},
        {&string, "KSStrin", false}, {&string, "KSStringX", false}, {&string, "ksstring", false},
        {&rect, nullptr, false},     {&nameless, nullptr, true},    {&nameless, "KSObject", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.object->isKindOfClassNamed(c.name), c.expected)
            << c.object->typeName() << " / " << (c.name ? c.name : "(null)");
    }
}

TEST_F(ObjectTest, DescriptionOfPlainObjectsIsIndentedNull) {
    KSObject object;
    KSRectF rect(1, 2, 3, 4);
    EXPECT_STREQ(object.description(), "null");
    EXPECT_STREQ(object.descriptionWithIndent(2), "        null");
    // The rectangle's four values do not show up, because it uses the description of the base
    // class.
    EXPECT_STREQ(rect.descriptionWithIndent(1), "    null");
    // Each call replaces the previous text.
    EXPECT_STREQ(object.description(), "null");
}

TEST_F(ObjectTest, IsEqualMeansIdentity) {
    KSString first("same");
    KSString second("same");
    EXPECT_TRUE(first.isEqual(&first));
    // Equal text is not enough for isEqual, even though dictionary keys are matched by text.
    EXPECT_FALSE(first.isEqual(&second));
    EXPECT_FALSE(first.isEqual(nullptr));
}

TEST_F(ObjectTest, CopyMakesAFreshObjectOfTheSameClass) {
    KSObject object;
    // Raises the original to 2, so a copy that took over the count would be noticed.
    object.retain();
    KSObject* objectCopy = object.copy();
    EXPECT_NE(objectCopy, &object);
    EXPECT_EQ(objectCopy->retainCount(), 1);
    EXPECT_STREQ(objectCopy->typeName(), typeid(KSObject).name());
    objectCopy->release();

    auto* rect = new KSRectF(1.5f, 2.5f, 30.0f, 40.0f);
    rect->retain();
    // Gives the original a pool mark as well as a count of 2. The copy must take over neither, or
    // it would claim to be in a pool that does not hold it.
    rect->autorelease();
    KSRectF* rectCopy = rect->copy();
    EXPECT_EQ(rectCopy->retainCount(), 1);
    EXPECT_FALSE(rectCopy->isAutoreleased());
    // Halves are exact in a float, so comparing without a tolerance is valid.
    EXPECT_EQ(rectCopy->x, 1.5f);
    EXPECT_EQ(rectCopy->y, 2.5f);
    EXPECT_EQ(rectCopy->width, 30.0f);
    EXPECT_EQ(rectCopy->height, 40.0f);
    rectCopy->release();
    // The pool still holds the other reference, so the rectangle lives until the pool lets it go.
    rect->release();
}

TEST_F(ObjectTest, RectangleConstructors) {
    KSRectF empty;
    EXPECT_EQ(empty.x, 0.0f);
    EXPECT_EQ(empty.y, 0.0f);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.height, 0.0f);

    // The rectangle lives and dies inside the lambda, so the trace covers both ends; it adds no
    // lines of its own.
    std::string lines = traceOf([] { KSRectF rect(1, 2, 3, 4); });
    EXPECT_EQ(lines, joined({kObjectBorn, kObjectDied}));
}

}  // namespace
