/*
 * Runs the OfflineScreen against a local test service, with the clock, time zone, folders and
 * secure store replaced for the test. A refresh goes from the button through AppBackend to the
 * service, and its result is read back from the status line, the error line and the file on disk.
 * The tests cover a good refresh, a failed one, a damaged saved copy and the way on to the saved
 * programs.
 */
#include "programs/offline_screen.h"

#include "engine/ui/icons.h"
#include "engine/ui/text.h"
#include "tests/support/damaged_files.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/test_service.h"
#include "tests/support/time_zone.h"
#include "tests/support/widgets.h"

namespace veltram::test {
namespace {

constexpr auto programId = "0b6f3c2e-5d1a-4f7b-9e8c-1a2b3c4d5e6f";

class OfflineScreenTest : public FormFixture {
protected:
    /// The requests still under way end before the backend goes.
    void TearDown() override {
        FormFixture::TearDown();
        service.dropConnections();
    }

    void SetUp() override {
        // The time is set before the page opens. 22:30 UTC on 5 March is 01:30 on 6 March in
        // Moscow, so a date formatted in UTC would show up as a wrong day.
        clock->set(instant("2025-03-05T22:30:00Z"));
        openPage([this](QWidget*) { return new OfflineScreen(backend); });
        settle();
    }

    // Two kinds of answer are needed: the list holds the summary without days, and the program's
    // own path gives the same fields with the days added.
    void serveCatalogue() {
        const Json summary = {{"id", programId},
                              {"title", "Сила за 8 недель"},
                              {"summary", "Тяжёлые базовые"},
                              {"goal", "strength"}};
        Json details = summary;
        details["days"] = {{{"title", "День 1"}, {"text", "Присед\n3 × 5"}}};
        service.answer("/v1/training", {{"items", {summary}}});
        // programId is a plain character pointer, so the path starts as a QByteArray to make the +
        // possible.
        service.answer(QByteArray("/v1/training/") + programId, details);
    }

    // Reads through the pointer unchecked, so the status line must be on screen; error() allows
    // for a missing line and gives "(none)".
    QString status() const { return qobject_cast<engine::Text*>(visible("offlineStatus"))->text(); }

    QString error() const {
        QWidget* line = visible("offlineError");
        return line ? qobject_cast<engine::Text*>(line)->text() : QString("(none)");
    }

    // The button becoming usable again marks the end of the refresh, whether it succeeded or not.
    // A failed ASSERT leaves this helper but not the test that called it.
    void refresh() {
        tap("offlineRefresh");
        ASSERT_TRUE(waitUntil([this] { return visible("offlineRefresh")->isEnabled(); }));
        settle();
    }

    ScopedTimeZone zone{"Europe/Moscow"};
    TemporaryAppPaths paths;
    ScopedFakeClock clock;
    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    TestService service;
    // Takes its address from service, which therefore has to be declared above it.
    AppBackend backend{service.endpoint()};
};

TEST_F(OfflineScreenTest, SavesTheCatalogueAndKeepsItWhenARefreshFails) {
    const QStringList texts = textsUnder(visible("offlineScreen"));
    for (const QString& text : {QString("Без интернета"), QString("На устройстве"),
                                QString("Программы тренировок"), QString("Встроено · 27")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_EQ(status(), "Дополнительные программы ещё не сохранены");
    EXPECT_EQ(error(), "(none)");
    const auto* icon = visible("offlineRefresh")->findChild<engine::Icon*>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->icon(), engine::Icons::download);

    serveCatalogue();
    refresh();
    // Saved at 22:30 in UTC: already 6 March in Moscow.
    EXPECT_EQ(status(), "Сохранено программ · 1 · 6 марта 2025");
    EXPECT_EQ(error(), "(none)");
    saveScreenshot("offline_screen", *window);

    // Now the list fails after a good save: the old count and date must stay, and the failure goes
    // to the separate error line.
    service.answer("/v1/training", {{"error", "Сбой"}}, 503);
    refresh();
    EXPECT_EQ(status(), "Сохранено программ · 1 · 6 марта 2025");
    EXPECT_EQ(error(), "Не удалось обновить планы. Встроенные программы доступны");
}

TEST_F(OfflineScreenTest, ADamagedCopyIsNamedAndKeptUntilARefreshReplacesIt) {
    const QString folder = paths->applicationSupport + "/public-training-v1";
    const QString file = folder + "/programs.json";
    const QByteArray good = R"({"version":1,"saved":"2025-03-05T22:30:00.000Z","items":[]})";
    for (const auto& [damage, name] : damageCases) {
        SCOPED_TRACE(name);
        // Each round starts without the folder, since the round before leaves its file there.
        QDir(folder).removeRecursively();
        platform::createPrivateFolder(folder);
        // The last argument is well-formed JSON too, but its items is an object where good has a
        // list.
        putDamage(file, damage, good, R"({"version":1,"items":{}})");
        const QString before = standing(file);
        // Splits the cases in two. Where text is left, the copy is called damaged and a good
        // refresh replaces it; where none is left, it is called unreadable, and even a good
        // refresh changes neither the message nor the file.
        const bool damaged = !leavesNoText(damage);
        const QString shown = damaged ? "Сохранённая копия планов повреждена. Следующее обновление "
                                        "заменит её"
                                      : "Не удалось прочитать сохранённую копию планов";

        // The page from SetUp opened before this file was written, so a new one is pushed for each
        // case and popped at the end of the round.
        pushPage([this](QWidget*) { return new OfflineScreen(backend); });
        settle();
        ASSERT_TRUE(waitUntil([this] { return visible("offlineRefresh")->isEnabled(); }));
        EXPECT_EQ(status(), shown);
        EXPECT_EQ(error(), "(none)");

        service.answer("/v1/training", {{"error", "Сбой"}}, 503);
        refresh();
        EXPECT_EQ(status(), shown);
        EXPECT_EQ(error(), "Не удалось обновить планы. Встроенные программы доступны");
        EXPECT_EQ(standing(file), before);

        serveCatalogue();
        refresh();
        EXPECT_EQ(status(), damaged ? "Сохранено программ · 1 · 6 марта 2025" : shown);
        // Compares two truth values: the file must differ from before in the damaged cases and be
        // the same in the others.
        EXPECT_EQ(standing(file) == before, !damaged);
        EXPECT_THAT(temporaryFiles(folder), testing::IsEmpty());
        navigator().pop();
        settle();
    }
}

TEST_F(OfflineScreenTest, OpensTheProgramsOnTheDevice) {
    // The programs are saved first, because the page opened next shows what is on the device.
    serveCatalogue();
    refresh();
    tap("offlineOpen");
    ASSERT_TRUE(waitUntil([this] { return visible("trainingPrograms") != nullptr; }));
    EXPECT_TRUE(findText(*window, "Программы на устройстве"));
    tap("goal-strength");
    ASSERT_TRUE(waitUntil(
        [this] { return textsUnder(visible("trainingPrograms")).contains("Сила за 8 недель"); }));
    const QStringList texts = textsUnder(visible("trainingPrograms"));
    EXPECT_TRUE(texts.contains("Показаны программы на этом устройстве"));
    EXPECT_TRUE(texts.contains("План для развития силы"));
    EXPECT_FALSE(visible("refreshPrograms"));
    saveScreenshot("offline_programs", *window);
    navigator().pop();
    settle();
    EXPECT_TRUE(visible("offlineScreen"));
}

} // namespace
} // namespace veltram::test
