#include "programs/training_programs_screen.h"

#include "backend/app_backend.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "platform/clock.h"
#include "programs/training_plan_store.h"
#include "programs/training_program_detail.h"
#include "programs/training_templates.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/section_card.h"
#include "widgets/tool_page.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

/// The card of the pinned program: its next workout is read once, when the card is made.
class PinnedCard : public SurfaceCard {
public:
    PinnedCard(const TrainingProgram& program, const TrainingCatalog& catalog,
               std::shared_ptr<TrainingProgressStore> progress, Action onOpen)
        : SurfaceCard(new ListTile({.leading = new IllustratedIcon(Glyph::pin, 28),
                                    .title = program.title(),
                                    .subtitle = label(program.goal()),
                                    .trailing = Icons::chevronRight,
                                    .onTap = std::move(onOpen)}),
                      QMargins(0, 4, 0, 4)) {
        setObjectName("pinnedProgram");
        m_tile = findChild<ListTile*>();
        m_tile->setObjectName("pinnedProgramTile");
        spawn(load(program, catalog, std::move(progress)));
    }

private:
    Task<> load(TrainingProgram program, TrainingCatalog catalog,
                std::shared_ptr<TrainingProgressStore> progress) {
        const QPointer self(this);
        QString text;
        try {
            const TrainingProgram details = co_await catalog.details(program.id());
            const QStringList done = co_await progress->completed(details.id());
            const TrainingChecklist checklist(details, done);
            std::optional<TrainingChecklist::Entry> next;
            for (const TrainingChecklist::Entry& entry : checklist.entries()) {
                if (!entry.done) {
                    next = entry;
                    break;
                }
            }
            if (!next) {
                text = checklist.nextLabel();
            } else {
                const TrainingPlanStore plans;
                const std::optional<TrainingDayEdit> edit =
                    co_await plans.readEdit(details.id(), next->id);
                text = "Следующая тренировка — "
                       + (edit && edit->title ? *edit->title : next->day.title());
            }
        } catch (const Error&) {
            text = "Не удалось загрузить следующую тренировку";
        }
        if (self)
            self->m_tile->setSubtitle(text);
    }

    ListTile* m_tile = nullptr;
};

QWidget* programCard(const TrainingProgram& program, Glyph glyph, const QString& subtitle,
                     Action onOpen) {
    auto* card = new SectionCard({.title = program.title(),
                                  .subtitle = subtitle,
                                  .glyph = glyph,
                                  .onTap = std::move(onOpen)});
    card->setObjectName("program-" + program.id());
    return card;
}

} // namespace

TrainingProgramsScreen::TrainingProgramsScreen(TrainingProgramsOptions options)
    : Column({}, {.spacing = 16}), m_options(std::move(options)),
      m_catalog([this]() -> TrainingFetch {
          if (m_options.offlineOnly)
              return m_options.fetch;
          const QPointer self(this);
          return m_pack.fallbackFetch(m_options.fetch, [self] {
              if (self && !self->m_offlineShown) {
                  self->m_offlineShown = true;
                  self->rebuild();
              }
          });
      }()),
      m_offlineNotice(named(new Text("Показаны программы на этом устройстве"), "offlineNotice")),
      m_pinnedArea(new Column({}, {.spacing = 8})), m_rest(new Column({}, {.spacing = 16})) {
    setObjectName("trainingPrograms");
    if (!m_options.progress)
        m_options.progress = std::make_shared<TrainingProgressStore>();
    add(new PageHeading("Программы тренировок"));
    add(m_offlineNotice);
    add(m_pinnedArea);
    add(m_rest);
    rebuild();
    rebuildPinned();
    spawn(restoreGoal());
    spawn(restorePin());
    spawn(loadList());
}

Task<> TrainingProgramsScreen::restoreGoal() {
    const QPointer self(this);
    std::optional<TrainingGoal> stored;
    try {
        stored = co_await AthleteGoalPreference().read();
    } catch (const Error&) {
        co_return;
    }
    if (!self || self->m_goalChosen || !stored)
        co_return;
    self->m_goal = *stored;
    self->rebuild();
    self->rebuildPinned();
}

