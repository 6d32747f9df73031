/*
 * Holds the labels and size rules for blocks of exercises and the description of a gym machine,
 * with the JSON forms of both. `MachineStamp` checks its fields in the constructor, so `fromJson`
 * needs no checks of its own for blank texts.
 */
#include "training/workout_setup.h"

#include "data/json_members.h"
#include "data/text.h"

#include <QStringList>

namespace veltram {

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

// One member fits only a drop set, two fit a superset or a circuit, three or more only a circuit,
// and zero fits nothing.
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
    return {.id = requiredMember<QString>(json, "id"),
            .kind = requiredMember<BlockKind>(json, "kind")};
}

Json TrainingBlock::toJson() const {
    return JsonObjectBuilder().add("id", id).add("kind", kind).build();
}

MachineStamp::MachineStamp(Fields fields) : m_fields(std::move(fields)) {
    // The seat, stop and note may be empty; `settings` then leaves them out.
    if (isBlank(id()) || isBlank(gym()) || isBlank(name()))
        throw FormatError("Нет названия тренажёра");
}

MachineStamp MachineStamp::fromJson(const Json& json) {
    return MachineStamp({
        .id = requiredMember<QString>(json, "id"),
        .gym = requiredMember<QString>(json, "gym"),
        .name = requiredMember<QString>(json, "name"),
        .seat = optionalMember<QString>(json, "seat").value_or(QString()),
        .stop = optionalMember<QString>(json, "stop").value_or(QString()),
        .note = optionalMember<QString>(json, "note").value_or(QString()),
    });
}

Json MachineStamp::toJson() const {
    return JsonObjectBuilder()
        .add("id", id())
        .add("gym", gym())
        .add("name", name())
        .add("seat", seat())
        .add("stop", stop())
        .add("note", note())
        .build();
}

QString MachineStamp::label() const {
    return gym() + " · " + name();
}

QString MachineStamp::settings() const {
    QStringList parts;
    if (!seat().isEmpty())
        parts.append("Сиденье / спинка · " + seat());
    if (!stop().isEmpty())
        parts.append("Ограничитель · " + stop());
    if (!note().isEmpty())
        parts.append(note());
    // Joining puts the separator only between parts: a seat and a note without a stop give one
    // separator, and no settings give an empty text.
    return parts.join("   •   ");
}

} // namespace veltram
