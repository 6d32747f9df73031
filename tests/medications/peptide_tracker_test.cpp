#include "medications/peptide_tracker_screen.h"

#include "data/journal_documents_native.h"
#include "engine/ui/buttons.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/text.h"
#include "medications/peptide_editors.h"
#include "medications/peptide_texts.h"
#include "platform/service.h"
#include "tests/medications/peptide_samples.h"
#include "tests/support/await.h"
#include "tests/support/damaged_files.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"

#include <QDir>
#include <QScrollArea>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

const Instant morning = Instant::fromLocal(QDate(2026, 12, 15), QTime(9, 30));

class PeptideTrackerTest : public FormFixture {
protected:
    void SetUp() override { clock->set(morning); }

    void openTracker() {
        openPage(
            [this](QWidget*) { return new PeptideTrackerScreen(*journal, TrackerKind::peptide); },
            {1100, 900});
        ASSERT_TRUE(waitUntil([this] { return visible("peptideAddPlan") != nullptr; }));
        settle();
    }

    void tapText(const QString& text) {
        auto* target = findText(*window, text);
        ASSERT_TRUE(target) << text.toStdString();
        click(target);
        settle();
    }

    /// The journal-only plan "Мой пептид" through the catalog and the editor.
    void addPlan() {
        tap("peptideAddPlan");
        ASSERT_TRUE(visible("peptideCatalogPicker"));
        type("peptideCatalogSearch", "Мой пептид");
        tap("peptideOwn");
        ASSERT_TRUE(visible("peptidePlanEditor"));
        EXPECT_EQ(qobject_cast<engine::TextField*>(visible("peptidePlanName"))->text(),
                  "Мой пептид");
        tap("peptideJournalOnly");
        settle();
        tap("peptidePlanSave");
        ASSERT_TRUE(waitUntil([this] { return visible("peptidePlanCard") != nullptr; }));
        settle();
    }

    void recordDose(const QString& amount) {
        tap("peptideRecordDose");
        ASSERT_TRUE(visible("peptideDoseEditor"));
        type("peptideDose", amount);
        tap("peptideDoseSave");
        ASSERT_TRUE(waitUntil([this] { return visible("peptideDoseEditor") == nullptr; }));
        settle();
    }

    int doses() const {
        int count = 0;
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isVisible() && widget->objectName().startsWith("peptideDose:"))
                ++count;
        return count;
    }

    TemporaryAppPaths paths;
    ScopedFakeSecureStore store;
    ScopedRecordScope scope;
    platform::ScopedService<platform::Clock, FakeClock> clock;
    platform::ScopedService<PeptideJournal> journal;
};

TEST_F(PeptideTrackerTest, StartsWithTheCatalogOnly) {
    openTracker();
    EXPECT_TRUE(findText(*window, "Калькулятор пептидов"));
    EXPECT_TRUE(findText(*window, "Мои пептиды"));
    EXPECT_TRUE(qobject_cast<engine::FilledButton*>(visible("peptideAddPlan")));
    EXPECT_FALSE(visible("peptideShareAll"));
}

TEST_F(PeptideTrackerTest, ADamagedJournalIsSetAsideFromTheScreenAndStartsAfresh) {
    const JournalDocuments documents(browserRecordKey("peptides-v1"), true);
    const QString path = documents.pathOf("journal.json");
    platform::createPrivateFolder(QFileInfo(path).path());
    // A pipe in the document's place: reading it must neither wait nor be taken for no journal.
    putDamage(path, Damage::fifo, "{}", "[]");
    const QString before = standing(path);
    openPage([this](QWidget*) { return new PeptideTrackerScreen(*journal, TrackerKind::peptide); },
             {1100, 900});
    ASSERT_TRUE(waitUntil([this] { return visible("setDamagedAside") != nullptr; }));
    settle();
    EXPECT_TRUE(findText(*window, "Не удалось загрузить журнал пептидов"));
    auto* reason = qobject_cast<engine::Text*>(visible("peptideFailure"));
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->text(), "Не удалось прочитать файл: на месте файла папка или другой объект");

    tap("setDamagedAside");
    ASSERT_TRUE(waitUntil([this] { return visible("peptideAddPlan") != nullptr; }));
    settle();
    const QString message = snackBar();
    ASSERT_TRUE(message.startsWith("Файл отложен в папке дневника: journal.json."))
        << message.toStdString();
    const QString aside = message.sliced(message.indexOf("journal.json."));
    EXPECT_EQ(standing(QFileInfo(path).path() + '/' + aside), before);
    addPlan();
    EXPECT_EQ(await(journal->load()).size(), 1);
}

