#include "widgets/scrolling_form.h"

#include "engine/ui/form_field.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/text_scaler.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

namespace veltram {
namespace {

using namespace engine;

constexpr double topShare = 0.1;
constexpr int scrollMilliseconds = 250;

/// From the innermost scroll view outwards, each brings the field to a tenth of its height.
void scrollIntoView(QWidget* field) {
    for (QWidget* ancestor = field->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(ancestor);
        if (!area || !area->widget())
            continue;
        QScrollBar* bar = area->verticalScrollBar();
        const int top = field->mapTo(area->widget(), QPoint()).y();
        const int target = std::clamp(top - int(area->viewport()->height() * topShare),
                                      bar->minimum(), bar->maximum());
        if (reducedAnimations()) {
            bar->setValue(target);
            continue;
        }
        auto* animation = new QPropertyAnimation(bar, "value", bar);
        animation->setDuration(scrollMilliseconds);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

} // namespace

bool validateScrollingForm(QWidget* form) {
    QPointer<QWidget> firstInvalid;
    for (FormField* field : form->findChildren<FormField*>())
        if (field->isVisibleTo(form) && !field->validate() && !firstInvalid)
            firstInvalid = field;
    if (!firstInvalid)
        return true;
    afterNextFrame(form, [firstInvalid] {
        if (firstInvalid)
            scrollIntoView(firstInvalid);
    });
    return false;
}

} // namespace veltram
