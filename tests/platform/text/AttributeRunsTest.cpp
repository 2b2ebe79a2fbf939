/*
 * Tests AttributeRuns, which maps the characters of a text to attribute dictionaries and reports
 * them as maximal runs. Small cases are spelled as letter strings: runsOf builds the runs, an edit
 * is applied, and describe walks them back into a string. A long random test applies each edit to
 * both the runs and a plain vector holding one dictionary index per character, then compares the
 * two. Both ways of reading back also call checkInvariants, so a damaged structure shows up even
 * where lookups still answer correctly.
 */
#include "platform/text/AttributeRuns.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <string>

namespace {

// Texts are written one letter per character: '.' is the empty dictionary, a letter one with that
// letter as its value. Run boundaries read back as '|'.
AttributeDictionary dictionaryOf(char letter) {
    if (letter == '.')
        return AttributeDictionary();
    return AttributeDictionary({{QStringLiteral("Letter"), QString(QChar(letter))}});
}

// The inverse of dictionaryOf. A dictionary that is not empty must hold a "Letter" string of at
// least one character, as at(0) needs one.
char letterOf(const AttributeDictionary &attributes) {
    return attributes.isEmpty() ? '.'
                                : attributes.value(QStringLiteral("Letter")).toString().at(0).toLatin1();
}

AttributeRuns runsOf(const std::string &letters) {
    AttributeRuns runs;
    // The characters must exist before they can be given attributes. Setting them one at a time
    // also makes equal neighbours merge: "aab" takes three calls and ends as two runs.
    runs.replaceCharacters(Range(0, 0), qint64(letters.size()));
    for (std::size_t i = 0; i < letters.size(); ++i)
        runs.setAttributes(dictionaryOf(letters[i]), Range(qint64(i), 1));
    return runs;
}

std::string describe(const AttributeRuns &runs) {
    // Each lookup reports its whole run, and the next one starts at that run's end, so "aabb"
    // reads back as "aa|bb". Two adjacent runs with equal attributes would show as "a|a", which is
    // how a missed merge becomes visible.
    runs.checkInvariants();
    std::string text;
    Range run;
    for (qint64 at = 0; at < runs.length(); at = run.end()) {
        const char letter = letterOf(runs.attributesAt(at, &run));
        // Also guards the loop: a run of length zero would leave `at` where it is and the walk
        // would never finish.
        if (run.location != at || run.length <= 0)
            return "broken run at " + std::to_string(at);
        if (at > 0)
            text += '|';
        text.append(std::size_t(run.length), letter);
    }
    return text;
}

// An edit: the characters in range replaced by newLength others (letter 0), or letter set on range.
struct EditCase {
    // A letter of 0 selects replaceCharacters and any other selects setAttributes, which ignores
    // newLength. The letter '.' is not 0, so it sets the empty dictionary.
    const char *name;
    const char *before;
    Range range;
    qint64 newLength;
    char letter;
    const char *after;
};

class AttributeRunsEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(AttributeRunsEditTest, EditsReadBackAsMaximalRuns) {
    const EditCase &edit = GetParam();
    AttributeRuns runs = runsOf(edit.before);
    if (edit.letter)
        runs.setAttributes(dictionaryOf(edit.letter), edit.range);
    else
        runs.replaceCharacters(edit.range, edit.newLength);
    EXPECT_EQ(describe(runs), edit.after);
}

// New characters take the attributes of the first one replaced, or of the one before when nothing
// is replaced. In "aabbccdd", Range(1, 6) leaves the first 'a' and the last 'd'; the two new
// characters copy the 'a' at index 1, giving "aaa|d". In "aabb", Range(3, 5) is cut to the one
// character at index 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeRunsEditTest,
    testing::Values(EditCase{"InsertIntoEmptyText", "", Range(0, 0), 3, 0, "..."},
                    EditCase{"InsertAtStartTakesTheFirstCharacter", "aabb", Range(0, 0), 2, 0, "aaaa|bb"},
                    EditCase{"InsertAtEndTakesTheLastCharacter", "aabb", Range(4, 0), 1, 0, "aa|bbb"},
                    EditCase{"InsertAtBoundaryTakesTheCharacterBefore", "aabb", Range(2, 0), 1, 0, "aaa|bb"},
                    EditCase{"ReplaceAcrossRunsTakesTheFirstReplaced", "aabbccdd", Range(1, 6), 2, 0,
                             "aaa|d"},
                    EditCase{"DeletingARunMergesEqualNeighbours", "aabaa", Range(2, 1), 0, 0, "aaaa"},
                    EditCase{"DeleteToTheEnd", "aabb", Range(1, 3), 0, 0, "a"},
                    EditCase{"DeleteEverything", "a.b.", Range(0, 4), 0, 0, ""},
                    EditCase{"ReplacePastTheEndIsClamped", "aabb", Range(3, 5), 1, 0, "aa|bb"},
                    EditCase{"SetInsideARun", "aaaa", Range(1, 2), 0, 'b', "a|bb|a"},
                    EditCase{"SetMergesWithBothNeighbours", "abab", Range(1, 1), 0, 'a', "aaa|b"},
                    EditCase{"SetAcrossRuns", "aabbcc", Range(1, 4), 0, 'd', "a|dddd|c"},
                    EditCase{"SetEverything", "ab.ab", Range(0, 5), 0, 'c', "ccccc"},
                    EditCase{"SetTheEmptyDictionary", "aba", Range(1, 1), 0, '.', "a|.|a"},
                    EditCase{"SetEmptyRangeChangesNothing", "aabb", Range(2, 0), 0, 'c', "aa|bb"}),
    [](const testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

TEST(AttributeRunsTest, OutsideTheTextIsEmptyAtTheClampedIndex) {
    const AttributeRuns runs = runsOf("ab");
    for (const auto &[index, location] : {std::pair<qint64, qint64>{-3, 0}, {2, 2}, {9, 2}}) {
        SCOPED_TRACE(index);
        // Starts with a range that no case expects, so a lookup that left it untouched would fail.
        Range range(7, 7);
        EXPECT_EQ(runs.attributesAt(index, &range), AttributeDictionary());
        EXPECT_EQ(range, Range(location, 0));
    }
    Range range(7, 7);
    EXPECT_EQ(AttributeRuns().attributesAt(0, &range), AttributeDictionary());
    EXPECT_EQ(range, Range(0, 0));
}

TEST(AttributeRunsTest, CopiesAreIndependentAndMovesLeaveAnEmptyText) {
    AttributeRuns original = runsOf(std::string(300, 'a') + std::string(300, 'b'));
    AttributeRuns copy = original;
    // Covers 100 up to 500 and so crosses the boundary at 300, leaving 100 characters on either
    // side. The original must not see the change.
    copy.setAttributes(dictionaryOf('c'), Range(100, 400));
    EXPECT_EQ(describe(original), std::string(300, 'a') + '|' + std::string(300, 'b'));
    EXPECT_EQ(describe(copy),
              std::string(100, 'a') + '|' + std::string(400, 'c') + '|' + std::string(100, 'b'));
    AttributeRuns moved = std::move(copy);
    // Reading a moved-from object is deliberate: the class must leave an empty text behind, and
    // one that can be assigned to again.
    EXPECT_EQ(describe(copy), "");
    EXPECT_EQ(moved.length(), 600);
    copy = moved;
    EXPECT_EQ(describe(copy), describe(moved));
}

// The whole text against a per-character model of dictionary indices.
void expectMatchesModel(const AttributeRuns &runs, const std::vector<int> &model,
                        const std::vector<AttributeDictionary> &dictionaries) {
    runs.checkInvariants();
    ASSERT_EQ(runs.length(), qint64(model.size()));
    Range run;
    for (qint64 at = 0; at < runs.length(); at = run.end()) {
        const AttributeDictionary &attributes = runs.attributesAt(at, &run);
        ASSERT_EQ(run.location, at);
        ASSERT_GT(run.length, 0);
        for (qint64 i = at; i < run.end(); ++i)
            ASSERT_EQ(dictionaries[std::size_t(model[std::size_t(i)])], attributes) << "at " << i;
        if (run.end() < runs.length()) {
            // Comparing indices is enough because the four dictionaries differ from one another.
            // Equal indices on both sides of a boundary mean that two runs should have been one.
            ASSERT_NE(model[std::size_t(run.end())], model[std::size_t(at)]) << "runs split at " << run.end();
        }
    }
}

// The run holding index, from the model: the dictionary and the maximal range around it.
void expectLookupMatchesModel(const AttributeRuns &runs, const std::vector<int> &model,
                              const std::vector<AttributeDictionary> &dictionaries, qint64 index) {
    // Widens from index in both directions while the value stays the same. For the model 0 1 1 2
    // and index 2, start becomes 1 and end 3, so the run must be Range(1, 2). The index must lie
    // inside the model.
    const int value = model[std::size_t(index)];
    qint64 start = index;
    while (start > 0 && model[std::size_t(start - 1)] == value)
        --start;
    qint64 end = index + 1;
    while (end < qint64(model.size()) && model[std::size_t(end)] == value)
        ++end;
    Range run;
    EXPECT_EQ(runs.attributesAt(index, &run), dictionaries[std::size_t(value)]) << "at " << index;
    EXPECT_EQ(run, Range(start, end - start)) << "at " << index;
}

// Thousands of edits on a text of thousands of short runs, deep enough for inner nodes to split,
// spill and merge; now and then an edit spans thousands of runs.
TEST(AttributeRunsTest, RandomEditsMatchPerCharacterModel) {
    const std::vector<AttributeDictionary> dictionaries{AttributeDictionary(), dictionaryOf('a'),
                                                        dictionaryOf('b'), dictionaryOf('c')};
    // A fixed seed repeats the same edits on each run, so a failing step can be reproduced.
    QRandomGenerator random(1226);
    // Gives 0 up to bound - 1. The bound must be at least 1, hence size + 1 for a location and the
    // check for an empty model before probing.
    const auto pick = [&](qint64 bound) { return qint64(random.bounded(quint32(bound))); };
    AttributeRuns runs;
    std::vector<int> model(30000, 0);
    runs.replaceCharacters(Range(0, 0), qint64(model.size()));
    for (std::size_t i = 0; i < model.size(); ++i) {
        model[i] = int(pick(4));
        runs.setAttributes(dictionaries[std::size_t(model[i])], Range(qint64(i), 1));
    }
    expectMatchesModel(runs, model, dictionaries);
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const qint64 size = qint64(model.size());
        const qint64 location = pick(size + 1);
        // Cut to the text because the model's fill_n and erase do not clamp: with size 100 and
        // location 98, a pick of 5 becomes 2. Each 37th step may span up to 5999 characters.
        const qint64 length = std::min(pick(step % 37 == 0 ? 6000 : 6), size - location);
        if (step % 25 == 0) {
            // A colouring pass, one character at a time, keeps the text split into short runs.
            for (qint64 i = location; i < std::min(size, location + 3000); ++i) {
                const int value = int(pick(4));
                runs.setAttributes(dictionaries[std::size_t(value)], Range(i, 1));
                model[std::size_t(i)] = value;
            }
        } else if (step % 2 == 0) {
            const int value = int(pick(4));
            runs.setAttributes(dictionaries[std::size_t(value)], Range(location, length));
            std::fill_n(model.begin() + location, length, value);
        } else {
            // Deletions a little outweigh insertions at small sizes and the other way round at large.
            const qint64 newLength = pick(step % 41 == 0 ? 5000 : (size > 30000 ? 6 : 9));
            // Repeats the inheritance rule for the model: the first replaced character, else the
            // one before, else the first of the text, else index 0, the empty dictionary. It must
            // be read before the erase below removes that character.
            int value = 0;
            if (length > 0)
                value = model[std::size_t(location)];
            else if (size > 0)
                value = model[std::size_t(std::max<qint64>(location - 1, 0))];
            runs.replaceCharacters(Range(location, length), newLength);
            model.erase(model.begin() + location, model.begin() + location + length);
            model.insert(model.begin() + location, std::size_t(newLength), value);
        }
        runs.checkInvariants();
        ASSERT_EQ(runs.length(), qint64(model.size()));
        // Eight random lookups keep each step cheap; the comparison of the whole text is left to
        // each 200th step.
        for (int probe = 0; probe < 8 && !model.empty(); ++probe)
            expectLookupMatchesModel(runs, model, dictionaries, pick(qint64(model.size())));
        if (step % 200 == 0)
            expectMatchesModel(runs, model, dictionaries);
    }
    // The last full comparison in the loop is at step 3800, so this one covers the edits after it.
    expectMatchesModel(runs, model, dictionaries);
}

} // namespace