Task<> TrainingProgramsScreen::restorePin() {
    const QPointer self(this);
    const std::shared_ptr<TrainingProgressStore> progress = m_options.progress;
    std::optional<QString> pinned;
    try {
        pinned = co_await progress->pinned();
    } catch (const Error&) {
        co_return;
    }
    if (!self)
        co_return;
    self->m_pinnedId = pinned;
    ++self->m_pinRevision;
    self->rebuild();
    self->rebuildPinned();
}

Task<> TrainingProgramsScreen::loadList() {
    const QPointer self(this);
    const int generation = ++m_listGeneration;
    const TrainingCatalog catalog = m_catalog;
    ListState state{.loading = false};
    try {
        state.programs = co_await catalog.list();
    } catch (const Error&) {
        state.failed = true;
    }
    if (!self || self->m_listGeneration != generation)
        co_return;
    self->m_list = state;
    self->rebuild();
    self->rebuildPinned();
}

void TrainingProgramsScreen::reload() {
    m_offlineShown = false;
    m_list = {};
    rebuild();
    rebuildPinned();
    spawn(loadList());
}

void TrainingProgramsScreen::select(TrainingGoal goal) {
    m_goal = goal;
    m_goalChosen = true;
    rebuild();
    spawn([](TrainingGoal chosen) -> Task<> {
        try {
            co_await AthleteGoalPreference().write(chosen);
        } catch (const Error&) {
        }
    }(goal));
}

Task<> TrainingProgramsScreen::forgetMissingPin(QString id) {
    const QPointer self(this);
    const std::shared_ptr<TrainingProgressStore> progress = m_options.progress;
    bool failed = false;
    try {
        co_await progress->unpin(id);
    } catch (const Error&) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        showSnackBar(self, "Не удалось снять закрепление");
        co_return;
    }
    spawn(self->restorePin());
}

void TrainingProgramsScreen::open(const TrainingProgram& program) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    auto offline = std::make_shared<bool>(m_options.offlineOnly);
    std::shared_ptr<const TrainingCatalog> catalog;
    if (m_options.offlineOnly)
        catalog = std::make_shared<const TrainingCatalog>(m_catalog);
    else
        catalog = std::make_shared<const TrainingCatalog>(
            m_pack.fallbackFetch(m_options.fetch, [offline] { *offline = true; }));
    TrainingProgramDetailOptions detail{
        .program = program,
        .day = m_options.day.value_or(platform::now().localDate()),
        .offline = [offline] { return *offline; },
        .catalog = catalog,
        .progress = m_options.progress,
    };
    Route& route = navigator->push(std::make_unique<PageRoute>(
        [detail](QWidget*) { return new TrainingProgramDetail(detail); }, "/programs/detail"));
    const QPointer self(this);
    spawn([](Task<> closed, QPointer<TrainingProgramsScreen> screen) -> Task<> {
        co_await closed;
        if (screen)
            spawn(screen->restorePin());
    }(route.closed(), self));
}

std::optional<TrainingProgram> TrainingProgramsScreen::pinnedProgram() const {
    if (!m_pinnedId)
        return std::nullopt;
    if (auto found = trainingTemplateById(*m_pinnedId))
        return found;
    if (m_list.loading || m_list.failed)
        return std::nullopt;
    for (const TrainingProgram& program : m_list.programs) {
        if (program.id() == *m_pinnedId)
            return program;
    }
    return std::nullopt;
}

