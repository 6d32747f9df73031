/*
 * Draws three day-by-day strips, for sleep, well-being and working sets, and keeps one selected
 * day in step across them, a slider and two step buttons. The chart owns the index: slider moves
 * and button presses go to select(), which clamps the index and ignores an unchanged one, and
 * refresh() then writes the day into the controls. The strips paint from a cached pixmap, and the
 * slider does its own drawing and mouse handling. The series must hold at least one day, because
 * the constructor reads its first and last.
 */
#include "recovery/recovery_chart.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/box.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/text.h"
#include "recovery/recovery_cards.h"
#include "recovery/recovery_texts.h"
#include "widgets/page_layout.h"
#include "workouts/workout_format.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

/// The date between the buttons that step a day back and on; where the three do not fit on one
/// line, the date stands above the buttons, which keep to the ends.
class DayStepRow : public Box {
public:
    DayStepRow(QWidget* earlier, QWidget* day, QWidget* later)
        : m_earlier(earlier), m_day(day), m_later(later) {
        adopt(earlier);
        adopt(day);
        adopt(later);
    }

protected:
    // The width from which the three fit on one line. arrange() switches its layout at this value,
    // so the gaps counted here have to match the ones it places: widths of 120, 100 and 110 need
    // 338.
    int naturalWidth() const override {
        return naturalWidthOf(m_earlier) + naturalWidthOf(m_day) + naturalWidthOf(m_later)
               + 2 * spacing;
    }

    // Returns the height taken. On one line the buttons share the height of the taller one, and
    // the lower of buttons and date is centred against the other: buttons 40 high beside a date 20
    // high put the date at 10 from the top.
    int arrange(const LayoutPass& pass) const override {
        const int width = pass.width();
        int earlier = naturalWidthOf(m_earlier);
        int later = naturalWidthOf(m_later);
        if (width >= naturalWidth()) {
            const int buttons = std::max(heightOf(m_earlier, earlier), heightOf(m_later, later));
            // The date takes what the buttons leave, which in this branch is at least its natural
            // width. In a row 400 wide, buttons of 120 and 110 leave it 162.
            const int room = width - earlier - later - 2 * spacing;
            const int day = heightOf(m_day, room);
            const int height = std::max(buttons, day);
            pass.place(m_earlier, {0, (height - buttons) / 2, earlier, buttons});
            pass.place(m_day, {earlier + spacing, (height - day) / 2, room, day});
            pass.place(m_later, {width - later, (height - buttons) / 2, later, buttons});
            return height;
        }
        const int day = heightOf(m_day, width);
        pass.place(m_day, {0, 0, width, day});
        const int top = day + spacing;
        // Measured at the width they get: a label that wraps there takes its second line.
        earlier = std::min(earlier, width / 2);
        // Half the width is the limit for each button, so the two cannot overlap: in a width of
        // 200, natural widths of 120 and 90 become 100 and 90, with 10 left between them.
        later = std::min(later, width / 2);
        const int buttons = std::max(heightOf(m_earlier, earlier), heightOf(m_later, later));
        pass.place(m_earlier, {0, top, earlier, buttons});
        pass.place(m_later, {width - later, top, later, buttons});
        return top + buttons;
    }

private:
    static constexpr int spacing = 4;
    QPointer<QWidget> m_earlier;
    QPointer<QWidget> m_day;
    QPointer<QWidget> m_later;
};

// Height of one strip. barOf() keeps 8 of it free at the top, so a value equal to the maximum
// gives a bar 47 high.
constexpr int stripHeight = 55;

TextStyle noteStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

// What the constructor gathers for one strip before it makes the widgets. There is one value per
// day, empty where nothing is to be drawn, and max is the value whose bar gets the full height.
struct Track {
    QString title;
    QString key;
    QString summary;
    QColor color;
    QList<std::optional<qint64>> values;
    qint64 max = 1;
};

} // namespace

