/*
 * Lays out label and value pairs as columns side by side, or as rows when there is little width.
 * setItems builds or refreshes the text widgets, resizeEvent picks the value style, and arrange
 * computes positions for whatever width a layout pass asks about. Both of the latter go through
 * narrowAt, so style and geometry switch at the same width. m_narrow remembers which style the
 * last resize applied.
 */
#include "workouts/workout_metrics.h"

#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"

namespace veltram {

using namespace engine;

WorkoutMetrics::WorkoutMetrics(const Items& items) {
    setObjectName("workoutMetrics");
    setItems(items);
}

void WorkoutMetrics::setItems(const Items& items) {
    // Labels are compared by position, so the same labels in another order also rebuild the
    // widgets.
    bool same = items.size() == m_items.size();
    for (std::size_t i = 0; same && i < items.size(); ++i)
        same = m_items[i].label->text() == items[i].first;
    if (!same) {
        for (const Item& item : m_items) {
            delete item.label;
            delete item.value;
        }
        m_items.clear();
        for (const auto& [label, value] : items) {
            auto* labelText = new Text(label);
            labelText->setObjectName("metricLabel");
            auto* valueText = new Text(value);
            valueText->setObjectName("metric_" + label);
            adopt(labelText);
            adopt(valueText);
            labelText->show();
            valueText->show();
            m_items.push_back({labelText, valueText});
        }
        // With m_narrow empty, the comparison in resizeEvent is unequal for either answer, so the
        // next resize styles the new texts by the real width.
        m_narrow.reset();
        restyle(false);
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        m_items[i].value->setText(items[i].second);
    relayout();
}

bool WorkoutMetrics::narrowAt(int width) const {
    // At a text factor of 1.5 the limit is 444, so a strip 400 wide stacks its items.
    return width < 296 * textScaler().factor();
}

void WorkoutMetrics::restyle(bool narrow) {
    const TextStyle label = textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
    for (const Item& item : m_items) {
        item.label->setTextStyle(label);
        item.value->setTextStyle(narrow ? textTheme().titleMedium : textTheme().titleLarge);
    }
}

void WorkoutMetrics::resizeEvent(QResizeEvent* event) {
    // The styles follow the width the strip has, never one it is only measured at.
    const bool narrow = narrowAt(width());
    if (m_narrow != narrow) {
        m_narrow = narrow;
        restyle(narrow);
    }
    Box::resizeEvent(event);
}

int WorkoutMetrics::naturalWidth() const {
    return 480;
}

int WorkoutMetrics::arrange(const LayoutPass& pass) const {
    if (m_items.empty())
        return 0;
    if (narrowAt(pass.width())) {
        int top = 0;
        // At a width of 248 the 8 pixel gap leaves 240: 144 for the label and 96 for the value.
        const int labelWidth = (pass.width() - 8) * 3 / 5;
        const int valueWidth = pass.width() - 8 - labelWidth;
        for (const Item& item : m_items) {
            const int height =
                std::max(heightOf(item.label, labelWidth), heightOf(item.value, valueWidth));
            pass.place(item.label, {0, top, labelWidth, height});
            // The value gets no more than its natural width, which puts it against the right edge;
            // its height was still measured at the full valueWidth.
            const int valueNatural = std::min(naturalWidthOf(item.value), valueWidth);
            pass.place(item.value, {pass.width() - valueNatural, top, valueNatural, height});
            top += height + 4;
        }
        // Takes off the gap added after the last row; the list is not empty here, so there was
        // one.
        return top - 4;
    }
    const int shares = 4 + 3 * int(m_items.size() - 1);
    const int room = pass.width() - 8 * int(m_items.size() - 1);
    int left = 0;
    int bottom = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // The last column takes what is left, so pixels lost to integer division do not leave a
        // ragged edge. Three items at 480 have 10 shares of 464: widths of 185 and 139, then 140
        // as the remainder.
        const int width =
            i + 1 == m_items.size() ? pass.width() - left : room * (i == 0 ? 4 : 3) / shares;
        const int labelHeight = heightOf(m_items[i].label, width);
        const int valueHeight = heightOf(m_items[i].value, width);
        pass.place(m_items[i].label, {left, 0, width, labelHeight});
        pass.place(m_items[i].value, {left, labelHeight, width, valueHeight});
        bottom = std::max(bottom, labelHeight + valueHeight);
        left += width + 8;
    }
    return bottom;
}

} // namespace veltram
