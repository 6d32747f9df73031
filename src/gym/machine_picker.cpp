/*
 * Runs the machine picker from loading the book to returning the choice. `chooseMachine` loads the
 * book, prepares the lists and pushes the page, or reports a failed load in a snack bar and
 * returns none. The page shows either the list or the form, as `m_form` says, and `rebuild`
 * creates the content anew on each switch or error. Typed text lives in `m_fields`, not in the
 * widgets, so it survives a rebuild. Tapping a card, unbinding or a successful `submit` closes the
 * route with the result.
 */
#include "gym/machine_picker.h"

#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/plain_text_field.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "scopes/privacy.h"
#include "widgets/damaged_journal.h"
#include "widgets/page_layout.h"
#include "widgets/tool_page.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

Text* mutedText(const QString& text, const TextStyle& style = textTheme().bodyMedium) {
    return new Text(text, style.withColor(colorScheme().onSurfaceVariant));
}

} // namespace

// The form opens at once when there are no machines to list. `m_fields` and `m_form` are computed
// from the members, because the parameters have been moved from by then; the members they read
// must therefore be declared before them in the class.
MachinePicker::MachinePicker(TypedRoute<MachineChoice> route, MachineBook book,
                             WorkoutExercise exercise, QList<MachineStamp> machines,
                             QStringList gyms, std::map<QString, WorkoutExercise> previous)
    : m_route(route), m_book(std::move(book)), m_exercise(std::move(exercise)),
      m_machines(std::move(machines)), m_gyms(std::move(gyms)), m_previous(std::move(previous)),
      m_fields(machineForm(std::nullopt, m_gyms, m_exercise)), m_form(m_machines.isEmpty()) {
    setParent(route);
    setObjectName("machinePicker");
    add(new SensitiveAppBar({.leading = backButton(), .title = "Мой зал"}));
    m_content = new Column({}, {.spacing = 16, .padding = insets(16, 12)});
    add(engine::expanded(new PageLayout(m_content, 580, Qt::AlignHCenter)));
    rebuild();
}

// Without this, the base class would delete the child widgets only after this class's members were
// already destroyed.
MachinePicker::~MachinePicker() {
    // The buttons' actions use the members.
    delete m_content;
}

void MachinePicker::rebuild() {
    // The three pointers below refer to widgets inside the content, so they are reset together
    // with it. They stay null while the list is shown.
    m_content->clear();
    m_gymField = nullptr;
    m_save = nullptr;
    m_back = nullptr;
    m_content->add(new PageHeading(m_exercise.name()));
    m_content->add(
        mutedText("Для каждого тренажёра сохраняются свои настройки, веса и история подходов."));
    m_content->add(m_form ? buildForm() : buildList());
}

QWidget* MachinePicker::buildList() {
    auto* list = new Column({}, {.spacing = 10});
    list->setObjectName("machineList");
    for (const MachineStamp& machine : m_machines)
        list->add(buildCard(machine));
    auto* add =
        new FilledButton(Icons::addCircle, "Новый тренажёр", [this] { edit(std::nullopt); });
    add->setObjectName("machineNew");
    auto* buttons = new Column({add}, {.spacing = 8, .align = Align::start});
    if (m_exercise.machine()) {
        // A choice with an empty stamp differs from no choice at all: the first asks to unbind the
        // exercise, the second means the page was left.
        auto* unbind = new TextButton(
            "Без привязки к залу", [this] { m_route.close(MachineChoice{.stamp = std::nullopt}); });
        unbind->setObjectName("machineUnbind");
        buttons->add(unbind);
    }
    list->add(gap(6));
    list->add(buttons);
    return list;
}