// A maximum below 1 is raised to 1, because barOf() divides by it. The selected index is compared
// with each slot while drawing, so an index outside the values marks no day.
RecoveryBars::RecoveryBars(QList<std::optional<qint64>> values, qint64 max, QColor color,
                           int selected)
    : m_values(std::move(values)), m_max(std::max<qint64>(1, max)), m_color(std::move(color)),
      m_selected(selected) {
    setFixedHeight(stripHeight);
    // The values are read out above the strip; the bars themselves say nothing more.
    setAccessibilityHidden(this);
}

// The exchange stores the new index and yields the old one, so a repaint is requested only when
// the selection really moves.
void RecoveryBars::setSelected(int selected) {
    if (std::exchange(m_selected, selected) != selected)
        update();
}

// Works from its arguments alone and gives a rectangle standing on the bottom edge, or nothing
// when there are no days. In a strip of 300 by 55 with 30 days, a value of 240 out of 480 at index
// 0 gives a slot of 10, a width of 7.6, a height of 23.5, a left edge at 1.2 and a top at 31.5.
std::optional<QRectF> RecoveryBars::barOf(QSizeF strip, int count, int index, qint64 value,
                                          qint64 max) {
    if (count < 1)
        return std::nullopt;
    const qreal slot = strip.width() / count;
    // A bar takes 76% of its slot and stops growing at 30: with 7 days in a width of 350 the slots
    // are 50 wide and the bars 30.
    const qreal width = std::min(0.76 * slot, 30.0);
    // The minimum of 2 keeps a value of 0 visible and distinct from a day without a record, which
    // has no bar.
    const qreal height = std::max((strip.height() - 8) * qreal(value) / qreal(max), 2.0);
    const qreal center = (index + 0.5) * slot;
    return QRectF(center - width / 2, strip.height() - height, width, height);
}

void RecoveryBars::paintEvent(QPaintEvent*) {
    // Drawn again only when the selection, the size or the theme changes: the page repaints the
    // strips with everything around them, and 90 days are 90 rounded bars each.
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels and then told the ratio, so draw() can go on working in
    // logical units: a strip of 300 by 55 at a ratio of 2 needs 600 by 110 pixels.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const ColorScheme& colors = colorScheme();
    // Holds the selection, the pixel size and the colours that draw() reads. A further colour used
    // there has to be added here, or a theme change would leave the old picture in place. The
    // values and the maximum are absent because no method here changes them after construction.
    const auto key = std::tuple(m_selected, pixels, colors.onSurface.rgba(), m_color.rgba(),
                                colors.surfaceContainerLowest.rgba(), colors.surface.rgba());
    if (m_drawn.isNull() || m_drawnFor != key) {
        m_drawn = QPixmap(pixels);
        m_drawn.setDevicePixelRatio(ratio);
        m_drawn.fill(Qt::transparent);
        // This painter ends with the block, before the pixmap is itself drawn onto the widget.
        QPainter painter(&m_drawn);
        draw(painter);
        m_drawnFor = key;
    }
    QPainter(this).drawPixmap(0, 0, m_drawn);
}

