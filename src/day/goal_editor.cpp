#include "day/goal_editor.h"

#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "data/identifiers.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "platform/service.h"
#include "scopes/privacy.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/confirm_action.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/tool_page.h"
#include "workouts/workout_format.h"
#include "workouts/workout_views.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

namespace veltram {
namespace {

using namespace engine;

constexpr int periods[] = {7, 28, 90};

QString numberText(double value) {
    return workoutNumber(value).remove(QChar(0x202F));
}

QString loadLabel(const std::optional<WorkoutExercise>& exercise) {
    if (exercise && exercise->kind() == LoadKind::dumbbellPair)
        return "Вес одной гантели";
    if (exercise && exercise->kind() == LoadKind::bodyweight)
        return "Дополнительный вес";
    return "Вес снаряда";
}

bool bodyweight(const std::optional<WorkoutExercise>& exercise) {
    return exercise && exercise->kind() == LoadKind::bodyweight;
}

QString hintOf(SportMetric metric, const std::optional<WorkoutExercise>& exercise) {
    switch (metric) {
    case SportMetric::attendance:
        return "Считаем завершённые тренировки с даты начала по последний день включительно.";
    case SportMetric::weight:
        return "Учитывается лучший вес в подходе с указанным числом повторов или больше.";
    case SportMetric::reps:
        return bodyweight(exercise)
                   ? "Укажите 0 для своего веса. Учитываются и подходы с большим отягощением."
                   : "Учитывается лучший подход с указанным весом или тяжелее.";
    case SportMetric::volume:
        break;
    }
    return "Суммируем вес всех рабочих повторов. Для упражнений со своим весом нужна запись массы "
           "тела в подходе.";
}

QString refusal(SportMetric metric) {
    switch (metric) {
    case SportMetric::attendance:
        return "Введите целое число тренировок больше нуля";
    case SportMetric::volume:
        return "Введите тоннаж больше нуля в килограммах";
    case SportMetric::weight:
    case SportMetric::reps:
        break;
    }
    return "Введите вес в кг и целое число повторов больше нуля. Нулевой вес допустим для повторов "
           "со своим весом.";
}

class GoalEditor : public Column {
public:
    GoalEditor(const TypedRoute<bool>& route, std::shared_ptr<const AchievementBook> book,
               GoalJournal journal, std::optional<SportGoal> goal,
               std::optional<WorkoutExercise> exercise)
        : m_route(route), m_book(std::move(book)), m_journal(journal), m_goal(std::move(goal)),
          m_id(m_goal ? m_goal->id() : newRecordId()), m_profile(activeRecordScope()) {
        setObjectName("goalEditor");
        const QDate day = m_book->day().localDate();
        if (m_goal) {
            m_metric = m_goal->metric();
            m_start = m_goal->start();
            m_due = m_goal->due();
            m_exercise = m_goal->exercise();
            m_target = numberText(m_goal->target());
            m_minimum = numberText(m_goal->minimum());
        } else {
            if (exercise)
                m_exercise = exercise->copyWith(
                    {.sets = QList<WorkoutSet>(), .partnerSets = QList<WorkoutSet>()});
            m_metric = !m_exercise              ? SportMetric::attendance
                       : bodyweight(m_exercise) ? SportMetric::reps
                                                : SportMetric::weight;
            m_start = day;
            m_due = day.addDays(27);
            setDefaults();
        }
        const QPointer<QWidget> self(this);
        auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
            if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
                navigator->maybePop();
        });
        add(new SensitiveAppBar(
            {.leading = back, .title = m_goal ? "Изменить цель" : "Новая цель"}));
        m_body = new Column({}, {.spacing = 16, .padding = insets(16, 12)});
        add(expanded(new PageLayout(m_body, 720, Qt::AlignHCenter)));
        rebuild();
    }

private:
    bool exercised() const {
        return m_metric == SportMetric::weight || m_metric == SportMetric::reps;
    }

