/*
 * Drives a single-line and a multi-line text field in real windows and checks what a user would
 * see, hear or get back from them. A field wraps an inner Qt editor, reached through `editor()`,
 * and the tests go in through both: `setText` for changes made by the program, keys, clicks and
 * pastes for those made by the user. The outcome is read from the texts found in the window, from
 * the size the field asks for, or from rendered strips of it. Lengths are counted in characters,
 * while caret positions are in UTF-16 units.
 */
#include "engine/ui/text_field.h"

#include "engine/runtime/text_checks.h"
#include "engine/ui/plain_text_field.h"
#include "engine/ui/text.h"
#include "tests/support/themed.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace veltram::engine {
namespace {

using test::findText;
using test::TestWindow;

TEST(TextFieldTest, ValidationPutsTheErrorInPlaceOfTheExplanation) {
    auto* field = new TextField(
        {.label = "Доза", .helper = "В миллиграммах", .validator = [](const QString& text) {
             return text.isEmpty() ? "Заполните поле" : "";
         }});
    const TestWindow window(new Column({field}));
    EXPECT_TRUE(findText(window, "В миллиграммах"));

    // The field starts empty, so the validator returns its message and `validate()` is false. An
    // empty string from it means that the value is valid.
    EXPECT_FALSE(field->validate());
    EXPECT_TRUE(findText(window, "Заполните поле"));
    EXPECT_FALSE(findText(window, "В миллиграммах"));
    // The message is also set as the editor's accessible description, so a screen reader gets it
    // with the input it belongs to.
    EXPECT_EQ(field->editor()->accessibleDescription(), "Заполните поле");

    field->setText("5");
    EXPECT_TRUE(field->validate());
    EXPECT_FALSE(findText(window, "Заполните поле"));
    // The explanation must come back once the error goes, so the error may only cover it and not
    // overwrite it.
    EXPECT_TRUE(findText(window, "В миллиграммах"));
}

TEST(TextFieldTest, ALongErrorTakesTwoLinesAtMost) {
    TextField field({.label = "Доза"});
    const int bare = field.heightForWidth(200);
    field.setErrorText(QString("Слишком длинно. ").repeated(20));
    // The message has 20 × 16 = 320 characters, far more than two lines hold at 200 px. The field
    // may still grow by 38 px only: 4 once, and 17 for each of the two lines.
    EXPECT_EQ(field.heightForWidth(200), bare + 4 + 2 * 17);
}

TEST(TextFieldTest, AnErrorAsksForNoMoreWidthThanTheExplanation) {
    // Both cases matter: without an explanation nothing else under the frame could account for
    // extra width, and with one the error replaces a shorter text. A hint that grew with the
    // message would shift the layout around the field on each failed check.
    for (const QString& helper : {QString(), QString("В миллиграммах")}) {
        TextField field({.label = "Доза", .helper = helper});
        const int before = field.sizeHint().width();
        field.setErrorText("Введите дозу больше нуля и не больше тысячи миллиграммов за раз");
        EXPECT_EQ(field.sizeHint().width(), before) << helper.toStdString();
        field.setErrorText({});
        EXPECT_EQ(field.sizeHint().width(), before) << helper.toStdString();
    }
}

TEST(TextFieldTest, AClickOnTheFrameStartsTypingAndOnlyTheUsersEditsAreReported) {
    // The callbacks capture these by reference. They are declared before the window, so they are
    // destroyed after it.
    QStringList edits;
    int submits = 0;
    auto* field = new TextField({.label = "Телефон",
                                 .placeholder = "+7",
                                 .onChanged = [&](const QString& text) { edits.push_back(text); },
                                 .onSubmitted = [&] { ++submits; }});
    // The empty field in front keeps the initial focus away from the one under test, whose
    // placeholder has to stay hidden until the click.
    TestWindow window(new Column({new TextField({}), field}));
    EXPECT_EQ(field->editor()->placeholderText(), "") << "it would lie over the label";

    // The point is 6 px from the field's left edge, on the frame and not on the text. `pos()` is
    // relative to the parent, so it fits the window's coordinates only while the column starts at
    // the window's origin.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, field->pos() + QPoint(6, 30));
    EXPECT_EQ(field->editor()->placeholderText(), "+7");
    // Set by the program, "8" must not reach `onChanged`. The typed 9 then gives one report with
    // the whole text, "89", and Return submits without adding another.
    field->setText("8");
    window.press(Qt::Key_9);
    window.press(Qt::Key_Return);
    EXPECT_EQ(edits, QStringList{"89"});
    EXPECT_EQ(submits, 1);
}

TEST(TextFieldTest, ALimitCountsAnEmojiAsOneCharacter) {
    // The emoji lies outside the basic plane, so it takes two UTF-16 units in a QString. A limit
    // on `size()` would count it twice.
    const QString emoji = QString::fromUtf8("🔥");
    auto* field = new TextField({.label = "Название"});
    limitCharacters(field->editor(), 4);
    TestWindow window(new Column({field}));
    field->setText("ab");
    field->editor()->end(false);
    field->editor()->insert(emoji + emoji + emoji);
    EXPECT_EQ(field->text(), "ab" + emoji + emoji) << "what was pasted beyond the limit is cut";
    // The caret stands after what was kept: 2 letters and 2 emoji of two units each, 2 + 4 = 6.
    EXPECT_EQ(field->editor()->cursorPosition(), 6);
    field->editor()->setFocus();
    window.press(Qt::Key_Z);
    EXPECT_EQ(field->text(), "ab" + emoji + emoji);

    field->setText(emoji.repeated(9));
    EXPECT_EQ(field->text(), emoji.repeated(4));
    // Position 2 lies between the first and the second emoji. An insertion there must be refused
    // as a whole, not accepted by pushing the last emoji out or splitting a pair.
    field->editor()->setCursorPosition(2);
    field->editor()->insert("x");
    EXPECT_EQ(field->text(), emoji.repeated(4)) << "a full field takes nothing more";
}

TEST(TextFieldTest, ALimitedFieldCountsItsCharactersUnderItUnlessToldNot) {
    const QString emoji = QString::fromUtf8("🔥");
    auto* counted = new TextField({.label = "Название", .text = "ab", .limit = 4});
    auto* quiet = new TextField({.label = "Ник", .limit = 4, .counter = false});
    TestWindow window(new Column({counted, quiet}));
    // Gathers the visible counters of both fields. The list therefore also proves that the field
    // with `counter = false` shows none, because a second entry would fail the comparison.
    const auto counters = [&] {
        QStringList found;
        for (const Text* text : window.findChildren<Text*>()) {
            if (text->isVisible() && text->text().endsWith(" / 4"))
                found.push_back(text->text());
        }
        return found;
    };
    EXPECT_EQ(counters(), QStringList{"2 / 4"});

    // One letter and three emoji make the four characters allowed, though they are seven UTF-16
    // units.
    counted->setText("a" + emoji.repeated(9));
    EXPECT_EQ(counted->text(), "a" + emoji.repeated(3));
    EXPECT_EQ(counters(), QStringList{"4 / 4"}) << "an emoji counts as one character";
    counted->setText({});
    counted->editor()->setFocus();
    window.press(Qt::Key_Z);
    EXPECT_EQ(counters(), QStringList{"1 / 4"});

    quiet->setText(emoji.repeated(9));
    EXPECT_EQ(quiet->text(), emoji.repeated(4)) << "the limit holds without the counter";
    EXPECT_EQ(counters(), QStringList{"1 / 4"});
}

TEST(PlainTextFieldTest, ALimitCountsAnEmojiAsOneCharacterAndOneUndoTakesAPasteBack) {
    const QString emoji = QString::fromUtf8("🔥");
    auto* field = new PlainTextField({.label = "Тема", .limit = 180});
    TestWindow window(new Column({field}));
    QPlainTextEdit* editor = field->editor();
    // The fallback text makes a missing counter fail with a readable value instead of an empty
    // string.
    const auto counter = [&] {
        for (const Text* text : window.findChildren<Text*>()) {
            if (text->text().endsWith(" / 180"))
                return text->text();
        }
        return QString("<no counter>");
    };
    field->setText(emoji.repeated(200));
    EXPECT_EQ(field->text(), emoji.repeated(180));
    EXPECT_EQ(counter(), "180 / 180");
    editor->setFocus();
    QTest::keyClicks(editor, "x");
    EXPECT_EQ(field->text(), emoji.repeated(180)) << "a full field takes nothing more";

    // These are 12 characters, and position 6 is right after the first word. The limit leaves 180
    // − 12 = 168 places, so 7 of the 175 pasted emoji are dropped. They must come off the paste,
    // not off the words after the caret.
    field->setText("начало конец");
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(6);
    editor->setTextCursor(cursor);
    QApplication::clipboard()->setText(emoji.repeated(175));
    editor->paste();
    EXPECT_EQ(field->text(), "начало" + emoji.repeated(168) + " конец");
    EXPECT_EQ(editor->textCursor().position(), 6 + 2 * 168);
    EXPECT_EQ(counter(), "180 / 180");
    // A single undo has to take back the paste and its trimming together. If the cut were an undo
    // step of its own, the text here would not be the one from before the paste.
    editor->undo();
    EXPECT_EQ(field->text(), "начало конец");
    EXPECT_EQ(counter(), "12 / 180");

    // With 178 letters there is room for two more, so the key's three letters are cut to "аб"
    // rather than refused.
    field->setText(QString(178, u'т'));
    editor->moveCursor(QTextCursor::End);
    // A key that types three letters at once, as a keyboard layout may.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "абв");
    QApplication::sendEvent(editor, &typed);
    EXPECT_EQ(field->text(), QString(178, u'т') + "аб");
}

TEST(PlainTextFieldTest, AHintWithoutALabelNamesTheFieldAndWrapsInIt) {
    const QString hint = "Задайте вопрос или напишите, как прошла тренировка…";
    auto* field = new PlainTextField({.minLines = 2, .maxLines = 6, .placeholder = hint});
    TestWindow window(new Column({field}), {600, 400});
    QPlainTextEdit* editor = field->editor();
    EXPECT_EQ(editor->accessibleName(), hint);
    EXPECT_EQ(editor->placeholderText(), hint);
    // Taken at 600 px, before the window is narrowed, as the height to compare with.
    const int wide = editor->height();
    // Narrow, the hint takes more lines and the field grows to show them.
    window.resize(160, 400);
    QApplication::processEvents();
    EXPECT_GT(editor->height(), wide);
    // Any text hides the hint, so the height must now follow the short text alone and fall back,
    // although the window is still narrow.
    editor->setPlainText("Ок");
    QApplication::processEvents();
    EXPECT_EQ(editor->height(), wide);
}

TEST(TextFieldTest, ALabelKeptAboveLeavesRoomForThePlaceholderAtOnce) {
    // Without animations the strips rendered below show the final state, not a label on its way.
    const test::ScopedReducedAnimations still;
    auto* field = new TextField({.label = "Доза", .placeholder = "0,5", .labelAbove = true});
    const TestWindow window(new Column({new TextField({}), field}));
    EXPECT_FALSE(field->editor()->hasFocus());
    EXPECT_EQ(field->editor()->placeholderText(), "0,5");
    // The first strip covers the top 12 px, where a raised label stands, and the second the 20 px
    // from y = 24, where the typed text goes. Both are compared with a plain field of the same
    // label, also unfocused. Images of different sizes are unequal whatever they show, so the two
    // fields need the same width.
    const QImage above = test::render(*field, QRect(0, 0, field->width(), 12));
    const QImage inside = test::render(*field, QRect(0, 24, field->width(), 20));
    auto* plain = new TextField({.label = "Доза"});
    const TestWindow other(new Column({new TextField({}), plain}));
    EXPECT_NE(above, test::render(*plain, QRect(0, 0, plain->width(), 12)))
        << "the label stands in the frame's top edge";
    EXPECT_NE(inside, test::render(*plain, QRect(0, 24, plain->width(), 20)));
}

} // namespace
} // namespace veltram::engine
