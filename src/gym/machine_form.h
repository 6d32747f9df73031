#pragma once

// The rules of the machine picker, apart from its page.

#include "gym/machine_book.h"

#include <QStringList>

#include <map>
#include <variant>

namespace veltram {

/// What the machine picker closes with: the machine chosen or saved, or none to unbind the
/// exercise from any machine.
struct MachineChoice {
    std::optional<MachineStamp> stamp;
};

/// The machines the picker lists for the exercise: the book's for its base key, and its current
/// machine at the end when the book lacks it.
QList<MachineStamp> exerciseMachines(const MachineLists& book, const WorkoutExercise& exercise);

/// The gyms offered, without repeats: the exercise's own machine's, `lastGym`, then every gym of
/// the book in its order.
QStringList knownGyms(const MachineLists& book, const WorkoutExercise& exercise,
                      const std::optional<QString>& lastGym);

/// The gym of the last exercise of the workout that has a machine.
std::optional<QString> lastGymOf(const WorkoutSession& workout);

/// "Последний подход · " and the last working set of the exercise as last done on that machine,
/// when `previous` has it with one.
std::optional<QString> lastMachineSet(const std::map<QString, WorkoutExercise>& previous,
                                      const WorkoutExercise& exercise, const MachineStamp& machine);

/// What the form holds.
struct MachineFormFields {
    QString gym;
    QString name;
    QString seat;
    QString stop;
    QString note;
    /// The id of the machine being corrected; none for a new one.
    std::optional<QString> editing;
};

/// The form opened for `machine`, or for a new one with the first known gym and the exercise's
/// name.
MachineFormFields machineForm(const std::optional<MachineStamp>& machine, const QStringList& gyms,
                              const WorkoutExercise& exercise);

/// The machine to save, its texts trimmed and a fresh id for a new one; or the sentence that
/// refuses the form. Only the exercise's own `machines` count as duplicates.
std::variant<MachineStamp, QString> submittedMachine(const MachineFormFields& fields,
                                                     const QList<MachineStamp>& machines);

} // namespace veltram
