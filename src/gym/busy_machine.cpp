#include "gym/busy_machine.h"

#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "gym/time_budget.h"
#include "programs/workout_template_facts.h"
#include "scopes/privacy.h"
#include "widgets/page_layout.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_guide_button.h"
#include "workouts/workout_muscles.h"

#include <QApplication>
#include <QScrollBar>

namespace veltram {

using namespace engine;

namespace {

Text* muted(const QString& text) {
    return new Text(text, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
}

QString loadHint(LoadKind kind) {
    switch (kind) {
    case LoadKind::external:
        return "Укажите весь поднятый вес за одно повторение";
    case LoadKind::dumbbellPair:
        return "Укажите вес одной гантели. В тоннаж войдут обе";
    case LoadKind::bodyweight:
        break;
    }
    return "Вес тела подставится из замеров. При необходимости укажите его вручную и отдельно "
           "добавьте отягощение";
}

} // namespace

WorkoutBusyMachine::WorkoutBusyMachine(TypedRoute<WorkoutAdaptation> route, WorkoutSession draft,
                                       int index)
    : m_route(route), m_draft(std::move(draft)), m_index(index),
      m_facts(workoutTemplateFacts(m_draft)),
      m_muscles(exerciseMuscles(m_draft.exercises()[index]).primary), m_all(m_muscles.isEmpty()) {
    setParent(route);
    setObjectName("busyMachine");
    const QPointer<QWidget> self(this);
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
            navigator->maybePop();
    });
    back->setObjectName("busyBack");
    add(new SensitiveAppBar({.leading = back, .title = "Тренажёр занят"}));
    m_body = new Column({}, {.spacing = 12, .padding = insets(16, 12)});
    auto* page = new PageLayout(m_body, 740, Qt::AlignHCenter | Qt::AlignTop);
    // Scrolling the list puts the keyboard away, as a drag does on a touch screen.
    QObject::connect(page->verticalScrollBar(), &QScrollBar::actionTriggered, page, [] {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
    });
    add(engine::expanded(page));
    build();
}

QString WorkoutBusyMachine::query() const {
    return m_text.trimmed();
}

void WorkoutBusyMachine::build() {
    m_body->clear();
    const std::optional<WorkoutAdaptation> deferred = deferExercise(m_draft, m_index);
    const std::optional<QString> limit = replacementLimit(current());
    m_body->add(buildHeader(deferred, limit));
    m_candidates = new Column({}, {.spacing = 0});
    m_candidates->setObjectName("busyCandidates");
    m_body->add(m_candidates);
    if (!limit && deferred)
        fillCandidates();
}

QWidget* WorkoutBusyMachine::buildHeader(const std::optional<WorkoutAdaptation>& deferred,
                                         const std::optional<QString>& limit) {
    const WorkoutExercise& exercise = current();
    auto* card = new Column({}, {.spacing = 12});
    auto* title = new Text(adaptationName(exercise), textTheme().headlineSmall);
    title->markAsHeading();
    title->setObjectName("busyTitle");
    card->add(title);
    if (deferred) {
        const bool back = exercise.deferred();
        card->add(muted(back ? "Упражнение уже отложено. Можно вернуться к нему сейчас"
                             : "Все записи сохранятся. Если останутся подходы, напомним о них "
                               "перед завершением"));
        QString label = back ? QString("Продолжить сейчас") : QString("Перенести в конец");
        if (!back && exercise.block())
            label = veltram::label(exercise.block()->kind) + " в конец";
        const WorkoutAdaptation adaptation = *deferred;
        auto* button = new FilledButton(back ? Icons::playArrow : Icons::arrowDown, label,
                                        [this, adaptation] { m_route.close(adaptation); });
        button->setObjectName("busyDefer");
        card->add(button);
    }
    if (limit) {
        auto* refusal = new Text(*limit, textTheme().bodyMedium.withColor(colorScheme().error));
        refusal->setObjectName("busyLimit");
        card->add(refusal);
    }
    if (limit || !deferred)
        return new SurfaceCard(card);

    card->add(new Text("Заменить на сегодня", textTheme().titleMedium));
    QStringList groups;
    for (const MuscleGroup group : m_muscles)
        groups.append(veltram::label(group));
    auto* muscles =
        muted(m_muscles.isEmpty() ? QString("Выберите движение из каталога. Нажмите на картинку, "
                                            "чтобы посмотреть технику")
                                  : "Основная нагрузка · " + groups.join(", "));
    muscles->setObjectName("busyMuscles");
    card->add(muscles);
    if (!m_muscles.isEmpty()) {
        auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
        for (const auto& [whole, title, key] : {std::tuple{false, "Похожие", "busySimilar"},
                                                std::tuple{true, "Весь каталог", "busyAll"}}) {
            const bool all = whole;
            auto* chip = new Chip({.label = title, .selected = m_all == all});
            chip->setObjectName(key);
            chips->add(chip);
            QObject::connect(chip, &Tappable::clicked, this, [this, all, chips] {
                m_all = all;
                for (auto* each : chips->findChildren<Chip*>())
                    each->setSelected((each->objectName() == "busyAll") == m_all);
                fillCandidates();
            });
        }
        card->add(chips);
    }
    auto* field = new TextField({.label = "Упражнение или мышца",
                                 .text = m_text,
                                 .prefixIcon = Icons::search,
                                 .onChanged = [this](const QString& text) {
                                     m_text = text;
                                     fillCandidates();
                                 }});
    field->setObjectName("busyQuery");
    card->add(field);
    return new SurfaceCard(card);
}

