/*
 * Works out what the machine picker shows and what it may save, without touching widgets or files.
 * The first functions gather machines, gyms and the last set from the book, the workout and
 * earlier records. `machineForm` then fills the fields, and `submittedMachine` turns them back
 * into a stamp or a refusal; the `editing` id carried between the two decides whether a machine is
 * replaced or created.
 */
#include "gym/machine_form.h"

#include "data/identifiers.h"
#include "workouts/workout_format.h"

#include <algorithm>

namespace veltram {

QList<MachineStamp> exerciseMachines(const MachineLists& book, const WorkoutExercise& exercise) {
    QList<MachineStamp> machines = book.of(exercise.baseKey());
    // The exercise may be bound to a machine that the book does not hold; without this step it
    // could not be seen or edited in the list.
    if (const auto& current = exercise.machine();
        current && std::ranges::none_of(machines, [&](const MachineStamp& known) {
            return known.id() == current->id();
        }))
        machines.append(*current);
    return machines;
}

QStringList knownGyms(const MachineLists& book, const WorkoutExercise& exercise,
                      const std::optional<QString>& lastGym) {
    QStringList gyms;
    const auto add = [&](const QString& gym) {
        // Compared exactly, so two spellings of one gym that differ in case are both offered.
        if (!gyms.contains(gym))
            gyms.append(gym);
    };
    if (exercise.machine())
        add(exercise.machine()->gym());
    if (lastGym)
        add(*lastGym);
    for (const auto& [key, machines] : book.entries()) {
        for (const MachineStamp& machine : machines)
            add(machine.gym());
    }
    return gyms;
}

std::optional<QString> lastGymOf(const WorkoutSession& workout) {
    const auto& exercises = workout.exercises();
    // Walks backwards and stops at the first exercise with a machine: with gyms X, Y and then an
    // exercise without a machine, the answer is Y.
    for (auto exercise = exercises.rbegin(); exercise != exercises.rend(); ++exercise) {
        if (exercise->machine())
            return exercise->machine()->gym();
    }
    return std::nullopt;
}

std::optional<QString> lastMachineSet(const std::map<QString, WorkoutExercise>& previous,
                                      const WorkoutExercise& exercise,
                                      const MachineStamp& machine) {
    // The map's keys for machine records have this form: base key "press" and machine id "m1" give
    // "press|machine=m1". A change to it here alone would make every lookup miss.
    const auto found = previous.find(exercise.baseKey() + "|machine=" + machine.id());
    if (found == previous.end())
        return std::nullopt;
    const QList<WorkoutSet> working = found->second.workingSets();
    if (working.isEmpty())
        return std::nullopt;
    return "Последний подход · " + workoutSetLabel(working.last(), found->second.kind());
}

MachineFormFields machineForm(const std::optional<MachineStamp>& machine, const QStringList& gyms,
                              const WorkoutExercise& exercise) {
    if (machine)
        return {.gym = machine->gym(),
                .name = machine->name(),
                .seat = machine->seat(),
                .stop = machine->stop(),
                .note = machine->note(),
                .editing = machine->id()};
    // `editing` stays empty, which is what later marks the form as a new machine.
    return {.gym = gyms.isEmpty() ? QString() : gyms.first(), .name = exercise.name()};
}

std::variant<MachineStamp, QString> submittedMachine(const MachineFormFields& fields,
                                                     const QList<MachineStamp>& machines) {
    const QString gym = fields.gym.trimmed();
    const QString name = fields.name.trimmed();
    if (gym.isEmpty() || name.isEmpty())
        return QString("Укажите зал и название тренажёра");
    // The normalized forms serve only for comparison; the stamp keeps the text as typed, trimmed.
    const QString sameGym = WorkoutExercise::normalizedName(gym);
    const QString sameName = WorkoutExercise::normalizedName(name);
    for (const MachineStamp& known : machines) {
        // A machine under correction must not be compared with itself, or changing only its seat
        // would be refused as a duplicate.
        if (fields.editing && known.id() == *fields.editing)
            continue;
        if (WorkoutExercise::normalizedName(known.gym()) == sameGym
            && WorkoutExercise::normalizedName(known.name()) == sameName)
            return QString("В этом зале уже есть такой тренажёр. Выберите его или уточните "
                           "название");
    }
    // Keeping the id lets `MachineBook::put` replace the old entry; a new id would leave both in
    // the list.
    return MachineStamp({.id = fields.editing ? *fields.editing : newRecordId(),
                         .gym = gym,
                         .name = name,
                         .seat = fields.seat.trimmed(),
                         .stop = fields.stop.trimmed(),
                         .note = fields.note.trimmed()});
}

} // namespace veltram
