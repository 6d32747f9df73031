#include "tests/support/window_fixture.h"

#include "engine/runtime/async.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/page_route.h"
#include "engine/ui/snack_bar.h"

#include <QApplication>
#include <QTest>

namespace veltram::test {

using namespace engine;

void WindowFixture::TearDown() {
    window.reset();
    // What the screens left under way, such as a save on a worker and what it goes on to, ends
    // while the derived fixture's folders and services are still there.
    engine::settleQueuedWork();
    Lifecycle::instance().reset();
}

void WindowFixture::open(QWidget* root, QSize size) {
    window.reset(root);
    window->resize(size);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(root));
    settle();
}

void WindowFixture::openPage(WidgetBuilder home, QSize size) {
    window.reset();
    auto* messenger = new SnackBarMessenger;
    auto* root = new Navigator(messenger);
    messenger->setChild(root);
    root->push(std::make_unique<PageRoute>(std::move(home), "/"));
    open(messenger, size);
}

void WindowFixture::settle() {
    drainEvents();
    await(endOfFrame());
    drainEvents();
}

Navigator& WindowFixture::navigator() const {
    return *window->findChild<Navigator*>();
}

Route& WindowFixture::pushPage(WidgetBuilder page, const QString& name) const {
    return navigator().push(std::make_unique<PageRoute>(std::move(page), name));
}

QWidget* WindowFixture::visible(const QString& key) const {
    return findVisible(*window, key);
}

QString WindowFixture::focused() {
    const QWidget* widget = QApplication::focusWidget();
    return widget ? widget->objectName() : QString();
}

QString WindowFixture::snackBar() const {
    const QWidget* bar = visible("snackBar");
    return bar ? bar->accessibleName() : QString();
}

void WindowFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    QTest::keyClick(window->windowHandle(), key, modifiers);
    drainEvents();
}

void WindowFixture::clickAt(QPoint point, Qt::MouseButton button) const {
    QTest::mouseClick(window->windowHandle(), button, {}, point);
    drainEvents();
}

void WindowFixture::resize(int width, int height) const {
    window->resize(width, height);
    settle();
}

WidgetBuilder keyed(const QString& key) {
    return [key](QWidget* parent) {
        auto* widget = new QWidget(parent);
        widget->setObjectName(key);
        return widget;
    };
}

} // namespace veltram::test
