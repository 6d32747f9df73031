/*
 * Asks the workout editor's questions and hands each answer back as the result of a coroutine.
 * Every function builds a dialog or sheet, gives its buttons and rows a way to close the route
 * with a value, and awaits that route. A route closed without a value yields an empty optional,
 * which callers read as no decision. The builders copy what they need, because their callbacks run
 * long after the builder has returned, and they hold widgets through QPointer where a button can
 * outlive the field it reads.
 */
#include "athlete/gym/workout_editor_dialogs.h"

#include "engine/ui/alert_dialog.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "platform/clock.h"
#include "training/workout_catalog.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

/// Gives the keyboard to the widget once its dialog stands.
void focusLater(QWidget* widget) {
    // The builders call this before they have returned their dialog, so focus set at once would go
    // to a widget that is not on screen. The queued call waits for the event loop, and the guarded
    // pointer covers a widget deleted by then.
    const QPointer<QWidget> target(widget);
    QMetaObject::invokeMethod(
        widget,
        [target] {
            if (target)
                target->setFocus();
        },
        Qt::QueuedConnection);
}

FilledButton* filled(const QString& key, const QString& label, Action action) {
    auto* button = new FilledButton(label, std::move(action));
    button->setObjectName(key);
    return button;
}

TextButton* cancelButton(Action action) {
    auto* button = new TextButton("Отмена", std::move(action));
    button->setObjectName("dialogCancel");
    return button;
}

} // namespace

Task<bool> confirmWorkoutStep(const QWidget* context, QString title, QString text, QString action) {
    const auto dialog = showDialog<bool>(context, [=](const TypedRoute<bool>& route) {
        return new AlertDialog({.title = title,
                                .content = new Text(text),
                                .actions = {cancelButton(route.closing(false)),
                                            filled("dialogConfirm", action, route.closing(true))}});
    });
    const auto answer = co_await dialog.result();
    // An empty answer, from a dialog dismissed without a button, is not equal to true, so it
    // counts as a refusal just like the cancel button.
    co_return answer == true;
}

Task<std::optional<QString>> askWorkoutTitle(const QWidget* context, QString title) {
    const auto dialog = showDialog<QString>(context, [title](const TypedRoute<QString>& route) {
        auto* field = new TextField({.label = "Название", .text = title});
        field->setObjectName("workoutTitleField");
        // QLineEdit applies the limit to text it already holds as well as to typing, so a longer
        // title is cut to 100 characters.
        field->editor()->setMaxLength(100);
        const QPointer<TextField> input(field);
        // Shared by the button and the Enter key. A title of nothing but spaces trims to an empty
        // string and leaves the dialog open, so callers never receive an empty title.
        const auto save = [route, input] {
            const QString text = input ? input->text().trimmed() : QString();
            if (!text.isEmpty())
                route.close(text);
        };
        auto* panel = new AlertDialog(
            {.title = "Название тренировки",
             .content = field,
             .actions = {cancelButton(closing(route)), filled("titleSave", "Сохранить", save)}});
        QObject::connect(field->editor(), &QLineEdit::returnPressed, field, save);
        focusLater(field->editor());
        return panel;
    });
    co_return co_await dialog.result();
}

Task<std::optional<QDate>> askWorkoutDate(const QWidget* context, QDate initial) {
    // Read once, so that the end of the range and the first selected day agree even if midnight
    // passes while the dialog is being built.
    const QDate today = platform::now().localDate();
    const auto dialog = showDialog<QDate>(context, [=](const TypedRoute<QDate>& route) {
        auto* calendar = new QCalendarWidget;
        calendar->setObjectName("workoutDatePicker");
        calendar->setLocale(QLocale(QLocale::Russian));
        calendar->setFirstDayOfWeek(Qt::Monday);
        calendar->setDateRange(QDate(1900, 1, 1), today);
        // A start later than today would lie outside the range, so the calendar then opens on
        // today.
        calendar->setSelectedDate(std::min(initial, today));
        calendar->setMinimumSize(300, 220);
        const QPointer<QCalendarWidget> picker(calendar);
        const auto choose = [route, picker] {
            if (picker)
                route.close(picker->selectedDate());
        };
        // Activation is a double click or Enter on a day, and it answers at once without the
        // button.
        QObject::connect(calendar, &QCalendarWidget::activated, calendar, choose);
        focusLater(calendar);
        return new AlertDialog(
            {.title = "Дата тренировки",
             .content = calendar,
             .actions = {cancelButton(closing(route)), filled("dateChoose", "Выбрать", choose)}});
    });
    co_return co_await dialog.result();
}

