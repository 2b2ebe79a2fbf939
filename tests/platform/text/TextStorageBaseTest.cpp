/*
 * Checks how a text storage reports edits and answers questions about attributes and words. An
 * edit outside a group is processed at once; inside guards, edits are merged and reported when the
 * outermost guard ends. Each report goes to the attached layout managers and to the
 * didProcessEditing signal, after attributes have been fixed. Further tests cover lifetimes on
 * both sides, runs within a limit, dictionary equality, and word boundaries up to and past the
 * reach of 32-bit iterators.
 */
#include "platform/text/TextStorageBase.h"

#include "platform/text/RopeNode.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextEditingGuard.h"
#include "platform/text/TextStorageObserver.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// One report of processed changes. The mask is 1 for attributes, 2 for characters and 3 for both;
// the range is in the text as it is after the edit, and delta is the change in length.
struct ProcessedEdit {
    int mask;
    Range range;
    qint64 delta;
    Range invalidated;
    friend bool operator==(const ProcessedEdit &, const ProcessedEdit &) = default;
};

// GoogleTest uses this operator to print an edit when a comparison fails.
std::ostream &operator<<(std::ostream &out, const ProcessedEdit &edit) {
    return out << "mask " << edit.mask << " range (" << edit.range.location << ", " << edit.range.length
               << ") delta " << edit.delta;
}

// Keeps every report in order, so a test can check both the content and the number of
// notifications.
class RecordingLayoutManager : public TextStorageObserver {
public:
    void processEditingForTextStorage(TextStorageBase *, int mask, Range range, qint64 delta,
                                      Range invalidated) override {
        edits.push_back({mask, range, delta, invalidated});
    }
    bool allowsNonContiguousLayout() const override { return true; }
    void setAllowsNonContiguousLayout(bool) override {}

    std::vector<ProcessedEdit> edits;
};

// A storage whose fixing changes attributes, as a subclass that repairs runs would.
class FixingStorage : public TextStorageBase {
public:
    void fixAttributesInRange(Range range) override {
        // The attribute added below is itself an edit made during processing; the counter shows
        // whether it sets off another round of fixing.
        ++fixes;
        addAttribute(QStringLiteral("Fixed"), true, range);
    }
    int fixes = 0;
};

// The edit runs on a storage that already holds ten digits. An empty expected list means that
// nothing may be reported.
struct EditCase {
    const char *name;
    std::function<void(TextStorageBase &)> edit;
    std::vector<ProcessedEdit> expected;
};

const QString ten = QStringLiteral("0123456789");

// "word word …" past 2^31 units, in a rope whose nodes are shared: a few kilobytes of memory.
class HugeText : public TextBuffer {
public:
    HugeText() {
        // The piece has 5 * 400 = 2000 units, and 21 doublings make 2000 * 2^21 = 4194304000. Both
        // sides of each concat are the same node, so a doubling copies no text.
        m_root = RopeNode::build(QString(QStringLiteral("word ")).repeated(400));
        for (int i = 0; i < 21; ++i)
            m_root = RopeNode::concat(m_root, m_root);
    }
};

// Answers string() with the huge rope, so the word functions can be tested without inserting that
// much text.
class HugeStorage : public TextStorageBase {
public:
    const TextBuffer &string() const override { return text; }
    HugeText text;
};

} // namespace

TEST(TextStorageBaseTest, EditsAreReportedOncePerGroupWithTheirRangeAndDelta) {
    const AttributeDictionary bold({{QStringLiteral("Bold"), true}});
    const std::vector<EditCase> cases{
        {"replace 3 by 5",
         [](TextStorageBase &s) { s.replaceCharacters(Range(2, 3), u"abcde"); },
         {{2, {2, 5}, 2, {2, 5}}}},
        {"set attributes",
         [&](TextStorageBase &s) { s.setAttributes(bold, Range(1, 4)); },
         {{1, {1, 4}, 0, {1, 4}}}},
        {"two edits ungrouped",
         [](TextStorageBase &s) {
             s.replaceCharacters(Range(0, 1), u"");
             // Location 5 counts in the text already shortened by the first edit, which was
             // reported on its own.
             s.replaceCharacters(Range(5, 0), u"x");
         },
         {{2, {0, 0}, -1, {0, 0}}, {2, {5, 1}, 1, {5, 1}}}},
        {"insert then delete before it, grouped",
         [](TextStorageBase &s) {
             const TextEditingGuard group(s);
             // The insertion marks {8, 3}. Deleting two units before it moves that to {6, 3}, and
             // joining it with the deletion point at 0 gives {0, 9}. The delta is 3 - 2 = 1.
             s.replaceCharacters(Range(8, 0), u"abc");
             s.replaceCharacters(Range(0, 2), u"");
         },
         {{2, {0, 9}, 1, {0, 9}}}},
        {"characters and attributes, nested groups",
         [&](TextStorageBase &s) {
             const TextEditingGuard outer(s);
             s.replaceCharacters(Range(9, 1), u"");
             {
                 // The end of the inner guard must not report anything, because the outer group is
                 // still open and has another change to come.
                 const TextEditingGuard inner(s);
                 s.setAttributes(bold, Range(2, 2));
             }
             s.addAttribute(QStringLiteral("Italic"), true, Range(0, 1));
         },
         {{3, {0, 9}, -1, {0, 9}}}},
        {"empty group", [](TextStorageBase &s) { const TextEditingGuard group(s); }, {}},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        TextStorageBase storage;
        // The digits go in before anything listens, so this first insertion is not among the
        // recorded edits.
        storage.replaceCharacters(Range(0, 0), ten);
        RecordingLayoutManager layoutManager;
        storage.addLayoutManager(&layoutManager);
        std::vector<ProcessedEdit> signalled;
        QObject::connect(&storage, &TextStorageBase::didProcessEditing, [&] {
            // The signal's handler reads the edit from the storage, so the mask, range and delta
            // must still be set while it is emitted. They are cleared only afterwards, as the last
            // check in the loop shows.
            signalled.push_back({storage.editedMask(), storage.editedRange(), storage.changeInLength(),
                                 storage.editedRange()});
        });
        c.edit(storage);
        storage.checkInvariants();
        EXPECT_EQ(layoutManager.edits, c.expected);
        EXPECT_EQ(signalled, c.expected);
        EXPECT_EQ(storage.editedMask(), 0);
    }
}

