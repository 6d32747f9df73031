#include "programs/training_format.h"

namespace veltram {
namespace {

QString count(qint64 value) {
    return QString::number(value);
}

} // namespace

QString trainingEffortLabel(const TrainingPrescription& prescription) {
    const int minutes = prescription.rest / 60;
    const int seconds = prescription.rest % 60;
    QStringList rest;
    if (minutes > 0)
        rest.append(count(minutes) + " мин");
    if (seconds > 0)
        rest.append(count(seconds) + " сек");
    return count(prescription.reserve) + " повт в запасе · отдых " + rest.join(u' ');
}

QString trainingTargetLabel(const TrainingPrescription& prescription) {
    const QString range = prescription.repsMin == prescription.repsMax
                              ? count(prescription.repsMin)
                              : count(prescription.repsMin) + "–" + count(prescription.repsMax);
    return count(prescription.exercise.sets().size()) + " × " + range + " повт"
           + (prescription.perSide ? " на сторону" : "");
}

} // namespace veltram
