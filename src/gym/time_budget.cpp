/*
 * Shows a page that shortens the remaining workout to the minutes the user has, and hands the
 * result back to whoever opened it. The draft and its facts stay constant, while the typed
 * minutes, the pins, the priority and the rest time are the inputs that plan() turns into a fresh
 * TimePlan. A change to one of these inputs ends in refresh(), which plans again and rebuilds the
 * result area. build() has to run before refresh(), because it creates the widgets refresh()
 * writes to. apply() asks for confirmation and closes the route with the adaptation, which is what
 * adaptTimeBudget() is waiting for.
 */
#include "gym/time_budget.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "programs/workout_template_facts.h"
#include "scopes/privacy.h"
#include "widgets/confirm_action.h"
#include "widgets/page_layout.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace veltram {

using namespace engine;

namespace {

// Minutes offered as chips next to the free text field; a typed value that is not in this list,
// such as 35, leaves the chips unselected.
constexpr int minuteChoices[] = {15, 30, 40, 45, 60};
// Seconds of rest to choose from. The member's starting value, 90, is in the list, so one chip is
// selected when the section first opens.
constexpr int restChoices[] = {60, 90, 120, 180};

// Rounds up to whole minutes, so leftover seconds are not hidden: 60 gives 1, 61 gives (61 + 59) /
// 60 = 2, and 0 stays 0.
QString minutesOf(qint64 seconds) {
    return QString::number((seconds + 59) / 60);
}

Text* muted(const QString& text) {
    return new Text(text, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
}

/// The box that keeps an exercise whole.
class PinBox : public Tappable {
public:
    // The checked state is fixed at construction. A tap changes the page's set of pins, and the
    // refresh that follows creates a new box with the new state.
    PinBox(bool checked, const QString& name, Action onTap) : Tappable(std::move(onTap)) {
        setFixedSize(40, 40);
        setCheckable(true);
        setChecked(checked);
        setAccessibleName(name);
        setAccessibleRole(this, QAccessible::CheckBox);
        setInk(Ink::of(colorScheme().primary));
        setSurface({.radius = 20});
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        Tappable::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centres the 18-pixel square in the 40-pixel widget: 11 + 18 + 11 = 40. The larger widget
        // is the touch area.
        const QRectF box(11, 11, 18, 18);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colorScheme().primary);
            painter.drawRoundedRect(box, 3, 3);
            QPen pen(colorScheme().onPrimary, 2.2);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.drawPolyline(QPolygonF({{14.5, 20}, {18.5, 24}, {25.5, 16}}));
        } else {
            painter.setPen(QPen(colorScheme().onSurfaceVariant, 2));
            // The 2-pixel pen is centred on its path, so moving the path in by 1 keeps the outer
            // edge on the same 18-pixel square as the checked state.
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
        }
    }
};

} // namespace

// The strings are taken by value and moved into the request, so the caller's own strings need not
// outlive the question.
Task<bool> confirmAdaptation(const QWidget* context, QString title, QString body, QString action) {
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    const Task<bool> asked = confirmAction(context, {.title = std::move(title),
                                                     .text = std::move(body),
                                                     .action = std::move(action),
                                                     .confirmKey = "dialogConfirm",
                                                     .cancelKey = "dialogCancel"});
    co_return co_await asked;
}

// The facts are computed from m_draft and not from the parameter, which has already been moved
// from. This depends on m_draft being declared before m_facts in the class, since members are
// initialised in declaration order.
WorkoutTimeBudget::WorkoutTimeBudget(TypedRoute<WorkoutAdaptation> route, WorkoutSession draft)
    : m_route(route), m_draft(std::move(draft)), m_facts(workoutTemplateFacts(m_draft)) {
    setParent(route);
    setObjectName("timeBudget");
    // The button's handler holds a guarded pointer, so a tap that arrives after the page is gone
    // finds a null pointer and does nothing.
    const QPointer<QWidget> self(this);
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
            navigator->maybePop();
    });
    back->setObjectName("timeBack");
    add(new SensitiveAppBar({.leading = back, .title = "Сколько есть времени?"}));
    m_body = new Column({}, {.spacing = 12, .padding = insets(16, 12)});
    add(engine::expanded(new PageLayout(m_body, 720, Qt::AlignHCenter | Qt::AlignTop)));
    build();
}

