// The card of one exercise of the workout editor.

#include "workouts/exercise_card.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "widgets/page_layout.h"
#include "workouts/workout_editor_dialogs.h"
#include "workouts/workout_editor_screen.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_guide_button.h"
#include "workouts/workout_muscle_figures.h"
#include "workouts/workout_muscles.h"
#include "workouts/workout_rest.h"
#include "workouts/workout_seams.h"
#include "workouts/workout_sides.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

/// The box that marks a set done.
class SetCheck : public Tappable {
public:
    // Selected and checked carry the same fact and have to change together: `paintEvent` draws
    // from the selected state alone. The box of 18 sits in the middle of the 40 × 40 area that
    // takes the tap, with 11 on either side.
    SetCheck(bool done, const QString& name, Action onTap) : Tappable(std::move(onTap)) {
        setSelected(done);
        setFixedSize(40, 40);
        setAccessibleName(name);
        setCheckable(true);
        setChecked(done);
        setInk(Ink::of(colorScheme().primary));
        setSurface({.radius = 20});
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        Tappable::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(11, 11, 18, 18);
        const QColor primary = colorScheme().primary;
        if (isSelected()) {
            painter.setBrush(primary);
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(box, 3, 3);
            QPen pen(colorScheme().onPrimary, 2.2);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            QPainterPath tick;
            tick.moveTo(14.5, 20);
            tick.lineTo(18.5, 24);
            tick.lineTo(25.5, 16);
            painter.drawPath(tick);
        } else {
            painter.setPen(QPen(colorScheme().onSurfaceVariant, 2));
            painter.setBrush(Qt::NoBrush);
            // The outline is 2 wide and centred on its path, so the path moves in by 1 to keep the
            // empty box within the same 18 × 18 as the filled one.
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
        }
    }
};

Text* muted(const QString& text) {
    return new Text(text, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
}

// Warm-ups and ordinary sets are numbered by their row, but the steps of a drop block count the
// working sets alone. A warm-up followed by two working sets reads "Разминка · 1", "Ступень 1",
// "Ступень 2" in a drop block, and "Разминка · 1", "Подход 2", "Подход 3" elsewhere.
QString setName(const WorkoutExercise& exercise, int row) {
    const WorkoutSet& set = exercise.sets()[row];
    if (set.warmup())
        return "Разминка · " + QString::number(row + 1);
    const auto& block = exercise.block();
    if (block && block->kind == BlockKind::drop) {
        int step = 0;
        for (int i = 0; i <= row; ++i)
            step += !exercise.sets()[i].warmup();
        return "Ступень " + QString::number(step);
    }
    return "Подход " + QString::number(row + 1);
}

// The partner's sets count too, so one set done by the partner is enough to take the load kind's
// button away, although the header's count of done sets leaves the partner out.
bool anyDoneSet(const WorkoutExercise& exercise) {
    const auto done = [](const WorkoutSet& set) { return set.done(); };
    return std::ranges::any_of(exercise.sets(), done)
           || std::ranges::any_of(exercise.partnerSets(), done);
}

/// The card's key prefix, such as "exercise2".
QString keyOf(int index) {
    return "exercise" + QString::number(index);
}

} // namespace

ExerciseCard::ExerciseCard(ExerciseCardHost& host, Model model)
    : m_host(host), m_model(std::move(model)), m_content(new Column({}, {.spacing = 8})),
      m_pause(std::make_shared<PauseCountdown>()) {
    add(new SurfaceCard(m_content));
    // `m_wide` is still false here, so a tool row built now starts hidden until the watcher below
    // reports a wide enough card.
    build();
    // The tools stand on the card only where the three fit beside each other.
    watchWidth(m_content, [this](int width) {
        // The limit grows with the text: 350 at a factor of 1, 420 at 1.2. The result is kept in
        // `m_wide` because a later build makes a new tool row without the width having changed.
        m_wide = width >= 350 * textScaler().factor();
        if (m_toolRow)
            m_toolRow->setVisible(m_wide && !m_model.compact);
    });
}

