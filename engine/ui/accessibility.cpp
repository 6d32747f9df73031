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
    // Qt still asks while a widget is torn down (focus and enter/leave changes, its children
    // going): the role is dropped when the widget reports its destruction, and past ~QWidget
    // the object is no longer a QWidget, so nothing is made for it then. An interface made
    // after destroyed() would stay in Qt's cache with a dangling object.
    if (!object || !object->isWidgetType() || !object->property(roleProperty).isValid())
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    return widget ? new AccessibleControl(widget) : nullptr;
}

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    QAccessible::installFactory(createInterface); // Qt keeps a factory only once.
    const bool known = widget->property(roleProperty).isValid();
    widget->setProperty(roleProperty, static_cast<int>(role));
    if (!known)
        QObject::connect(widget, &QObject::destroyed,
                         [](QObject* gone) { gone->setProperty(roleProperty, QVariant()); });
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
