#pragma once

#include "engine/runtime/task.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace veltram {

/// Offers to bring back a record just deleted from a journal, for as long as the records still
/// belong to the profile that was active when the object was made.
class JournalUndo {
public:
    using Undo = std::function<Task<>()>;
    /// The text after a successful undo, or none for the usual one.
    using Success = std::function<std::optional<QString>()>;
    /// Where the record stands once it is back, so that the message keeps clear of it.
    using Restored = std::function<const QWidget*()>;

    static constexpr std::chrono::milliseconds defaultOfferTime = std::chrono::seconds(15);

    explicit JournalUndo(std::chrono::milliseconds offerTime = defaultOfferTime);

    const QString& scope() const { return m_scope; }
    std::chrono::milliseconds offerTime() const { return m_offerTime; }
    /// Whether the active record scope is still the one this was made under.
    bool current() const;

    /// Replaces every snack bar above `context` with the offer; "Вернуть" runs `undo`. Finishes
    /// when the offer has gone. A store that refuses the restore because the journal changed
    /// throws a StateError.
    Task<> offer(const QWidget* context, QString message, Undo undo, Success success = {},
                 Restored restored = {}) const;

private:
    QString m_scope;
    std::chrono::milliseconds m_offerTime;
};

} // namespace veltram
