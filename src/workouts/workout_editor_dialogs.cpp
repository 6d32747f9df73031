/*
 * Asks the user one question at a time and hands the answer back through an awaitable task. The
 * dialogs and sheets built here close their typed route with a value, and the awaiting function
 * passes that on or converts it; an empty optional means that nothing was chosen. Confirmation and
 * date picking are forwarded to shared widgets with this editor's texts and object names.
 * pickFromSheet() works on plain integers, which askWorkoutReadiness() maps to and from its enum.
 */
#include "workouts/workout_editor_dialogs.h"

#include "engine/ui/alert_dialog.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "platform/clock.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/confirm_action.h"
#include "workouts/workout_catalog.h"

#include <QLineEdit>
#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

/// Gives the keyboard to the widget once its dialog stands.
void focusLater(QWidget* widget) {
    // The call is queued, so it runs after the builder has returned and the field has its place in
    // the dialog. The widget may be gone by then, hence the guarded pointer.
    const QPointer<QWidget> target(widget);
    QMetaObject::invokeMethod(
        widget,
        [target] {
            if (target)
                target->setFocus();
        },
        Qt::QueuedConnection);
}

// The object name comes first and the label second; both are strings, so swapping them still
// compiles.
FilledButton* filled(const QString& key, const QString& label, Action action) {
    auto* button = new FilledButton(label, std::move(action));
    button->setObjectName(key);
    return button;
}

// Carries the same object name that the confirmation and the date picker receive as their
// cancelKey.
TextButton* cancelButton(Action action) {
    auto* button = new TextButton("Отмена", std::move(action));
    button->setObjectName("dialogCancel");
    return button;
}

} // namespace

// Not a coroutine itself: the task of confirmAction() goes straight to the caller.
Task<bool> confirmWorkoutStep(const QWidget* context, QString title, QString text, QString action) {
    return confirmAction(context, {.title = std::move(title),
                                   .text = std::move(text),
                                   .action = std::move(action),
                                   .confirmKey = "dialogConfirm",
                                   .cancelKey = "dialogCancel"});
}

// The builder captures its own copy of the title, which only prefills the field. The task ends
// with the text given to route.close(), or with none if the dialog goes away without it.
Task<std::optional<QString>> askWorkoutTitle(const QWidget* context, QString title) {
    const auto dialog = showDialog<QString>(context, [title](const TypedRoute<QString>& route) {
        auto* field = new TextField({.label = "Название", .text = title});
        field->setObjectName("workoutTitleField");
        limitCharacters(field->editor(), 100);
        const QPointer<TextField> input(field);
        // Shared by the button and the Return key. "  Ноги  " closes the dialog with "Ноги", while
        // a text of spaces only leaves it open. The guarded pointer covers a call after the field
        // is gone, which then counts as empty text.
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
    // Read once, so that the starting day and the last allowed day agree even around midnight. An
    // initial day of tomorrow is pulled back to today, since it would otherwise lie past the end
    // of the range.
    const QDate today = platform::now().localDate();
    return pickCalendarDay(context, {.title = "Дата тренировки",
                                     .look = CalendarDayLook::alert,
                                     .initial = std::min(initial, today),
                                     .last = today,
                                     .calendarKey = "workoutDatePicker",
                                     .chooseKey = "dateChoose",
                                     .cancelKey = "dialogCancel"});
}

// Choice values must not be negative: -1 is taken by the button that removes the mark, and
// askWorkoutReadiness() treats everything below zero as removal. The builder keeps its own copy of
// the sheet.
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
                // An empty current equals no value, so without a mark no row is selected.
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
            // Tests whether a mark exists, not its number, so a current value of 0 still brings up
            // the button.
            if (sheet.current) {
                auto* clear = new TextButton(sheet.clearLabel, route.closing(-1));
                // For the readiness sheet this gives "readinessSheetClear".
                clear->setObjectName(sheet.key + "Clear");
                column->add(clear);
            }
            return column;
        },
        {.maxWidth = 480});
    co_return co_await route.result();
}