    void setDefaults() {
        m_target.clear();
        if (m_metric == SportMetric::weight)
            m_minimum = "1";
        else if (m_metric == SportMetric::reps && bodyweight(m_exercise))
            m_minimum = "0";
        else
            m_minimum.clear();
    }

    /// The machines the exercise was done on, then its own, each once.
    QList<MachineStamp> machines() const {
        QList<MachineStamp> list;
        QSet<QString> ids;
        const auto add = [&](const std::optional<MachineStamp>& machine) {
            if (machine && !ids.contains(machine->id())) {
                ids.insert(machine->id());
                list.push_back(*machine);
            }
        };
        for (const ExerciseHistory& history : m_book->histories())
            if (history.exercise.baseKey() == m_exercise->baseKey())
                add(history.exercise.machine());
        add(m_exercise->machine());
        return list;
    }

    TextField* numberField(const QString& label, const QString& key, const QString& unit,
                           QString* value) {
        auto* suffix =
            unit.isEmpty()
                ? nullptr
                : new Text(unit, textTheme().bodyLarge.withColor(colorScheme().onSurfaceVariant));
        auto* field = new TextField({.label = label,
                                     .text = *value,
                                     .labelAbove = true,
                                     .suffix = suffix,
                                     .onChanged = [value](const QString& text) { *value = text; }});
        field->setObjectName(key);
        field->setAccessibleName(label);
        field->editor()->setInputMethodHints(unit == "кг" ? Qt::ImhFormattedNumbersOnly
                                                          : Qt::ImhDigitsOnly);
        return field;
    }