TEST_F(PeptideTrackerTest, ALockFileThatIsNoFileIsNamedAtOnceWithWhatToDo) {
    const JournalDocuments documents(browserRecordKey("peptides-v1"), true);
    const QString lock = documents.pathOf("journal.lock");
    platform::createPrivateFolder(documents.folder());
    // A pipe would hold the lock up for as long as nobody writes to it; a folder cannot be
    // locked. Neither is damage of the journal, which setting aside would not mend.
    for (const Damage damage : {Damage::fifo, Damage::folder}) {
        // The lock file the journal made when it last opened.
        QFile::remove(lock);
        putDamage(lock, damage, {}, {});
        openPage(
            [this](QWidget*) { return new PeptideTrackerScreen(*journal, TrackerKind::peptide); },
            {1100, 900});
        ASSERT_TRUE(waitUntil([this] { return visible("peptideFailure") != nullptr; }));
        settle();
        EXPECT_EQ(qobject_cast<engine::Text*>(visible("peptideFailure"))->text(),
                  "Не удалось заблокировать файл " + lock
                      + ": на месте файла папка или другой объект. Переименуйте или удалите "
                        "его");
        EXPECT_FALSE(visible("setDamagedAside"));

        // Done as it says, trying again opens the journal.
        QFile::remove(lock);
        QDir(lock).removeRecursively();
        tap("peptideRetry");
        ASSERT_TRUE(waitUntil([this] { return visible("peptideAddPlan") != nullptr; }));
    }
}

TEST_F(PeptideTrackerTest, AddsAPlanRecordsADoseAndKeepsThem) {
    openTracker();
    addPlan();
    EXPECT_TRUE(findText(*window, "Только журнал"));
    EXPECT_TRUE(findText(*window, "Пока нет записей. Отмечайте здесь фактические введения"));
    recordDose("0,5");
    EXPECT_EQ(doses(), 1);
    EXPECT_TRUE(findText(*window, "0,5 мг"));
    EXPECT_TRUE(findText(*window, peptideDate(morning)));
    saveScreenshot("peptide_tracker", *window);

    // A new screen reads the journal again.
    openTracker();
    ASSERT_TRUE(waitUntil([this] { return doses() == 1; }));
    const QList<PeptidePlan> plans = await(journal->load());
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans[0].name(), "Мой пептид");
    EXPECT_FALSE(plans[0].scheduleEnabled());
    EXPECT_EQ(plans[0].records().at(0).amount(), 0.5);
}

TEST_F(PeptideTrackerTest, ANarrowScreenGivesThePlansButtonsTheCardsWidth) {
    openTracker();
    addPlan();
    recordDose("0,5");
    const auto placed = [this](const QString& key) {
        QWidget* widget = visible(key);
        return widget ? QRect(widget->mapTo(window.get(), QPoint()), widget->size()) : QRect();
    };
    const struct {
        int width;
        bool full;
    } cases[] = {{599, true}, {600, false}, {360, true}, {1100, false}};
    for (const auto& [width, full] : cases) {
        resize(width, 900);
        settle();
        const QRect card = placed("peptidePlanCard");
        const QRect record = placed("peptideRecordDose");
        const QRect history = placed("peptideToHistory");
        ASSERT_TRUE(card.isValid() && record.isValid() && history.isValid()) << width;
        EXPECT_EQ(record.width() == history.width() && record.width() > card.width() * 3 / 4, full)
            << width;
        EXPECT_EQ(history.top() > record.bottom(), full) << width;
    }
}

TEST_F(PeptideTrackerTest, ALongHistoryMakesOnlyTheRowsNearTheViewAndReachesEveryDose) {
    openTracker();
    addPlan();
    const qint64 id = await(journal->load()).at(0).id();
    constexpr int count = 150;
    for (int hour = 1; hour <= count; ++hour)
        await(journal->addDose(id, PeptideDose({.at = morning - hour * 1h, .amount = 0.5})));
    openTracker();
    auto* list = window->findChild<engine::LazyList*>("peptideDoses");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([list] { return list->count() == count; }));
    settle();
    EXPECT_GT(doses(), 0);
    EXPECT_LT(doses(), count / 2);

    const QList<PeptideDose> records = await(journal->load()).at(0).records();
    QWidget* oldest = list->reveal(count - 1);
    settle();
    ASSERT_TRUE(oldest);
    EXPECT_TRUE(oldest->isVisible());
    EXPECT_EQ(oldest->objectName(),
              "peptideDose:" + QString::number(records.last().at().sinceEpoch().count()));
    EXPECT_LT(doses(), count / 2);
}

TEST_F(PeptideTrackerTest, ADoseInTheFutureIsRefused) {
    openTracker();
    addPlan();
    tap("peptideRecordDose");
    type("peptideDose", "1");
    clock->set(morning - 2h); // the editor opened at a minute that has not come yet
    tap("peptideDoseSave");
    EXPECT_TRUE(findText(*window, "Выберите время уже состоявшегося введения"));
    EXPECT_TRUE(await(journal->load()).at(0).records().isEmpty());
}

TEST_F(PeptideTrackerTest, ConvertsTheDoseBetweenUnits) {
    openTracker();
    addPlan();
    tap("peptideRecordDose");
    type("peptideDose", "1,5");
    tap("peptideUnit:mcg");
    EXPECT_EQ(qobject_cast<engine::TextField*>(visible("peptideDose"))->text(), "1500");
    tap("peptideUnit:mg");
    EXPECT_EQ(qobject_cast<engine::TextField*>(visible("peptideDose"))->text(), "1,5");
}

