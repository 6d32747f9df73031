#include "workouts/workout_muscle_figures.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/theme.h"
#include "widgets/option_field.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace veltram {

using namespace engine;

namespace {

constexpr int captionHeight = 24;
// A figure is drawn in a box of 100 by 220 units.
constexpr qreal unitsWide = 100;
constexpr qreal unitsHigh = 220;

} // namespace

QString workoutExerciseMusclesText(const MuscleProfile& muscles) {
    if (!muscles.hasGroups())
        return {};
    QStringList primary;
    for (const MuscleGroup group : muscles.primary)
        primary.append(label(group));
    QStringList assisting;
    for (const MuscleGroup group : muscles.assisting)
        assisting.append(label(group));
    QString text = "Основные мышцы: " + primary.join(", ");
    if (!assisting.isEmpty())
        text += "\nВспомогательные: " + assisting.join(", ");
    return text;
}

QWidget* workoutMuscleField(std::optional<MuscleGroup> value,
                            std::function<void(std::optional<MuscleGroup>)> onChanged) {
    std::vector<int> options{-1};
    for (int group = 0; group < 15; ++group)
        options.push_back(group);
    return new OptionField<int>(
        {.label = "Основная группа мышц",
         .value = value ? int(*value) : -1,
         .options = options,
         .optionLabel =
             [](const int& option) {
                 return option < 0 ? QString("Не указана") : label(MuscleGroup(option));
             },
         .onChanged =
             [onChanged](const int& option) {
                 onChanged(option < 0 ? std::nullopt : std::optional(MuscleGroup(option)));
             }});
}

int muscleTintLevel(double value, double largest) {
    if (value <= 0 || largest <= 0)
        return 0;
    if (value >= largest)
        return 3;
    return value > largest / 2 ? 2 : 1;
}

WorkoutMuscleFigures::WorkoutMuscleFigures(Options options) : m_options(std::move(options)) {
    setObjectName("muscleFigures");
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName("Схема мышц спереди и сзади");
}

QSize WorkoutMuscleFigures::sizeHint() const {
    return {320, heightForWidth(320)};
}

int WorkoutMuscleFigures::heightForWidth(int width) const {
    const qreal figureWidth = std::max(0, width - 16) / 2.0;
    return int(figureWidth * unitsHigh / unitsWide) + captionHeight;
}

const std::vector<WorkoutMuscleFigures::Region>& WorkoutMuscleFigures::regions() {
    using G = MuscleGroup;
    // Later regions lie on top of earlier ones.
    static const std::vector<Region> list = {
        {G::chest, false, {30, 48, 40, 22}},       {G::abs, false, {36, 72, 28, 40}},
        {G::shoulders, false, {16, 42, 14, 16}},   {G::shoulders, false, {70, 42, 14, 16}},
        {G::biceps, false, {12, 60, 12, 24}},      {G::biceps, false, {76, 60, 12, 24}},
        {G::forearms, false, {8, 86, 12, 28}},     {G::forearms, false, {80, 86, 12, 28}},
        {G::hipFlexors, false, {34, 112, 32, 12}}, {G::quadriceps, false, {30, 126, 18, 44}},
        {G::quadriceps, false, {52, 126, 18, 44}}, {G::adductors, false, {45, 126, 10, 30}},
        {G::calves, false, {32, 178, 14, 32}},     {G::calves, false, {54, 178, 14, 32}},
        {G::upperBack, true, {30, 40, 40, 18}},    {G::lats, true, {30, 60, 40, 26}},
        {G::lowerBack, true, {36, 88, 28, 22}},    {G::shoulders, true, {16, 42, 14, 16}},
        {G::shoulders, true, {70, 42, 14, 16}},    {G::triceps, true, {12, 60, 12, 24}},
        {G::triceps, true, {76, 60, 12, 24}},      {G::forearms, true, {8, 86, 12, 28}},
        {G::forearms, true, {80, 86, 12, 28}},     {G::glutes, true, {30, 112, 40, 22}},
        {G::hamstrings, true, {30, 136, 18, 36}},  {G::hamstrings, true, {52, 136, 18, 36}},
        {G::calves, true, {32, 178, 14, 32}},      {G::calves, true, {54, 178, 14, 32}},
    };
    return list;
}

QRectF WorkoutMuscleFigures::figureRect(bool back) const {
    const qreal figureWidth = std::max(0, width() - 16) / 2.0;
    const qreal figureHeight = figureWidth * unitsHigh / unitsWide;
    return {back ? figureWidth + 16 : 0, 0, figureWidth, figureHeight};
}

QRectF WorkoutMuscleFigures::place(const Region& region) const {
    const QRectF figure = figureRect(region.back);
    const qreal scale = figure.width() / unitsWide;
    return {figure.x() + region.box.x() * scale, figure.y() + region.box.y() * scale,
            region.box.width() * scale, region.box.height() * scale};
}

std::optional<MuscleGroup> WorkoutMuscleFigures::groupAt(QPoint point) const {
    const auto& list = regions();
    for (auto region = list.crbegin(); region != list.crend(); ++region)
        if (place(*region).contains(point))
            return region->group;
    return std::nullopt;
}

void WorkoutMuscleFigures::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& colors = colorScheme();
    const double largest = *std::ranges::max_element(m_options.values);
    static const QColor tints[] = {QColor::fromRgba(0xFFA95659), QColor::fromRgba(0xFF6997BB),
                                   QColor::fromRgba(0xFF52BCA6), QColor::fromRgba(0xFFFFAD60)};
    for (const bool back : {false, true}) {
        const QRectF figure = figureRect(back);
        const qreal scale = figure.width() / unitsWide;
        painter.setPen(QPen(colors.outline, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(figure.center().x(), figure.y() + 20 * scale), 12 * scale,
                            14 * scale);
        painter.drawRoundedRect(
            QRectF(figure.x() + 14 * scale, figure.y() + 38 * scale, 72 * scale, 178 * scale),
            10 * scale, 10 * scale);
        painter.setPen(colors.onSurface);
        painter.drawText(QRectF(figure.x(), figure.bottom(), figure.width(), captionHeight),
                         Qt::AlignCenter, back ? "Сзади" : "Спереди");
    }
    for (const Region& region : regions()) {
        const bool selected = m_options.selected == region.group;
        if (m_options.onlySelected && !selected)
            continue;
        QColor fill = tints[muscleTintLevel(m_options.values[std::size_t(region.group)], largest)];
        fill.setAlphaF(0.75);
        painter.setBrush(fill);
        painter.setPen(selected ? QPen(colors.primary, 3) : QPen(colors.surface, 1));
        const QRectF box = place(region);
        painter.drawRoundedRect(box, box.width() / 4, box.width() / 4);
    }
}

void WorkoutMuscleFigures::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_options.onSelect)
        return;
    if (const auto group = groupAt(event->position().toPoint()))
        m_options.onSelect(*group);
}

} // namespace veltram
