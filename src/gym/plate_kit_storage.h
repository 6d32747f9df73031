#pragma once

#include "engine/runtime/task.h"
#include "gym/plate_kit.h"

#include <optional>

namespace veltram {

/// The plate kit of one profile, in the scoped record "veltram.gym.plates.v1". It keeps the record
/// scope of the moment it was made, so a page left open across a change of profile neither reads
/// nor overwrites the other profile's kit.
class PlateKitStorage {
public:
    static constexpr auto recordName = "veltram.gym.plates.v1";

    PlateKitStorage();

    const QString& scope() const { return m_scope; }

    /// The stored kit, the standard one when there is none. A StateError "Профиль изменился"
    /// after a change of profile (also one during the read), a FormatError for a stored text
    /// that is no kit; failures of the store pass unchanged.
    Task<PlateKit> read() const;
    /// Writes the kit; the same StateError after a change of profile, and nothing is written.
    Task<> save(PlateKit kit) const;
    /// At the user's wish, moves a stored text that is no kit, or a record the store cannot
    /// open, as it is to "veltram.gym.plates.v1.aside." and 16 random digits, so that the
    /// standard kit stands and can be edited again. The key it stays under; none, and nothing
    /// done, when the kit reads or there is none. The same StateError after a change of profile.
    Task<std::optional<QString>> setAsideDamaged() const;
    /// Writes the changes a page made to the kit it read, `read`, into the kit as it is stored
    /// now, under the record's lock between the copies of the application: the bar and each
    /// plate size that the page left as it read them keep what another copy saved meanwhile.
    /// The kit written. The same StateError; a FormatError when the stored kit cannot be read,
    /// which stays as it is, or when the kit with both copies' sizes would pass the limits.
    Task<PlateKit> save(PlateKit kit, PlateKit read) const;

private:
    QString m_scope;
};

} // namespace veltram
