#include "workouts/exercise_guide_diagram.h"

#include "engine/ui/accessibility.h"
#include "illustrations/art_cache.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace veltram {

ExerciseGuideDiagram::ExerciseGuideDiagram(ExerciseGuide guide, bool atEnd, MuscleProfile muscles,
                                           qreal radius, qreal aspect)
    : m_guide(std::move(guide)), m_atEnd(atEnd), m_muscles(std::move(muscles)), m_radius(radius),
      m_aspect(aspect) {
    setObjectName(atEnd ? "guideDiagramEnd" : "guideDiagramStart");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    engine::setAccessibleRole(this, QAccessible::NoRole);
}

int ExerciseGuideDiagram::heightForWidth(int width) const {
    return int(std::lround(width / m_aspect));
}

QSize ExerciseGuideDiagram::sizeHint() const {
    return {180, heightForWidth(180)};
}

void ExerciseGuideDiagram::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    const QImage picture = art::exerciseArtImage(m_guide, m_atEnd, m_muscles, pixels, ratio);
    if (picture.isNull())
        return;
    QPainter painter(this);
    if (m_radius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath corners;
        corners.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.setClipPath(corners);
    }
    painter.drawImage(QPointF(0, 0), picture);
}

} // namespace veltram