// Returns 0 when the field does not exist yet, when it is empty or when the text is not a number,
// so callers have a single value to test for "no time given".
int WorkoutTimeBudget::minutes() const {
    bool ok = false;
    const int value = m_field ? m_field->text().trimmed().toInt(&ok) : 0;
    return ok ? std::max(value, 0) : 0;
}

// The planner receives at least one minute even when nothing is typed. That lets refresh() show
// the total of the remaining work while the result itself stays hidden. The upper bound is the
// largest number three digits can hold.
TimePlan WorkoutTimeBudget::plan() const {
    return planMinutes(m_draft, std::clamp(minutes(), 1, 999), m_pinned, m_priority, m_rest,
                       m_facts);
}

void WorkoutTimeBudget::build() {
    m_body->clear();
    // The text field does not exist at this point, so this plan is made for one minute; just its
    // total is read, to learn whether any work is left.
    const TimePlan first = plan();
    // Leaving here keeps m_field, m_total, m_result and the other widget pointers null. refresh()
    // must not be called in that state, and no control that would call it has been created.
    if (first.totalSeconds <= 0 || m_draft.finishedAt()) {
        auto* none = new Text("Нет оставшихся упражнений в текущем занятии");
        none->setObjectName("timeNothing");
        m_body->add(new SurfaceCard(none));
        return;
    }
    auto* card = new Column({}, {.spacing = 12});
    m_total = new Text({}, textTheme().headlineSmall);
    m_total->setObjectName("timeTotal");
    m_total->markAsHeading();
    card->add(m_total);

    // Each edit plans again at once; there is no separate button to calculate.
    m_field = new TextField({.label = "У меня осталось",
                             .text = "30",
                             .suffix = new Text("мин", textTheme().bodyLarge),
                             .onChanged = [this](const QString&) { refresh(); }});
    m_field->setObjectName("timeMinutes");
    QLineEdit* editor = m_field->editor();
    editor->setMaxLength(3);
    // An empty field passes the validator, so the user can clear it before typing a new number;
    // refresh() then shows the error text. Together with the length limit this keeps the value
    // between 0 and 999. The editor is the validator's parent and so owns it.
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}"), editor));
    editor->setInputMethodHints(Qt::ImhDigitsOnly);
    card->add(m_field);

    auto* minuteRow = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    for (const int choice : minuteChoices) {
        auto* chip = new Chip({.label = QString::number(choice), .onTap = [this, choice] {
                                   m_field->setText(QString::number(choice));
                                   if (QWidget* focused = QApplication::focusWidget())
                                       focused->clearFocus();
                                   // Refreshes explicitly, so the page is up to date whether or
                                   // not setText() reports the change through onChanged.
                                   refresh();
                               }});
        chip->setObjectName("timeChip" + QString::number(choice));
        // The chips are remembered so that refresh() can move the selection. build() runs once,
        // from the constructor; a second run would have to empty both chip lists first, or they
        // would still hold the chips that m_body->clear() removed.
        m_minuteChips.emplace_back(choice, chip);
        minuteRow->add(chip);
    }
    card->add(minuteRow);

    card->add(new Text("Как распределить время", textTheme().titleSmall));
    auto* priorities = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    for (const auto& [choice, title, key] :
         {std::tuple{TimePriority::variety, "Больше упражнений", "timeVariety"},
          std::tuple{TimePriority::order, "По порядку", "timeOrder"}}) {
        const TimePriority priority = choice;
        auto* chip = new Chip({.label = title, .onTap = [this, priority] {
                                   m_priority = priority;
                                   refresh();
                               }});
        chip->setObjectName(key);
        m_priorityChips.emplace_back(priority, chip);
        priorities->add(chip);
    }
    card->add(priorities);
    m_priorityText = muted({});
    card->add(m_priorityText);
    m_how = new Column({}, {.spacing = 8});
    card->add(m_how);
    // The returned widget is ignored because m_how is already in the card; the call just fills it.
    buildHow();
    m_body->add(new SurfaceCard(card));

    m_result = new Column({}, {.spacing = 12});
    m_body->add(m_result);
    // Has to come last: it writes to the total, the field, both chip lists, the priority text and
    // the result column, all created above. It also sets the texts that were left empty.
    refresh();
}

