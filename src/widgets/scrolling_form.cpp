#include "widgets/scrolling_form.h"

#include "engine/ui/form_field.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/text_scaler.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

namespace veltram {

using namespace engine;

void scrollIntoView(QWidget* field, double alignment, int durationMs) {
    for (QWidget* ancestor = field->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(ancestor);
        if (!area || !area->widget())
            continue;
        QScrollBar* bar = area->verticalScrollBar();
        const int top = field->mapTo(area->widget(), QPoint()).y();
        const int target = std::clamp(top - int(area->viewport()->height() * alignment),
                                      bar->minimum(), bar->maximum());
        if (reducedAnimations()) {
            bar->setValue(target);
            continue;
        }
        auto* animation = new QPropertyAnimation(bar, "value", bar);
        animation->setDuration(durationMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

namespace {

FormField* validateFields(QWidget* form) {
    FormField* firstInvalid = nullptr;
    for (FormField* field : form->findChildren<FormField*>())
        if (field->isVisibleTo(form) && !field->validate() && !firstInvalid)
            firstInvalid = field;
    return firstInvalid;
}

} // namespace

bool validateForm(QWidget* form) {
    return !validateFields(form);
}

bool validateScrollingForm(QWidget* form) {
    const QPointer<QWidget> firstInvalid = validateFields(form);
    if (!firstInvalid)
        return true;
    afterNextFrame(form, [firstInvalid] {
        if (firstInvalid)
            scrollIntoView(firstInvalid);
    });
    return false;
}

} // namespace veltram
