#pragma once

#include <QtGlobal>

#include <chrono>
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

private:
    QWidget* m_owner;
    qreal m_value;
    qreal m_target;
    /// Made on first use: most controls are never touched.
    std::unique_ptr<QVariantAnimation> m_animation;
};

} // namespace veltram::engine