// Fills the collapsible explanation in place. The open state and the chosen rest live in members,
// so they survive the rebuild, and m_how keeps its position in the card.
QWidget* WorkoutTimeBudget::buildHow() {
    m_how->clear();
    auto* header = new Tappable(
        [this] {
            // The chevron and the contents depend on the flag, so it is flipped before the section
            // is built again.
            m_howOpen = !m_howOpen;
            buildHow();
        },
        new Row({expanded(new Text("Как считаем время", textTheme().titleSmall)),
                 new Icon(m_howOpen ? Icons::chevronUp : Icons::chevronDown)},
                {.spacing = 8, .padding = insets(0, 6)}));
    header->setObjectName("timeHow");
    header->setAccessibleName("Как считаем время");
    header->setSurface({.radius = 8});
    header->setInk(Ink::of(colorScheme().onSurface));
    m_how->add(header);
    if (!m_howOpen)
        return m_how;
    // The numbers are part of the text and are not read from the planner, so a change to how time
    // is estimated needs a change here too. By this text, three sets of 10 repetitions take 60 + 3
    // × (15 + 3 × 10) = 195 seconds before rests and pauses.
    m_how->add(muted("На подготовку к каждому упражнению закладываем минуту, на подход — 15 секунд "
                     "и по 3 секунды на повтор. Дополнительно считаем паузы между повторениями. "
                     "Без плана считаем один подход, без числа повторов — 10. В общем плане "
                     "считаем два подхода по очереди и один отдых между парами."));
    m_how->add(muted("Отдых между подходами берём из готовой программы. Если там он не задан, "
                     "используем выбранное время"));
    auto* rests = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    for (const int rest : restChoices) {
        auto* chip = new Chip({.label = QString::number(rest) + " с",
                               .onTap =
                                   [this, rest] {
                                       m_rest = rest;
                                       // A rest chip gets its selection when it is created, and
                                       // refresh() does not touch these chips, so the section is
                                       // rebuilt to move the selection. refresh() then plans with
                                       // the new rest.
                                       buildHow();
                                       refresh();
                                   },
                               .selected = rest == m_rest});
        chip->setObjectName("timeRest" + QString::number(rest));
        rests->add(chip);
    }
    m_how->add(rests);
    return m_how;
}

// Brings the page in line with the current inputs. The plan is computed once here and passed on,
// so the total, the summary line and the rows describe the same plan.
void WorkoutTimeBudget::refresh() {
    const TimePlan shown = plan();
    const int typed = minutes();
    m_total->setText("По плану осталось около " + minutesOf(shown.totalSeconds) + " мин");
    m_field->setErrorText(typed == 0 ? QString("Укажите время в минутах") : QString());
    for (const auto& [choice, chip] : m_minuteChips)
        chip->setSelected(choice == typed);
    for (const auto& [priority, chip] : m_priorityChips)
        chip->setSelected(priority == m_priority);
    m_priorityText->setText(
        m_priority == TimePriority::variety
            ? "Сначала по одному рабочему подходу на упражнение, затем добавим ещё по кругу"
            : "Сначала оставим подходы первых упражнений, затем добавим те, что поместятся");
    // The result is rebuilt from scratch, since the summary, the rows and the button all depend on
    // the plan. With no minutes typed it stays empty, and the remembered line is cleared so that
    // the same summary is announced again once a number returns.
    m_result->clear();
    if (typed > 0)
        fillResult(shown);
    else
        m_shownLine.clear();
}