// Paints from back to front: the rounded ground, then for each day the selection's band with its
// top line, and the bar over it. The band comes before the test for a value, so a selected day
// without a record is still marked.
void RecoveryBars::draw(QPainter& painter) const {
    const ColorScheme& colors = colorScheme();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor ground =
        colors.surfaceContainerLowest.isValid() ? colors.surfaceContainerLowest : colors.surface;
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(rect()), 7, 7);
    const int count = int(m_values.size());
    if (count == 0)
        return;
    const QSizeF strip = size();
    const qreal slot = strip.width() / count;
    // A third of the bar's width, at most 3. The width formula is the one in barOf(), so the two
    // must change together. With 90 days in a width of 300 the slot is 3.33, the bar 2.53 and the
    // radius 0.84, which counts as thin.
    const qreal radius = std::min(std::min(0.76 * slot, 30.0) / 3, 3.0);
    // Bars a few pixels wide stand on whole pixels, square: a smoothed corner that small does not
    // show, and smoothing 90 of them costs a frame.
    const bool thin = radius < 2;
    painter.setRenderHint(QPainter::Antialiasing, !thin);
    const QColor other = withOpacity(m_color, 0.65);
    for (int i = 0; i < count; ++i) {
        if (i == m_selected) {
            painter.fillRect(QRectF(i * slot, 0, slot, strip.height()),
                             withOpacity(colors.onSurface, 0.14));
            painter.fillRect(QRectF(i * slot, 0, slot, 2), colors.onSurface);
        }
        const std::optional<qint64> value = m_values[i];
        if (!value)
            continue;
        // Dereferenced without a test because barOf() is empty only for a count below 1, and that
        // case has returned above.
        const QRectF bar = *barOf(strip, count, i, *value, m_max);
        const QColor& color = i == m_selected ? m_color : other;
        if (thin) {
            // A QRect made from two points includes the second one, hence the 1 taken off. Edges
            // at 10.4 and 12.9 round to 10 and 13 and fill the pixels 10, 11 and 12.
            painter.fillRect(QRect(QPoint(qRound(bar.left()), qRound(bar.top())),
                                   QPoint(qRound(bar.right()) - 1, qRound(bar.bottom()) - 1)),
                             color);
        } else {
            painter.setBrush(color);
            painter.drawRoundedRect(bar, radius, radius);
        }
    }
}

// One step is one day, so a page step moves by a week. The focus policy accepts both Tab and a
// click, and the keys themselves are left to QAbstractSlider.
RecoveryDaySlider::RecoveryDaySlider(QWidget* parent) : QAbstractSlider(parent) {
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::StrongFocus);
    setPageStep(7);
    setCursor(Qt::PointingHandCursor);
}

QSize RecoveryDaySlider::sizeHint() const {
    return {240, 40};
}

QSize RecoveryDaySlider::minimumSizeHint() const {
    return {80, 40};
}

// The 12 left free at either side holds the thumb, whose radius is 10, at both ends of the range.
// The lower bound keeps the width from turning negative in a widget narrower than 24.
QRectF RecoveryDaySlider::track() const {
    return QRectF(12, height() / 2.0 - 2, std::max(0, width() - 24), 4);
}

// The inverse of the thumb's place in paintEvent(). With a width of 324 and a range of 0 to 6, x =
// 100 is 88 of 300 along the track, times 6 is 1.76, which rounds to 2. Points beyond the track
// give its ends; an empty range or track gives the minimum.
int RecoveryDaySlider::valueAt(qreal x) const {
    const QRectF line = track();
    const int steps = maximum() - minimum();
    if (steps <= 0 || line.width() <= 0)
        return minimum();
    const qreal share = std::clamp((x - line.left()) / line.width(), 0.0, 1.0);
    return minimum() + int(std::lround(share * steps));
}

void RecoveryDaySlider::paintEvent(QPaintEvent*) {
    const ColorScheme& colors = colorScheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF line = track();
    const int steps = maximum() - minimum();
    // A period of one day has no steps: the track is then shown full with the thumb at its right
    // end, and nothing is divided by zero.
    const qreal share = steps > 0 ? qreal(value() - minimum()) / steps : 1;
    const QColor active = isEnabled() ? colors.primary : colors.disabledContent();
    painter.setBrush(colors.surfaceContainerHighest);
    painter.drawRoundedRect(line, 2, 2);
    painter.setBrush(active);
    painter.drawRoundedRect(QRectF(line.left(), line.top(), line.width() * share, line.height()), 2,
                            2);
    const QPointF thumb(line.left() + line.width() * share, line.center().y());
    if (hasFocus()) {
        painter.setBrush(withOpacity(colors.primary, 0.2));
        painter.drawEllipse(thumb, 18, 18);
    }
    painter.setBrush(active);
    painter.drawEllipse(thumb, 10, 10);
}

// A left press moves the value straight to the pointer, so a drag can start at any point of the
// widget. Other buttons are left to the base class.
void RecoveryDaySlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractSlider::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    setValue(valueAt(event->position().x()));
    event->accept();
}

void RecoveryDaySlider::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        // The signal goes out only when the rounded value changes, so moves within one day's
        // stretch of the track cause no refresh.
        setValue(valueAt(event->position().x()));
        event->accept();
    }
}