// Compares the stored objects behind the copies rather than their contents. The previous exercise
// matches when both models lack one or when both point to the same stored one.
bool ExerciseCard::shows(const Model& model) const {
    const bool samePrevious =
        model.previous.has_value() == m_model.previous.has_value()
        && (!model.previous
            || model.previous->identity().lock() == m_model.previous->identity().lock());
    return model.index == m_model.index
           && model.exercise.identity().lock() == m_model.exercise.identity().lock()
           && model.expanded == m_model.expanded && model.recording == m_model.recording
           && model.partnerTurn == m_model.partnerTurn && model.stationLabel == m_model.stationLabel
           && model.compact == m_model.compact && samePrevious;
}

void ExerciseCard::setModel(Model model) {
    // The exercise is a fresh copy each time the turn is applied; the identity of the stored one
    // is what tells a change.
    if (shows(model)) {
        // Nothing is redrawn, but the newer copy is kept for the callbacks and later builds that
        // read `m_model`.
        m_model = std::move(model);
        return;
    }
    // Has to be worked out before `m_model` is replaced. `shapeOf` leaves out whether the card is
    // open, so that is checked here; a collapsed card is built again because its header counts the
    // done sets, which the shape does not hold.
    const bool onlySets = m_model.expanded && model.expanded && shapeOf(model) == shapeOf(m_model);
    // A card that stays open on its exercise is in use: the first set ticked takes the load kind's
    // button away, and the rows below it must not move under the pointer that ticks the next.
    std::optional<int> rowsTop;
    // The position is taken while the old rows still exist, since `build` drops them. It is worth
    // keeping only if the same exercise stays open at the same index and the card is on screen.
    // `m_kindPlace` may be the button or the room left by an earlier build, so the rows hold their
    // place over several rebuilds in a row.
    if (m_model.expanded && model.expanded && model.index == m_model.index
        && model.exercise.key() == m_model.exercise.key() && m_kindPlace && !m_rows.empty()
        && m_content->isVisible())
        rowsTop = m_rows.front()->y();
    m_model = std::move(model);
    if (!onlySets) {
        build(rowsTop);
        return;
    }
    // A set changed its values: its row shows them, the rest of the card stays.
    for (SetRow* row : m_rows)
        row->display(m_model.exercise);
    // The sides card is given the exercise when it is made, so it is replaced after a set changes
    // rather than updated.
    fillSides();
}

// Fills the slot that `buildBody` puts above the set rows, and can be called again without
// building the card. A collapsed card has no slot. Clearing comes before the second check, so a
// slot whose model no longer has a history or a draft, or has passed to the partner, ends up
// empty.
void ExerciseCard::fillSides() {
    if (!m_sidesSlot)
        return;
    m_sidesSlot->clear();
    if (m_model.partnerTurn || !m_model.history || !m_model.draft)
        return;
    m_sidesSlot->add(new WorkoutSidesCard(m_model.exercise, *m_model.history,
                                          m_model.draft->startedAt(), m_model.draft));
}

// Two models with equal strings differ at most in what the rows can show by themselves. The sets
// are erased from the JSON, but their number and whether one is done go back in, because they
// decide how many rows there are and whether the load kind's button stands. Ticking the first of
// three sets turns that flag from 0 to 1 and the card is built anew; ticking the second leaves it
// at 1, so the rows just refresh if nothing else changed.
QString ExerciseCard::shapeOf(const Model& model) {
    const WorkoutExercise& exercise = model.exercise;
    Json json = exercise.toJson();
    json.erase("sets");
    return encodeJson(json) + '|' + QString::number(model.index) + QString::number(model.recording)
           + QString::number(model.partnerTurn) + QString::number(model.compact) + '|'
           + model.stationLabel.value_or(QString()) + '|' + QString::number(exercise.sets().size())
           + QString::number(anyDoneSet(exercise))
           + (model.previous ? encodeJson(model.previous->toJson()) : QString()) + '|'
           + (model.hint ? model.hint->lastTime + model.hint->suggestion.value_or(QString())
                         : QString())
           + '|' + model.reviewLine.value_or(QString());
}