    void rebuild() {
        m_body->clear();
        auto* heading = new Text("Что отслеживать", textTheme().titleMedium);
        heading->markAsHeading();
        auto* metrics = new Wrap({}, {.spacing = 8, .runSpacing = 8});
        for (const SportMetric metric : enumValues<SportMetric>()) {
            auto* chip = new Chip({.label = label(metric),
                                   .onTap = [this, metric] { setMetric(metric); },
                                   .selected = metric == m_metric});
            chip->setObjectName("goal-metric-" + enumName(metric));
            metrics->add(chip);
        }
        auto* first = new Column({heading, metrics}, {.spacing = 12});
        if (exercised()) {
            auto* pick = new OutlinedButton(new IllustratedIcon(Glyph::dumbbell, 18),
                                            m_exercise ? m_exercise->name() : "Выбрать упражнение",
                                            [this] { spawn(select()); });
            pick->setObjectName("goal-exercise");
            first->add(new Row({pick}));
            if (m_exercise) {
                const QList<MachineStamp> known = machines();
                if (!known.isEmpty()) {
                    auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
                    auto* all = new Chip({.label = "Во всех залах",
                                          .onTap = [this] { setMachine(std::nullopt); },
                                          .selected = !m_exercise->machine()});
                    all->setObjectName("goal-machine-all");
                    chips->add(all);
                    for (const MachineStamp& machine : known) {
                        auto* chip =
                            new Chip({.label = machine.gym() + " · " + machine.name(),
                                      .onTap = [this, machine] { setMachine(machine); },
                                      .selected = m_exercise->machine()
                                                  && m_exercise->machine()->id() == machine.id()});
                        chip->setObjectName("goal-machine-" + machine.id());
                        chips->add(chip);
                    }
                    first->add(new Text("Где засчитывать результат", textTheme().labelLarge));
                    first->add(chips);
                }
                if (m_metric == SportMetric::weight) {
                    first->add(numberField(loadLabel(m_exercise), "goal-target", "кг", &m_target));
                    first->add(numberField("Минимум повторов", "goal-minimum", {}, &m_minimum));
                } else {
                    first->add(numberField("Повторы за подход", "goal-target", {}, &m_target));
                    first->add(
                        numberField(loadLabel(m_exercise), "goal-minimum", "кг", &m_minimum));
                }
            }
        } else if (m_metric == SportMetric::attendance) {
            first->add(numberField("Сколько тренировок", "goal-target", {}, &m_target));
        } else {
            first->add(numberField("Тоннаж за весь период", "goal-target", "кг", &m_target));
        }
        auto* hint = new Text(hintOf(m_metric, m_exercise),
                              textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
        hint->setObjectName("goal-hint");
        first->add(hint);
        m_body->add(new SurfaceCard(first));

        auto* period = new Text("Срок цели", textTheme().titleMedium);
        period->markAsHeading();
        auto* from = new TextButton(new IllustratedIcon(Glyph::calendar, 18),
                                    "С " + workoutDate(localMidnight(m_start)),
                                    [this] { spawn(pick(true)); });
        from->setObjectName("goal-start");
        auto* to = new TextButton(new IllustratedIcon(Glyph::calendar, 18),
                                  "По " + workoutDate(localMidnight(m_due)),
                                  [this] { spawn(pick(false)); });
        to->setObjectName("goal-due");
        auto* lengths = new Wrap({}, {.spacing = 8, .runSpacing = 8});
        for (const int days : periods) {
            auto* chip = new Chip({.label = QString::number(days) + " дней",
                                   .onTap =
                                       [this, days] {
                                           m_due = m_start.addDays(days - 1);
                                           rebuild();
                                       },
                                   .selected = m_due == m_start.addDays(days - 1)});
            chip->setObjectName("goal-days-" + QString::number(days));
            lengths->add(chip);
        }
        m_body->add(new SurfaceCard(
            new Column({period, new Wrap({from, to}, {.spacing = 8, .runSpacing = 8}), lengths},
                       {.spacing = 12})));

        if (m_error) {
            auto* error = new Text(*m_error, textTheme().bodyMedium.withColor(colorScheme().error));
            error->setObjectName("goal-error");
            m_body->add(error);
        }
        auto* save =
            new FilledButton(Icons::check, "Сохранить цель", [this] { spawn(commit(false)); });
        save->setObjectName("goal-save");
        save->setEnabled(!m_busy);
        auto* actions = new Wrap({save}, {.spacing = 8, .runSpacing = 8});
        if (m_goal) {
            auto* remove = new TextButton(Icons::deleteOutline, "Удалить цель",
                                          [this] { spawn(commit(true)); });
            remove->setObjectName("goal-delete");
            remove->setEnabled(!m_busy);
            actions->add(remove);
        }
        m_body->add(actions);
        m_body->setEnabled(!m_busy);
    }

    void setMetric(SportMetric metric) {
        m_metric = metric;
        m_error.reset();
        setDefaults();
        rebuild();
    }

    void setMachine(std::optional<MachineStamp> machine) {
        m_exercise = machine ? m_exercise->copyWith({.machine = *machine})
                             : m_exercise->copyWith({.clearMachine = true});
        rebuild();
    }

    Task<> pick(bool start) {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        const QDate day = m_book->day().localDate();
        const QDate selected = start ? m_start : m_due;
        const QDate first = start ? std::min(QDate(1900, 1, 1), m_start) : m_start;
        const QDate last = start ? day : std::max(QDate(2100, 12, 31), m_due);
        const QString help = start ? "Когда начать отсчёт" : "Последний день цели";
        CalendarDayOptions options{.title = help,
                                   .initial = selected,
                                   .first = first,
                                   .last = last,
                                   .calendarKey = "goal-date-picker",
                                   .chooseKey = "goal-date-choose"};
        const std::optional<QDate> chosen =
            co_await guarded(this, pickCalendarDay(this, std::move(options)));
        if (!chosen)
            co_return;
        if (start) {
            m_start = *chosen;
            m_due = std::max(m_due, *chosen);
        } else {
            m_due = *chosen;
        }
        m_error.reset();
        rebuild();
    }

    Task<> select() {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        QList<WorkoutSession> history = m_book->sessions();
        std::reverse(history.begin(), history.end());
        Task<std::optional<WorkoutExercise>> picking =
            platform::service<WorkoutViews>().pickExercise(this, std::move(history), {});
        const std::optional<WorkoutExercise> chosen = co_await guarded(this, std::move(picking));
        if (!chosen || (m_exercise && m_exercise->key() == chosen->key()))
            co_return;
        m_exercise =
            chosen->copyWith({.sets = QList<WorkoutSet>(), .partnerSets = QList<WorkoutSet>()});
        m_error.reset();
        setDefaults();
        rebuild();
    }

    Task<bool> confirmDeletion() {
        return confirmAction(this, {.title = "Удалить цель?",
                                    .text = "Занятия и личные рекорды останутся в дневнике.",
                                    .action = "Удалить",
                                    .confirmKey = "goal-delete-confirm",
                                    .cancelKey = "goal-delete-cancel",
                                    .destructive = true});
    }

    void fail(const QString& message) {
        m_error = message;
        rebuild();
    }

    /// The goal as the form describes it, or none with the error shown.
    std::optional<SportGoal> built() {
        if (exercised() && !m_exercise) {
            fail("Выберите упражнение");
            return std::nullopt;
        }
        const std::optional<double> target = goalNumber(m_target);
        const std::optional<double> minimum = exercised() ? goalNumber(m_minimum) : 0.0;
        if (target && minimum) {
            try {
                return SportGoal({.id = m_id,
                                  .metric = m_metric,
                                  .target = *target,
                                  .minimum = *minimum,
                                  .start = m_start,
                                  .due = m_due,
                                  .exercise = exercised() ? m_exercise : std::nullopt});
            } catch (const FormatError&) {
            }
        }
        fail(refusal(m_metric));
        return std::nullopt;
    }

    Task<> commit(bool deleting) {
        if (m_busy)
            co_return;
        if (deleting) {
            const bool confirmed = co_await guarded(this, confirmDeletion());
            if (!confirmed)
                co_return;
        }
        if (activeRecordScope() != m_profile) {
            fail("Профиль изменился. Откройте раздел заново");
            co_return;
        }
        std::optional<SportGoal> goal;
        if (!deleting) {
            goal = built();
            if (!goal)
                co_return;
        }
        m_busy = true;
        rebuild();
        std::optional<QString> failure;
        try {
            if (deleting)
                co_await guarded(this, m_journal.remove(*m_goal));
            else
                co_await guarded(this, m_journal.save(*goal, m_goal));
        } catch (const StateError&) {
            failure = "Запись изменилась. Вернитесь в список и обновите данные";
        } catch (const FormatError&) {
            failure = "Сохранённая запись цели повреждена. Вернитесь в список, чтобы отложить её";
        } catch (const Error&) {
            failure = "Не удалось сохранить изменения. Попробуйте ещё раз";
        }
        if (!failure) {
            m_route.close(!deleting);
            co_return;
        }
        m_busy = false;
        fail(*failure);
    }

    TypedRoute<bool> m_route;
    std::shared_ptr<const AchievementBook> m_book;
    GoalJournal m_journal;
    std::optional<SportGoal> m_goal;
    QString m_id;
    QString m_profile;
    SportMetric m_metric = SportMetric::attendance;
    QDate m_start;
    QDate m_due;
    std::optional<WorkoutExercise> m_exercise;
    QString m_target;
    QString m_minimum;
    std::optional<QString> m_error;
    bool m_busy = false;
    Column* m_body;
};

} // namespace

std::optional<double> goalNumber(const QString& text) {
    static const QRegularExpression pattern(R"(^\d{1,9}(\.\d{1,3})?\z)");
    QString plain = text.trimmed();
    plain.replace(u',', u'.');
    if (!pattern.match(plain).hasMatch())
        return std::nullopt;
    return plain.toDouble();
}

Task<std::optional<bool>> openGoalEditor(const QWidget* context,
                                         std::shared_ptr<const AchievementBook> book,
                                         GoalJournal journal, std::optional<SportGoal> goal,
                                         std::optional<WorkoutExercise> exercise) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    const TypedRoute<bool> page = navigator->push<bool>(
        [book, journal, goal, exercise](const TypedRoute<bool>& route) {
            return new GoalEditor(route, book, journal, goal, exercise);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/achievements/goal");
        });
    co_return co_await page.result();
}

} // namespace veltram
