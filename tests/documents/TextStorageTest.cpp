/*
 * Tests a text storage that wraps an inner storage and can present folded text as a placeholder
 * followed by a hidden rest. Edits go in through the outer storage, and the inner one is read to
 * see what was really stored, apart from what the folding view shows. Folding depends on a
 * process-wide switch, which the fixture resets around each test, and on a flag of each storage.
 * Most tests are tables of positions and expected ranges, where a range is a start and a length.
 */
#include "documents/TextStorage.h"

#include "pavisk/Const.h"
#include "platform/text/AttributeName.h"
#include "platform/text/TextEditingGuard.h"
#include "platform/text/TextStorageObserver.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString &folding = Const::textFoldingAttributeName;
const QString colour = AttributeName::foregroundColor;

// The process-wide switch is off (folding in use) inside these tests and back on after each.
class TextStorageTest : public testing::Test {
protected:
    void SetUp() override { TextStorage::setIgnoreFoldingAttributes(false); }
    void TearDown() override { TextStorage::setIgnoreFoldingAttributes(true); }

    TextStorage storage;
};

// An observer reduced to one flag: the test sets it to steer what the storage reads, and reads it
// to see what the storage wrote. Edit notices are ignored.
class FakeLayoutManager : public TextStorageObserver {
public:
    void processEditingForTextStorage(TextStorageBase *, int, Range, qint64, Range) override {}
    bool allowsNonContiguousLayout() const override { return allows; }
    void setAllowsNonContiguousLayout(bool value) override { allows = value; }
    bool allows = true;
};

bool hasAttachment(const AttributeDictionary &attributes) {
    // With no attachment stored, the value is a default-constructed one, which must differ from
    // the shared placeholder for this to answer false.
    return attributes.value(AttributeName::attachment).value<TextAttachment>() == TextStorage::attachment();
}

// The placeholder is expected only where ignoreFolding is false and lineFoldingEnabled is true;
// with either one otherwise, the stored runs are reported unchanged.
struct FoldViewCase {
    const char *name;
    bool ignoreFolding;
    bool lineFoldingEnabled;
    qint64 index;
    bool attachment;
    Range effectiveRange;
};

} // namespace

// A fold over 10..19 with a colour change inside it (14..16), and a fold of one character at 25.
TEST_F(TextStorageTest, FoldingViewReportsThePlaceholderAndTheHiddenRest) {
    storage.replaceCharacters(Range(0, 0), QString(30, u'x'));
    storage.addAttribute(folding, true, Range(10, 10));
    storage.addAttribute(colour, QColor(Qt::red), Range(14, 3));
    storage.addAttribute(folding, true, Range(25, 1));
    // With the view on, a fold splits into its first character, {10, 1}, and the rest, {11, 9},
    // which runs across the colour change at 14. With it off, the stored runs show through: {10,
    // 4} ends where the colour starts and {14, 3} is the coloured part. The one-character fold at
    // 25 has only a placeholder and no rest.
    const FoldViewCase cases[] = {
        {"fold start", false, true, 10, true, {10, 1}},
        {"inside the fold", false, true, 15, false, {11, 9}},
        {"fold end", false, true, 19, false, {11, 9}},
        {"before the fold", false, true, 5, false, {0, 10}},
        {"one-character fold", false, true, 25, true, {25, 1}},
        {"after it", false, true, 26, false, {26, 4}},
        {"flag off, start", false, false, 10, false, {10, 4}},
        {"flag off, inside", false, false, 15, false, {14, 3}},
        {"before any fold, start", true, true, 10, false, {10, 4}},
        {"before any fold, inside", true, true, 15, false, {14, 3}},
    };
    for (const FoldViewCase &c : cases) {
        SCOPED_TRACE(c.name);
        TextStorage::setIgnoreFoldingAttributes(c.ignoreFolding);
        storage.setLineFoldingEnabled(c.lineFoldingEnabled);
        // An impossible range, so a call that leaves it unset cannot pass by accident.
        Range effective(-1, -1);
        const AttributeDictionary attributes = storage.attributesAtIndex(c.index, &effective);
        EXPECT_EQ(hasAttachment(attributes), c.attachment);
        EXPECT_EQ(effective, c.effectiveRange);
        // The stored attributes stay, the folding attribute included.
        EXPECT_EQ(attributes.removing(AttributeName::attachment),
                  storage.attributedTextStorageString().attributesAtIndex(c.index, nullptr));
        // Asking without a range takes the same decision, so callers that pass null see the same
        // placeholder.
        EXPECT_EQ(hasAttachment(storage.attributesAtIndex(c.index, nullptr)), c.attachment);
    }
}

