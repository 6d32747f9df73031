#include "calculators/reminder_service.h"

#include "data/browser_records.h"
#include "engine/runtime/errors.h"
#include "platform/files.h"
#include "tests/support/await.h"
#include "tests/support/damaged_files.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace veltram::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

/// A plan of `count` events an hour apart from `first`.
ReminderPlan plan(qint64 id, Instant first, int count = 1) {
    ReminderPlan made{.id = id, .title = "Напоминание по схеме"};
    for (int i = 0; i < count; ++i)
        made.events.push_back(
            {.time = first + hours(i), .body = "Анастрозол · 1 мг · приём внутрь", .side = ""});
    return made;
}

template <typename E>
QString failureOf(const Task<>& task) {
    try {
        await(task);
    } catch (const E& error) {
        return error.message();
    }
    return "(none)";
}

class ReminderServiceTest : public testing::Test {
protected:
    QString path() const { return paths->localData + "/reminders.json"; }
    Instant later() const { return clock->now() + hours(1); }
    Instant earlier() const { return clock->now() - hours(100); }

    std::shared_ptr<ReminderService> service() const { return ReminderService::instance(); }

    ScopedTimeZone zone{"Europe/Berlin"};
    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeClock clock;
};

TEST_F(ReminderServiceTest, StartsEmptyWithoutAFileAndSwitchesOffWithAnEmptyList) {
    const auto reminders = service();
    await(reminders->load());
    EXPECT_TRUE(reminders->loaded());
    EXPECT_TRUE(reminders->plans().isEmpty());
    EXPECT_FALSE(platform::readFile(path()));

    await(reminders->save({plan(1001, later(), 2)}));
    EXPECT_EQ(platform::readFile(path())->left(8), R"([{"id":1)");
    EXPECT_EQ(QFileInfo(paths->localData).permissions() & 0077, 0);

    await(reminders->save({}));
    EXPECT_EQ(*platform::readFile(path()), "[]");
    EXPECT_TRUE(reminders->plans().isEmpty());
}

TEST_F(ReminderServiceTest, ReadsWhatAnotherServiceSaved) {
    await(service()->save({plan(1001, later(), 3), plan(1002, earlier())}));
    ReminderService other(std::make_shared<DeviceReminderStore>());
    await(other.load());
    ASSERT_EQ(other.plans().size(), 2);
    EXPECT_EQ(other.plans()[0], plan(1001, later(), 3));
    EXPECT_EQ(other.plans()[1].id, 1002);
}

TEST_F(ReminderServiceTest, ASaveKeepsThePlansAnotherCopySavedSinceItRead) {
    // Two services of one file, as two copies of the application have, each read it once.
    ReminderService first(std::make_shared<DeviceReminderStore>());
    ReminderService second(std::make_shared<DeviceReminderStore>());
    await(first.load());
    await(second.load());
    const auto ids = [](const QList<ReminderPlan>& plans) {
        QList<qint64> found;
        for (const ReminderPlan& plan : plans)
            found.push_back(plan.id);
        return found;
    };
    const auto stored = [&] {
        ReminderService reader(std::make_shared<DeviceReminderStore>());
        await(reader.load());
        return ids(reader.plans());
    };

    await(first.save({plan(1001, later())}));
    await(second.save({plan(1002, later(), 2)}));
    EXPECT_THAT(stored(), testing::ElementsAre(1002, 1001));
    EXPECT_THAT(ids(second.plans()), testing::ElementsAre(1002, 1001));

    // What a service knew and leaves out goes; what it never saw stays, a change of what it
    // knew too.
    await(first.save({plan(1003, later())}));
    EXPECT_THAT(stored(), testing::ElementsAre(1003, 1002));
    await(second.save({plan(1001, later()), plan(1002, later(), 3)}));
    EXPECT_THAT(stored(), testing::ElementsAre(1001, 1002, 1003));
    await(first.save({plan(1003, later(), 2), plan(1002, later(), 2)}));
    EXPECT_THAT(stored(), testing::ElementsAre(1003, 1002, 1001));
    EXPECT_EQ(first.plans()[1], plan(1002, later(), 3));
    await(second.save({}));
    EXPECT_THAT(stored(), testing::ElementsAre(1003));

    // Six of its own beside another's are more than a file holds: nothing is written.
    await(first.save({plan(1002, later())}));
    QList<ReminderPlan> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(plan(i, later()));
    EXPECT_EQ(failureOf<ArgumentError>(second.save(six)),
              "Допускается до 6 расписаний и 10 000 событий");
    EXPECT_THAT(stored(), testing::ElementsAre(1002));
}

TEST_F(ReminderServiceTest, RefusesMoreThanSixPlansRepeatedIdsAndTooManyEvents) {
    const auto reminders = service();
    const QString limit = "Допускается до 6 расписаний и 10 000 событий";
    QList<ReminderPlan> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(plan(i, later(), i < 4 ? 1666 : 1668));
    EXPECT_EQ(failureOf<ArgumentError>(reminders->save(six)), "(none)");
    QList<ReminderPlan> more = six;
    more.back() = plan(5, later(), 1669);
    EXPECT_EQ(failureOf<ArgumentError>(reminders->save(more)), limit);
    more = six;
    more.push_back(plan(6, later()));
    EXPECT_EQ(failureOf<ArgumentError>(reminders->save(more)), limit);
    EXPECT_EQ(failureOf<ArgumentError>(reminders->save({plan(1, later()), plan(1, later())})),
              limit);
    EXPECT_EQ(reminders->plans().size(), 6);
}