TEST(TextStorageBaseTest, ChangesMadeWhileFixingJoinTheEditBeingProcessed) {
    FixingStorage storage;
    RecordingLayoutManager layoutManager;
    storage.addLayoutManager(&layoutManager);
    storage.replaceCharacters(Range(0, 0), u"abcdef");
    EXPECT_EQ(storage.fixes, 1);
    // One report with mask 3 covers both the typed characters and the attribute added by fixing; a
    // second report would mean that the change had opened an edit of its own.
    EXPECT_EQ(layoutManager.edits, (std::vector<ProcessedEdit>{{3, {0, 6}, 6, {0, 6}}}));
    EXPECT_EQ(storage.attribute(QStringLiteral("Fixed"), 3, nullptr), QVariant(true));
}

TEST(TextStorageBaseTest, LayoutManagersAndStoragesForgetEachOther) {
    auto storage = std::make_unique<TextStorageBase>();
    RecordingLayoutManager kept;
    {
        // Destroyed at the end of this block while still attached, so the storage has to drop its
        // pointer or the next edit would call a dead object.
        RecordingLayoutManager gone;
        storage->addLayoutManager(&kept);
        storage->addLayoutManager(&gone);
        EXPECT_EQ(gone.textStorage(), storage.get());
    }
    EXPECT_EQ(storage->layoutManagers(), QList<TextStorageObserver *>{&kept});
    storage->replaceCharacters(Range(0, 0), u"a");
    EXPECT_EQ(kept.edits.size(), 1u);
    // Now the storage goes first, and the observer that remains must not keep a dangling pointer
    // to it.
    storage.reset();
    EXPECT_EQ(kept.textStorage(), nullptr);
}

TEST(TextStorageBaseTest, LongestEffectiveRangeWalksRunsWithinTheLimit) {
    TextStorageBase storage;
    storage.replaceCharacters(Range(0, 0), QString(15, u'x'));
    const QString a = QStringLiteral("A");
    // The runs are 0 to 5 with A = 1 and B = 1, 5 to 10 with A = 1 alone, and 10 to 15 with A = 2.
    storage.setAttributes(AttributeDictionary({{a, 1}, {QStringLiteral("B"), 1}}), Range(0, 5));
    storage.setAttributes(AttributeDictionary({{a, 1}}), Range(5, 5));
    storage.setAttributes(AttributeDictionary({{a, 2}}), Range(10, 5));
    Range effective;
    // Without a limit the range is that of the stored run, even though the run before it has the
    // same value for A.
    EXPECT_EQ(storage.attribute(a, 7, &effective), QVariant(1));
    EXPECT_EQ(effective, Range(5, 5));
    Range longest;
    // With a limit, neighbouring runs that agree on A are joined whatever their other attributes,
    // and the result is cut to the limit.
    EXPECT_EQ(storage.attribute(a, 7, &longest, Range(0, 15)), QVariant(1));
    EXPECT_EQ(longest, Range(0, 10));
    storage.attribute(a, 7, &longest, Range(3, 5));
    EXPECT_EQ(longest, Range(3, 5));
    // A missing attribute has a range too: B is absent from 5 to 15, across two runs with
    // different values of A.
    EXPECT_FALSE(storage.attribute(QStringLiteral("B"), 12, &longest, Range(0, 15)).isValid());
    EXPECT_EQ(longest, Range(5, 10));

    std::vector<std::pair<QVariant, Range>> runs;
    storage.enumerateAttribute(a, Range(2, 13), [&](const QVariant &value, Range range, bool *) {
        runs.emplace_back(value, range);
    });
    EXPECT_EQ(runs, (std::vector<std::pair<QVariant, Range>>{{1, {2, 8}}, {2, {10, 5}}}));
    // With A gone everywhere, the enumeration makes one call with an invalid value for the whole
    // range.
    storage.removeAttribute(a, Range(0, 15));
    storage.enumerateAttribute(a, Range(0, 15), [&](const QVariant &value, Range range, bool *stop) {
        EXPECT_FALSE(value.isValid());
        EXPECT_EQ(range, Range(0, 15));
        *stop = true;
    });
}

