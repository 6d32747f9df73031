/*
 * Turns the selected point of the strength chart into a working weight and explains the
 * calculation in a dialog. The footer builds its widgets once; a new point or a step in
 * repetitions is stored first and then goes through one refresh, which works out what is shown
 * from the stored point, load kind and repetitions. The guide stands apart: its button spawns the
 * dialog, and its links open pages as tasks of their own.
 */
#include "progress/strength_estimate.h"

#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "widgets/open_external.h"
#include "workouts/workout_format.h"

#include <QPointer>

namespace veltram {

using namespace engine;

// PubMed's searches stand for the two studies: the institution's address stays, whatever
// becomes of a publisher's pages.
const char* const epleyStudyAddress =
    "https://pubmed.ncbi.nlm.nih.gov/"
    "?term=Epley+equation+one+repetition+maximum+PeerJ%5Bjournal%5D";
const char* const exerciseStudyAddress =
    "https://pubmed.ncbi.nlm.nih.gov/"
    "?term=maximal+number+of+repetitions+percentages+one+repetition+maximum+meta-regression+"
    "Sports+Med%5Bjournal%5D";

namespace {

// `step` clamps to these bounds and `refresh` disables the buttons at them. The guide's text
// states the same 2 and 8 in words, so a change here has to be made there too.
constexpr int fewestReps = 2;
constexpr int mostReps = 8;

TextStyle noteStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

// An invalid colour means the theme sets no container colour, and the secondary one stands in. The
// text colour below falls back by its own test, so the two match when a theme sets both container
// colours or neither.
QColor containerColor() {
    const ColorScheme& colors = colorScheme();
    return colors.secondaryContainer.isValid() ? colors.secondaryContainer : colors.secondary;
}

QColor onContainerColor() {
    const ColorScheme& colors = colorScheme();
    return colors.onSecondaryContainer.isValid() ? colors.onSecondaryContainer : colors.onSecondary;
}

} // namespace

WorkingWeightEstimate::WorkingWeightEstimate(LoadKind kind)
    : WorkoutChartFooter({}, {.spacing = 6}), m_kind(kind) {
    setObjectName("workingWeightEstimate");
    auto* content = new Column({}, {.spacing = 6, .padding = {0, 8, 0, 0}});
    m_content = content;
    content->add(new Divider);
    content->add(new Text("Исходный подход", textTheme().titleSmall));
    m_source = new Text;
    m_source->setObjectName("estimateSource");
    content->add(m_source);
    m_reserve =
        new Text("Повторы в запасе не входят в оценку 1ПМ. Она может быть занижена.", noteStyle());
    m_reserve->setObjectName("estimateReserve");
    content->add(m_reserve);
    content->add(gap(10));
    content->add(new Text("Ориентир рабочего веса", textTheme().titleSmall));
    content->add(
        new Text("Выберите число повторов. В расчёте оставляем ещё два в запасе.", noteStyle()));
    m_fewer = new IconButton(Icons::removeCircle, "Уменьшить число повторов", [this] { step(-1); });
    m_fewer->setObjectName("estimateFewer");
    m_more = new IconButton(Icons::addCircle, "Увеличить число повторов", [this] { step(1); });
    m_more->setObjectName("estimateMore");
    m_count =
        new Text({}, textTheme().titleMedium.withTabularFigures(), {.alignment = Qt::AlignHCenter});
    m_count->setObjectName("estimateReps");
    content->add(new Row({m_fewer, expanded(m_count), m_more}, {.spacing = 8}));
    m_weight =
        new Text({}, textTheme().titleLarge.withColor(onContainerColor()).withTabularFigures(),
                 {.alignment = Qt::AlignHCenter});
    m_weight->setObjectName("estimateWeight");
    content->add(new Card(m_weight, insets(14), {.color = containerColor(), .radius = 14}));
    content->add(
        new Text("Пример для выбранной даты. План тренировки останется прежним.", noteStyle()));
    add(content);
    // No point is stored yet, so this first pass hides the content; the labels stay empty until
    // `showPoint` brings a point that can be estimated.
    refresh();
}

void WorkingWeightEstimate::showPoint(const WorkoutPoint& point) {
    m_point = point;
    refresh();
}

// At a bound the clamped number equals the current one and nothing is redrawn: from 8, a step of 1
// gives 9, is clamped back to 8 and returns.
void WorkingWeightEstimate::step(int by) {
    const int reps = std::clamp(m_reps + by, fewestReps, mostReps);
    if (reps == m_reps)
        return;
    m_reps = reps;
    refresh();
}

void WorkingWeightEstimate::refresh() {
    const std::optional<StrongestSet> source =
        m_point ? m_point->performance.strongestSet(m_kind) : std::nullopt;
    // By the guide's formula, a maximum of 100 kg at 5 repetitions gives 100 / (1 + (5 + 2) / 30),
    // about 81 kg; the added 2 is the reserve.
    const std::optional<double> suggested =
        m_point ? estimateWorkingWeight(m_reps, m_point->value) : std::nullopt;
    // The source set and the weight are shown together or not at all. When one is absent the
    // labels keep their old text, hidden, and the next usable point overwrites it.
    m_content->setVisible(source && suggested);
    if (!source || !suggested)
        return;
    m_source->setText(workoutSetLabel(source->set, m_kind));
    // A set with no reserve recorded counts as 0, so the note appears only from 1 repetition in
    // reserve upwards.
    m_reserve->setVisible(source->set.rir().value_or(0) >= 1);
    m_count->setText(QString::number(m_reps) + " повт");
    m_fewer->setEnabled(m_reps > fewestReps);
    m_more->setEnabled(m_reps < mostReps);
    m_weight->setText("≈ " + strengthNumber(*suggested) + " кг"
                      + (m_kind == LoadKind::dumbbellPair ? " на гантель" : ""));
}

QWidget* makeStrengthGuide() {
    auto* button = new TextButton(Icons::info, "Как рассчитан 1ПМ");
    const QPointer<TextButton> self(button);
    QObject::connect(button, &QAbstractButton::clicked, button, [self] {
        if (self)
            spawn(showStrengthGuide(self));
    });
    button->setObjectName("strengthGuide");
    return button;
}

Task<> showStrengthGuide(QWidget* context) {
    // The widget that opened the guide may go while the dialog is up; a link clicked after that
    // finds the pointer null and does nothing.
    const QPointer<QWidget> opener(context);
    const auto dialog = showDialog<bool>(context, [opener](const TypedRoute<bool>& route) {
        auto* column = new Column({}, {.spacing = 10});
        column->setObjectName("strengthGuideText");
        for (const char* paragraph :
             {"1ПМ — вес на одно повторение. Для каждой тренировки выбираем наибольшую оценку "
              "среди "
              "выполненных рабочих подходов. Для пары гантелей показываем вес одной гантели.",
              "Для одного повтора берём поднятый вес. Для 2–10 повторов применяем формулу Эпли — "
              "вес × (1 + повторы / 30). Учитываем только сделанные повторы. Большой запас сил "
              "может занизить оценку.",
              "Для примера рабочего веса задаём условный запас в два повтора. Оценку 1ПМ делим на "
              "1 + (повторы + 2) / 30. Для расчёта можно выбрать от 2 до 8 повторов.",
              "Результаты зависят от упражнения и техники. Оценки служат для сравнения записей. В "
              "личные рекорды попадают только выполненные подходы."})
            column->add(new Text(QString::fromUtf8(paragraph)));
        // Runs only while the column is built, so it may capture by reference. The click handler
        // outlives it and copies what it needs; copying the bare `address` is enough, as it points
        // to a string literal.
        const auto link = [&](const char* key, const char* label, const char* address) {
            auto* button =
                new TextButton(Icons::openInNew, QString::fromUtf8(label), [opener, address] {
                    if (opener)
                        spawn(openExternal(opener, address));
                });
            button->setObjectName(key);
            column->add(new Row({button}));
        };
        link("strengthEpley", "Формула Эпли · PeerJ", epleyStudyAddress);
        link("strengthExercises", "Различия упражнений · Sports Medicine", exerciseStudyAddress);
        auto* close = new TextButton("Закрыть", route.closing(true));
        close->setObjectName("dialogConfirm");
        return new AlertDialog({.title = "Как читать график силы",
                                .content = new ScrollView(column),
                                .actions = {close}});
    });
    co_await dialog.result();
}

} // namespace veltram
