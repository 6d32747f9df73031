#pragma once

// The programs of the service's catalog, and the built-in templates by their ids.

#include "engine/runtime/task.h"
#include "programs/training_program.h"

#include <functional>

namespace veltram {

/// Gives the decoded JSON object of a catalog path ("training" or "training/<id>"): the service's
/// public read, its offline fallback or the offline copy alone.
using TrainingFetch = std::function<Task<Json>(QString path)>;

/// Reads the service's programs. It keeps nothing: every call fetches again, and its failures, and
/// those of the fetch, pass to the caller. Format errors carry "Некорректный каталог",
/// "Некорректная программа", "Нет дней программы" or "Некорректный тренировочный день".
class TrainingCatalog {
public:
    explicit TrainingCatalog(TrainingFetch fetch) : m_fetch(std::move(fetch)) {}

    /// The published programs without their days, in the service's order. Programs of a goal this
    /// version does not know are left out; any broken entry fails the whole list.
    Task<QList<TrainingProgram>> list() const;
    /// A template at once, without a request; otherwise the program of that id with its days.
    Task<TrainingProgram> details(QString id) const;

    /// A lower-case UUID: the only ids the service's programs have, and the only ones that are
    /// ever put into a path.
    static bool isProgramId(const QString& id);

private:
    TrainingFetch m_fetch;
};

} // namespace veltram