Task<std::optional<int>> pickFromSheet(const QWidget* context, MarkSheet sheet) {
    const auto route = showBottomSheet<int>(
        context,
        [sheet](const TypedRoute<int>& route) {
            auto* column = new Column({}, {.spacing = 8, .padding = insets(24, 8)});
            column->setObjectName(sheet.key);
            auto* title = new Text(sheet.title, textTheme().titleLarge);
            title->markAsHeading();
            column->add(title);
            column->add(new Text(sheet.text));
            for (const MarkSheet::Choice& choice : sheet.choices) {
                // With no current mark the optional is empty and equals no value, so no row is
                // ticked.
                const bool current = sheet.current == choice.value;
                auto* row = new ListTile({.title = choice.title,
                                          .subtitle = choice.subtitle,
                                          .trailing = current ? AnyIcon(Icons::check) : AnyIcon(),
                                          .onTap = route.closing(choice.value),
                                          .selected = current,
                                          .radius = 12});
                row->setObjectName(choice.key);
                column->add(row);
            }
            // Tests that a mark exists, not that it is nonzero, so a current value of 0 can still
            // be removed. The answer -1 is reserved for removal, and no choice may use it as its
            // own value.
            if (sheet.current) {
                auto* clear = new TextButton(sheet.clearLabel, route.closing(-1));
                clear->setObjectName(sheet.key + "Clear");
                column->add(clear);
            }
            return column;
        },
        {.maxWidth = 480});
    co_return co_await route.result();
}

Task<std::optional<std::optional<WorkoutReadiness>>>
askWorkoutReadiness(const QWidget* context, std::optional<WorkoutReadiness> current) {
    MarkSheet sheet{.key = "readinessSheet",
                    .title = "Самочувствие до тренировки",
                    .text = "Можно пропустить. Если отметите усталость, дневник не предложит "
                            "прибавить повторы. Оценка останется в личной записи.",
                    .clearLabel = "Снять отметку"};
    if (current)
        sheet.current = int(*current);
    for (const WorkoutReadiness value :
         {WorkoutReadiness::tired, WorkoutReadiness::usual, WorkoutReadiness::fresh})
        sheet.choices.push_back(
            {QString("readiness_") + enumName(value), label(value), {}, int(value)});
    const auto chosen = co_await pickFromSheet(context, sheet);
    // Two layers of optional keep three outcomes apart. A dismissed sheet gives an empty outer
    // optional, -1 gives a filled outer one with nothing inside, and a value such as
    // int(WorkoutReadiness::tired) gives that readiness. This needs readiness values that are not
    // negative.
    if (!chosen)
        co_return std::nullopt;
    if (*chosen < 0)
        co_return std::optional<WorkoutReadiness>();
    co_return std::optional(WorkoutReadiness(*chosen));
}