void ExerciseCard::build(std::optional<int> rowsTop) {
    setObjectName(keyOf(m_model.index));
    // The rows and the sides slot are plain pointers to widgets inside `m_content`, so they are
    // let go before it is cleared.
    m_rows.clear();
    m_sidesSlot = nullptr;
    m_kindPlace = nullptr;
    m_content->clear();
    m_content->add(buildHeader());
    const WorkoutExercise& exercise = m_model.exercise;
    if (!m_model.expanded) {
        if (!exercise.sets().isEmpty()) {
            // The check for an empty list also keeps the division from having a zero below the
            // line. Two sets done of five give a bar at 0.4.
            const qsizetype done = std::ranges::count_if(
                exercise.sets(), [](const WorkoutSet& set) { return set.done(); });
            m_content->add(
                new LinearProgressIndicator(qreal(done) / qreal(exercise.sets().size())));
        }
        return;
    }
    QWidget* room = nullptr;
    // With a set done, `buildBody` makes no load kind button and puts this room in its place
    // instead. With none done the button itself is there and no room is needed. The room starts at
    // height zero so that the layout below measures what was really lost.
    if (rowsTop && anyDoneSet(exercise)) {
        room = new QWidget;
        room->setObjectName(keyOf(m_model.index) + "_kindRoom");
        room->setFixedHeight(0);
        m_kindPlace = room;
    }
    buildBody();
    if (room && !m_rows.empty()) {
        // What stands above the rows is laid out at once, and the room makes up for what that
        // lost; the next build of the card lets it go.
        m_content->layout()->activate();
        // Rows that stood at 300 and now stand at 278 give a room 22 high, which moves them back
        // to 300. If they did not rise, for instance because the header gained as much as the body
        // lost, the room is hidden: it can push rows down but not pull them up.
        const int lost = *rowsTop - m_rows.front()->y();
        if (lost > 0)
            room->setFixedHeight(lost);
        else
            room->hide();
    }
}

// Collapsed, the texts and the arrow form one tappable area. Expanded, the title, the settings and
// the arrow are separate, so the settings button can take its own tap.
QWidget* ExerciseCard::buildHeader() {
    const WorkoutExercise& exercise = m_model.exercise;
    const bool open = m_model.expanded;
    const TextStyle titleStyle =
        open && !m_model.compact ? textTheme().titleLarge : textTheme().titleMedium;
    auto* texts =
        new Column({new Text(workoutExerciseTitle(exercise), titleStyle)}, {.spacing = 2});
    QStringList marks;
    if (m_model.stationLabel)
        marks.append(*m_model.stationLabel);
    // The mark goes once no work is left, even if the exercise is still flagged as deferred.
    if (exercise.deferred() && hasWorkLeft(exercise))
        marks.append("Отложено");
    if (exercise.machine())
        marks.append(exercise.machine()->label());
    if (!marks.isEmpty())
        texts->add(muted(marks.join(" · ")));
    // A collapsed card has a status line in any case. An open one gets it with the first done set,
    // naming the load kind just as the button that named it leaves the body.
    const bool anyDone = anyDoneSet(exercise);
    if (!open || anyDone) {
        QString line;
        if (open)
            line = loadKindTitle(exercise.kind());
        else if (exercise.sets().isEmpty())
            line = "Подходов пока нет";
        else
            line = "Выполнено: "
                   + QString::number(std::ranges::count_if(
                       exercise.sets(), [](const WorkoutSet& set) { return set.done(); }))
                   + " из " + QString::number(exercise.sets().size());
        auto* status = muted(line);
        status->setObjectName(keyOf(m_model.index) + "_status");
        texts->add(status);
    }
    auto* arrow = new Icon(open ? Icons::chevronUp : Icons::chevronDown);
    const auto toggle = [this] { m_host.toggleExpanded(m_model.index); };
    // The cast gives both branches of the conditional the type `QWidget*`; `Column*` and `Row*`
    // have no common type by themselves.
    auto* header = new Tappable(
        toggle, open ? static_cast<QWidget*>(texts)
                     : new Row({expanded(texts), arrow}, {.spacing = 8, .padding = insets(0, 4)}));
    header->setObjectName(keyOf(m_model.index) + "_header");
    header->setAccessibleName(workoutExerciseTitle(exercise));
    header->setSurface({.radius = 8});
    header->setInk(Ink::of(colorScheme().onSurface));
    if (!open)
        return header;
    // Expanded, the settings come before the arrow, which collapses the card as the title does.
    auto* tools = new IconButton(Icons::tune, "Настройки упражнения",
                                 [this] { m_host.openTools(m_model.index); });
    tools->setObjectName(keyOf(m_model.index) + "_tools");
    auto* collapse = new Tappable(toggle, padded(arrow, insets(8)));
    collapse->setObjectName(keyOf(m_model.index) + "_collapse");
    // Keyboard focus passes over the arrow, because the header before it runs the same toggle.
    collapse->setFocusPolicy(Qt::NoFocus);
    setAccessibilityHidden(collapse); // the title beside it does the same and says what
    collapse->setSurface({.radius = 20});
    collapse->setInk(Ink::of(colorScheme().onSurface));
    return new Row({expanded(header), tools, collapse}, {.spacing = 4});
}

