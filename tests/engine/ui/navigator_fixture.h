#pragma once

#include "tests/support/window_fixture.h"

#include <QPushButton>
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

/// An 800 × 600 window whose first page is "home".
class NavigatorFixture : public WindowFixture {
protected:
    NavigatorFixture() { openPage(twoButtons("home"), {800, 600}); }
};

} // namespace veltram::test