QWidget* MachinePicker::buildCard(const MachineStamp& machine) {
    auto* lines = new Column({}, {.spacing = 2});
    lines->add(new Text(machine.name(), textTheme().titleMedium));
    lines->add(new Text(machine.gym(), textTheme().titleSmall.withColor(colorScheme().primary)));
    if (const QString settings = machine.settings(); !settings.isEmpty())
        lines->add(mutedText(settings));
    if (const auto last = lastMachineSet(m_previous, m_exercise, machine))
        lines->add(mutedText(*last));
    if (m_exercise.machine() && m_exercise.machine()->id() == machine.id())
        lines->add(new Text("Выбран в этой записи",
                            textTheme().labelMedium.withColor(colorScheme().tertiary)));
    // The machine is captured by value, so the action does not depend on the loop's reference or
    // on the list it came from.
    auto* editButton =
        new IconButton(Icons::edit, "Изменить настройки", [this, machine] { edit(machine); });
    editButton->setObjectName("machineEdit:" + machine.id());
    auto* tap = new Tappable(
        [this, machine] { m_route.close(MachineChoice{.stamp = machine}); },
        new Row({expanded(lines), editButton}, {.spacing = 8, .padding = QMargins(16, 12, 8, 12)}));
    tap->setObjectName("machine:" + machine.id());
    tap->setAccessibleName(machine.label());
    return new SurfaceCard(tap, QMargins());
}

// `text` must outlive the field, because each edit writes through the pointer. The callers pass
// members of `m_fields`, whose addresses stay the same even when `edit` assigns new contents.
TextField* MachinePicker::field(QString* text, const QString& key, const QString& label,
                                const QString& hint, int limit) {
    auto* input = new TextField({.label = label,
                                 .text = *text,
                                 .placeholder = hint,
                                 .onChanged = [text](const QString& typed) { *text = typed; }});
    input->setObjectName(key);
    limitCharacters(input->editor(), limit);
    // The "next" key of a one-line field.
    connect(input->editor(), &QLineEdit::returnPressed, input, [input] {
        // Return acts as Tab, so focus moves on in the normal order and the form is not submitted.
        // `sendEvent` does not take ownership, which allows the event to live on the stack.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(input->editor(), &tab);
    });
    return input;
}

QWidget* MachinePicker::buildForm() {
    auto* form = new Column({}, {.spacing = 12});
    form->setObjectName("machineForm");
    auto* heading = new Text(m_fields.editing ? "Настройки тренажёра" : "Новый тренажёр",
                             textTheme().titleLarge);
    heading->markAsHeading();
    form->add(heading);
    m_gymField = field(&m_fields.gym, "machineGym", "Зал", "Например, Спорт на Невском");
    form->add(m_gymField);
    if (!m_gyms.isEmpty()) {
        auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
        for (qsizetype i = 0; i < m_gyms.size(); ++i) {
            const QString gym = m_gyms[i];
            auto* chip = new Chip({.label = gym,
                                   .onTap =
                                       [this, gym] {
                                           // The value and the visible field are both set, so
                                           // `submit` reads the chosen gym whether or not
                                           // `setText` reports a change.
                                           m_fields.gym = gym;
                                           if (m_gymField)
                                               m_gymField->setText(gym);
                                       },
                                   .showCheckmark = false});
            chip->setObjectName("machineGymChip" + QString::number(i));
            chip->setMaximumWidth(260);
            chips->add(chip);
        }
        form->add(chips);
    }
    form->add(field(&m_fields.name, "machineName", "Тренажёр", "Например, Жим ногами № 2"));
    form->add(field(&m_fields.seat, "machineSeat", "Сиденье или спинка", "Например, спинка 3", 32));
    form->add(field(&m_fields.stop, "machineStop", "Ограничитель", "Например, 5", 32));
    auto* note = new PlainTextField({.label = "Заметка",
                                     .limit = 240,
                                     .minLines = 3,
                                     .maxLines = 3,
                                     .counter = false,
                                     .placeholder = "Хват, высота валика, положение стоп"});
    note->setObjectName("machineNote");
    note->setText(m_fields.note);
    // Connected after the text has been filled in, so the initial fill does not write back into
    // `m_fields`.
    connect(note->editor(), &QPlainTextEdit::textChanged, note,
            [this, note] { m_fields.note = note->text(); });
    form->add(note);
    if (m_error) {
        auto* error = new Text(*m_error, textTheme().bodyMedium.withColor(colorScheme().error));
        error->setObjectName("machineError");
        form->add(error);
    }
    m_save = new FilledButton("Сохранить и выбрать", [this] { spawn(submit()); });
    m_save->setObjectName("machineSave");
    // A rebuild during a save would create fresh buttons, so their state is taken from `m_saving`
    // each time.
    m_save->setEnabled(!m_saving);
    auto* buttons = new Column({m_save}, {.spacing = 8, .align = Align::start});
    // With no machines the list would be empty, so no way back to it is offered and `m_back` stays
    // null.
    if (!m_machines.isEmpty()) {
        m_back = new TextButton("К списку тренажёров", [this] { toList(); });
        m_back->setObjectName("machineToList");
        m_back->setEnabled(!m_saving);
        buttons->add(m_back);
    }
    form->add(buttons);
    return form;
}