// Fills an open card from top to bottom; the order of the `add` calls is the order on screen.
// `build` has to have reset `m_kindPlace` or set it to the room beforehand, as this method places
// whatever it finds there.
void ExerciseCard::buildBody() {
    const WorkoutExercise& exercise = m_model.exercise;
    // The callbacks below hold the index by value. That stays right because the index is part of
    // `shapeOf`: a card that moves to another index is built again with new callbacks.
    const int index = m_model.index;
    const bool anyDone = anyDoneSet(exercise);
    if (exercise.machine() && !exercise.machine()->settings().isEmpty())
        m_content->add(muted(exercise.machine()->settings()));

    const MuscleProfile muscles = exerciseMuscles(exercise);
    // Muscles known from the profile alone are shown as plain text. The field appears when a
    // primary muscle is set, so that it can be changed, or when the profile has no groups, so that
    // one can be chosen.
    if (!exercise.primaryMuscle() && muscles.hasGroups()) {
        auto* line = muted(workoutExerciseMusclesText(muscles));
        line->setObjectName(keyOf(index) + "_muscles");
        m_content->add(line);
    } else {
        auto* field = workoutMuscleField(
            exercise.primaryMuscle(),
            [this, index](std::optional<MuscleGroup> group) { m_host.setMuscle(index, group); });
        field->setObjectName(keyOf(index) + "_muscleField");
        m_content->add(field);
    }

    // Called from two places with opposite conditions, so one build makes one pause control: above
    // the sets when a rest time is set, near the end when it is not. Sharing `m_pause` lets a new
    // control go on with a countdown that the old one started.
    const auto makePause = [this, index] {
        return new WorkoutRest(
            m_model.exercise,
            [this, index](std::optional<int> seconds) { m_host.setPause(index, seconds); },
            m_model.recording, m_pause);
    };
    if (exercise.restSeconds())
        m_content->add(makePause());

    if (exercise.kind() == LoadKind::bodyweight)
        m_content->add(muted(
            m_model.partnerTurn ? "Укажите вес напарника в подходе. Ваши замеры не используются."
                                : "Вес тела берётся из замеров. Чтобы ввести его вручную, откройте "
                                  "подход"));
    // The load kind can be changed from here until a set is done, by either partner. After that
    // `m_kindPlace` is the room from `build`, or null when no position is being kept, and then
    // nothing is added.
    if (!anyDone) {
        auto* kind = new TextButton("Учёт веса · " + loadKindTitle(exercise.kind()),
                                    [this, index] { m_host.changeKind(index); });
        kind->setObjectName(keyOf(index) + "_kind");
        m_kindPlace = kind;
    }
    if (m_kindPlace)
        m_content->add(m_kindPlace.data());

    // The hint's lines need both the previous exercise and the hint, and the review line and the
    // repeat button stand inside the same condition. The heading asks what to do today, so it is
    // left out when there is no suggestion to answer it.
    if (m_model.previous && m_model.hint) {
        {
            if (m_model.hint->suggestion)
                m_content->add(new Text("Что поставить сегодня?", textTheme().titleSmall));
            auto* last = new Text("В прошлый раз: " + m_model.hint->lastTime);
            last->setObjectName(keyOf(index) + "_previous");
            m_content->add(last);
            if (m_model.reviewLine) {
                auto* review = new Text(*m_model.reviewLine,
                                        m_model.reviewWarns
                                            ? textTheme().bodyMedium.withColor(colorScheme().error)
                                            : textTheme().bodyMedium);
                review->setObjectName(keyOf(index) + "_review");
                m_content->add(review);
            }
            if (m_model.hint->suggestion) {
                auto* suggestion =
                    new Text(*m_model.hint->suggestion,
                             textTheme().bodyMedium.withColor(colorScheme().primary));
                suggestion->setObjectName(keyOf(index) + "_suggestion");
                m_content->add(suggestion);
            }
            auto* repeat = new TextButton(Icons::restore, "Повторить прошлые подходы",
                                          [this, index] { m_host.copyPrevious(index); });
            repeat->setObjectName(keyOf(index) + "_repeat");
            m_content->add(repeat);
        }
    }

    // The slot is added even if it stays empty, which fixes its place above the rows for later
    // calls of `fillSides`.
    m_sidesSlot = new Column;
    m_content->add(m_sidesSlot);
    fillSides();

    const auto& block = exercise.block();
    if (block && block->kind == BlockKind::drop)
        m_content->add(muted("Каждая ступень записывается отдельно. Меняйте вес и повторы в нужной "
                             "строке."));
    for (int row = 0; row < exercise.sets().size(); ++row)
        m_content->add(buildSetRow(row));

    // No row here means recording new sets, while `SetRow` passes its own row to edit that set.
    // `removeExercise` below works alike: without a row the whole exercise goes, with one a single
    // set.
    auto* record = new TonalButton(Icons::addCircle, "Записать подходы",
                                   [this, index] { m_host.editSet(index, std::nullopt); });
    record->setObjectName(keyOf(index) + "_add");
    auto* remove = new TextButton("Убрать упражнение",
                                  [this, index] { m_host.removeExercise(index, std::nullopt); });
    remove->setObjectName(keyOf(index) + "_remove");
    remove->setColors(colorScheme().error);
    // The guide stands beside the way to record, where the sets are.
    auto* recording = new Wrap({record}, {.spacing = 8, .runSpacing = 8});
    if (QWidget* guide = makeWorkoutExerciseGuideButton(exercise, {.withThumbnail = true}))
        recording->add(guide);
    m_content->add(recording);
    m_content->add(buildTools());
    if (!exercise.restSeconds())
        m_content->add(makePause());
    m_content->add(remove);
}