QString loadKindTitle(LoadKind kind) {
    switch (kind) {
    case LoadKind::external:
        return "Общий вес снаряда";
    case LoadKind::dumbbellPair:
        return "Две гантели одновременно";
    case LoadKind::bodyweight:
        return "Собственный вес";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind lacks a title.
    return {};
}

Task<std::optional<LoadKind>> askLoadKind(const QWidget* context, LoadKind current) {
    const auto dialog = showDialog<LoadKind>(context, [current](const TypedRoute<LoadKind>& route) {
        // The order here is the order of the rows. Tapping the current kind closes the dialog with
        // that same kind, so a caller has to compare the answer before it treats it as a change.
        const std::pair<LoadKind, QString> kinds[] = {
            {LoadKind::external, "Укажите весь поднятый вес за одно повторение"},
            {LoadKind::dumbbellPair, "Укажите вес одной гантели. В тоннаж войдут обе"},
            {LoadKind::bodyweight, "Вес тела подставится из замеров. При необходимости укажите его "
                                   "вручную и отдельно добавьте отягощение"},
        };
        auto* list = new Column;
        for (const auto& [kind, subtitle] : kinds) {
            auto* row =
                new ListTile({.leading = kind == current ? AnyIcon(Icons::check) : AnyIcon(),
                              .title = loadKindTitle(kind),
                              .subtitle = subtitle,
                              .onTap = route.closing(kind),
                              .selected = kind == current,
                              .radius = 12});
            row->setObjectName(QString("loadKind_") + enumName(kind));
            list->add(row);
        }
        return new AlertDialog(
            {.title = "Учёт веса", .content = list, .actions = {cancelButton(closing(route))}});
    });
    co_return co_await dialog.result();
}

namespace {

/// The least exercise picker: a name, and the catalog exercises that answer it.
class ExercisePickerBody : public Column {
public:
    ExercisePickerBody(TypedRoute<WorkoutExercise> route, QStringList presentKeys)
        : Column({}, {.spacing = 8}), m_route(route), m_present(std::move(presentKeys)) {
        setObjectName("exercisePicker");
        m_field = new TextField({.label = "Упражнение",
                                 .onChanged = [this](const QString&) { refill(); },
                                 .onSubmitted = [this] { addTyped(); }});
        m_field->setObjectName("exerciseQuery");
        add(m_field);
        m_matches = new Column;
        add(m_matches);
        // Fills the list for the query as it stands at opening. It has to come after m_matches is
        // created, because refill begins by clearing that column.
        refill();
        focusLater(m_field->editor());
    }

    // Runs for Enter in the field and for the dialog's add button. An empty name closes nothing:
    // the field shows the error and the user can go on typing.
    void addTyped() {
        const QString name = m_field->text().trimmed();
        if (name.isEmpty()) {
            m_field->setErrorText("Введите название упражнения");
            return;
        }
        // A typed name that the catalog recognises becomes the catalog exercise, as if its row had
        // been tapped. Any other name becomes an exercise of the user's own, with nothing but the
        // name set.
        if (const WorkoutPreset* preset = matchWorkoutPreset(name))
            m_route.close(WorkoutExercise(*preset));
        else
            m_route.close(WorkoutExercise({.name = name}));
    }

private:
    void refill() {
        m_matches->clear();
        const QString query = m_field->text();
        // Counts the rows added, not the presets looked at, so the limit of eight applies to
        // matches. It also numbers the object names, which run from preset_0 to preset_7 and
        // follow the position in the list rather than the exercise.
        int shown = 0;
        for (const WorkoutPreset& preset : workoutPresets()) {
            if (shown == 8)
                break;
            if (!workoutNameMatches(preset.name(), query))
                continue;
            // Being present changes only the subtitle. The row can still be tapped, so the same
            // exercise can be returned a second time.
            const bool present = m_present.contains(preset.key());
            auto* row = new ListTile({.title = preset.title(),
                                      .subtitle = present ? "Уже в тренировке" : QString(),
                                      .onTap = m_route.closing(WorkoutExercise(preset)),
                                      .radius = 12,
                                      .minHeight = 40});
            row->setObjectName("preset_" + QString::number(shown));
            m_matches->add(row);
            ++shown;
        }
    }

    TypedRoute<WorkoutExercise> m_route;
    QStringList m_present;
    TextField* m_field;
    Column* m_matches;
};

} // namespace

Task<std::optional<WorkoutExercise>> pickWorkoutExercise(const QWidget* context,
                                                         QStringList presentKeys) {
    const auto dialog = showDialog<WorkoutExercise>(
        context, [presentKeys](const TypedRoute<WorkoutExercise>& route) {
            auto* body = new ExercisePickerBody(route, presentKeys);
            // The add button sits in the dialog's action row, outside the body, so it reaches the
            // body through a pointer that turns null when the body is deleted.
            const QPointer<ExercisePickerBody> self(body);
            return new AlertDialog({.title = "Добавить упражнение",
                                    .content = body,
                                    .actions = {cancelButton(closing(route)),
                                                filled("exerciseAdd", "Добавить", [self] {
                                                    if (self)
                                                        self->addTyped();
                                                })}});
        });
    co_return co_await dialog.result();
}

} // namespace veltram
