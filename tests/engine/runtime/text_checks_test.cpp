/*
 * Checks the text helpers: patterns that must cover a whole text, lengths counted in code points,
 * and texts cut to a limit with the cursor moved along. Positions in a QString count UTF-16 units
 * while the limits count characters, so an emoji takes two of the former and one of the latter.
 * Tables pair inputs with results.
 */
#include "engine/runtime/text_checks.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using namespace engine;

TEST(WholeTextPattern, MatchesOnlyTheWholeTextWithoutAFinalLineBreak) {
    const WholeTextPattern id("[0-9a-f]{4}");
    // The condition on the whole text has to hold for both branches: "ab" must match although "a"
    // is tried first, and "abc" must not.
    const WholeTextPattern either("a|ab");
    const WholeTextPattern caseless("ok", QRegularExpression::CaseInsensitiveOption);
    struct Case {
        // A reference, so the patterns above have to outlive the table.
        const WholeTextPattern& pattern;
        QString text;
        bool matches;
    };
    for (const Case& c : std::initializer_list<Case>{{id, "09af", true},
                                                     {id, "09af\n", false},
                                                     {id, "09af\r\n", false},
                                                     {id, "\n09af", false},
                                                     {id, "09\naf", false},
                                                     {id, "09af0", false},
                                                     {id, "", false},
                                                     {either, "ab", true},
                                                     {either, "a", true},
                                                     {either, "abc", false},
                                                     {caseless, "OK", true},
                                                     {caseless, "OK\n", false}}) {
        EXPECT_EQ(c.pattern.matches(c.text), c.matches) << c.text.toStdString();
        EXPECT_EQ(c.pattern.match(c.text).hasMatch(), c.matches) << c.text.toStdString();
    }
    const WholeTextPattern range("([0-9]+)-([0-9]+)");
    // Group 2 is still the caller's second bracket, so whatever ties the pattern to the whole text
    // may not add a numbered group.
    EXPECT_EQ(range.match("12-345").captured(2), "345");
    EXPECT_FALSE(range.match("12-345\n").hasMatch());
}

TEST(Characters, CountCodePointsSoThatAnEmojiIsOne) {
    const QString emoji = QString::fromUtf8("😀");
    // Half of a surrogate pair on its own. It counts as one character, and must not swallow the
    // emoji that follows it: lone + emoji is three units and two characters.
    const QString lone(QChar(0xD83D));
    struct Case {
        QString text;
        qsizetype count;
    };
    for (const Case& c : std::initializer_list<Case>{{"", 0},
                                                     {"Ёж", 2},
                                                     {emoji, 1},
                                                     {emoji + emoji + "a", 3},
                                                     {QString::fromUtf8("👍🏽"), 2},
                                                     {lone, 1},
                                                     {"a" + lone + "b", 3},
                                                     {lone + emoji, 2}})
        EXPECT_EQ(characterCount(c.text), c.count) << c.text.toStdString();

    // Three characters in four units, so the first two characters are a prefix of three units. A
    // count beyond the end, as 10 below, gives the whole text.
    const QString text = "a" + emoji + "b";
    EXPECT_EQ(leadingCharacters(text, 0), u"");
    EXPECT_EQ(leadingCharacters(text, 1), u"a");
    EXPECT_EQ(leadingCharacters(text, 2).toString(), "a" + emoji);
    EXPECT_EQ(leadingCharacters(text, 3).toString(), text);
    EXPECT_EQ(leadingCharacters(text, 10).toString(), text);
}

TEST(Characters, AnInsertionBeyondTheLimitIsCutBeforeTheCursorFirst) {
    const QString e = QString::fromUtf8("😀");
    struct Case {
        QString text;
        // Counted in UTF-16 units, as is cursorAfter, whereas limit counts characters.
        qsizetype cursor;
        qsizetype limit;
        QString kept;
        qsizetype cursorAfter;
    };
    // In the third row five characters face a limit of 3, so two emoji go just before the cursor,
    // and 7 minus their four units leaves it at 3.
    for (const Case& c :
         std::initializer_list<Case>{{"abc", 3, 3, "abc", 3},
                                     {"abcd", 4, 3, "abc", 3},
                                     {"a" + e + e + e + "b", 7, 3, "a" + e + "b", 3},
                                     {"ab" + e + e + "cd", 6, 5, "ab" + e + "cd", 4},
                                     // The cursor stood inside a pair: the whole character goes.
                                     {"ab" + e + e + "cd", 5, 5, "ab" + e + "cd", 4},
                                     // Nothing before the cursor left to cut: the end goes.
                                     {"abcdef", 1, 3, "bcd", 0},
                                     {e + e + e + e, 0, 2, e + e, 0}}) {
        qsizetype cursor = c.cursor;
        // The cursor is passed in and changed by the call. For "abcdef" with the cursor at 1 and a
        // limit of 3, "a" goes first, which puts the cursor at 0, and then "ef" goes from the end.
        EXPECT_EQ(withinCharacters(c.text, cursor, c.limit), c.kept) << c.text.toStdString();
        EXPECT_EQ(cursor, c.cursorAfter) << c.text.toStdString();
    }
}

} // namespace
} // namespace veltram::test
