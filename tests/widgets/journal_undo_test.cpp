/*
 * Drives the timed offer to undo a deletion through its snack bar and checks when the record
 * really comes back. A test makes a `JournalUndo` while the profile "anna" is active, offers an
 * undo, presses the snack bar's action and then lets the held restore finish. The fixture's
 * `release` splits pressing from finishing, so the active profile can change before the press or
 * between the two. What counts is the order of these steps, the text shown at the end and the
 * records gathered in `restored`.
 */
#include "widgets/journal_undo.h"

#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"

#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;

class JournalUndoTest : public WindowFixture {
protected:
    void SetUp() override { openPage(keyed("home")); }

    /// An undo that restores `record` once it is let go.
    JournalUndo::Undo restoring(QString record) {
        // The coroutine reads `this` and `record` from the closure after it resumes, so whoever
        // runs the undo must keep the closure alive until `release` completes.
        return [this, record]() -> Task<> {
            co_await release.task();
            restored.push_back(record);
        };
    }

    // The returned task tells when the offer has ended. Settling first puts the snack bar on the
    // screen, so `pressUndo()` can follow at once.
    Task<> offer(const JournalUndo& undo, const QString& message, JournalUndo::Undo operation,
                 JournalUndo::Success success = {}) {
        auto offered = undo.offer(visible("home"), message, std::move(operation), success);
        settle();
        return offered;
    }

    void pressUndo() {
        click(visible("snackBarAction"));
        settle();
    }

    // Set up before the test body runs, so each `JournalUndo` made there belongs to "anna".
    ScopedRecordScope scope{"anna"};
    Completer<> release;
    QStringList restored;
};

TEST_F(JournalUndoTest, OnlyTheLatestDeletionComesBack) {
    const JournalUndo undo;
    EXPECT_EQ(undo.offerTime(), 15s);
    const auto first = offer(undo, "Тренировка удалена", restoring("first"));
    const auto second = offer(undo, "Замер удалён", restoring("second"));
    EXPECT_TRUE(first.isDone());
    EXPECT_EQ(snackBar(), "Замер удалён");
    EXPECT_TRUE(visible("snackBarClose"));
    pressUndo();
    // The offer ends with the press, while the restore still waits for `release`. The task
    // therefore says nothing about whether the record is back.
    EXPECT_TRUE(second.isDone());
    release.complete();
    settle();
    EXPECT_EQ(restored, QStringList{"second"});
    EXPECT_EQ(snackBar(), "Запись восстановлена");
}

TEST_F(JournalUndoTest, TheOfferEndsByItselfThoughItHasAnAction) {
    const JournalUndo undo(50ms);
    const auto offered = offer(undo, "Тренировка удалена", restoring("first"));
    // 2000 ms is just the upper limit: the check polls while events run and goes on as soon as the
    // 50 ms offer has ended.
    QTRY_VERIFY_WITH_TIMEOUT(offered.isDone(), 2000);
    EXPECT_FALSE(visible("snackBar"));
}

TEST_F(JournalUndoTest, AnotherProfileGetsNoOfferAndNoUndo) {
    const JournalUndo undo;
    {
        // The inner scope covers one offer made under the wrong profile, which ends at once. It
        // must close before the next offer, which needs "anna" active to be shown at all.
        ScopedRecordScope other("boris");
        EXPECT_FALSE(undo.current());
        const auto offered = offer(undo, "Тренировка удалена", restoring("first"));
        EXPECT_TRUE(offered.isDone());
        EXPECT_FALSE(visible("snackBar"));
    }
    // Switched before "Вернуть": refused without running the undo.
    spawn(offer(undo, "Тренировка удалена", restoring("first")));
    setActiveRecordScope("boris");
    pressUndo();
    // Opens the gate although no undo should be waiting. Otherwise an undo wrongly started would
    // still hang there, and the empty `restored` would prove nothing.
    release.complete();
    settle();
    EXPECT_TRUE(restored.isEmpty());
    EXPECT_EQ(snackBar(), "Данные изменились. Возврат отменён, чтобы сохранить новые записи.");
}

TEST_F(JournalUndoTest, ARestoreFinishedForThePreviousProfileSaysNothing) {
    const JournalUndo undo;
    spawn(offer(undo, "Тренировка удалена", restoring("first")));
    pressUndo();
    // Here the switch comes after the press, unlike in the test above. The undo is already
    // running, so it finishes and the record returns, but its message is withheld from the new
    // profile.
    setActiveRecordScope("boris");
    release.complete();
    settle();
    EXPECT_EQ(restored, QStringList{"first"});
    EXPECT_FALSE(visible("snackBar"));
}

TEST_F(JournalUndoTest, SaysWhichWayTheUndoWent) {
    struct Case {
        JournalUndo::Undo undo;
        JournalUndo::Success success;
        QString shown;
    };
    // A `StateError` is told as changed data and a `FormatError` as a damaged journal. When the
    // undo succeeds, the text from `success` is shown, and an empty optional falls back to the
    // standard message.
    const std::vector<Case> cases{
        {[]() -> Task<> {
             co_await nextTurn();
             throw StateError("Профиль изменился");
         },
         {},
         "Данные изменились. Возврат отменён, чтобы сохранить новые записи."},
        {[]() -> Task<> {
             co_await nextTurn();
             throw FormatError("Дневник повреждён");
         },
         {},
         "Не удалось вернуть запись. Проверьте дневник."},
        {[]() -> Task<> { co_return; }, [] { return std::optional<QString>("Доза возвращена"); },
         "Доза возвращена"},
        {[]() -> Task<> { co_return; }, [] { return std::optional<QString>(); },
         "Запись восстановлена"},
    };
    const JournalUndo undo;
    for (const auto& [operation, success, shown] : cases) {
        // One `JournalUndo` serves all the cases, so each new offer also has to take the place of
        // the result message left by the case before.
        spawn(offer(undo, "Запись удалена", operation, success));
        pressUndo();
        EXPECT_EQ(snackBar(), shown);
    }
}

} // namespace
} // namespace veltram::test
