/*
 * Builds the prompts and small widgets that the coach screens share, and a roster that turns a
 * list of links into cards. The widgets report taps through callbacks given at construction and
 * leave the resulting work to their owner. In the roster, a search edit, a tapped filter and a new
 * list end in the same full rebuild, which derives the chip counts and the cards from the stored
 * links, the search text, the filter and the date. The tabs keep just the selected index: a tap is
 * reported, and the highlight moves when the owner sets the index.
 */
#include "coach/coach_components.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/painting.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "platform/clock.h"
#include "widgets/confirm_action.h"
#include "widgets/tool_page.h"

#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

namespace veltram {

using namespace engine;

namespace {

// Both thresholds are for a text factor of 1 and are multiplied by the factor where they are used.
// At 1.5 the tabs need 397.5 pixels to stand in one row and the roster needs 1065 for two cards.
constexpr qreal oneRowFrom = 265;
constexpr qreal twoCardsFrom = 710;
constexpr int cardGap = 14;
constexpr int rowGap = 12;
constexpr int tabMinHeight = 46;
// This is the strip of background left around the tabs. It is also taken off the outer radius, so
// a tab's corners get 16 - 4 = 12 and run parallel to the surface's.
constexpr int tabsInset = 4;
constexpr qreal tabsRadius = 16;

QString countLabel(const QString& label, qsizetype count) {
    return label + " · " + QString::number(count);
}

/// A cloud with a stroke through it: no connection to the cabinet.
class CrossedCloud : public QWidget {
public:
    // Every measure in the drawing is a share of the side, so the square size set here is the only
    // thing that scales the icon.
    CrossedCloud(int side, QColor color) : m_color(std::move(color)) {
        setFixedSize(side, side);
        setAccessibilityHidden(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = width();
        QPainterPath cloud;
        cloud.addEllipse(QPointF(side * 0.36, side * 0.56), side * 0.18, side * 0.18);
        cloud.addEllipse(QPointF(side * 0.56, side * 0.44), side * 0.24, side * 0.24);
        cloud.addEllipse(QPointF(side * 0.74, side * 0.60), side * 0.15, side * 0.15);
        cloud.addRoundedRect(QRectF(side * 0.18, side * 0.56, side * 0.71, side * 0.19),
                             side * 0.09, side * 0.09);
        painter.setPen(QPen(m_color, side * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(cloud.simplified());
        const QLineF stroke(side * 0.12, side * 0.16, side * 0.88, side * 0.88);
        // A gap in the card's colour first, so the stroke stands apart from the outline.
        painter.setPen(QPen(Theme::current().card.color, side * 0.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(stroke);
        // The gap is 0.2 of the side and the stroke 0.07. For a side of 28 that is 5.6 against
        // about 2 pixels, which leaves about 1.8 pixels of card colour on each side of the stroke.
        painter.setPen(QPen(m_color, side * 0.07, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(stroke);
    }

private:
    QColor m_color;
};

} // namespace

// Returns at once: the display runs as a spawned task that nobody awaits. If no messenger is found
// for `context`, the notice is dropped without a sign.
void coachNotice(const QWidget* context, const QString& text) {
    SnackBarMessenger* messenger = SnackBarMessenger::of(context);
    if (!messenger)
        return;
    messenger->clearSnackBars();
    messenger->hideCurrentSnackBar();
    spawn(messenger->showSnackBar({.message = text}));
}

// Action, message and title are all strings, in a different order from the fields below, so a call
// with two of them swapped still compiles. The designated fields put each one in its place.
Task<bool> coachConfirm(QWidget* context, QString action, QString message, QString title,
                        bool destructive) {
    return confirmAction(context, {.title = std::move(title),
                                   .text = std::move(message),
                                   .action = std::move(action),
                                   .confirmKey = "coachConfirm",
                                   .destructive = destructive});
}

// Only asks. Ending the work is up to the caller, once the task yields true.
Task<bool> confirmEndingWork(QWidget* context, const QString& name) {
    return coachConfirm(
        context, "Завершить работу",
        "Общие задания, отчёты и комментарии удалятся у вас обоих. Восстановить их не получится. "
        "Записи в личных дневниках сохранятся.",
        "Завершить работу с " + name + "?", true);
}

// The locale is fixed so that the month is Russian whatever the system language. The year is not
// shown, so dates a year apart look the same.
QString shortCoachDate(QDate date) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(date, QStringLiteral("d MMM"));
}

// The text widget is made before the layout that takes it in, and the pointer is kept so that the
// message can change later.
CoachWarning::CoachWarning(const QString& message, std::function<void()> onRetry)
    : SurfaceCard(nullptr), m_message(new Text(message, textTheme().bodyMedium)) {
    setObjectName("coachWarning");
    m_message->setObjectName("coachWarningText");
    // `onRetry` must hold a callable, because the button calls it without a check.
    auto* retry = new OutlinedButton(Icons::refresh, "Повторить",
                                     [onRetry = std::move(onRetry)] { onRetry(); });
    retry->setObjectName("coachRetry");
    add(new Column(
        {new Row({new CrossedCloud(28, colorScheme().error), expanded(m_message)}, {.spacing = 12}),
         new Row({retry})},
        {.spacing = 12}));
}

// Changes the text in place; the card and its button stay the same widgets.
void CoachWarning::setMessage(const QString& message) {
    m_message->setText(message);
}

// The initial is worked out once, here, so a changed name needs a new avatar.
CoachAvatar::CoachAvatar(const QString& name, bool athlete)
    : m_initial(initial(name)), m_athlete(athlete) {
    setFixedSize(sizeHint());
    // Decorative: the name stands beside it.
    setAccessibilityHidden(this);
    setFocusPolicy(Qt::NoFocus);
}

// Cuts at a grapheme boundary rather than after one QChar, so a letter followed by a combining
// mark, or a character stored as a surrogate pair, stays whole. "анна" has its first boundary at 1
// and gives "А". Upper case can be longer than its source, as "ß" becomes "SS", which is one
// reason the painting has to fit the width.
QString CoachAvatar::initial(const QString& name) {
    if (name.isEmpty())
        return "?";
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : name.size()).toUpper();
}

void CoachAvatar::paintEvent(QPaintEvent*) {
    const ColorScheme& colors = colorScheme();
    const QColor background = m_athlete ? colors.secondaryContainer : colors.tertiaryContainer;
    // An athlete gets the secondary colour. Anyone else gets the tertiary one, or the secondary
    // when the scheme has no valid tertiary.
    const QColor foreground = m_athlete                   ? colors.secondary
                              : colors.tertiary.isValid() ? colors.tertiary
                                                          : colors.secondary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawEllipse(rect());
    QFont font = this->font();
    font.setBold(true);
    // The size is in points and is turned into pixels at 96 per inch: 19 points are 25.3, rounded
    // to 25.
    font.setPixelSize(qRound(textScaler().scale(19) * 96.0 / 72.0));
    // Shrunk to fit the circle.
    const qreal room = 2 * radius * 0.72;
    // The initial may take 2 * 22 * 0.72 = 31.68 pixels. The lower bound of 6 ends the loop even
    // for an initial that never fits.
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(m_initial) > room)
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(rect(), Qt::AlignCenter, m_initial);
}

CoachTabs::CoachTabs(const QStringList& labels, int selected,
                     std::function<void(int index)> onSelect)
    : m_selected(selected) {
    for (int index = 0; index < labels.size(); ++index) {
        auto* label = new Text(labels[index], textTheme().labelLarge.withSize(13),
                               {.alignment = Qt::AlignCenter});
        // The tap does not touch `m_selected`; the owner answers it with setSelectedIndex(). Each
        // tab holds its own copy of the callback, which may be empty.
        auto* tab = new Tappable([onSelect, index] {
            if (onSelect)
                onSelect(index);
        });
        tab->setContent(padded(label, insets(12, 12)));
        tab->setMinimumHeight(tabMinHeight);
        tab->setAccessibleName(labels[index]);
        tab->setCheckable(true);
        tab->setSurfaceFade(std::chrono::milliseconds(200));
        tab->setObjectName("coachTab-" + QString::number(index));
        adopt(tab);
        // The two vectors run in parallel: restyle() uses one index for both, so a tab and its
        // label must be added together.
        m_tabs.push_back(tab);
        m_labels.push_back(label);
    }
    setContentsMargins(insets(tabsInset));
    restyle();
    // A new width can switch between the row and the stack, so the layout has to run again.
    watchWidth(this, [this](int) { relayout(); });
}

// Does not call `onSelect`, so the owner can use it inside that callback without a loop. An index
// outside the tabs leaves none of them highlighted.
void CoachTabs::setSelectedIndex(int index) {
    m_selected = index;
    restyle();
}

// Repeats the condition in arrange() for the widget's current width. The two must change together,
// or this answer will differ from what is laid out.
bool CoachTabs::inOneRow() const {
    return width() >= oneRowFrom * textScaler().factor();
}

void CoachTabs::restyle() {
    for (std::size_t index = 0; index < m_tabs.size(); ++index) {
        const bool selected = int(index) == m_selected;
        m_tabs[index]->setSelected(selected);
        // An unselected tab keeps a surface of the same shape with a transparent colour, so
        // selection changes the colour alone.
        m_tabs[index]->setSurface(
            {.color = selected ? colorScheme().primaryContainer : QColor(Qt::transparent),
             .radius = tabsRadius - tabsInset});
        m_labels[index]->setTextStyle(
            textTheme().labelLarge.withSize(13).withWeight(selected ? 700 : 500));
    }
}

// The width of the tabs side by side plus the inset at both ends: tabs of 90 and 110 give 208.
int CoachTabs::naturalWidth() const {
    int width = 0;
    for (Tappable* tab : m_tabs)
        width += naturalWidthOf(tab);
    return width + tabsInset * 2;
}

int CoachTabs::arrange(const LayoutPass& pass) const {
    const QMargins margins = contentsMargins();
    const int inner = pass.width() - margins.left() - margins.right();
    const bool row = pass.width() >= oneRowFrom * textScaler().factor();
    const int count = int(m_tabs.size());
    int top = margins.top();
    // The check for tabs also guards the divisions by `count` below.
    if (row && count > 0) {
        int height = 0;
        // All tabs in the row get the height of the tallest. It is measured at the rounded-down
        // share, which no tab's final width falls below.
        for (Tappable* tab : m_tabs)
            height = std::max(height, heightOf(tab, inner / count));
        for (int index = 0; index < count; ++index) {
            // Both edges come from the whole width rather than from adding up rounded widths, so
            // the row ends exactly at the margin. With 268 pixels and three tabs the edges are 0,
            // 89, 178 and 268, and the last tab takes the spare pixel.
            const int left = margins.left() + inner * index / count;
            const int right = margins.left() + inner * (index + 1) / count;
            pass.place(m_tabs[index], {left, top, right - left, height});
        }
        return top + height + margins.bottom();
    }
    // In the stack each tab has the full inner width and its own height, with no gap between them.
    for (Tappable* tab : m_tabs) {
        const int height = heightOf(tab, inner);
        pass.place(tab, {margins.left(), top, inner, height});
        top += height;
    }
    return top + margins.bottom();
}

void CoachTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSurface(painter, rect(),
                 {.color = colorScheme().surfaceContainerHigh, .radius = tabsRadius});
}

// Without a `today` the device's local date is used; passing one fixes the day that the filters
// count from.
CoachRoster::CoachRoster(QList<CoachLink> athletes, std::function<void(const CoachLink&)> onOpen,
                         std::function<void(const CoachLink&)> onLeave,
                         std::function<QDate()> today)
    : Column({}, {.spacing = 12}), m_athletes(std::move(athletes)), m_onOpen(std::move(onOpen)),
      m_onLeave(std::move(onLeave)),
      m_today(today ? std::move(today) : [] { return platform::now().localDate(); }),
      m_reportNote(
          new Text("Нет отчёта с датой окончания за последние 7 дней", textTheme().bodySmall)),
      m_entries(new Column({}, {.spacing = rowGap})) {
    // Made before the search field, which takes it as its suffix. The callback reaches `m_search`
    // only on a tap, when the field exists. It rebuilds explicitly, so the result does not depend
    // on whether setting the text from code counts as a change.
    m_clear = new IconButton(Icons::close, "Очистить поиск", [this] {
        m_search->setText(QString());
        rebuild();
    });
    m_clear->setObjectName("coachSearchClear");
    m_search = new TextField({.placeholder = "Найти по нику",
                              .prefixIcon = Icons::search,
                              .suffix = m_clear,
                              .onChanged = [this](const QString&) { rebuild(); }});
    m_search->setObjectName("coachSearch");
    m_search->editor()->setObjectName("coachSearchEditor");
    auto* chips = new Wrap({}, {.spacing = 8});
    // The order matters: rebuild() turns a chip's position back into a filter by a cast and takes
    // its label from an array in the same order. A new filter needs its place in the enum and in
    // both arrays.
    const std::array filters = {std::pair{CoachRosterFilter::all, "Все"},
                                std::pair{CoachRosterFilter::late, "Есть просрочки"},
                                std::pair{CoachRosterFilter::report, "Без отчёта"}};
    for (const auto& [filter, label] : filters) {
        auto* chip = new Chip({.label = label,
                               .onTap = [this, filter = filter] { choose(filter); },
                               .showCheckmark = false});
        chip->setObjectName(QString("coachFilter-") + enumName(filter));
        chips->add(chip);
        m_chips.push_back(chip);
    }
    add(m_search);
    add(chips);
    add(m_reportNote);
    add(m_entries);
    // Comes last because it uses the chips, the clear button, the note and the entries column.
    rebuild();
}

void CoachRoster::setLinks(QList<CoachLink> athletes) {
    m_athletes = std::move(athletes);
    rebuild();
}

// A second tap on the active filter goes back to all: tapping "late" twice gives late, then all.
void CoachRoster::choose(CoachRosterFilter filter) {
    m_filter = m_filter == filter ? CoachRosterFilter::all : filter;
    rebuild();
}

void CoachRoster::rebuild() {
    // The date is read once for each rebuild, so the counts and the entries agree even if midnight
    // passes in between.
    const QDate today = m_today();
    const std::array labels = {"Все", "Есть просрочки", "Без отчёта"};
    for (std::size_t index = 0; index < m_chips.size(); ++index) {
        const auto filter = CoachRosterFilter(index);
        m_chips[index]->setSelected(filter == m_filter);
        auto* label = m_chips[index]->findChild<Text*>();
        // The count does not take the search text into account, so the numbers on the chips stay
        // put while the user types.
        if (label)
            label->setText(countLabel(labels[index], coachRosterCount(m_athletes, filter, today)));
    }
    m_clear->setVisible(!m_search->text().isEmpty());
    m_reportNote->setVisible(m_filter == CoachRosterFilter::report);
    m_entries->clear();
    const QList<CoachLink> shown =
        coachRosterEntries(m_athletes, m_search->text(), m_filter, today);
    if (shown.isEmpty()) {
        // Either the search or the filter can have emptied the list, so this resets both.
        auto* all = new TextButton("Показать всех", [this] {
            m_filter = CoachRosterFilter::all;
            m_search->setText(QString());
            rebuild();
        });
        all->setObjectName("coachShowAll");
        auto* empty = new SurfaceCard(new Column(
            {new Text("По этим условиям никого не нашли"), new Row({all})}, {.spacing = 8}));
        empty->setObjectName("coachRosterEmpty");
        m_entries->add(empty);
        return;
    }
    // The columns follow the grid's width: at a text factor of 1, 709 pixels give one column and
    // 710 give two.
    auto* grid = new ValueGrid(
        [](int width) { return width >= twoCardsFrom * textScaler().factor() ? 2 : 1; }, cardGap,
        rowGap);
    for (const CoachLink& link : shown)
        grid->add(entryCard(link));
    m_entries->add(grid);
}

QWidget* CoachRoster::entryCard(const CoachLink& link) {
    const ColorScheme& colors = colorScheme();
    const QString reportLine = link.lastReport ? "Отчёт по " + shortCoachDate(*link.lastReport)
                                               : QString("Пока без отчётов");
    const QString progress = link.tasks > 0 ? "Выполнено " + QString::number(link.done) + " из "
                                                  + QString::number(link.tasks)
                                            : QString("План не задан");
    // Being late outranks completion: 5 of 5 done with 1 late still reads as late. At least one
    // task must be done for a completed plan, otherwise 0 of 0 would count as one. In the
    // remaining cases there is no state text.
    Text* state = nullptr;
    if (link.late >= 1) {
        state = new Text("Просрочено · " + QString::number(link.late),
                         textTheme().bodyMedium.withColor(colors.primary));
    } else if (link.done >= 1 && link.done == link.tasks) {
        state = new Text("План выполнен", textTheme().bodyMedium.withColor(colors.tertiary));
    }
    if (state)
        state->setObjectName("athleteState");
    auto* progressText = new Text(progress);
    progressText->setObjectName("athleteProgress");
    // No tasks means an empty bar and no division by zero. 3 of 4 gives 0.75, and the clamp below
    // holds the bar at full if more are done than planned.
    const qreal share = link.tasks > 0 ? qreal(link.done) / qreal(link.tasks) : 0;
    auto* bar = new LinearProgressIndicator(std::clamp(share, 0.0, 1.0), 6);
    auto* content =
        new Column({new Row({new CoachAvatar(link.name, true),
                             expanded(new Column({new Text(link.name, textTheme().titleMedium),
                                                  new Text(reportLine, textTheme().bodySmall)},
                                                 {.spacing = 2})),
                             new Icon(Icons::chevronRight)},
                            {.spacing = 12}),
                    new Row({expanded(progressText), state}, {.spacing = 8}), bar},
                   {.spacing = 10, .padding = insets(16)});
    // The callbacks outlive `link`, which refers to an element of a list local to rebuild(), so
    // they capture a copy.
    const CoachLink entry = link;
    auto* open = new Tappable(
        [this, entry] {
            if (m_onOpen)
                m_onOpen(entry);
        },
        content);
    open->setAccessibleName(link.name);
    open->setObjectName("athlete-" + link.id);
    // Without a way to end the work, the tappable is the whole card and carries its surface.
    // Otherwise an outer card holds it together with the button.
    if (!m_onLeave) {
        open->setSurface(Theme::current().card);
        return open;
    }
    // Beside the entry rather than inside it: a room too large to read can still be ended.
    auto* leave = new TextButton("Завершить работу", [this, entry] {
        if (m_onLeave)
            m_onLeave(entry);
    });
    leave->setObjectName("leaveAthlete-" + link.id);
    // Every entry has one: the name says whose.
    leave->setAccessibleName("Завершить работу с " + link.name);
    return new Card(new Column({open, new Row({leave}, {.padding = QMargins(8, 0, 8, 8)})}));
}

} // namespace veltram
