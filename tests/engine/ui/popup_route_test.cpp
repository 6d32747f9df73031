#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/icons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/navigator_fixture.h"

#include <QAccessible>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;
using PopupTest = NavigatorFixture;

WidgetBuilder box(int height) {
    return [height](QWidget* parent) {
        auto* content = new QWidget(parent);
        content->setObjectName("box");
        (new QVBoxLayout(content))->addItem(new QSpacerItem(0, height, {}, QSizePolicy::Preferred));
        content->layout()->setContentsMargins({});
        return content;
    };
}

TEST_F(PopupTest, OnlyADismissibleDialogYieldsToEscapeAndTheBarrier) {
    bool reachedPage = false;
    auto* covered = static_cast<QPushButton*>(visible("home1"));
    QObject::connect(covered, &QPushButton::clicked, [&] { reachedPage = true; });
    const std::function<void()> attempts[] = {
        [&] { press(Qt::Key_Escape); },
        [&] { clickAt(covered->geometry().topLeft() + QPoint(2, 2)); },
    };
    for (const auto& attempt : attempts) {
        for (const bool dismissible : {false, true}) {
            showDialog(covered, twoButtons("dialog"), {.dismissible = dismissible});
            clickAt(visible("dialog")->pos() + QPoint(1, 1));
            EXPECT_TRUE(visible("dialog") && visible("home"));
            attempt();
            EXPECT_EQ(navigator().canPop(), !dismissible);
            navigator().pop();
        }
    }
    EXPECT_FALSE(reachedPage);
}

TEST_F(PopupTest, TheKeyboardStaysInsideUntilThePopupCloses) {
    visible("home2")->setFocus();
    showDialog(&navigator(), twoButtons("dialog"));
    // It opens on its first control, which a screen reader can name.
    QStringList visited{focused()};
    for (const Qt::Key key :
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
        press(key);
        visited << focused();
    }
    EXPECT_EQ(visited.join(' '), "dialog1 dialog2 dialog1 dialog2 dialog1 dialog2");

    visible("home2")->setFocus();
    drainEvents();
    EXPECT_EQ(focused(), "dialog2");

    delete visible("dialog2");
    drainEvents();
    press(Qt::Key_Escape);
    EXPECT_FALSE(navigator().canPop());
    EXPECT_EQ(focused(), "home2");
}

TEST_F(PopupTest, ADialogStaysCentredInsideItsInsets) {
    showDialog(&navigator(), box(200));
    EXPECT_EQ(visible("box")->geometry(), QRect(260, 200, 280, 200));
    // A narrow window leaves a dialog 12 at its sides, and a wide one 40 again.
    const struct {
        QSize window;
        QRect placed;
    } cases[] = {
        {{300, 200}, {12, 24, 276, 152}},
        {{600, 300}, {160, 50, 280, 200}},
        {{340, 300}, {30, 50, 280, 200}},
    };
    for (const auto& [size, placed] : cases) {
        window->resize(size);
        drainEvents();
        EXPECT_EQ(visible("box")->geometry(), placed) << size.width();
    }
}

TEST_F(PopupTest, ASheetSlidesUpToItsHeightLimit) {
    setReducedAnimations(false);
    showBottomSheet(&navigator(), box(1000), {.maxWidth = 480, .maxHeightFactor = 0.8});
    const QWidget* sheet = visible("bottomSheet");
    EXPECT_EQ(sheet->y(), 600);
    EXPECT_TRUE(waitUntil([&] { return sheet->geometry() == QRect(160, 120, 480, 480); }));
}

TEST_F(PopupTest, ASheetThatFillsItsShareKeepsItsTopAsItsContentShrinks) {
    QWidget* content = nullptr;
    showBottomSheet(&navigator(),
                    [&](QWidget* parent) {
                        content = box(400)(parent);
                        return content;
                    },
                    {.maxHeightFactor = 0.93, .fillsMaxHeight = true});
    settle();
    const QWidget* sheet = visible("bottomSheet");
    EXPECT_EQ(sheet->geometry(), QRect(80, 42, 640, 558));
    static_cast<QSpacerItem*>(content->layout()->itemAt(0))->changeSize(0, 40);
    content->layout()->invalidate();
    settle();
    EXPECT_EQ(sheet->geometry(), QRect(80, 42, 640, 558)) << "as tall with less to show";
}