// The two optionals answer different questions: the outer one says whether the user decided
// anything, the inner one which mark is left. A caller has to check the outer one first, or a
// dismissed sheet would look like a removed mark.
Task<std::optional<std::optional<WorkoutReadiness>>>
askWorkoutReadiness(const QWidget* context, std::optional<WorkoutReadiness> current) {
    MarkSheet sheet{.key = "readinessSheet",
                    .title = "Самочувствие до тренировки",
                    .text = "Можно пропустить. Если отметите усталость, дневник не предложит "
                            "прибавить повторы. Оценка останется в личной записи.",
                    .clearLabel = "Снять отметку"};
    if (current)
        sheet.current = int(*current);
    // This list sets the order of the rows. Each value travels through the sheet as its integer
    // and is cast back at the end, so the two casts must stay a pair.
    for (const WorkoutReadiness value :
         {WorkoutReadiness::tired, WorkoutReadiness::usual, WorkoutReadiness::fresh})
        sheet.choices.push_back(
            {QString("readiness_") + enumName(value), label(value), {}, int(value)});
    const auto chosen = co_await pickFromSheet(context, sheet);
    // Dismissed: the outer optional is empty, and the mark should stay as it was.
    if (!chosen)
        co_return std::nullopt;
    // Removed: the outer optional is filled and holds an empty one. Returning std::nullopt here
    // would turn the removal into a dismissal.
    if (*chosen < 0)
        co_return std::optional<WorkoutReadiness>();
    co_return std::optional(WorkoutReadiness(*chosen));
}

Task<std::optional<PartnerAction>> askPartnerAction(const QWidget* context, bool partnerTurn,
                                                    bool solo, bool share) {
    // The route carries the action as an integer: a tap on "partnerSolo" closes it with 1, which
    // the cast below turns back into goSolo. There is no cancel button, so leaving without a
    // choice means dismissing the dialog.
    const auto dialog = showDialog<int>(context, [=](const TypedRoute<int>& route) {
        auto* list = new Column;
        const auto option = [&](const QString& key, const QString& title, PartnerAction action) {
            auto* row =
                new ListTile({.title = title, .onTap = route.closing(int(action)), .radius = 12});
            row->setObjectName(key);
            list->add(row);
        };
        // Always offered. Only the label depends on whose turn it is; the result is switchTurn
        // both ways, so the caller has to work out the direction.
        option("partnerSwitch", partnerTurn ? "Сейчас моя очередь" : "Передать напарнику",
               PartnerAction::switchTurn);
        if (solo)
            option("partnerSolo", "Продолжить одному", PartnerAction::goSolo);
        if (share)
            option("partnerShare", "Поделиться подходами напарника", PartnerAction::share);
        return new AlertDialog({.title = "Тренировка вдвоём", .content = list});
    });
    const auto chosen = co_await dialog.result();
    if (!chosen)
        co_return std::nullopt;
    co_return PartnerAction(*chosen);
}

// There is no default case, so a compiler that checks enum switches can point at a kind left out
// here.
QString loadKindTitle(LoadKind kind) {
    switch (kind) {
    case LoadKind::external:
        return "Общий вес снаряда";
    case LoadKind::dumbbellPair:
        return "Две гантели одновременно";
    case LoadKind::bodyweight:
        return "Собственный вес";
    }
    // Reached only by a value outside the three kinds, which gets an empty title.
    return {};
}

// Must agree with how the weight is counted: for a pair of 20 kg dumbbells the user is told to
// type 20, and that both go into the tonnage.
QString loadKindExplanation(LoadKind kind) {
    switch (kind) {
    case LoadKind::external:
        return "Укажите весь поднятый вес за одно повторение";
    case LoadKind::dumbbellPair:
        return "Укажите вес одной гантели. В тоннаж войдут обе";
    case LoadKind::bodyweight:
        return "Вес тела подставится из замеров. При необходимости укажите его вручную и "
               "отдельно добавьте отягощение";
    }
    return {};
}

// Choosing the kind that is already set returns it like any other, so a result doesn't by itself
// mean a change.
Task<std::optional<LoadKind>> askLoadKind(const QWidget* context, LoadKind current) {
    const auto dialog = showDialog<LoadKind>(context, [current](const TypedRoute<LoadKind>& route) {
        auto* list = new Column;
        // Kinds are listed by hand; a new one needs a place here as well as in the title and
        // explanation switches.
        for (const LoadKind kind :
             {LoadKind::external, LoadKind::dumbbellPair, LoadKind::bodyweight}) {
            auto* row =
                new ListTile({.leading = kind == current ? AnyIcon(Icons::check) : AnyIcon(),
                              .title = loadKindTitle(kind),
                              .subtitle = loadKindExplanation(kind),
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

} // namespace veltram
