#pragma once

#include "data/enum_names.h"
#include "data/immutable.h"
#include "data/json.h"

namespace veltram {

enum class BlockKind { superset, drop, circuit };

template <>
struct EnumNames<BlockKind> {
    static constexpr auto type = "BlockKind";
    static constexpr std::array members = {"superset", "drop", "circuit"};
};

QString label(BlockKind kind);

/// Whether a block of that kind can have so many exercises.
bool fitsBlock(BlockKind kind, qsizetype members);

/// The link of an exercise to its block; the members of one block share the id.
struct TrainingBlock {
    QString id;
    BlockKind kind = BlockKind::superset;

    static TrainingBlock fromJson(const Json& json);
    Json toJson() const;
};

/// A gym machine with the user's settings on it.
class MachineStamp {
public:
    struct Fields {
        QString id;
        QString gym;
        QString name;
        /// The position of the seat or the back rest.
        QString seat;
        /// The position of the range limiter.
        QString stop;
        QString note;
    };

    /// A blank id, gym or name is a FormatError.
    explicit MachineStamp(Fields fields);

    static MachineStamp fromJson(const Json& json);
    Json toJson() const;

    const QString& id() const { return m_fields->id; }
    const QString& gym() const { return m_fields->gym; }
    const QString& name() const { return m_fields->name; }
    const QString& seat() const { return m_fields->seat; }
    const QString& stop() const { return m_fields->stop; }
    const QString& note() const { return m_fields->note; }

    /// The gym and the machine.
    QString label() const;
    /// The seat, the stop and the note in one line; empty without any.
    QString settings() const;

private:
    Immutable<Fields> m_fields;
};

} // namespace veltram
