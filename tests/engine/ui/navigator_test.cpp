#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/page_route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/single_child.h"
#include "engine/ui/transition.h"
#include "engine/ui/window_width.h"
#include "tests/engine/ui/navigator_fixture.h"

#include <QPainter>
#include <QScreen>
#include <QScrollBar>

namespace veltram::test {
namespace {

using namespace engine;
using NavigatorTest = NavigatorFixture;

/// `twoButtons` in a route that closes with a `T`.
template <typename T>
ResultBuilder<T> twoButtonsFor(const QString& name) {
    return [name](const TypedRoute<T>& route) { return twoButtons(name)(route); };
}

struct RecordingObserver : NavigatorObserver {
    void didChangeTop(Route& top, Route* previous) override {
        changes << previous->name() + ">" + top.name();
    }
    QStringList changes;
};

TEST_F(NavigatorTest, ACoveredPageComesBackWithItsFocusAndTheResultArrives) {
    QWidget* const button = visible("home2");
    button->setFocus();
    const auto page = pushPage(twoButtonsFor<int>("details"), "details");
    const auto result = page.result();
    const QPointer details = visible("details");
    EXPECT_FALSE(visible("home"));
    EXPECT_EQ(details->size(), navigator().size());

    page.close(42);
    EXPECT_EQ(await(result), 42);
    EXPECT_EQ(await(page.result()), 42) << "asked again after the route has gone";
    drainEvents();
    EXPECT_FALSE(details);
    EXPECT_EQ(visible("home2"), button);
    EXPECT_EQ(focused(), "home2");
}

TEST_F(NavigatorTest, ClosingARouteTwiceOrFromBelowLeavesTheOthersAlone) {
    const auto observer = std::make_shared<RecordingObserver>();
    navigator().addObserver(observer);
    const auto lower = pushPage(twoButtonsFor<bool>("a"), "a");
    Route& upper = pushPage(twoButtons("b"), "b");
    const auto result = lower.result();

    lower->close();
    lower.close(true);
    EXPECT_EQ(await(result), std::nullopt);
    EXPECT_TRUE(upper.isCurrent());
    navigator().pop();
    navigator().pop();
    EXPECT_TRUE(visible("home"));
    EXPECT_EQ(observer->changes.join(' '), "/>a a>b b>/");
}

TEST_F(NavigatorTest, DestroyingTheNavigatorReleasesWhoeverAwaitsARoute) {
    const auto result = showDialog<bool>(&navigator(), twoButtonsFor<bool>("dialog")).result();
    window.reset();
    EXPECT_EQ(await(result), std::nullopt);
}

TEST_F(NavigatorTest, ARouteThatWentAnotherWayGivesNone) {
    const std::function<void(Route&)> endings[] = {
        [&](Route& route) { route.close(); },
        [&](Route&) { navigator().pop(); },
        [&](Route&) { press(Qt::Key_Escape); },
        [&](Route& route) { closing (&route)(); },
    };
    for (const auto& end : endings) {
        const auto dialog = showDialog<QString>(&navigator(), twoButtonsFor<QString>("dialog"));
        const auto result = dialog.result();
        end(*dialog.get());
        EXPECT_EQ(await(result), std::nullopt);
        dialog.close("late");
        EXPECT_EQ(await(dialog.result()), std::nullopt);
        EXPECT_FALSE(navigator().canPop());
    }
}

TEST_F(NavigatorTest, TheButtonsOfATypedRouteCloseItWithTheirValue) {
    const auto dialog = showDialog<QString>(&navigator(), [](const TypedRoute<QString>& route) {
        auto* button = new QPushButton("Да", route);
        button->setObjectName("yes");
        QObject::connect(button, &QPushButton::clicked, route.closing("да"));
        return button;
    });
    click(visible("yes"));
    EXPECT_EQ(await(dialog.result()), "да");
    drainEvents();
    EXPECT_FALSE(dialog.get()) << "the handle outlives its route";
}

template <typename R, typename Value>
concept ClosesWith = requires(R& route, Value value) {
    route.close(value);
};
template <typename R, typename Value>
concept HasButtonsFor = requires(R& route, Value value) {
    route.closing(value);
};

// A value of another type, or a handle of another type, does not compile.
static_assert(ClosesWith<const TypedRoute<int>, int> && HasButtonsFor<const TypedRoute<int>, int>);
static_assert(!ClosesWith<const TypedRoute<int>, QString>);
static_assert(!HasButtonsFor<const TypedRoute<int>, QString>);
static_assert(!ClosesWith<Route, int>);
static_assert(!std::is_constructible_v<TypedRoute<int>, Route&>);
static_assert(!std::is_convertible_v<TypedRoute<int>, TypedRoute<bool>>);
static_assert(
    std::same_as<decltype(std::declval<TypedRoute<int>>().result()), Task<std::optional<int>>>);

using Announce = std::function<void(const QString&)>;
struct Greeting : AttachmentKey<Announce> {};
struct Farewell : AttachmentKey<Announce> {};
struct Count : AttachmentKey<int> {};

TEST_F(NavigatorTest, AttachmentsOfOneTypeKeepApartByTheirKeys) {
    QStringList said;
    navigator().attach<Greeting>([&](const QString& name) { said << "Привет, " + name; });
    navigator().attach<Farewell>([&](const QString& name) { said << "Пока, " + name; });
    navigator().attach<Count>(3);

    const QWidget* inner = visible("home1");
    Navigator::rootAttachment<Greeting>(inner)("Анна");
    Navigator::rootAttachment<Farewell>(inner)("Борис");
    EXPECT_EQ(said, QStringList({"Привет, Анна", "Пока, Борис"}));
    EXPECT_EQ(Navigator::rootAttachment<Count>(inner), 3);

    navigator().attach<Greeting>(nullptr);
    EXPECT_FALSE(Navigator::rootAttachment<Greeting>(inner));
    EXPECT_TRUE(Navigator::rootAttachment<Farewell>(inner));
    const QWidget outside;
    EXPECT_FALSE(Navigator::rootAttachment<Farewell>(&outside));
}

template <typename Key, typename Value>
concept AttachesUnder = requires(Navigator& navigator, Value value) {
    navigator.attach<Key>(value);
};
template <typename Value>
concept AttachesWithoutKey = requires(Navigator& navigator, Value value) {
    navigator.attach(value);
};

// Only a key names an attachment, and only its own type goes under it.
static_assert(AttachesUnder<Count, int> && AttachesUnder<Greeting, Announce>);
static_assert(!AttachesWithoutKey<Announce>);
static_assert(!AttachesUnder<Announce, Announce>);
static_assert(!AttachesUnder<Count, QString>);

TEST_F(NavigatorTest, BackRequestsAskTheGuardsWhileTheirOwnersLive) {
    const std::function<void()> requests[] = {
        [&] { press(Qt::Key_Left, Qt::AltModifier); },
        [&] {
            clickAt({2, 2}, Qt::BackButton);
        },
    };
    for (const auto& goBack : requests) {
        auto owner = std::make_unique<QObject>();
        pushPage(twoButtons("editor"), "editor").addPopGuard(owner.get(), [] { return true; });
        visible("editor1")->setFocus();
        goBack();
        EXPECT_TRUE(visible("editor"));
        owner.reset();
        goBack();
        EXPECT_TRUE(visible("home"));
    }
    EXPECT_FALSE(navigator().maybePop());
}

TEST_F(NavigatorTest, APageThatFailsToBuildLeavesTheStackAsItWas) {
    const auto failing = [](QWidget*) -> QWidget* { throw StateError("Сбой"); };
    EXPECT_THROW(navigator().push(std::make_unique<PageRoute>(failing)), StateError);
    EXPECT_FALSE(navigator().canPop());
    EXPECT_TRUE(visible("home"));
}

TEST_F(NavigatorTest, ANestedNavigatorStopsTheArrowsButNotTab) {
    QWidget* const home = visible("home");
    auto* nested = new Navigator(home);
    home->layout()->addWidget(nested);
    nested->start([](const QString&) { return std::make_unique<PageRoute>(twoButtons("inner")); });
    drainEvents();
    QWidget* const first = visible("inner1");
    EXPECT_EQ(Navigator::of(first), nested);
    EXPECT_EQ(Navigator::rootOf(first), &navigator());

    first->setFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), "inner1");
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), "inner2");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "home1");
}

