/*
 * Shows a snack bar whose action runs the caller's undo, and tells the outcome in a second one.
 * The undo runs as a task of its own, apart from the one that waits for the offer to close. The
 * record scope is compared before the offer, before the undo and after it, because the profile may
 * change at each of these points.
 */
#include "widgets/journal_undo.h"

#include "data/browser_records.h"
#include "engine/runtime/errors.h"
#include "engine/ui/snack_bar.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

const QString restoredText = "Запись восстановлена";
const QString conflictText = "Данные изменились. Возврат отменён, чтобы сохранить новые записи.";
const QString failedText = "Не удалось вернуть запись. Проверьте дневник.";

Task<> restore(QString scope, QPointer<SnackBarMessenger> messenger, JournalUndo::Undo undo,
               JournalUndo::Success success, JournalUndo::Restored restored) {
    // This first value is what the reader sees if the scope has already changed when the action is
    // pressed; the undo is then not run.
    QString outcome = conflictText;
    QPointer<const QWidget> row;
    if (activeRecordScope() == scope) {
        try {
            Task<> restoring = undo();
            co_await restoring;
            // The scope may have changed while the undo was awaited. In that case neither callback
            // runs and no message appears.
            if (activeRecordScope() != scope)
                co_return;
            // Both a missing callback and one that returns nothing lead to the usual text.
            const std::optional<QString> given = success ? success() : std::nullopt;
            outcome = given.value_or(restoredText);
            row = restored ? restored() : nullptr;
        } catch (const StateError&) {
            // The journal changed after the deletion: putting the record back would undo that.
            outcome = conflictText;
        } catch (const Error&) {
            outcome = failedText;
        }
        // A restore that belongs to the previous profile tells the new one nothing.
        if (activeRecordScope() != scope)
            co_return;
    }
    // The messenger may be destroyed while the undo runs; the weak pointer is then null and the
    // outcome goes unreported.
    if (messenger)
        spawn(messenger->showSnackBar({.message = outcome, .about = row}));
}

} // namespace

JournalUndo::JournalUndo(std::chrono::milliseconds offerTime)
    : m_scope(activeRecordScope()), m_offerTime(offerTime) {}

bool JournalUndo::current() const {
    return activeRecordScope() == m_scope;
}

Task<> JournalUndo::offer(const QWidget* context, QString message, Undo undo, Success success,
                          Restored restored) const {
    QPointer<SnackBarMessenger> messenger = SnackBarMessenger::of(context);
    // Returns before clearing, so an offer that cannot be made leaves the present snack bars
    // alone.
    if (!current() || !messenger)
        co_return;
    messenger->clearSnackBars();
    // The action captures the scope and callbacks by value and not `this`, so it does not depend
    // on the JournalUndo still existing when it is pressed.
    SnackBar snackBar{.message = std::move(message),
                      .duration = m_offerTime,
                      .actionLabel = "Вернуть",
                      .onAction =
                          [scope = m_scope, messenger, undo = std::move(undo),
                           success = std::move(success), restored = std::move(restored)] {
                              spawn(restore(scope, messenger, undo, success, restored));
                          },
                      .showCloseIcon = true};
    Task<> closed = messenger->showSnackBar(std::move(snackBar));
    co_await closed;
}

} // namespace veltram