// While the folding view is on, attribute changes still start from the stored attributes: the
// placeholder shown at a fold's start is never written back.
TEST_F(TextStorageTest, AttributeChangesWithTheFoldingViewOnStoreNoPlaceholder) {
    // Both changes touch index 10, where the view shows the placeholder. The colour covers 5 to 14
    // and so crosses the start of the fold; a change built from the attributes as shown would
    // store the attachment there.
    const struct {
        const char *name;
        std::function<void(TextStorage &)> change;
        bool folded;
        bool coloured;
    } cases[] = {
        {"fold removed", [](TextStorage &text) { text.removeAttribute(folding, Range(10, 10)); }, false,
         false},
        {"colour added", [](TextStorage &text) { text.addAttribute(colour, QColor(Qt::red), Range(5, 10)); },
         true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextStorage text;
        text.replaceCharacters(Range(0, 0), QString(30, u'x'));
        text.addAttribute(folding, true, Range(10, 10));
        // The view is on only around the change. The result is then read from the inner storage,
        // where a wrongly stored placeholder would be visible.
        text.setLineFoldingEnabled(true);
        c.change(text);
        text.setLineFoldingEnabled(false);
        const TextStorageBase &stored = text.attributedTextStorageString();
        for (qint64 i = 0; i < text.length(); ++i) {
            SCOPED_TRACE(i);
            const AttributeDictionary attributes = stored.attributesAtIndex(i, nullptr);
            EXPECT_FALSE(attributes.contains(AttributeName::attachment));
            const bool inFold = Range(10, 10).contains(i);
            EXPECT_EQ(attributes.contains(folding), c.folded && inFold);
            EXPECT_EQ(attributes.contains(colour), c.coloured && Range(5, 10).contains(i));
        }
        // Checks the inner storage's own consistency after runs were split or joined by the
        // change.
        stored.checkInvariants();
    }
}

// The last field has one flag per character of the four-character text, true where the folding
// attribute remains.
struct TrimCase {
    const char *name;
    Range fold;
    bool ignoreFolding;
    std::vector<bool> folded;
};

TEST_F(TextStorageTest, FixingTrimsAFoldOffTheLastTerminator) {
    // In "a\nb\n" the last terminator is index 3. The fold {0, 4} keeps 0 to 2, and {2, 2} keeps
    // only 2. The fold {1, 1}, a lone line feed inside the text, stays whole, and with folding
    // ignored nothing is trimmed.
    const TrimCase cases[] = {
        {"both lines", {0, 4}, false, {true, true, true, false}},
        {"the second line", {2, 2}, false, {false, false, true, false}},
        {"a single line feed", {1, 1}, false, {false, true, false, false}},
        {"a fold not reaching the end", {0, 3}, false, {true, true, true, false}},
        {"before any fold", {0, 4}, true, {true, true, true, true}},
    };
    for (const TrimCase &c : cases) {
        SCOPED_TRACE(c.name);
        TextStorage::setIgnoreFoldingAttributes(c.ignoreFolding);
        TextStorage text;
        text.replaceCharacters(Range(0, 0), u"a\nb\n");
        {
            // Opens an edit group that ends with the block, so the group is closed before the
            // attributes are inspected below.
            const TextEditingGuard group(text);
            text.addAttribute(folding, true, c.fold);
        }
        text.attributedTextStorageString().checkInvariants();
        std::vector<bool> folded;
        for (qint64 i = 0; i < text.length(); ++i)
            folded.push_back(text.attribute(folding, i, nullptr).isValid());
        EXPECT_EQ(folded, c.folded);
    }
}

TEST_F(TextStorageTest, PrimitivesForwardToTheInnerStorageAndReportTheirEdit) {
    storage.replaceCharacters(Range(0, 0), u"0123456789");
    std::vector<std::pair<int, qint64>> reports;
    // Connected after the first insertion, so only the two edits below are reported. The mask and
    // length are read inside the signal, while they describe the edit at hand.
    QObject::connect(&storage, &TextStorageBase::didProcessEditing,
                     [&] { reports.emplace_back(storage.editedMask(), storage.changeInLength()); });
    storage.replaceCharacters(Range(2, 3), u"abcde");
    storage.setAttributes(AttributeDictionary({{colour, QColor(Qt::blue)}}), Range(0, 4));
    // Replacing three characters with five reports mask 2 and a growth of 2; setting attributes
    // reports mask 1 and no change in length.
    EXPECT_EQ(reports, (std::vector<std::pair<int, qint64>>{{2, 2}, {1, 0}}));
    EXPECT_EQ(storage.attributedTextStorageString().string().toString(), QStringLiteral("01abcde56789"));
    // Compares addresses: the outer storage must hand out the inner string itself, not a copy that
    // could fall out of step.
    EXPECT_EQ(&storage.string(), &storage.attributedTextStorageString().string());
    Range effective;
    EXPECT_EQ(storage.attributedTextStorageString().attribute(colour, 1, &effective),
              QVariant(QColor(Qt::blue)));
    EXPECT_EQ(effective, Range(0, 4));
}

struct WordCase {
    const char16_t *text;
    qint64 index;
    Range selection;
};

TEST_F(TextStorageTest, DoubleClickStopsAtPeriods) {
    // In "window.frame.size" the periods are at 6 and 12. A click at 8 therefore selects {7, 5},
    // "frame", without either period, while a click on a period, as in "a.b" at 1, selects just
    // that character.
    const WordCase cases[] = {
        {u"a.b", 1, {1, 1}},
        {u"window.frame.size", 8, {7, 5}},
        {u"window.frame.size", 2, {0, 6}},
        {u"window.frame.size", 14, {13, 4}},
        {u"hello world", 1, {0, 5}},
        {u"abc.", 1, {0, 3}},
        // Beyond the text: the inherited word.
        {u"abc.def", 7, {0, 7}},
        {u"abc.def", 20, {0, 7}},
        // A lone surrogate is no period.
        {u"ab\xD800.c", 2, {2, 1}},
    };
    for (const WordCase &c : cases) {
        SCOPED_TRACE(testing::Message() << QString::fromUtf16(c.text).toStdString() << " at " << c.index);
        TextStorage text;
        // The view finds its length by the terminating zero, so a row's text cannot contain one.
        text.replaceCharacters(Range(0, 0), QStringView(c.text));
        EXPECT_EQ(text.doubleClickAtIndex(c.index), c.selection);
    }
}

struct MoveCase {
    const char16_t *text;
    qint64 index;
    bool forward;
    qint64 result;
};

TEST_F(TextStorageTest, WordMovementStopsBeforeAndAfterPeriods) {
    // Forward movement lands just after a period and backward movement just on it: "abc.def" goes
    // from 0 to 4, and from 7 back to 3. A period directly behind the start is passed over, so 13
    // in "window.frame.size" goes back to 6 instead of 12, and 4 in "abc." goes to 0.
    const MoveCase cases[] = {
        {u"abc.def", 0, true, 4},
        {u"abc.def", 4, true, 7},
        {u"abc.def", 3, true, 7},
        {u"abc.def", 7, false, 3},
        {u"abc.def", 3, false, 0},
        {u"abc.", 4, false, 0},
        {u"window.frame.size", 17, false, 12},
        {u"window.frame.size", 13, false, 6},
        {u"a.b.c", 0, true, 2},
        {u"hello world", 0, true, 5},
        // Outside the text the inherited result stands (no window of negative length is searched).
        {u"abc.def", 7, true, 7},
        {u"abc.def", -1, false, 0},
        {u"abc.def", 9, false, 0},
        {u"", 0, true, 0},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(testing::Message() << QString::fromUtf16(c.text).toStdString() << " from " << c.index
                                        << (c.forward ? " forward" : " backward"));
        TextStorage text;
        text.replaceCharacters(Range(0, 0), QStringView(c.text));
        EXPECT_EQ(text.nextWordFromIndex(c.index, c.forward), c.result);
    }
}

TEST_F(TextStorageTest, NonContiguousLayoutFollowsTheFirstLayoutManager) {
    // With no layout manager to ask, the answer is yes.
    EXPECT_TRUE(storage.shouldAllowNonContiguousLayout());
    FakeLayoutManager first;
    FakeLayoutManager second;
    storage.addLayoutManager(&first);
    storage.addLayoutManager(&second);
    // The second manager still allows it, so a negative answer can only come from the first.
    first.allows = false;
    EXPECT_FALSE(storage.shouldAllowNonContiguousLayout());
    // Set back to true so that the call below has something to turn off in both managers, not only
    // in the second.
    first.allows = true;
    storage.turnOffNonContiguousLayout();
    EXPECT_FALSE(first.allows);
    EXPECT_FALSE(second.allows);
}

TEST_F(TextStorageTest, OneSharedPlaceholderAttachment) {
    const TextAttachment &attachment = TextStorage::attachment();
    // The same object on each call, not merely an equal one.
    EXPECT_EQ(&attachment, &TextStorage::attachment());
    const AttachmentCell *cell = attachment.attachmentCell();
    ASSERT_NE(cell, nullptr);
    // The placeholder carries no picture; its look is described by the inset, width limit and
    // background checked below.
    EXPECT_TRUE(cell->image().isNull());
    EXPECT_EQ(cell->horizontalInset(), 4.0);
    EXPECT_EQ(cell->maxWidth(), 20.0);
    EXPECT_EQ(cell->backgroundColor(), QColor::fromRgbF(1.0, 0.84, 0.23, 1.0));
}
