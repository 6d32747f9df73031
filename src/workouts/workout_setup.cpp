/*
 * Stores block links and machine stamps as JSON through one field table each, used for both
 * reading and writing, and words their Russian captions. A machine read from JSON passes through
 * the same constructor as one built in code, so the check for blank texts holds for both.
 */
#include "workouts/workout_setup.h"

#include "data/json_form.h"
#include "data/text.h"

#include <QStringList>

namespace veltram {
namespace {

using enum JsonRead;
using Machine = MachineStamp::Fields;

constexpr JsonForm blockJson{
    JsonField("id", &TrainingBlock::id),
    JsonField("kind", &TrainingBlock::kind),
};

// The three optional texts carry orEmpty; settings() later leaves out whichever of them is empty.
constexpr JsonForm machineJson{
    JsonField("id", &Machine::id),
    JsonField("gym", &Machine::gym),
    JsonField("name", &Machine::name),
    JsonField("seat", &Machine::seat, {orEmpty}),
    JsonField("stop", &Machine::stop, {orEmpty}),
    JsonField("note", &Machine::note, {orEmpty}),
};

} // namespace

QString label(BlockKind kind) {
    switch (kind) {
    case BlockKind::superset:
        return "Суперсет";
    case BlockKind::drop:
        return "Дроп-сет";
    case BlockKind::circuit:
        return "Круг";
    }
    Q_UNREACHABLE();
}

// Two members fit both a superset and a circuit, so the count alone does not tell the kind.
bool fitsBlock(BlockKind kind, qsizetype members) {
    switch (kind) {
    case BlockKind::superset:
        return members == 2;
    case BlockKind::drop:
        return members == 1;
    case BlockKind::circuit:
        return members >= 2;
    }
    Q_UNREACHABLE();
}

TrainingBlock TrainingBlock::fromJson(const Json& json) {
    return blockJson.read(json);
}

Json TrainingBlock::toJson() const {
    return blockJson.write(*this);
}

// The check reads through the accessors, that is from m_fields, because the parameter has already
// been moved from.
MachineStamp::MachineStamp(Fields fields) : m_fields(std::move(fields)) {
    if (isBlank(id()) || isBlank(gym()) || isBlank(name()))
        throw FormatError("Нет названия тренажёра");
}

MachineStamp MachineStamp::fromJson(const Json& json) {
    return MachineStamp(machineJson.read(json));
}

Json MachineStamp::toJson() const {
    return machineJson.write(*m_fields);
}

QString MachineStamp::label() const {
    return gym() + " · " + name();
}

// With seat "4", no stop and the note "узкий хват" the line is "Сиденье / спинка · 4   •   узкий
// хват".
QString MachineStamp::settings() const {
    QStringList parts;
    if (!seat().isEmpty())
        parts.append("Сиденье / спинка · " + seat());
    if (!stop().isEmpty())
        parts.append("Ограничитель · " + stop());
    if (!note().isEmpty())
        parts.append(note());
    return parts.join("   •   ");
}

} // namespace veltram
