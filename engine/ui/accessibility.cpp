#include "engine/ui/accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace veltram::engine {
namespace {

constexpr char roleProperty[] = "veltramAccessibleRole";

class AccessibleControl : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::Role role() const override {
        return static_cast<QAccessible::Role>(object()->property(roleProperty).toInt());
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (button() && button()->isCheckable()) {
            state.selectable = true;
            state.selected = button()->isChecked();
        }
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (button() && button()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override {
        if (button() && name == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(object()); }
};

QAccessibleInterface* createInterface(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !object->property(roleProperty).isValid())
        return nullptr;
    return new AccessibleControl(static_cast<QWidget*>(object));
}

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    QAccessible::installFactory(createInterface); // Qt keeps a factory only once.
    widget->setProperty(roleProperty, static_cast<int>(role));
}

} // namespace veltram::engine

namespace veltram::engine {

void announce(QWidget* widget) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

} // namespace veltram::engine