void WorkoutBusyMachine::fillCandidates() {
    m_candidates->clear();
    const QList<WorkoutPreset> found =
        machineAlternatives(m_draft, m_index, m_all, query(), m_facts);
    if (found.isEmpty()) {
        auto* none = muted(m_all ? "Нет новых совпадений. Упражнения, которые уже есть в занятии, "
                                   "скрыты"
                                 : "Похожих замен нет. Проверьте запрос или откройте весь каталог");
        none->setObjectName("busyNone");
        m_candidates->add(padded(none, insets(4, 8)));
        return;
    }
    for (const WorkoutPreset& preset : found)
        m_candidates->add(buildCandidate(preset));
}

QWidget* WorkoutBusyMachine::buildCandidate(const WorkoutPreset& preset) {
    QStringList parts;
    if (const ExerciseGuide* guide = workoutExerciseGuide(preset.name())) {
        if (const QString gear = label(guide->gear); !gear.isEmpty())
            parts.append(gear);
    }
    for (const MuscleGroup group : preset.muscles().primary)
        parts.append(label(group));
    auto* texts = new Column({new Text(preset.title(), textTheme().bodyLarge)}, {.spacing = 2});
    if (!parts.isEmpty())
        texts->add(muted(parts.join(" · ")));
    auto* area = new Tappable([this, preset] { spawn(replace(preset)); },
                              new Row({expanded(texts), new Icon(Icons::chevronRight)},
                                      {.spacing = 8, .padding = insets(8, 10)}));
    area->setObjectName("busyCandidate_" + preset.name());
    area->setAccessibleName(preset.title());
    area->setSurface({.radius = 8});
    area->setInk(Ink::of(colorScheme().onSurface));
    auto* row = new Row({}, {.spacing = 8});
    if (QWidget* guide = makeWorkoutExerciseGuideButton(preset, {.thumbnailOnly = true}))
        row->add(guide);
    row->add(expanded(area));
    return new Column({row, new Divider}, {.spacing = 0});
}

Task<> WorkoutBusyMachine::replace(WorkoutPreset preset) {
    const std::optional<WorkoutAdaptation> adaptation = replaceForToday(m_draft, m_index, preset);
    if (!adaptation)
        co_return;
    const WorkoutExercise& old = current();
    const qsizetype sets = adaptation->exercises[adaptation->focus].sets().size();
    QStringList paragraphs{adaptationName(old) + " → " + preset.title()};
    if (std::ranges::any_of(old.sets(), &WorkoutSet::done))
        paragraphs.append("Выполненные подходы останутся у исходного упражнения.");
    if (old.machine())
        paragraphs.append("Для нового движения тренажёр выбирается заново.");
    if (!old.partnerSets().isEmpty())
        paragraphs.append("Замена коснётся обоих участников.");
    if (sets > 0)
        paragraphs.append("Подходов в новом упражнении · " + QString::number(sets)
                          + "\nВес, повторы и паузы из неотмеченных подходов не перенесутся.");
    paragraphs.append(loadHint(preset.kind()));
    paragraphs.append("Ваша программа сохранится без изменений.");
    auto asking =
        confirmAdaptation(this, "Заменить на сегодня?", paragraphs.join("\n\n"), "Заменить");
    const bool yes = co_await guarded(this, std::move(asking));
    if (yes && m_route.get())
        m_route.close(*adaptation);
}

Task<std::optional<WorkoutAdaptation>> adaptBusyMachine(const QWidget* context,
                                                        WorkoutSession draft, int index) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator || index < 0 || index >= draft.exercises().size())
        co_return std::nullopt;
    const auto page = navigator->push<WorkoutAdaptation>(
        [draft, index](const TypedRoute<WorkoutAdaptation>& route) {
            return new WorkoutBusyMachine(route, draft, index);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/busy");
        });
    co_return co_await page.result();
}

} // namespace veltram