TEST(TextStorageBaseTest, EqualDictionariesAreOneAndAttachmentsCompareByIdentity) {
    const QString name = QStringLiteral("N");
    // Equality depends on the content and not on how a dictionary was built, whether in one go or
    // by adding to an empty one.
    EXPECT_EQ(AttributeDictionary({{name, 1}}), AttributeDictionary().adding(name, 1));
    EXPECT_NE(AttributeDictionary({{name, 1}}), AttributeDictionary({{name, 2}}));
    EXPECT_EQ(AttributeDictionary({{name, 1}}).removing(name), AttributeDictionary());
    const TextAttachment first(std::make_unique<AttachmentCell>());
    const TextAttachment second(std::make_unique<AttachmentCell>());
    const TextAttachment copy = first;
    EXPECT_EQ(AttributeDictionary({{name, QVariant::fromValue(first)}}),
              AttributeDictionary({{name, QVariant::fromValue(copy)}}));
    EXPECT_NE(AttributeDictionary({{name, QVariant::fromValue(first)}}),
              AttributeDictionary({{name, QVariant::fromValue(second)}}));
    // The cell belongs to the attachment, not to one handle of it.
    auto cell = std::make_unique<AttachmentCell>();
    // The plain pointer is taken before the move, which leaves the unique_ptr empty.
    const AttachmentCell *replacement = cell.get();
    copy.setAttachmentCell(std::move(cell));
    EXPECT_EQ(first.attachmentCell(), replacement);
}

// The word is what a double click at the index selects; forward and backward are where the next
// word movement stops in each direction.
struct WordCase {
    const char16_t *text;
    qint64 index;
    Range word;
    qint64 forward;
    qint64 backward;
};

TEST(TextStorageBaseTest, WordsFollowIcuWordBoundaries) {
    // A double click on a space selects just the space, and one at the end of the text takes the
    // last word. Dots between letters do not break a word, so "window.frame.size" is one of 17
    // units. Moving forward from the comma in "a, b" passes comma and space and stops after b, at
    // 4.
    const WordCase cases[] = {
        {u"hello world", 1, {0, 5}, 5, 0},
        {u"hello world", 5, {5, 1}, 11, 0},
        {u"hello world", 7, {6, 5}, 11, 6},
        {u"hello world", 11, {6, 5}, 11, 6},
        {u"window.frame.size", 8, {0, 17}, 17, 0},
        {u"a, b", 1, {1, 1}, 4, 0},
        {u"", 0, {0, 0}, 0, 0},
    };
    for (const WordCase &c : cases) {
        SCOPED_TRACE(testing::Message() << QString::fromUtf16(c.text).toStdString() << " at " << c.index);
        TextStorageBase storage;
        storage.replaceCharacters(Range(0, 0), QStringView(c.text));
        EXPECT_EQ(storage.doubleClickAtIndex(c.index), c.word);
        EXPECT_EQ(storage.nextWordFromIndex(c.index, true), c.forward);
        EXPECT_EQ(storage.nextWordFromIndex(c.index, false), c.backward);
    }
}

// ICU's iterators count in int32_t: words end where they stop, and past that nothing moves.
TEST(TextStorageBaseTest, WordsBeyondTheIteratorsReachStayPut) {
    const HugeStorage storage;
    // The limit is 2^31 - 1 = 2147483647. Words start at multiples of 5, and limit - 2 is one, so
    // that word has only two of its four letters below the limit.
    constexpr qint64 limit = std::numeric_limits<int32_t>::max();
    ASSERT_GT(storage.length(), limit + 16);
    const struct {
        const char *name;
        qint64 index;
        Range word;
        qint64 forward;
        qint64 backward;
    } cases[] = {
        {"near the start", 7, {5, 4}, 9, 5},
        // The word at limit - 2 ends past the limit: the iterators see it cut there.
        {"a word across the limit", limit - 1, {limit - 2, 2}, limit, limit - 2},
        {"past the limit", limit + 3, {limit + 3, 1}, limit + 3, limit + 3},
        {"past the end", 3 * limit, {storage.length() - 1, 1}, storage.length(), storage.length()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(storage.doubleClickAtIndex(c.index), c.word);
        EXPECT_EQ(storage.nextWordFromIndex(c.index, true), c.forward);
        EXPECT_EQ(storage.nextWordFromIndex(c.index, false), c.backward);
    }
}
