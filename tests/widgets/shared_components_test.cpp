#include "engine/ui/flex.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_field.h"
#include "widgets/scrolling_form.h"
#include "widgets/training_load_error.h"
#include "widgets/veltram_avatar.h"

#include "tests/support/await.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"

#include <QAccessible>
#include <QScrollBar>

namespace veltram {
namespace {

using namespace engine;
using test::pixelAt;
using test::rectIn;
using test::TestWindow;

TextField* field(const QString& key, bool valid) {
    auto* made = new TextField({.label = key, .validator = [valid](const QString&) {
                                    return valid ? QString() : QString("Заполните поле");
                                }});
    made->setObjectName(key);
    return made;
}

TEST(ScrollingFormTest, BringsTheFirstInvalidFieldNearTheTop) {
    const test::ScopedReducedAnimations stillness;
    auto* form = new Column({test::block(100, 900), field("first", false), test::block(100, 900),
                             field("second", false), field("valid", true), test::block(100, 900)});
    auto* scroll = new ScrollView(form);
    TestWindow window(scroll, {400, 400});
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_FALSE(validateScrollingForm(form));
    const auto* first = form->findChild<TextField*>("first");
    EXPECT_EQ(first->errorText(), "Заполните поле");
    EXPECT_EQ(form->findChild<TextField*>("second")->errorText(), "Заполните поле");
    EXPECT_TRUE(form->findChild<TextField*>("valid")->errorText().isEmpty());
    test::await(endOfFrame());
    const int top = rectIn(*scroll->viewport(), first).top();
    EXPECT_NEAR(top, scroll->viewport()->height() / 10, 2);
}

TEST(ScrollingFormTest, AValidFormGoesOn) {
    auto* form = new Column({field("one", true), field("two", true)});
    TestWindow window(form);
    EXPECT_TRUE(validateScrollingForm(form));
}

TEST(VeltramAvatarTest, IsARingAroundAPortrait) {
    auto* avatar = new VeltramAvatar(42);
    TestWindow window(new Row({avatar}), {100, 60});
    test::saveScreenshot("veltram_avatar", *avatar);
    EXPECT_EQ(avatar->size(), QSize(42, 42));
    const QColor corner = pixelAt(*avatar, {0, 0});
    EXPECT_NE(pixelAt(*avatar, {21, 21}), corner);
    EXPECT_EQ(pixelAt(*avatar, {21, 30}).alpha(), 255) << "the portrait fills the circle";
    auto* accessible = QAccessible::queryAccessibleInterface(avatar);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Велтрам");
    EXPECT_EQ(accessible->role(), QAccessible::Graphic);
}

TEST(TrainingLoadErrorTest, RetriesOnItsButton) {
    int retries = 0;
    auto* card = new TrainingLoadError("Не удалось открыть дневник", [&retries] { ++retries; });
    TestWindow window(card);
    EXPECT_TRUE(test::findText(*card, "Не удалось открыть дневник"));
    test::click(test::findVisible(*card, "retryLoad"));
    EXPECT_EQ(retries, 1);
}

} // namespace
} // namespace veltram