// Offers up to three buttons. The machine is there in any case, the group while recording, and the
// busy machine while recording with work still left; for a deferred exercise that one becomes the
// way back to it.
QWidget* ExerciseCard::buildTools() {
    const WorkoutExercise& exercise = m_model.exercise;
    const int index = m_model.index;
    auto* tools = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    tools->setObjectName(keyOf(index) + "_toolRow");
    const auto add = [&](const QString& key, const QString& label, GymTool tool) {
        auto* button =
            new OutlinedButton(label, [this, index, tool] { m_host.openTool(index, tool); });
        button->setObjectName(keyOf(index) + "_" + key);
        tools->add(button);
    };
    if (m_model.recording && hasWorkLeft(exercise))
        add("busy", exercise.deferred() ? "Вернуться" : "Тренажёр занят", GymTool::busy);
    add("machine", "Мой зал", GymTool::machine);
    if (m_model.recording)
        add("group", exercise.block() ? label(exercise.block()->kind) : QString("Объединить"),
            GymTool::group);
    m_toolRow = tools;
    // The width watcher applies the same condition, but it reports changes of width, and a rebuilt
    // row has to start out right without one.
    tools->setVisible(m_wide && !m_model.compact);
    return tools;
}

QWidget* ExerciseCard::buildSetRow(int row) {
    auto* line = new SetRow(m_host, m_model.index, row);
    line->display(m_model.exercise);
    // Rows are added in the order of the sets, so the entry at position n shows set n, and
    // `setModel` can refresh them all from one exercise.
    m_rows.push_back(line);
    return line;
}

