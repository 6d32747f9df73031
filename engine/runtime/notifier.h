#pragma once

#include <QObject>

#include <functional>

namespace veltram::engine {

/// State that several screens watch. Listeners run synchronously, in the order they were added.
class ChangeNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// The listener stays until `owner` is destroyed or `removeListeners(owner)` is called.
    QMetaObject::Connection addListener(const QObject* owner, std::function<void()> listener) const;
    void removeListeners(const QObject* owner) const;

    /// Listeners are not part of the operation that made the change: they run without its
    /// TaskContext, and a listener's failure is reported instead of reaching that operation.
    void notifyListeners();

signals:
    void changed(QPrivateSignal);
};

/// One value that notifies when it is replaced by a different one.
template <typename T>
class ValueNotifier : public ChangeNotifier {
public:
    explicit ValueNotifier(T value = {}, QObject* parent = nullptr)
        : ChangeNotifier(parent), m_value(std::move(value)) {}

    const T& value() const { return m_value; }

    /// Hands `listener` the value now and after every change, for as long as `owner` lives.
    void watch(const QObject* owner, std::function<void(const T&)> listener) const {
        listener(m_value);
        addListener(owner, [this, listener = std::move(listener)] { listener(m_value); });
    }

    void setValue(T value) {
        if (m_value == value)
            return;
        m_value = std::move(value);
        notifyListeners();
    }

private:
    T m_value;
};

} // namespace veltram::engine
