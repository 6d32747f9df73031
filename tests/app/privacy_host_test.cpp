#include "app/privacy_host.h"

#include "app/privacy_cover.h"
#include "app/shell/app_dialog_observer.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/page_route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

QWidget* homePage(QWidget* parent) {
    auto* field = new TextField({.label = "Вес"});
    field->setObjectName("weight");
    auto* page = new Column({new SensitiveAppBar({.title = "Дневник"}), field});
    page->setParent(parent);
    return page;
}

class PrivacyHostTest : public WindowFixture {
protected:
    void SetUp() override {
        root = new SingleChild;
        root->setChild(makeHost());
        open(root);
    }

    /// The application below the host as the app object makes it, with its own observer.
    PrivacyHost* makeHost() {
        observer = std::make_shared<AppDialogObserver>();
        auto* messenger = new SnackBarMessenger;
        auto* navigator = new Navigator(messenger);
        messenger->setChild(navigator);
        navigator->addObserver(observer);
        navigator->push(std::make_unique<PageRoute>(homePage, "/"));
        host = new PrivacyHost(flag, messenger, observer, nullptr);
        return host;
    }

    QLineEdit* editor() const { return visible("weight")->findChild<QLineEdit*>(); }
    static bool hiddenFromScreenReaders(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->state().invisible;
    }

    ValueNotifier<bool> flag;
    std::shared_ptr<AppDialogObserver> observer;
    SingleChild* root = nullptr;
    PrivacyHost* host = nullptr;
};