void TrainingProgramsScreen::rebuildPinned() {
    // The card's identity: the list load, the pin revision and the pinned id.
    const QString identity = QString::number(m_listGeneration) + (m_list.loading ? "l" : "d") + "/"
                             + QString::number(m_pinRevision) + "/" + m_pinnedId.value_or("");
    if (m_pinnedArea->property("identity").toString() == identity)
        return;
    m_pinnedArea->setProperty("identity", identity);
    m_pinnedArea->clear();
    const std::optional<TrainingProgram> pinned = pinnedProgram();
    m_pinnedArea->setVisible(pinned.has_value());
    if (!pinned)
        return;
    const QPointer self(this);
    const TrainingProgram program = *pinned;
    m_pinnedArea->add(new Text("Закреплённая программа", textTheme().titleMedium));
    m_pinnedArea->add(new PinnedCard(program, m_catalog, m_options.progress, [self, program] {
        if (self)
            self->open(program);
    }));
}

QWidget* TrainingProgramsScreen::muscleEntry(const TrainingProgram& focus) {
    const MuscleGroup group = *focus.group();
    QList<MuscleFocus> regions;
    for (const MuscleFocus region : enumValues<MuscleFocus>()) {
        if (veltram::group(region) == group)
            regions.append(region);
    }
    const QPointer self(this);
    auto* entry = new Column({}, {.spacing = 8});
    if (m_pinnedId == focus.id()) {
        if (regions.isEmpty())
            return nullptr;
        entry->add(new Text(label(group), textTheme().titleSmall));
    } else {
        auto* card = new SectionCard({.title = label(group),
                                      .subtitle = "План для всей группы · 2 недели",
                                      .glyph = Glyph::body,
                                      .onTap = [self, focus] {
                                          if (self)
                                              self->open(focus);
                                      }});
        card->setObjectName("program-" + focus.id());
        entry->add(card);
    }
    if (!regions.isEmpty()) {
        auto* chips = new Wrap({}, {.spacing = 8});
        for (const MuscleFocus region : regions) {
            const TrainingProgram plan = trainingTemplateForRegion(region);
            if (m_pinnedId == plan.id())
                continue;
            auto* chip = new Chip({.label = label(region), .onTap = [self, plan] {
                                       if (self)
                                           self->open(plan);
                                   }});
            chip->setObjectName("program-" + plan.id());
            chips->add(chip);
        }
        entry->add(chips);
    }
    return entry;
}

QWidget* TrainingProgramsScreen::publishedPart() {
    const QPointer self(this);
    const bool offline = m_options.offlineOnly || m_offlineShown;
    auto* part = new Column({}, {.spacing = 12});
    part->setObjectName("publishedPrograms");
    part->add(new Divider);
    QWidget* refresh = nullptr;
    if (!m_options.offlineOnly && !m_list.loading && !m_list.failed)
        refresh = named(new IconButton(Icons::refresh, "Обновить программы",
                                       [self] {
                                           if (self)
                                               self->reload();
                                       }),
                        "refreshPrograms");
    part->add(new Row(
        {expanded(new Text("Дополнительные программы", textTheme().titleMedium)), refresh}));
    if (m_list.loading) {
        auto* bar = new LinearProgressIndicator;
        bar->setAccessibleName("Загружаются дополнительные программы");
        part->add(bar);
        return part;
    }
    if (m_list.failed) {
        part->add(new Text("Не удалось загрузить дополнительные программы"));
        part->add(new Row({named(new OutlinedButton({}, "Повторить",
                                                    [self] {
                                                        if (self)
                                                            self->reload();
                                                    }),
                                 "retryPrograms")}));
        return part;
    }
    if (m_pinnedId && !offline && !pinnedProgram()) {
        const QString id = *m_pinnedId;
        part->add(named(new SurfaceCard(new Column(
                            {new Text("Закреплённая программа больше не опубликована"),
                             new Row({new TextButton({}, "Снять закрепление",
                                                     [self, id] {
                                                         if (self)
                                                             spawn(self->forgetMissingPin(id));
                                                     })})},
                            {.spacing = 8})),
                        "missingPin"));
    }
    QList<TrainingProgram> ofGoal;
    bool anyOfGoal = false;
    for (const TrainingProgram& program : m_list.programs) {
        if (program.goal() != m_goal)
            continue;
        anyOfGoal = true;
        if (program.id() != m_pinnedId)
            ofGoal.append(program);
    }
    if (!anyOfGoal) {
        part->add(named(new Text(offline ? "Для этой цели нет сохранённых дополнительных планов"
                                         : "Для этой цели пока нет публикаций"),
                        "noPrograms"));
        return part;
    }
    // Two cards a row once the list has 700 logical pixels.
    auto* list = new ValueGrid([](int width) { return width >= 700 ? 2 : 1; }, 16, 16);
    list->setObjectName("publishedList");
    for (const TrainingProgram& program : ofGoal) {
        list->add(programCard(program, Glyph::dumbbell, program.summary(), [self, program] {
            if (self)
                self->open(program);
        }));
    }
    part->add(list);
    return part;
}

