#pragma once

// Which days of each program the athlete has done, which program is pinned, and a program's days
// with their identities and done marks.

#include "engine/runtime/task.h"
#include "programs/training_program.h"

#include <QStringList>

#include <optional>

namespace veltram {

/// The done days of a program and the pin, per account. Values hold nothing: all of them share
/// one chain of operations in the process, each bound to the record scope of its call and run
/// under the record lock "training-progress", which personal sync takes for the same records.
class TrainingProgressStore {
public:
    static constexpr auto recordLock = "training-progress";
    /// The pin's record name before the scope is applied.
    static constexpr auto pinnedKey = "veltram.training.pinned.v1";

    virtual ~TrainingProgressStore() = default;

    /// The done day ids, each once, in the order they were first marked; a stored value that is
    /// no array of texts is a FormatError.
    Task<QStringList> completed(QString programId) const;
    /// Marks or unmarks the day and gives the program's done days after the change. Another store
    /// may record completion its own way. A stored value that cannot be read is left as it is.
    virtual Task<QStringList> mark(QString programId, QString dayId, bool done) const;
    Task<std::optional<QString>> pinned() const;
    /// Replaces any other pin.
    Task<> pin(QString programId) const;
    /// Only when that program is the pinned one.
    Task<> unpin(QString programId) const;

    /// "veltram.training.days.v1." and the program id, before scoping.
    static QString daysKey(const QString& programId);
};

/// A program's days in order with their identities for progress and plans.
class TrainingChecklist {
public:
    struct Entry {
        TrainingDay day;
        bool done = false;
        /// The template day's id, or one derived from a catalog day's title and text.
        QString id;
    };

    TrainingChecklist(const TrainingProgram& program, const QStringList& done);

    const QList<Entry>& entries() const { return m_entries; }
    qsizetype doneCount() const;
    /// "Следующая тренировка — " and the first day not done, or what stands in its place.
    QString nextLabel() const;

private:
    QList<Entry> m_entries;
};

/// The text as ECMAScript's `\s` sees it: trimmed, every run of white space one space.
QString normalizedTrainingText(const QString& text);

} // namespace veltram