TEST_F(PrivacyHostTest, HidesEverythingAndShowsItAgainAsItWas) {
    QLineEdit* weight = editor();
    weight->setFocus();
    showDialog(&navigator(), keyed("dialog"));
    settle();
    EXPECT_TRUE(visible("dialog"));

    host->hide(&navigator());
    host->hide(&navigator());
    settle();
    EXPECT_TRUE(flag.value());
    EXPECT_TRUE(visible("privacyCover"));
    EXPECT_FALSE(weight->hasFocus());
    EXPECT_FALSE(visible("dialog"));
    EXPECT_FALSE(visible("weight"));
    EXPECT_TRUE(hiddenFromScreenReaders(weight));
    EXPECT_TRUE(observer->dialogOpen()) << "the barrier stands on top";

    // Neither keys nor clicks reach what lies underneath.
    press(Qt::Key_Escape);
    press(Qt::Key_Left, Qt::AltModifier);
    QTest::keyClicks(window.get(), "80");
    clickAt(rectIn(*window, weight).center());
    EXPECT_TRUE(weight->text().isEmpty());
    EXPECT_FALSE(weight->hasFocus());

    click(visible("revealData"));
    settle();
    EXPECT_FALSE(flag.value());
    EXPECT_FALSE(visible("privacyCover"));
    EXPECT_TRUE(visible("dialog")) << "one barrier only, and it went";
    EXPECT_FALSE(hiddenFromScreenReaders(weight));
    press(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(visible("dialog")) << "Esc works again";
}

/// Every widget a screen reader reaches from `root` by walking the accessibility tree.
void readable(QAccessibleInterface* root, QList<QWidget*>& found) {
    if (auto* widget = qobject_cast<QWidget*>(root->object()))
        found << widget;
    for (int index = 0; index < root->childCount(); ++index) {
        if (QAccessibleInterface* child = root->child(index))
            readable(child, found);
    }
}

TEST_F(PrivacyHostTest, FromTheKeyboardTheCoverKeepsTheFocusAndNothingUnderneathIsInTheTree) {
    visible("hidePersonalData")->setFocus();
    press(Qt::Key_Return);
    settle();
    ASSERT_TRUE(visible("privacyCover"));
    QWidget* cover = visible("privacyCover");
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(cover == QApplication::focusWidget()
                || cover->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->metaObject()->className();

    QList<QWidget*> found;
    readable(QAccessible::queryAccessibleInterface(root), found);
    EXPECT_TRUE(found.contains(visible("revealData")));
    for (QWidget* widget : found)
        EXPECT_FALSE(host->child()->isAncestorOf(widget) || widget == host->child())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();

    // Tab goes round the cover's own controls and so reaches its way out.
    QStringList reached;
    for (int step = 0; step < 6 && !visible("revealData")->hasFocus(); ++step) {
        press(Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    EXPECT_TRUE(visible("revealData")->hasFocus()) << reached.join(' ').toStdString();
    press(Qt::Key_Return);
    settle();
    EXPECT_FALSE(flag.value());
    EXPECT_EQ(QApplication::focusWidget(), visible("hidePersonalData"))
        << "back on the control that opened it";
}

TEST_F(PrivacyHostTest, TheButtonStandsOnlyOnTheRootNavigator) {
    auto* button = static_cast<PrivacyButton*>(visible("privacyButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->scope(), host);
    EXPECT_GT(button->width(), 0);

    pushPage([](QWidget* parent) {
        auto* nested = new Navigator(parent);
        nested->push(std::make_unique<PageRoute>([](QWidget* page) {
            auto* bar = new SensitiveAppBar({.title = "Вложенный"});
            bar->setParent(page);
            bar->privacyButton()->setObjectName("nestedPrivacy");
            return bar;
        }));
        return nested;
    });
    settle();
    const auto* nested = window->findChild<PrivacyButton*>("nestedPrivacy");
    ASSERT_TRUE(nested);
    EXPECT_FALSE(nested->scope());
    EXPECT_EQ(nested->sizeHint(), QSize(0, 0));
    EXPECT_EQ(nested->width(), 0);
    EXPECT_FALSE(window->findChildren<SensitiveAppBar*>().back()->hosted());
    EXPECT_TRUE(window->findChildren<SensitiveAppBar*>().front()->hosted());

    navigator().pop();
    settle();
    click(visible("privacyButton"));
    EXPECT_TRUE(flag.value());
}

TEST_F(PrivacyHostTest, WithActionsBelowThePrivacyButtonHasTheTopRowToItself) {
    pushPage([](QWidget* parent) {
        auto* action = new QWidget;
        action->setObjectName("periodAction");
        action->setFixedSize(40, 40);
        auto* page = new Column(
            {new SensitiveAppBar({.title = "Отчёт", .actions = {action}, .actionsBelow = true})});
        page->setParent(parent);
        return page;
    });
    settle();
    auto* bar = window->findChildren<SensitiveAppBar*>().back();
    EXPECT_TRUE(bar->hosted());
    EXPECT_EQ(bar->height(), 104);
    EXPECT_LT(rectIn(*bar, bar->privacyButton()).bottom(), 56);
    EXPECT_GT(bar->privacyButton()->width(), 0);
    EXPECT_GE(rectIn(*bar, visible("periodAction")).top(), 56);
}

TEST_F(PrivacyHostTest, TheBarMakesRoomOnceTheButtonFindsItsScope) {
    for (const bool later : {false, true}) {
        pushPage([later](QWidget* parent) {
            auto* after = test::block(120, 40);
            after->setObjectName("afterPrivacy");
            auto* page = new Column;
            auto* bar =
                new AppBar({.title = AppBar::titleText("Сегодня"),
                            .actions = later ? std::vector<QWidget*>{}
                                             : std::vector<QWidget*>{new PrivacyButton, after}});
            bar->setObjectName("barUnderTest");
            page->add(bar);
            page->setParent(parent);
            if (later) {
                // As a shell that builds its bar again while it is on screen.
                QMetaObject::invokeMethod(
                    bar,
                    [bar, after] {
                        bar->setActions({new PrivacyButton, after});
                    },
                    Qt::QueuedConnection);
            }
            return page;
        });
        settle();
        QWidget* bar = visible("barUnderTest");
        auto* button = bar->findChild<PrivacyButton*>();
        ASSERT_TRUE(button && button->scope()) << later;
        saveScreenshot(later ? "privacy_bar_rebuilt" : "privacy_bar", *bar);
        const QRect privacy = rectIn(*bar, button);
        const QRect next = rectIn(*bar, visible("afterPrivacy"));
        EXPECT_EQ(privacy.size(), QSize(40, 40)) << later << ": as large as the icon button";
        EXPECT_LE(privacy.right(), next.left()) << "nothing covers it";
        EXPECT_EQ(privacy.center().y(), next.center().y()) << "on the bar's middle line";
        navigator().pop();
        settle();
    }
}

TEST_F(PrivacyHostTest, ARebuildWhileHiddenKeepsTheCover) {
    flag.setValue(true);
    settle();
    EXPECT_TRUE(visible("privacyCover"));
    root->setChild(makeHost());
    EXPECT_TRUE(host->cover()) << "already in the first frame";
    settle();
    EXPECT_TRUE(visible("privacyCover"));
    EXPECT_FALSE(visible("weight"));
    EXPECT_TRUE(observer->dialogOpen()) << "the barrier follows after the first frame";
    click(visible("revealData"));
    settle();
    EXPECT_TRUE(visible("weight"));
    EXPECT_FALSE(observer->dialogOpen());
}

TEST_F(PrivacyHostTest, TheCoverShowsInventedExamples) {
    host->hide(&navigator());
    settle();
    saveScreenshot("privacy_cover", *window);
    EXPECT_TRUE(findText(*window, "80 кг"));
    EXPECT_EQ(window->findChild<ExampleTrend*>()->accessibleName(),
              "70,0, 72,5, 72,5, 75,0, 77,5, 77,5, 80,0");
    click(visible("example1"));
    settle();
    EXPECT_TRUE(findText(*window, "2 600 ккал"));
    EXPECT_FALSE(findText(*window, "80 кг"));
    saveScreenshot("privacy_cover_food", *window);
    click(visible("example2"));
    settle();
    EXPECT_TRUE(findText(*window, "82,4 кг"));
    EXPECT_TRUE(findText(*window, "Бедро"));

    click(visible("revealData"));
    host->hide(&navigator());
    settle();
    EXPECT_TRUE(findText(*window, "80 кг")) << "a new cover starts on the workout";
}

TEST(ExampleTrendTest, PlacesThePointsInItsArea) {
    const auto placed = ExampleTrend::place({1, 3, 2}, {112, 92});
    ASSERT_EQ(placed.size(), 3U);
    EXPECT_EQ(placed[0], QPointF(6, 76));
    EXPECT_EQ(placed[1], QPointF(56, 8));
    EXPECT_EQ(placed[2], QPointF(106, 42));
    // Equal points, or a single one, divide by nothing.
    EXPECT_EQ(ExampleTrend::place({5, 5}, {112, 92})[1], QPointF(106, 42));
    EXPECT_EQ(ExampleTrend::place({5}, {112, 92})[0], QPointF(56, 42));
}

TEST(SensitiveAppBarTest, ActionsBelowTakeASecondRow) {
    auto* action = new QWidget;
    action->setFixedSize(40, 40);
    auto* bar = new SensitiveAppBar({.title = "Отчёт", .actions = {action}, .actionsBelow = true});
    TestWindow window(new Column({bar}), {400, 300});
    EXPECT_EQ(bar->height(), 104);
    EXPECT_GE(rectIn(*bar, action).top(), 56);
    EXPECT_EQ(bar->privacyButton()->sizeHint(), QSize(0, 0)) << "no host, no room";
}

} // namespace
} // namespace veltram::test