TEST_F(PeptideTrackerTest, ADeletedDoseComesBackWithUndo) {
    openTracker();
    addPlan();
    recordDose("2");
    tap("peptideDoseMenu");
    tapText("Удалить запись");
    tap("peptideConfirmRemove");
    ASSERT_TRUE(waitUntil([this] { return doses() == 0; }));
    EXPECT_EQ(snackBar(), "Запись удалена");
    tapText("Вернуть");
    ASSERT_TRUE(waitUntil([this] { return doses() == 1; }));
    EXPECT_EQ(await(journal->load()).at(0).records().size(), 1);
}

TEST_F(PeptideTrackerTest, AScheduledPlanNeedsItsDose) {
    openTracker();
    tap("peptideAddPlan");
    type("peptideCatalogSearch", "Схема");
    tap("peptideOwn");
    type("peptideInterval", "0");
    tap("peptidePlanSave");
    EXPECT_TRUE(findText(*window, "Введите дозу больше нуля"));
    EXPECT_TRUE(findText(*window, "Проверьте число дней"));
    EXPECT_TRUE(await(journal->load()).isEmpty());
}

TEST_F(PeptideTrackerTest, TheReminderSwitchWaitsWhileASaveRuns) {
    openPage(keyed("home"), {1100, 900});
    PeptidePlan::Fields fields = planFields();
    fields.reminderDays = 3;
    fields.reminderStart = morning + 24h;
    std::optional<Completer<>> held;
    const Task<std::optional<qint64>> editing =
        editPeptidePlan(visible("home"), {.name = "BPC-157"}, TrackerKind::peptide,
                        PeptidePlan(fields), [&held](PeptidePlan) {
                            held.emplace();
                            return held->task();
                        });
    ASSERT_TRUE(waitUntil([this] { return visible("peptidePlanEditor") != nullptr; }));
    settle();
    ASSERT_TRUE(visible("peptideNotify"));
    EXPECT_TRUE(visible("peptideNotify")->isEnabled());

    tap("peptidePlanSave");
    ASSERT_TRUE(held);
    EXPECT_FALSE(visible("peptidePlanSave")->isEnabled());
    EXPECT_FALSE(visible("peptideNotify")->isEnabled());
    click(visible("peptideNotify"));
    settle();
    EXPECT_TRUE(visible("peptideReminderDays")) << "the switch took no turn while saving";

    held->fail(StateError("Журнал занят"));
    ASSERT_TRUE(waitUntil([this] { return findText(*window, "Журнал занят") != nullptr; }));
    settle();
    EXPECT_TRUE(visible("peptidePlanSave")->isEnabled());
    EXPECT_TRUE(visible("peptideNotify")->isEnabled());
    EXPECT_FALSE(editing.isDone());
}

TEST_F(PeptideTrackerTest, RemovingADoseOfTheViewLeavesTheOthersWhereTheyStand) {
    openTracker();
    addPlan();
    const qint64 id = await(journal->load()).at(0).id();
    for (int hour = 1; hour <= 60; ++hour)
        await(journal->addDose(id, PeptideDose({.at = morning - hour * 1h, .amount = 0.5})));
    openTracker();
    auto* list = window->findChild<engine::LazyList*>("peptideDoses");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([list] { return list->count() == 60; }));
    ASSERT_TRUE(scrollToTop(*scrollAreaAbove(list), [list] { return list->row(20); }));
    settle();
    const QString top = list->row(20)->objectName();
    const QString next = list->row(23)->objectName();
    const auto placeOf = [list](const QString& name) {
        return topInView(list->findChild<QWidget*>(name));
    };
    const int before = placeOf(top);
    ASSERT_GE(before, 0);

    click(list->row(22)->findChild<QWidget*>("peptideDoseMenu"));
    settle();
    tapText("Удалить запись");
    tap("peptideConfirmRemove");
    ASSERT_TRUE(waitUntil([list] { return list->count() == 59; }));
    settle();
    EXPECT_EQ(placeOf(top), before) << "the dose at the top of the view stays there";
    // The window's own: the page may lose the active window meanwhile, which keeps its focus.
    QWidget* focus = window->focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->objectName(), "peptideDoseMenu");
    EXPECT_TRUE(list->findChild<QWidget*>(next)->isAncestorOf(focus))
        << "the focus goes on to the next dose's menu";
    EXPECT_TRUE(wholeInView(focus));

    tapText("Вернуть");
    ASSERT_TRUE(waitUntil([list] { return list->count() == 60; }));
    settle();
    EXPECT_EQ(placeOf(top), before) << "the dose that comes back leaves the top where it is";
    EXPECT_TRUE(list->findChild<QWidget*>(next)->isAncestorOf(window->focusWidget()));
}

} // namespace
} // namespace veltram::test