TEST_F(NavigatorTest, ATransitionNeitherTakesInputNorStays) {
    setReducedAnimations(false);
    pushPage(twoButtons("details"), "details");
    const QPointer overlay = visible("transitionOverlay");
    ASSERT_TRUE(overlay);
    click(visible("details2"));
    EXPECT_EQ(focused(), "details2");
    EXPECT_TRUE(waitUntil([&] { return !overlay; }));
}

TEST_F(NavigatorTest, APictureStillHeldStaysAsItWasWhileTheNextIsDrawn) {
    constexpr QWidget::RenderFlags flags = QWidget::DrawWindowBackground | QWidget::DrawChildren;
    const QPixmap held = pictureOf(navigator());
    const QImage before = held.toImage();
    pushPage(twoButtons("details"), "details");
    drainEvents();
    // Handed back while a transition still holds it: the next is drawn elsewhere.
    QPixmap next = pictureOf(navigator(), flags, held);
    EXPECT_EQ(held.toImage(), before);
    const QImage details = pictureOf(navigator()).toImage();
    EXPECT_NE(details, before);
    EXPECT_EQ(next.toImage(), details);
    // Held by nothing else, it is drawn over as it stands, as a new one would be.
    navigator().pop();
    drainEvents();
    EXPECT_EQ(pictureOf(navigator(), flags, std::move(next)).toImage(), before);
}

