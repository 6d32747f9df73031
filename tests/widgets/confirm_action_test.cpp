#include "widgets/confirm_action.h"

#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "tests/support/screens_test.h"
#include "tests/support/widgets.h"

namespace veltram::test {
namespace {

class ConfirmActionTest : public FormFixture {
protected:
    void SetUp() override { openPage(keyed("home")); }

    Task<bool> ask(bool destructive) {
        auto asking = confirmAction(&navigator(), {.title = "Удалить запись?",
                                                   .text = "Замер будет удалён",
                                                   .action = "Удалить",
                                                   .confirmKey = "yes",
                                                   .cancelKey = "no",
                                                   .destructive = destructive});
        settle();
        return asking;
    }

    /// The colour the confirming button is filled with, read off its top edge's middle.
    QColor fill() const {
        QWidget* button = visible("yes");
        return button->grab().toImage().pixelColor(button->width() / 2, 3);
    }
};

TEST_F(ConfirmActionTest, OnlyTheConfirmingButtonAnswersYes) {
    struct Case {
        const char* name;
        // The button tapped, or Esc where none.
        const char* button;
        bool agreed;
    } const cases[] = {
        {"the action", "yes", true},
        {"Отмена", "no", false},
        {"Esc", nullptr, false},
    };
    for (const auto& [name, button, agreed] : cases) {
        SCOPED_TRACE(name);
        const auto asking = ask(false);
        EXPECT_EQ(textsUnder(navigator().topRoute()),
                  QStringList({"Удалить запись?", "Замер будет удалён", "Отмена", "Удалить"}));
        if (button)
            tap(button);
        else
            press(Qt::Key_Escape);
        settle();
        ASSERT_TRUE(asking.isDone());
        EXPECT_EQ(asking.result(), agreed);
        EXPECT_FALSE(visible("yes"));
    }
}

TEST_F(ConfirmActionTest, AnActionThatDeletesWearsTheErrorColour) {
    for (const bool destructive : {false, true}) {
        SCOPED_TRACE(destructive ? "deletes" : "keeps");
        const auto asking = ask(destructive);
        const QColor error = engine::colorScheme().error;
        EXPECT_EQ(fill() == error, destructive) << fill().name().toStdString();
        tap("no");
        settle();
        ASSERT_TRUE(asking.isDone());
    }
}

TEST_F(ConfirmActionTest, ATitleAloneAsksTheWholeQuestion) {
    for (const QString& text : {QString(), QString("План станет прежним")}) {
        SCOPED_TRACE(text.toStdString());
        auto asking = confirmAction(&navigator(), {.title = "Вернуть исходный план дня?",
                                                   .text = text,
                                                   .action = "Вернуть",
                                                   .confirmKey = "yes"});
        settle();
        // Every text of the dialog, an empty one among them, which would leave a gap.
        QStringList texts;
        for (const auto* shown : navigator().topRoute()->findChildren<engine::Text*>())
            texts << shown->text();
        QStringList expected = {"Вернуть исходный план дня?", "Отмена", "Вернуть"};
        if (!text.isEmpty())
            expected.insert(1, text);
        EXPECT_EQ(texts, expected);
        tap("yes");
        settle();
        ASSERT_TRUE(asking.isDone());
        EXPECT_TRUE(asking.result());
    }
}

} // namespace
} // namespace veltram::test