void WorkoutTimeBudget::fillResult(const TimePlan& shown) {
    // Compares in seconds. With 10 minutes typed and a minimum of 660 seconds, 600 < 660 holds and
    // the line asks for (660 + 59) / 60 = 11 minutes.
    const bool tooShort = qint64(minutes()) * 60 < shown.minimumSeconds;
    QString line;
    TextStyle style = textTheme().titleMedium;
    if (tooShort) {
        line = "Нужно хотя бы " + minutesOf(shown.minimumSeconds) + " мин";
        style = style.withColor(colorScheme().error);
    } else if (!shown.adaptation) {
        line = "План помещается целиком";
    } else {
        line = "Короткий план · около " + minutesOf(shown.usedSeconds) + " мин";
        style = style.withColor(colorScheme().primary);
    }
    auto* result = new Text(line, style);
    result->setObjectName("timeResult");
    m_result->add(result);
    // refresh() also runs for pins and other changes that may leave the summary as it was.
    // Comparing with the last line keeps a screen reader from repeating it.
    if (line != m_shownLine) {
        m_shownLine = line;
        announce(result);
    }
    m_result->add(muted(tooShort ? "Увеличьте время или снимите приоритет. Пока ничего не меняем"
                                 : "Отметьте упражнения, которые хотите оставить полностью. В "
                                   "списке только оставшаяся работа"));
    auto* rows = new Column({}, {.spacing = 2});
    // The index is the row's place in the plan, not on the screen. If row 1 has no sets planned it
    // is skipped, and the next visible row still has index 2. Pins are stored under this index, so
    // the planner has to return rows in the same order each time.
    for (int i = 0; i < shown.rows.size(); ++i) {
        if (shown.rows[i].plannedSets > 0)
            rows->add(buildRow(i, shown.rows[i]));
    }
    m_result->add(new SurfaceCard(rows));
    m_result->add(muted("Порядок, сделанные подходы и исходная программа сохранятся. Связки, "
                        "отложенные упражнения и личные записи напарника остаются целиком."));
    if (!shown.adaptation) {
        // Closing without a value gives the waiting caller an empty result, so the workout is left
        // as it is.
        auto* back = new OutlinedButton("Вернуться без изменений", [this] { m_route->close(); });
        back->setObjectName("timeReturn");
        m_result->add(back);
    } else {
        // The explicit this-> is needed: the local variable apply is already in scope inside its
        // own initialiser and hides the method.
        auto* apply = new FilledButton("Применить на сегодня", [this] { spawn(this->apply()); });
        apply->setObjectName("timeApply");
        m_result->add(apply);
    }
}