// The index is computed from the member, the argument having been moved away, so the series must
// be declared before the index in the class. The chart opens on the last day.
RecoveryChart::RecoveryChart(std::shared_ptr<const RecoverySeries> series,
                             std::function<void(QDate)> onSelect)
    : m_series(std::move(series)), m_onSelect(std::move(onSelect)),
      m_index(int(m_series->days().size()) - 1) {
    setObjectName("recovery-chart");
    const QList<RecoveryDay>& days = m_series->days();
    const QString first = recoveryDate(days.front().date, false);
    const QString last = recoveryDate(days.back().date, false);

    // The order of the tracks is fixed: refresh() addresses the value texts as 0, 1 and 2. The
    // maxima set below are starting points; those of sleep and sets can grow with the data, while
    // the score keeps its 5.
    std::vector<Track> tracks(3);
    tracks[0] = {.title = "Сон",
                 .key = "recovery-chart-sleep",
                 .summary = "Среднее · " + sleepLabel(m_series->sleepMean()) + " · дней "
                            + workoutNumber(m_series->sleepDays()),
                 .color = sleepColor(),
                 .max = 480};
    tracks[1] = {.title = "Самочувствие",
                 .key = "recovery-chart-score",
                 .summary = "Среднее · " + meanLabel(m_series->wellbeingMean()) + " · дней "
                            + workoutNumber(m_series->scoredDays()),
                 .color = wellbeingColor(),
                 .max = 5};
    tracks[2] = {.title = "Рабочие подходы",
                 .key = "recovery-chart-sets",
                 .summary = m_series->workoutsUnavailable()
                                ? QString("История недоступна")
                                : "Всего · " + workoutNumber(double(m_series->totalSets()))
                                      + " · дней " + workoutNumber(m_series->trainedDays()),
                 .color = setsColor(),
                 .max = 1};
    for (const RecoveryDay& day : days) {
        const std::optional<int> sleep = day.sleep();
        tracks[0].values.append(sleep ? std::optional<qint64>(*sleep) : std::nullopt);
        tracks[1].values.append(day.entry ? std::optional<qint64>(day.entry->wellbeing())
                                          : std::nullopt);
        // Zero sets become a gap and not a bar of the least height, in line with the dash that
        // refresh() shows. For the scale, a longest sleep of 540 raises the maximum from 480 to
        // 540, while one of 420 leaves it and reaches seven eighths of the full bar.
        tracks[2].values.append(day.sets > 0 ? std::optional(day.sets) : std::nullopt);
        if (sleep)
            tracks[0].max = std::max<qint64>(tracks[0].max, *sleep);
        tracks[2].max = std::max(tracks[2].max, day.sets);
    }

    auto* column = new Column({}, {.spacing = 12});
    auto* title = new Text("По дням", textTheme().titleMedium);
    title->markAsHeading();
    column->add(new Column({title, new Text(first + " — " + last, noteStyle())}, {.spacing = 2}));
    for (const Track& track : tracks) {
        auto* value = new Text({}, textTheme().titleSmall.withColor(track.color));
        value->setObjectName(track.key + "-value");
        m_values.push_back(value);
        auto* bars = new RecoveryBars(track.values, track.max, track.color, m_index);
        bars->setObjectName(track.key);
        m_bars.push_back(bars);
        column->add(
            new Column({new Row({expanded(new Text(track.title, textTheme().titleSmall)), value},
                                {.spacing = 8}),
                        new Text(track.summary, noteStyle()), bars},
                       {.spacing = 4}));
    }
    column->add(new Row({new Text(first, noteStyle()), spacer(), new Text(last, noteStyle())}));
    m_slider = new RecoveryDaySlider;
    m_slider->setObjectName("recovery-slider");
    m_slider->setAccessibleName("День на графике");
    m_slider->setRange(0, int(days.size()) - 1);
    m_slider->setValue(m_index);
    // Connected after the range and the value are set, so those first calls cannot reach select()
    // while the buttons and the texts that refresh() writes to do not exist yet.
    connect(m_slider, &QAbstractSlider::valueChanged, this, [this](int value) { select(value); });
    column->add(m_slider);
    m_earlier = new TextButton(Icons::chevronLeft, "Днём раньше", [this] { select(m_index - 1); });
    m_earlier->setObjectName("recovery-earlier");
    m_later = new TextButton(Icons::chevronRight, "Днём позже", [this] { select(m_index + 1); });
    m_later->setObjectName("recovery-later");
    m_day = new Text({}, textTheme().titleSmall, {.alignment = Qt::AlignHCenter});
    m_day->setObjectName("recovery-chart-day");
    column->add(new DayStepRow(m_earlier, m_day, m_later));
    m_readiness = new Text({}, noteStyle());
    column->add(m_readiness);
    // The index is read when the button is pressed, so the callback receives the date selected at
    // that moment.
    m_open = new OutlinedButton("Открыть этот день", [this] {
        if (m_onSelect)
            m_onSelect(m_series->days()[m_index].date);
    });
    m_open->setObjectName("recovery-open-day");
    column->add(new Row({m_open}));
    column->add(new Text("Передвигайте ползунок, чтобы сравнить даты. Пробелы означают, что нет "
                         "записи. У каждого ряда своя шкала.",
                         noteStyle()));
    add(new SurfaceCard(column));
    // Comes last because it touches the widgets made above: it fills the texts created empty and
    // sets which buttons are enabled or shown.
    refresh();
}

