#include "app/mobile_back.h"

#include "app/app_theme.h"
#include "engine/ui/flex.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/view_insets.h"
#include "platform/service.h"
#include "tests/support/themed.h"

#include <QLineEdit>
#include <QTest>

namespace veltram {
namespace {

using namespace engine;
using test::TestWindow;

constexpr QSize phone(400, 700);

void swipe(QWidget& window, const std::vector<QPoint>& path) {
    static QPointingDevice* const finger = QTest::createTouchDevice();
    QWindow* target = window.windowHandle();
    QTest::touchEvent(target, finger).press(0, path.front());
    for (const QPoint point : path)
        QTest::touchEvent(target, finger).move(0, point);
    QTest::touchEvent(target, finger).release(0, path.back());
    test::drainEvents();
}

void swipeLeft(QWidget& window) {
    swipe(window, {{300, 300}, {100, 300}});
}

std::unique_ptr<Route> makePage(const QString& = {}) {
    return std::make_unique<PageRoute>([](QWidget* parent) { return new QWidget(parent); });
}

class MobileBackTest : public testing::Test {
protected:
    MobileBackTest() {
        Theme theme = buildAppTheme();
        theme.platform = TargetPlatform::android;
        installTheme(theme);
    }
    ~MobileBackTest() override { installTheme(buildAppTheme()); }

private:
    test::ScopedReducedAnimations m_noAnimations;
};

TEST_F(MobileBackTest, OnlyAPhoneSizedScreenOfAPhonePlatformUsesIt) {
    QWidget window;
    const QWidget context(&window);
    for (const auto& [size, expected] :
         {std::pair{QSize(759, 900), true}, {QSize(760, 600), false}, {QSize(900, 599), true}}) {
        window.resize(size);
        EXPECT_EQ(usesPhoneBackNavigation(&context), expected) << size.width();
    }
    installTheme(buildAppTheme());
    window.resize(phone);
    EXPECT_FALSE(usesPhoneBackNavigation(&context));
}

TEST_F(MobileBackTest, OnlyALongEnoughSwipeToTheLeftOverPlainContentGoesBack) {
    const platform::ScopedService<ViewInsets> insets;
    insets->systemGestures = {100, 0, 20, 0};
    int backs = 0;
    auto* wrapper = new MobileBackSwipe([&] { ++backs; }, new Column({new QLineEdit}));
    TestWindow window(wrapper, phone);

    struct Case {
        const char* what;
        std::vector<QPoint> path;
        int backs;
    };
    for (const Case& c : std::vector<Case>{
             {"72 px", {{300, 300}, {228, 300}}, 1},
             {"71 px", {{300, 300}, {229, 300}}, 0},
             {"to the right", {{150, 300}, {350, 300}}, 0},
             {"scrolling", {{300, 300}, {298, 400}, {100, 400}}, 0},
             {"in the left strip", {{100, 300}, {0, 300}}, 0},
             {"beside the left strip", {{101, 300}, {0, 300}}, 1},
             {"in the right strip", {{380, 300}, {100, 300}}, 0},
             {"beside the right strip", {{379, 300}, {100, 300}}, 1},
             {"on a text field", {{300, 10}, {100, 10}}, 0},
         }) {
        swipe(window, c.path);
        EXPECT_EQ(std::exchange(backs, 0), c.backs) << c.what;
    }

    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, {300, 300});
    QTest::mouseMove(window.windowHandle(), {100, 300});
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, {100, 300});
    test::drainEvents();
    EXPECT_EQ(backs, 0) << "with a mouse";

    insets->keyboard = 250;
    swipeLeft(window);
    EXPECT_EQ(backs, 0) << "while typing";

    insets->keyboard = 0;
    wrapper->setOnBack({});
    swipeLeft(window);
    EXPECT_EQ(backs, 0) << "without an operation";
}

TEST_F(MobileBackTest, ASwipeClosesOnePageUnlessItRefusesOrIsTheFirst) {
    auto* navigator = new Navigator;
    navigator->start(makePage);
    TestWindow window(navigator, phone);
    Route* first = navigator->topRoute();
    int asked = 0;
    first->addPopGuard(first, [&] { return ++asked > 0; });
    swipeLeft(window);
    EXPECT_EQ(asked, 0);

    Route& guarded = navigator->push(makePage());
    guarded.addPopGuard(&guarded, [&] { return ++asked > 0; });
    navigator->push(makePage());
    swipeLeft(window);
    EXPECT_EQ(navigator->topRoute(), &guarded);
    EXPECT_EQ(asked, 0);

    swipeLeft(window);
    EXPECT_EQ(navigator->topRoute(), &guarded);
    EXPECT_EQ(asked, 1);
}

TEST_F(MobileBackTest, OnATabletAndOnTheDesktopASwipeDoesNothing) {
    for (const bool desktop : {false, true}) {
        if (desktop)
            installTheme(buildAppTheme());
        auto* navigator = new Navigator;
        navigator->start(makePage);
        TestWindow window(navigator, desktop ? phone : QSize(760, 600));
        navigator->push(makePage());
        swipeLeft(window);
        EXPECT_TRUE(navigator->canPop()) << desktop;
    }
}

TEST_F(MobileBackTest, NestedNavigatorsFadeForwards) {
    Navigator root;
    root.start(makePage);
    auto* nested = new Navigator(root.topRoute());
    nested->start(makePage);
    const auto kindFor = [](Route& route) {
        return MobileBackPageTransitions().buildTransitions(route, new QWidget).kind;
    };
    EXPECT_EQ(kindFor(root.push(makePage())), PageTransitionKind::predictiveBack);
    EXPECT_EQ(kindFor(nested->push(makePage())), PageTransitionKind::fadeForwards);
}

} // namespace
} // namespace veltram
