#include "engine/ui/animated_value.h"

#include "engine/ui/text_scaler.h"

#include <QVariantAnimation>
#include <QWidget>

namespace veltram::engine {

AnimatedValue::AnimatedValue(QWidget* owner, qreal value)
    : m_owner(owner), m_value(value), m_target(value) {}

AnimatedValue::~AnimatedValue() = default;

void AnimatedValue::animateTo(qreal target, std::chrono::milliseconds duration) {
    if (target == m_target)
        return;
    if (duration.count() == 0 || !m_owner->isVisible() || reducedAnimations()) {
        jumpTo(target);
        return;
    }
    m_target = target;
    m_animation = std::make_unique<QVariantAnimation>();
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->setDuration(int(duration.count()));
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(m_animation.get(), &QVariantAnimation::valueChanged, m_owner,
                     [this](const QVariant& value) { take(value.toReal()); });
    m_animation->start();
}

void AnimatedValue::jumpTo(qreal value) {
    m_animation.reset();
    m_target = value;
    take(value);
}

void AnimatedValue::take(qreal value) {
    m_value = value;
    m_owner->update();
    if (m_changed)
        m_changed();
}

} // namespace veltram::engine
