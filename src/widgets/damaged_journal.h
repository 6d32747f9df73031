#pragma once

// The one way out of a journal whose stored data cannot be read: its screen offers to set the
// damaged copy aside, where it stays as it is under a name of its own, and the journal starts
// afresh without it.

#include "engine/runtime/task.h"

#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace veltram {

/// Where a journal keeps what it set aside.
enum class AsidePlace {
    /// Files in the journal's folder, renamed.
    journalFolder,
    /// Records of the encrypted store, under other keys.
    secureStore,
    /// Files of the application's own folder on this device, renamed.
    applicationFolder,
};

/// What a journal's failure to read tells its screen.
struct JournalFailure {
    /// The journal's own sentence.
    QString message;
    /// Whether it is its stored data that cannot be read (a FormatError, a PlatformError of the
    /// file system, for what stands where a journal's file should be, or one of a record the
    /// encrypted store cannot open), so that setting it aside lets the journal go on.
    bool damaged = false;
};

/// The failure as a journal screen shows it; one that is no Error passes on.
JournalFailure journalFailure(const std::exception_ptr& failure);

/// The snack bar's sentence for what was set aside under `names`: the file names, which the user
/// can find; the keys of the encrypted store, which nobody opens by hand, are never said.
QString setAsideMessage(const QStringList& names, AsidePlace place = AsidePlace::journalFolder);

/// Below a journal's failure: what becomes of the damaged copy, and the button "setDamagedAside"
/// that sets it aside.
QWidget* damagedAsideOffer(const QString& label, const QString& note,
                           std::function<void()> onSetAside, bool enabled = true);

/// Runs `setAside`, which gives the names of what it set aside, and says in a snack bar where
/// that stays, or why it could not be moved. True when anything was set aside.
Task<bool> setAsideAndTell(const QWidget* context, Task<QStringList> setAside, AsidePlace place);
/// The same for a journal of one document, which gives the name it stays under, if any.
Task<bool> setAsideAndTell(const QWidget* context, Task<std::optional<QString>> setAside,
                           AsidePlace place);

} // namespace veltram