void TrainingProgramsScreen::rebuild() {
    m_rest->clear();
    const QPointer self(this);
    m_offlineNotice->setVisible(m_options.offlineOnly || m_offlineShown);

    auto* byGoal = new Chip({.label = "По цели",
                             .onTap =
                                 [self] {
                                     if (self && self->m_byMuscles) {
                                         self->m_byMuscles = false;
                                         self->rebuild();
                                     }
                                 },
                             .selected = !m_byMuscles});
    byGoal->setObjectName("viewByGoal");
    auto* byMuscle = new Chip({.label = "По мышцам",
                               .onTap =
                                   [self] {
                                       if (self && !self->m_byMuscles) {
                                           self->m_byMuscles = true;
                                           self->rebuild();
                                       }
                                   },
                               .selected = m_byMuscles});
    byMuscle->setObjectName("viewByMuscle");
    m_rest->add(new Row({byGoal, byMuscle}, {.spacing = 8}));

    if (m_byMuscles) {
        m_rest->add(new Text("Выберите группу мышц или отдельный акцент внутри неё"));
        QList<TrainingProgram> focus;
        for (const TrainingProgram& program : trainingTemplates()) {
            if (program.group() && !program.region())
                focus.append(program);
        }
        m_rest->add(new Text("Программы по группам мышц", textTheme().titleMedium));
        for (const TrainingProgram& program : focus)
            m_rest->add(muscleEntry(program));
        return;
    }

    m_rest->add(new Text("Цель тренировок", textTheme().titleMedium));
    auto* chips = new Wrap({}, {.spacing = 8});
    for (const TrainingGoal goal : enumValues<TrainingGoal>()) {
        auto* chip = new Chip({.label = label(goal),
                               .onTap =
                                   [self, goal] {
                                       if (self)
                                           self->select(goal);
                                   },
                               .selected = goal == m_goal});
        chip->setObjectName("goal-" + enumName(goal));
        chips->add(chip);
    }
    m_rest->add(chips);
    for (const TrainingProgram& program : trainingTemplates()) {
        if (program.group() || program.goal() != m_goal || program.id() == m_pinnedId)
            continue;
        m_rest->add(new Text("Готовый план на 2 недели", textTheme().titleMedium));
        m_rest->add(programCard(program, Glyph::dumbbell, program.summary(), [self, program] {
            if (self)
                self->open(program);
        }));
        m_rest->add(
            new Text("Откройте день в плане и нажмите «Начать в дневнике»", textTheme().bodySmall));
    }
    m_rest->add(publishedPart());
}

QWidget* buildTrainingProgramsPage(bool offlineOnly, std::optional<QDate> day) {
    TrainingProgramsOptions options;
    options.offlineOnly = offlineOnly;
    options.day = day;
    if (offlineOnly) {
        options.fetch = OfflinePack().offlineFetch();
    } else {
        options.fetch = [](QString path) {
            return AppBackend::instance().readPublic(std::move(path));
        };
    }
    return new SensitivePage(offlineOnly ? "Программы на устройстве"
                             : day       ? "Моя программа"
                                         : "Тренировки",
                             new PageLayout(new TrainingProgramsScreen(std::move(options)), 1000,
                                            Qt::AlignTop | Qt::AlignLeft));
}

} // namespace veltram