// Replaces whatever was typed before, so text left in an abandoned form is not carried over to the
// next one.
void MachinePicker::edit(const std::optional<MachineStamp>& machine) {
    m_fields = machineForm(machine, m_gyms, m_exercise);
    m_form = true;
    m_error.reset();
    rebuild();
}

void MachinePicker::toList() {
    // The save in progress would otherwise go on behind the list and then close the page with its
    // own result.
    if (m_saving)
        return;
    m_form = false;
    rebuild();
}

// Checks the form, stores the machine and closes the page with it. A refusal or a failed write
// leaves the form open with the typed text and a message. After success `m_saving` stays set, so a
// further tap cannot store the machine again.
Task<> MachinePicker::submit() {
    if (m_saving)
        co_return;
    const auto submitted = submittedMachine(m_fields, m_machines);
    if (const auto* refusal = std::get_if<QString>(&submitted)) {
        m_error = *refusal;
        rebuild();
        co_return;
    }
    const MachineStamp machine = std::get<MachineStamp>(submitted);
    // Set before the first suspension, so a second tap during the write returns at the check
    // above.
    m_saving = true;
    m_error.reset();
    m_save->setEnabled(false);
    if (m_back)
        m_back->setEnabled(false);
    try {
        co_await guarded(this, m_book.put(m_exercise.baseKey(), machine));
    } catch (const Error&) {
        // Must be cleared before `rebuild`, which reads it to decide whether the new buttons are
        // enabled.
        m_saving = false;
        m_error = QString("Не удалось сохранить. Попробуйте ещё раз");
        rebuild();
        co_return;
    }
    m_route.close(MachineChoice{.stamp = machine});
}

Task<std::optional<MachineChoice>> chooseMachine(const QWidget* context, MachineBook book,
                                                 WorkoutExercise exercise,
                                                 std::optional<QString> lastGym,
                                                 QList<WorkoutSession> history,
                                                 std::map<QString, WorkoutExercise> previous) {
    // The widget can be destroyed while the book loads; the `QPointer` then becomes null, and it
    // is tested after the wait before each use.
    const QPointer<const QWidget> caller(context);
    MachineLists loaded;
    try {
        loaded = co_await book.load(std::move(history));
    } catch (const Error&) {
        // A damaged book can be set aside from the message; nothing else of it can be shown.
        const bool damaged = journalFailure(std::current_exception()).damaged;
        if (auto* messenger = caller ? SnackBarMessenger::of(caller) : nullptr) {
            SnackBar bar{.message = "Не удалось открыть список тренажёров"};
            // Other failures show the message without an action, so setting the file aside is
            // offered only when the book is damaged.
            if (damaged) {
                bar.actionLabel = "Отложить файл";
                // The button may be tapped after this coroutine has finished, so the action holds
                // its own copies of `caller` and `book` and tests the widget again.
                bar.onAction = [caller, book] {
                    if (caller)
                        spawn(setAsideAndTell(caller, book.setAsideDamaged(),
                                              AsidePlace::journalFolder));
                };
            }
            spawn(messenger->showSnackBar(std::move(bar)));
        }
        co_return std::nullopt;
    }
    Navigator* navigator = caller ? Navigator::of(caller) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    // Both lists are computed once, before the page opens; the page works on its own copies and
    // does not read the book again.
    QList<MachineStamp> machines = exerciseMachines(loaded, exercise);
    QStringList gyms = knownGyms(loaded, exercise, lastGym);
    // The builder captures copies, so the page does not depend on this coroutine's locals.
    const auto page = navigator->push<MachineChoice>(
        [book, exercise, machines, gyms, previous](const TypedRoute<MachineChoice>& route) {
            return new MachinePicker(route, book, exercise, machines, gyms, previous);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/machines");
        });
    // Waits until the page has closed; none means it was left without a choice.
    co_return co_await page.result();
}

} // namespace veltram