TEST_F(ReminderServiceTest, NeedsOneFutureEvent) {
    const auto reminders = service();
    EXPECT_EQ(failureOf<StateError>(reminders->save({plan(1, earlier(), 3)})),
              "В выбранном расписании нет будущих введений — измените дату начала");
    // An event at this very moment is not in the future.
    EXPECT_EQ(failureOf<StateError>(reminders->save({plan(1, clock->now())})),
              "В выбранном расписании нет будущих введений — измените дату начала");
    EXPECT_EQ(failureOf<StateError>(
                  reminders->save({plan(1, earlier()), plan(2, clock->now() + minutes(1))})),
              "(none)");
    EXPECT_FALSE(platform::readFile(path())->isEmpty());
}

TEST_F(ReminderServiceTest, ASecondSaveWaitsForNone) {
    const auto reminders = service();
    await(reminders->load());
    const Task<> first = reminders->save({plan(1, later())});
    EXPECT_TRUE(reminders->saving());
    EXPECT_EQ(failureOf<StateError>(reminders->save({plan(2, later())})),
              "Дождитесь завершения сохранения");
    await(first);
    EXPECT_FALSE(reminders->saving());
    EXPECT_EQ(reminders->plans().front().id, 1);
}

TEST_F(ReminderServiceTest, KeepsADamagedFileAndReadsItAgainNextTime) {
    const QByteArray good = R"([{"id":1,"title":"t","events":[]}])";
    for (const DamageCase& damage : damageCases) {
        SCOPED_TRACE(damage.name);
        const ScopedRecordScope other("account-" + QString(damage.name).replace(' ', '-'));
        const auto reminders = service();
        const QString file = static_cast<DeviceReminderStore&>(reminders->store()).path();
        platform::createPrivateFolder(paths->localData);
        putDamage(file, damage.damage, good, R"({"id":1})");
        const QString before = standing(file);

        EXPECT_EQ(failureOf<FormatError>(reminders->load()),
                  "Не удалось прочитать сохранённые напоминания");
        EXPECT_EQ(failureOf<FormatError>(reminders->save({})),
                  "Не удалось прочитать сохранённые напоминания");
        EXPECT_EQ(failureOf<FormatError>(reminders->save({plan(1, later())})),
                  "Не удалось прочитать сохранённые напоминания");
        EXPECT_FALSE(reminders->loaded());
        EXPECT_EQ(standing(file), before);
        EXPECT_THAT(temporaryFiles(paths->localData), testing::IsEmpty());

        // Set aside at the user's wish, it stays beside as it was.
        const std::optional<QString> aside = await(reminders->setAsideDamaged());
        ASSERT_TRUE(aside);
        EXPECT_TRUE(aside->startsWith(QFileInfo(file).fileName() + '.'));
        EXPECT_EQ(standing(paths->localData + '/' + *aside), before);
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_EQ(await(reminders->setAsideDamaged()), std::nullopt);

        // Mended by hand, it is read at the next load.
        QFile::remove(file);
        if (QFileInfo(file).isDir())
            QDir(file).removeRecursively();
        platform::writeFileAtomically(file, good);
        await(reminders->load());
        EXPECT_EQ(reminders->plans().size(), 1);
    }
}

TEST_F(ReminderServiceTest, EachAccountHasAFileOfItsOwnAndAnOldServiceRefusesToGoOn) {
    const auto owner = service();
    EXPECT_EQ(static_cast<DeviceReminderStore&>(owner->store()).path(), path());
    EXPECT_EQ(service(), owner);
    await(owner->save({plan(1, later())}));

    setActiveRecordScope("b2c4");
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash("veltram.profile.b2c4.", QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(reminderProfile(), expected);
    const auto account = service();
    EXPECT_NE(account, owner);
    EXPECT_EQ(static_cast<DeviceReminderStore&>(account->store()).path(),
              paths->localData + "/reminders-" + expected + ".json");
    await(account->load());
    EXPECT_TRUE(account->plans().isEmpty());

    const QString changed = "Профиль изменился. Откройте расписание заново";
    ReminderService stale(std::make_shared<DeviceReminderStore>());
    setActiveRecordScope("");
    EXPECT_EQ(failureOf<StateError>(stale.load()), changed);
    EXPECT_EQ(failureOf<StateError>(account->save({plan(2, later())})), changed);
    EXPECT_EQ(platform::readFile(path())->left(8), R"([{"id":1)");

    // An operation still bound to the old scope gets no service.
    const auto bound = bindBrowserRecordScope([]() -> Task<> { co_return; });
    setActiveRecordScope("b2c4");
    EXPECT_NE(service(), owner);
    setActiveRecordScope("");
    const auto asked = bindBrowserRecordScope([]() -> Task<> {
        (void)ReminderService::instance();
        co_return;
    });
    setActiveRecordScope("b2c4");
    EXPECT_EQ(failureOf<StateError>(asked()), changed);
    (void)bound;
}

} // namespace
} // namespace veltram::test
