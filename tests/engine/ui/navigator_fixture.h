#pragma once

#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "tests/support/themed.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace veltram::test {

/// Content with two buttons, keyed `name` + "1" and `name` + "2".
inline engine::WidgetBuilder twoButtons(const QString& name) {
    return [name](QWidget* parent) {
        auto* content = new QWidget(parent);
        content->setObjectName(name);
        auto* layout = new QVBoxLayout(content);
        for (const QString& key : {name + "1", name + "2"}) {
            auto* button = new QPushButton(key);
            button->setObjectName(key);
            layout->addWidget(button);
        }
        return content;
    };
}

/// An active 800 × 600 window that is a navigator with the first page "home".
class NavigatorFixture : public testing::Test {
protected:
    NavigatorFixture() {
        navigator->resize(800, 600);
        navigator->start([](const QString& name) {
            return std::make_unique<engine::PageRoute>(twoButtons(name == "/" ? "home" : name),
                                                       name);
        });
        navigator->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
    }

    QWidget* visible(const QString& key) const { return findVisible(*navigator, key); }

    static QString focused() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const {
        QTest::keyClick(navigator->windowHandle(), key, modifiers);
        drainEvents();
    }

    void clickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(navigator->windowHandle(), button, {}, point);
        drainEvents();
    }

    ScopedReducedAnimations stillness;
    std::unique_ptr<engine::Navigator> navigator = std::make_unique<engine::Navigator>();
};

} // namespace veltram::test
