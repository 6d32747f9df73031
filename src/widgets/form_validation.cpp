/*
 * Validates the fields of a form in one pass and, if one fails, scrolls the first such field into
 * view a frame later. The scroll moves the vertical bar of the nearest scroll area above the
 * target.
 */
#include "widgets/form_validation.h"

#include "engine/ui/form_field.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/text_scaler.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

namespace veltram {

bool validateScrollingForm(QWidget* form) {
    QWidget* firstFailing = nullptr;
    for (engine::FormField* field : form->findChildren<engine::FormField*>()) {
        if (!field->isVisibleTo(form))
            continue;
        // validate() comes first in the condition: the other way round, fields after the first
        // failure would not be validated.
        if (!field->validate() && !firstFailing)
            firstFailing = field;
    }
    if (!firstFailing)
        return true;
    // The field can be deleted before the frame comes, hence the guarded pointer.
    engine::afterNextFrame(form, [field = QPointer(firstFailing)] {
        if (field)
            scrollIntoView(field, 0.1, 250);
    });
    return false;
}

void scrollIntoView(QWidget* target, double alignment, int durationMs) {
    QScrollArea* page = nullptr;
    for (QWidget* above = target->parentWidget(); above && !page; above = above->parentWidget())
        page = qobject_cast<QScrollArea*>(above);
    if (!page || !page->widget())
        return;
    QScrollBar* bar = page->verticalScrollBar();
    const int top = target->mapTo(page->widget(), QPoint()).y();
    // A top of 500 in a view 400 high with alignment 0.1 gives 500 - 40 = 460. The clamp keeps to
    // the bar's range, so a target near the page's end stands lower in the view.
    const int wanted = std::clamp(top - int(alignment * page->viewport()->height()), bar->minimum(),
                                  bar->maximum());
    if (wanted == bar->value())
        return;
    if (engine::reducedAnimations()) {
        bar->setValue(wanted);
        return;
    }
    auto* scroll = new QPropertyAnimation(bar, "value", bar);
    scroll->setDuration(durationMs);
    scroll->setEndValue(wanted);
    scroll->setEasingCurve(QEasingCurve::OutCubic);
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace veltram
