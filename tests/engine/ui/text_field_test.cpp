#include "engine/ui/text_field.h"

#include "tests/support/themed.h"

#include <QLineEdit>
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

    EXPECT_FALSE(field->validate());
    EXPECT_TRUE(findText(window, "Заполните поле"));
    EXPECT_FALSE(findText(window, "В миллиграммах"));
    EXPECT_EQ(field->editor()->accessibleDescription(), "Заполните поле");

    field->setText("5");
    EXPECT_TRUE(field->validate());
    EXPECT_FALSE(findText(window, "Заполните поле"));
    EXPECT_TRUE(findText(window, "В миллиграммах"));
}

TEST(TextFieldTest, ALongErrorTakesTwoLinesAtMost) {
    TextField field({.label = "Доза"});
    const int bare = field.heightForWidth(200);
    field.setErrorText(QString("Слишком длинно. ").repeated(20));
    EXPECT_EQ(field.heightForWidth(200), bare + 4 + 2 * 17);
}

TEST(TextFieldTest, AClickOnTheFrameStartsTypingAndOnlyTheUsersEditsAreReported) {
    QStringList edits;
    int submits = 0;
    auto* field = new TextField({.label = "Телефон",
                                 .placeholder = "+7",
                                 .onChanged = [&](const QString& text) { edits.push_back(text); },
                                 .onSubmitted = [&] { ++submits; }});
    TestWindow window(new Column({new TextField({}), field}));
    EXPECT_EQ(field->editor()->placeholderText(), "") << "it would lie over the label";

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, field->pos() + QPoint(6, 30));
    EXPECT_EQ(field->editor()->placeholderText(), "+7");
    field->setText("8");
    window.press(Qt::Key_9);
    window.press(Qt::Key_Return);
    EXPECT_EQ(edits, QStringList{"89"});
    EXPECT_EQ(submits, 1);
}

TEST(TextFieldTest, ALabelKeptAboveLeavesRoomForThePlaceholderAtOnce) {
    const test::ScopedReducedAnimations still;
    auto* field = new TextField({.label = "Доза", .placeholder = "0,5", .labelAbove = true});
    const TestWindow window(new Column({new TextField({}), field}));
    EXPECT_FALSE(field->editor()->hasFocus());
    EXPECT_EQ(field->editor()->placeholderText(), "0,5");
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