// Makes one line of the list: a locked row without any tap handler when the plan protects the
// exercise, otherwise a tile that pins it. The object names are built from the plan index, for
// example timeRow2, timeRow2_pin and timeRow2_subtitle.
QWidget* WorkoutTimeBudget::buildRow(int index, const TimePlanRow& row) {
    const WorkoutExercise& exercise = row.exercise;
    const QString name = adaptationName(exercise);
    QStringList parts;
    if (row.protectedBy)
        parts.append(*row.protectedBy);
    if (row.keptSets > 0) {
        const QString counts =
            QString::number(row.keptSets) + " из " + QString::number(row.plannedSets);
        // An exercise without own or partner sets still counts as planned work, so a ratio such as
        // "1 of 1" would name sets that do not exist.
        if (exercise.sets().isEmpty() && exercise.partnerSets().isEmpty())
            parts.append("Без подходов");
        else
            parts.append((row.shared ? "У каждого · " : "Подходы · ") + counts);
    } else {
        parts.append("Уберём оставшееся");
    }
    if (row.seconds > 0)
        parts.append("≈ " + minutesOf(row.seconds) + " мин");
    // Keeping 2 of 4 sets counts as cut and colours the subtitle; keeping 4 of 4 leaves it muted.
    const bool cut = row.keptSets < row.plannedSets;
    auto* subtitle = new Text(parts.join(" · "),
                              textTheme().bodyMedium.withColor(
                                  cut ? colorScheme().primary : colorScheme().onSurfaceVariant));
    const QString key = "timeRow" + QString::number(index);
    subtitle->setObjectName(key + "_subtitle");
    auto* texts = new Column({new Text(name, textTheme().bodyLarge), subtitle}, {.spacing = 2});
    if (row.protectedBy) {
        auto* locked = new Row({padded(new Icon(Icons::lock), insets(8)), expanded(texts)},
                               {.spacing = 8, .padding = insets(4, 6)});
        locked->setObjectName(key);
        return locked;
    }
    const bool pinned = m_pinned.contains(index);
    // The box and the tile around it both flip the same pin. One tap must reach just one of them,
    // because two flips would cancel each other out.
    auto* box =
        new PinBox(pinned, "Оставить полностью · " + name, [this, index] { togglePin(index); });
    box->setObjectName(key + "_pin");
    auto* tile =
        new Tappable([this, index] { togglePin(index); },
                     new Row({box, expanded(texts)}, {.spacing = 8, .padding = insets(4, 6)}));
    tile->setObjectName(key);
    tile->setAccessibleName(name);
    tile->setSurface({.radius = 8});
    tile->setInk(Ink::of(colorScheme().onSurface));
    return tile;
}

void WorkoutTimeBudget::togglePin(int index) {
    // remove() returns false when the index was not in the set, and then it is inserted, so one
    // call does both directions.
    if (!m_pinned.remove(index))
        m_pinned.insert(index);
    refresh();
}

Task<> WorkoutTimeBudget::apply() {
    // This one plan supplies the text of the question and the adaptation handed back. It is kept
    // across the wait for the answer, so the user gets exactly what was confirmed.
    const TimePlan shown = plan();
    if (!shown.adaptation)
        co_return;
    QStringList paragraphs{"Останется около " + minutesOf(shown.usedSeconds)
                           + " мин работы. Изменения в оставшихся подходах"};
    bool shared = false;
    for (const TimePlanRow& row : shown.rows) {
        // Lists the exercises that lose sets, for example "4 → 2"; those kept whole are left out
        // of the question.
        if (row.keptSets >= row.plannedSets)
            continue;
        paragraphs.append("• " + adaptationName(row.exercise) + " · "
                          + QString::number(row.plannedSets) + " → "
                          + QString::number(row.keptSets));
        // Set by a shortened shared exercise, not by one that is kept whole, because the note
        // about both participants is about the cut.
        shared = shared || row.shared;
    }
    if (shared)
        paragraphs.append("Общий план сократится у обоих участников.");
    paragraphs.append("Уберём подходы только из текущего занятия. Введённые в них веса и повторы "
                      "будут потеряны. Все выполненные подходы сохранятся.");
    auto asking =
        confirmAdaptation(this, "Сократить на сегодня?", paragraphs.join("\n\n"), "Сократить");
    const bool yes = co_await guarded(this, std::move(asking));
    // The route is checked after the wait because the page may have been closed while the question
    // was open.
    if (yes && m_route.get())
        m_route.close(*shown.adaptation);
}

// An empty result stands for both going back and having no navigator to show the page on, so the
// caller handles the two alike.
Task<std::optional<WorkoutAdaptation>> adaptTimeBudget(const QWidget* context,
                                                       WorkoutSession draft) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    // The builder keeps its own copy of the draft and gives the page another one, so the page does
    // not refer to this function's parameter.
    const auto page = navigator->push<WorkoutAdaptation>(
        [draft](const TypedRoute<WorkoutAdaptation>& route) {
            return new WorkoutTimeBudget(route, draft);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/time");
        });
    co_return co_await page.result();
}

} // namespace veltram