// Makes the widgets without the set's values; `display` has to follow to fill them in, as
// `buildSetRow` does. The index and the row are fixed for the widget's life, which holds because a
// change of the index or of the number of sets builds the card anew.
SetRow::SetRow(ExerciseCardHost& host, int index, int row)
    : Row({}, {.spacing = 4}), m_host(host), m_index(index), m_row(row) {
    const QString key = keyOf(index) + "_set" + QString::number(row);
    m_check = new SetCheck(false, "Подход " + QString::number(row + 1) + " выполнен",
                           [this] { m_host.toggleSet(m_index, m_row); });
    m_check->setObjectName(key + "_check");
    m_name = new Text({}, textTheme().labelMedium);
    m_label = new Text({}, textTheme().bodyLarge);
    m_label->setObjectName(key + "_label");
    m_texts =
        new Tappable([this] { m_host.editSet(m_index, m_row); }, new Column({m_name, m_label}));
    // The text area has the bare key and the other parts add to it: the first set of the third
    // exercise is "exercise2_set0", its box "exercise2_set0_check".
    m_texts->setObjectName(key);
    m_texts->setSurface({.radius = 8});
    m_texts->setInk(Ink::of(colorScheme().onSurface));
    m_effort = new TextButton("Усилие", [this] { m_host.rateSet(m_index, m_row); });
    m_effort->setObjectName(key + "_effort");
    auto* more =
        new IconButton(Icons::moreHorizontal, "Действия с подходом " + QString::number(row + 1));
    more->setObjectName(key + "_menu");
    // The menu answers later, and the card may have been rebuilt by then with this row gone. The
    // guarded pointer turns null in that case, so it is checked again after the wait, before any
    // member is touched.
    const QPointer<SetRow> self(this);
    QObject::connect(more, &Tappable::clicked, more, [self, more] {
        if (!self)
            return;
        const auto menu = showMenu<int>(more, [](const TypedRoute<int>& route) {
            auto* column = new Column({}, {.padding = insets(0, 8)});
            auto* edit = new ListTile({.title = "Изменить подход", .onTap = route.closing(0)});
            edit->setObjectName("setMenuEdit");
            auto* remove = new ListTile({.title = "Убрать подход", .onTap = route.closing(1)});
            remove->setObjectName("setMenuRemove");
            column->add(edit);
            column->add(remove);
            return column;
        });
        spawn([self, menu]() -> Task<> {
            const auto chosen = co_await menu.result();
            if (!self)
                co_return;
            // The numbers are those given to `route.closing` above: 0 edits the set and 1 removes
            // it. Any other result changes nothing.
            if (chosen == 0)
                self->m_host.editSet(self->m_index, self->m_row);
            else if (chosen == 1)
                self->m_host.removeExercise(self->m_index, self->m_row);
        });
    });
    add(m_check);
    add(gap(4));
    add(expanded(m_texts));
    add(m_effort);
    add(more);
}

// Joins everything the row shows into one string and stops if it equals the last one, so
// refreshing all rows after one tick redraws just the row that changed. The first call gets
// through because `m_shown` starts empty and the joined string contains line breaks at least. The
// exercise must still have a set at `m_row`.
void SetRow::display(const WorkoutExercise& exercise) {
    const WorkoutSet& set = exercise.sets()[m_row];
    const QString text = exerciseCardSetLabel(set, exercise.kind());
    const QString name = setName(exercise, m_row);
    const QString shown = name + '\n' + text + '\n' + QString::number(set.done())
                          + QString::number(set.warmup()) + QString::number(set.rir().value_or(-1));
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Both states are set for the reason given at `SetCheck`: the first is what gets painted, and
    // the second has to agree with it.
    m_check->setSelected(set.done());
    m_check->setChecked(set.done());
    m_check->update();
    m_name->setText(name);
    m_name->setTextStyle(textTheme().labelMedium.withColor(
        set.done() ? colorScheme().primary : colorScheme().onSurfaceVariant));
    m_label->setText(text);
    m_label->setTextStyle(textTheme().bodyLarge.withColor(set.done() ? colorScheme().primary
                                                                     : colorScheme().onSurface));
    m_texts->setAccessibleName(name + ", " + text);
    // Effort can be rated for a working set that is done; undoing the set or making it a warm-up
    // hides the button.
    m_effort->setVisible(set.done() && !set.warmup());
    // The second figure is derived as 10 minus the first, so a stored value of 2 reads "RIR 2 ·
    // RPE 8". Zero is a real rating and gives "RIR 0 · RPE 10"; an absent one shows the plain
    // label.
    m_effort->setLabel(set.rir() ? "RIR " + QString::number(*set.rir()) + " · RPE "
                                       + QString::number(10 - *set.rir())
                                 : QString("Усилие"));
}

} // namespace veltram