TEST_F(PopupTest, ASheetGoesWhenItsHandleIsClickedOrDraggedPastHalfWay) {
    for (const auto& [distance, stays] : {std::pair(0, false), {60, true}, {140, false}}) {
        showBottomSheet(&navigator(), box(152));
        const QPoint handle(400, 420);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, handle);
        QTest::mouseMove(window->windowHandle(), handle + QPoint(0, distance));
        EXPECT_EQ(visible("bottomSheet")->y(), 400 + distance);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {},
                            handle + QPoint(0, distance));
        ASSERT_EQ(navigator().canPop(), stays) << distance;
        if (stays) {
            EXPECT_TRUE(waitUntil([&] { return visible("bottomSheet")->y() == 400; }));
            navigator().pop();
        }
    }
}

TEST_F(PopupTest, AMenuOpensTowardsTheRoomAndGoesWithItsAnchor) {
    for (const auto& [anchorTop, menuTop] : {std::pair(100, 144), {500, 294}}) {
        auto* anchor = new QWidget(visible("home"));
        anchor->setGeometry(50, anchorTop, 300, 40);
        showMenu(anchor, box(200));
        EXPECT_EQ(visible("menu")->geometry(), QRect(50, menuTop, 300, 202)) << "with its border";
        delete anchor;
        drainEvents();
        EXPECT_FALSE(navigator().canPop());
    }
}

TEST_F(PopupTest, AMenuOfASmallButtonShowsEachEntryOnOneLineOnItsOwnSurface) {
    for (const int left : {20, 760}) {
        auto* anchor = new QWidget(visible("home"));
        anchor->setGeometry(left, 100, 40, 40);
        showMenu(anchor, [](QWidget*) {
            auto* entries = new Column({}, {.padding = insets(0, 8)});
            for (const QString title : {"Изменить дату", "Изменить название тренировки"})
                entries->add(new ListTile({.title = title, .onTap = [] {}}));
            return entries;
        });
        QWidget* menu = visible("menu");
        ASSERT_TRUE(menu);
        saveScreenshot("menu_small_anchor_" + QString::number(left), *window);
        const QRect place = menu->geometry();
        EXPECT_GE(place.left(), 0);
        EXPECT_LE(place.right(), 800 - 8) << "clear of the window's edge";
        for (auto* tile : menu->findChildren<ListTile*>()) {
            const auto* title = tile->findChild<Text*>();
            EXPECT_EQ(title->height(), title->sizeHint().height()) << title->text().toStdString();
            EXPECT_GE(title->width(), title->sizeHint().width()) << title->text().toStdString();
        }
        EXPECT_EQ(pixelAt(*menu, {place.width() / 2, 4}), colorScheme().surfaceContainer);
        navigator().pop();
        settle();
        delete anchor;
    }
}

TEST_F(PopupTest, AMenusAnchorSaysItOpensAMenuAndTheMenuIsOne) {
    const auto roleOf = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->role();
    };
    // Said beforehand, as a screen does for its menu buttons.
    auto* marked = new IconButton(Icons::moreHorizontal, "Действия с записью");
    marked->setParent(visible("home"));
    opensMenu(marked);
    EXPECT_EQ(roleOf(marked), QAccessible::ButtonMenu);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(marked)->state().hasPopup);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(marked)->text(QAccessible::Name),
              "Действия с записью");
    // Or from its first opening on.
    auto* anchor = new IconButton(Icons::moreHorizontal, "Ещё");
    anchor->setParent(visible("home"));
    anchor->setGeometry(50, 100, 40, 40);
    EXPECT_EQ(roleOf(anchor), QAccessible::Button);
    showMenu(anchor, box(100));
    EXPECT_EQ(roleOf(anchor), QAccessible::ButtonMenu);
    EXPECT_EQ(roleOf(visible("menu")), QAccessible::PopupMenu);
    navigator().pop();
    settle();
    // A box that a menu only stands under, as a drop-down field's frame, is no button: it says
    // nothing of its own, beside the field that does.
    auto* frame = new QWidget(visible("home"));
    frame->setGeometry(50, 200, 200, 40);
    const QAccessible::Role before = roleOf(frame);
    showMenu(frame, box(100));
    EXPECT_EQ(roleOf(frame), before);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(frame)->state().hasPopup);
    navigator().pop();
    settle();
}

} // namespace
} // namespace veltram::test