/// A transition's first frame shows the picture exactly as it was taken, whichever way the
/// transition goes on to scale or move it.
TEST(TransitionTest, TheFirstFrameIsThePictureAsItIs) {
    using namespace std::chrono_literals;
    QImage source(64, 48, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixelColor(x, y, QColor(x * 4, y * 5, (x + y) * 2, 40 + x * 3));
    const QPixmap picture = QPixmap::fromImage(source);
    const auto drawn = [&](const std::function<void(QPainter&)>& paint) {
        QImage frame(source.size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(QColor(250, 240, 10));
        QPainter painter(&frame);
        paint(painter);
        painter.end();
        return frame;
    };
    const QImage expected = drawn([&](QPainter& painter) { painter.drawPixmap(0, 0, picture); });
    const struct {
        qreal scale;
        QPointF shift;
    } kinds[] = {{1.04, {}}, {0.94, {}}, {1, {-16.5, 0}}, {0.9, {16, 0}}};
    for (const auto& kind : kinds) {
        const Transition transition =
            fadeAway(picture, picture.size(), 200ms, kind.scale, kind.shift);
        EXPECT_EQ(drawn([&](QPainter& painter) { transition.paint(painter, 0); }), expected)
            << kind.scale << " " << kind.shift.x();
    }
}

TEST_F(NavigatorTest, APageOpenedWhileATransitionPlaysEndsOnTopWithTheKeyboardAsAnyOther) {
    const auto openTwo = [&] {
        pushPage(twoButtons("details"), "details");
        const QPointer playing = visible("transitionOverlay");
        visible("details2")->setFocus();
        pushPage(twoButtons("more"), "more");
        return std::pair(focused(), playing);
    };
    const QString still = openTwo().first;
    navigator().pop();
    navigator().pop();
    drainEvents();

    setReducedAnimations(false);
    const auto [keyboard, playing] = openTwo();
    const QPointer<QWidget> overlay = playing;
    ASSERT_TRUE(overlay);
    // The transition of the page below goes on, above the new one, and ends.
    EXPECT_EQ(visible("transitionOverlay"), overlay.data());
    EXPECT_EQ(navigator().findChildren<QWidget*>(Qt::FindDirectChildrenOnly).last(),
              overlay.data());
    EXPECT_EQ(navigator().topRoute()->name(), "more");
    EXPECT_TRUE(visible("more1"));
    EXPECT_FALSE(visible("details1"));
    EXPECT_EQ(keyboard, still);
    EXPECT_TRUE(waitUntil([&] { return !overlay; }));
    EXPECT_FALSE(visible("transitionOverlay"));

    navigator().pop();
    EXPECT_EQ(focused(), "details2");
}

/// Paints itself in one colour, as a card paints its surface.
class Swatch : public QWidget {
public:
    explicit Swatch(QColor color) : m_color(std::move(color)) { setFixedHeight(40); }

    const QColor& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

bool wideAt(int width) {
    return width >= 700;
}

std::vector<QWidget*> swatches(bool wide, int count) {
    std::vector<QWidget*> made;
    for (int index = 0; index < count; ++index)
        made.push_back(
            new Swatch(wide ? QColor(20, 120 + index * 20, 60) : QColor(160, 30, 90 + index * 20)));
    return made;
}

/// Builds its parts anew from its own width in its resize, as a section's groups do.
class RebuiltInResize : public Box {
public:
    RebuiltInResize() { build(false); }

protected:
    int naturalWidth() const override { return 400; }
    int arrange(const LayoutPass& pass) const override {
        const int height = heightOf(m_content, pass.width());
        pass.place(m_content, {0, 0, pass.width(), height});
        return height;
    }
    void resizeEvent(QResizeEvent* event) override {
        if (wideAt(width()) != m_wide)
            build(!m_wide);
        Box::resizeEvent(event);
    }

private:
    void build(bool wide) {
        m_wide = wide;
        delete m_content;
        auto* column = new Column({}, {.spacing = 4});
        for (QWidget* swatch : swatches(wide, wide ? 2 : 3))
            column->add(swatch);
        m_content = column;
        adopt(m_content);
        m_content->show();
        relayout();
    }

    QWidget* m_content = nullptr;
    bool m_wide = false;
};

/// A page with both kinds of rule: the box above, and a column whose parts a width rule gives anew.
QWidget* pageRebuiltByWidth(QWidget*) {
    auto* rule = new Column({}, {.spacing = 4});
    watchWindowWidth(rule, [rule](int width) {
        std::vector<FlexChild> parts;
        for (QWidget* swatch : swatches(wideAt(width), wideAt(width) ? 1 : 2))
            parts.emplace_back(swatch);
        rule->setChildren(parts);
    });
    auto* page = new Column({new RebuiltInResize, rule}, {.spacing = 8});
    page->setObjectName("rebuilt");
    return page;
}

TEST_F(NavigatorTest, APageRebuiltForAnotherWidthWhileCoveredShowsItsPartsWhenUncovered) {
    openPage(pageRebuiltByWidth, {1280, 720});
    // Pages come and go as users see them: the picture of the page that goes is what fades.
    setReducedAnimations(false);
    for (const int width : {360, 1280, 600, 900}) {
        pushPage(twoButtons("cover"), "cover");
        ASSERT_TRUE(waitUntil([&] { return !visible("transitionOverlay"); }));
        resize(width);
        navigator().pop();
        ASSERT_TRUE(waitUntil([&] { return !visible("transitionOverlay"); }));
        settle();

        QWidget* page = visible("rebuilt");
        ASSERT_TRUE(page);
        std::vector<Swatch*> parts;
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if (auto* part = dynamic_cast<Swatch*>(widget); part && part->isVisible())
                parts.push_back(part);
        }
        EXPECT_EQ(parts.size(), wideAt(width) ? 3U : 5U) << width << " px";
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        for (Swatch* part : parts) {
            const QRect area = rectIn(*window, part);
            ASSERT_FALSE(area.isEmpty());
            EXPECT_EQ(shown.pixelColor(area.center() * shown.devicePixelRatio()), part->color())
                << "the part at " << area.y() << " of " << width << " px";
        }
    }
}

/// As tall as a text that wraps: the narrower, the taller.
class Wrapping : public Box {
protected:
    int naturalWidth() const override { return 400; }
    int arrange(const LayoutPass& pass) const override {
        return 1'200'000 / std::max(pass.width(), 1);
    }
};

/// The control at the foot of a long page, taken out and put back anew while a cover hides the
/// page, as a screen loads again, or left as it is.
class FocusComingBack : public NavigatorFixture, public testing::WithParamInterface<bool> {
protected:
    static QPushButton* onward() {
        auto* button = new QPushButton("Дальше");
        button->setObjectName("onward");
        return button;
    }
};

TEST_P(FocusComingBack, IsInViewAfterTheWindowChangedUnderTheCover) {
    const bool madeAnew = GetParam();
    auto* foot = new SingleChild;
    openPage(
        [foot](QWidget*) {
            foot->setChild(onward());
            foot->setMinimumHeight(40);
            auto* page = new ScrollView(new Column({new Wrapping, foot}));
            page->setObjectName("scrolled");
            return page;
        },
        {1280, 720});
    auto* area = qobject_cast<QScrollArea*>(visible("scrolled"));
    ASSERT_TRUE(area);
    const auto inView = [&] {
        const QWidget* button = visible("onward");
        if (!button)
            return false;
        const QRect at(button->mapTo(area->viewport(), QPoint()), button->size());
        return area->viewport()->rect().contains(at);
    };
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    settle();
    visible("onward")->setFocus();
    ASSERT_TRUE(inView());
    const int scrolled = area->verticalScrollBar()->value();

    pushPage(twoButtons("cover"), "cover");
    navigator().pop();
    settle();
    EXPECT_EQ(area->verticalScrollBar()->value(), scrolled) << "nothing moved: nothing scrolls";

    pushPage(twoButtons("cover"), "cover");
    if (madeAnew)
        foot->setChild(new QWidget);
    resize(360);
    navigator().pop();
    settle();
    if (madeAnew) {
        foot->setChild(onward());
        settle();
    }
    EXPECT_EQ(focused(), "onward");
    EXPECT_TRUE(inView()) << "at " << area->verticalScrollBar()->value() << " of "
                          << area->verticalScrollBar()->maximum();
}

INSTANTIATE_TEST_SUITE_P(SameOrMadeAnew, FocusComingBack, testing::Bool());

} // namespace
} // namespace veltram::test