// The slider and both step buttons end up here. A step beyond either end is clamped back to the
// current index and returns: from 0, a request for -1 becomes 0 and nothing is redrawn.
void RecoveryChart::select(int index) {
    const int clamped = std::clamp(index, 0, int(m_series->days().size()) - 1);
    if (clamped == m_index)
        return;
    m_index = clamped;
    refresh();
}

void RecoveryChart::refresh() {
    const QList<RecoveryDay>& days = m_series->days();
    const RecoveryDay& day = days[m_index];
    m_values[0]->setText(sleepLabel(day.sleep()));
    m_values[1]->setText(day.entry ? workoutNumber(day.entry->wellbeing()) + " из 5" : "—");
    m_values[2]->setText(day.sets > 0 ? workoutNumber(double(day.sets)) : "—");
    for (RecoveryBars* bars : m_bars)
        bars->setSelected(m_index);
    {
        // Keeps setValue() from reporting this change back to select() when the step came from a
        // button. The blocker lasts for this inner block only, so later moves of the slider are
        // heard again.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(m_index);
    }
    const QString date = recoveryDate(day.date);
    m_slider->setAccessibleDescription(date);
    m_day->setText(date);
    // Focus has to be read before the buttons are switched, because Qt takes the focus away from a
    // widget that is being disabled.
    const bool earlierFocused = m_earlier->hasFocus();
    const bool laterFocused = m_later->hasFocus();
    // The first day disables the step back and the last day the step on. In a period of one day
    // both are disabled, and the focus is then not passed to either.
    m_earlier->setEnabled(m_index >= 1);
    m_later->setEnabled(m_index < int(days.size()) - 1);
    // A step that reaches the end of the period can be pressed no more: the keyboard goes to the
    // step the other way, not to some control further down the page.
    if (laterFocused && !m_later->isEnabled() && m_earlier->isEnabled())
        m_earlier->setFocus(Qt::OtherFocusReason);
    else if (earlierFocused && !m_earlier->isEnabled() && m_later->isEnabled())
        m_later->setFocus(Qt::OtherFocusReason);
    QStringList readiness;
    for (const WorkoutReadiness each : day.readiness())
        readiness.append(label(each));
    m_readiness->setText(readiness.isEmpty() ? QString()
                                             : "Перед тренировкой · " + readiness.join(" / "));
    m_readiness->setVisible(!readiness.isEmpty());
    // The last day of the period gets no button to open it; it shows from the day before
    // backwards.
    m_open->setVisible(m_index < int(days.size()) - 1);
}

} // namespace veltram
