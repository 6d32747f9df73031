#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

class QVariantAnimation;
class QWidget;

namespace veltram::engine {

/// A number that a widget paints from and that eases to each new target, repainting the widget.
/// It jumps while the widget is not shown or the platform asks for reduced animations.
class AnimatedValue {
public:
    explicit AnimatedValue(QWidget* owner, qreal value = 0);
    ~AnimatedValue();
    Q_DISABLE_COPY_MOVE(AnimatedValue)

    qreal value() const { return m_value; }

    void animateTo(qreal target, std::chrono::milliseconds duration);
    void jumpTo(qreal value);

    /// Called at each new value besides the repaint, for a widget that passes it on to its parts.
    void onChange(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    void take(qreal value);

    QWidget* m_owner;
    qreal m_value;
    qreal m_target;
    std::function<void()> m_changed;
    /// Made on first use: most controls are never touched.
    std::unique_ptr<QVariantAnimation> m_animation;
};

} // namespace veltram::engine
