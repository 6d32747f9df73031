#pragma once

#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "tests/support/themed.h"

namespace veltram::test {

/// A test that drives one window the way a user does, without animations to wait for.
class WindowFixture : public testing::Test {
protected:
    /// Closes the window and lets the work it left end before the members of derived fixtures
    /// go, which its screens and that work may use.
    void TearDown() override;

    /// Takes ownership and waits until the window is active and has had its first frame.
    void open(QWidget* root, QSize size = {1280, 720});
    /// Opens a window with a snack bar messenger and a root navigator whose first page is `home`.
    void openPage(engine::WidgetBuilder home, QSize size = {1280, 720});

    /// Lets everything run that waits for a frame or for the event loop.
    static void settle();

    engine::Navigator& navigator() const;
    engine::Route& pushPage(engine::WidgetBuilder page, const QString& name = {}) const;
    /// A page that closes with a `T`.
    template <typename T>
    engine::TypedRoute<T> pushPage(engine::ResultBuilder<T> page, const QString& name = {}) const {
        return navigator().push<T>(std::move(page), [&name](engine::WidgetBuilder content) {
            return std::make_unique<engine::PageRoute>(std::move(content), name);
        });
    }
    QWidget* visible(const QString& key) const;
    /// The key of the widget that has the keyboard.
    static QString focused();
    /// The message of the snack bar on screen.
    QString snackBar() const;

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    void clickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton) const;
    void resize(int width, int height = 720) const;

    ScopedReducedAnimations stillness;
    std::unique_ptr<QWidget> window;
};

/// Builds a widget with nothing but its key.
engine::WidgetBuilder keyed(const QString& key);

/// The same in a route that closes with a `T`.
template <typename T>
engine::ResultBuilder<T> keyed(const QString& key) {
    return [builder = keyed(key)](const engine::TypedRoute<T>& route) { return builder(route); };
}

} // namespace veltram::test
