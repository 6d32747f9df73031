/*
 * Turns calls on a `SyncSettingOf` or `SyncReaderStateOf` object into calls on its `Rules` type,
 * with no state or checks added on the way. Where the call is unconditional, a `Rules` type
 * without the function does not compile. For reader states, `label`, `preview` and `settle` are
 * optional: a compile-time test takes the rule if there is one and the `SyncReaderState` answer
 * otherwise.
 */
#pragma once

// The members of `SyncSettingOf` and `SyncReaderStateOf`, which call their rules: for the one
// source of each that defines the rules and instantiates the class. Other sources only name it,
// since `Rules` is incomplete there.

#include "sync/sync_journal.h"

namespace veltram {

template <typename Rules>
bool SyncSettingOf<Rules>::names(const QString& name) const {
    return Rules::names(name);
}

template <typename Rules>
void SyncSettingOf<Rules>::validate(const QString& name, const QString& value) const {
    Rules::validate(name, value);
}

template <typename Rules>
QString SyncSettingOf<Rules>::label(const QString& name) const {
    return Rules::label(name);
}

template <typename Rules>
SyncPreview SyncSettingOf<Rules>::preview(const QString& name, const QString& text) const {
    return Rules::preview(name, text);
}

template <typename Rules>
bool SyncReaderStateOf<Rules>::stores(const QString& hash, const QString& key) const {
    return Rules::stores(hash, key);
}

template <typename Rules>
SyncRecordMap SyncReaderStateOf<Rules>::unpack(const QString& hash, const QString& key,
                                               const QString& text) const {
    return Rules::unpack(hash, key, text);
}

template <typename Rules>
bool SyncReaderStateOf<Rules>::packs(const QString& key) const {
    return Rules::packs(key);
}

template <typename Rules>
void SyncReaderStateOf<Rules>::check(const QString& key, const QString& value) const {
    Rules::check(key, value);
}

template <typename Rules>
SyncRecordMap SyncReaderStateOf<Rules>::pack(const QString& hash,
                                             const SyncRecordMap& records) const {
    return Rules::pack(hash, records);
}

template <typename Rules>
std::optional<QString> SyncReaderStateOf<Rules>::label(const QString& key) const {
    // The test is only whether this call compiles. A rule with a misspelt name or an unsuitable
    // parameter is therefore no error: the base class answers instead.
    if constexpr (requires { Rules::label(key); })
        return Rules::label(key);
    else
        return SyncReaderState::label(key);
}

template <typename Rules>
std::optional<SyncPreview> SyncReaderStateOf<Rules>::preview(const QString& key,
                                                             const QString& text) const {
    // Both arguments take part in the test, so a `Rules::preview` that takes the key alone does
    // not count.
    if constexpr (requires { Rules::preview(key, text); })
        return Rules::preview(key, text);
    else
        return SyncReaderState::preview(key, text);
}

template <typename Rules>
std::optional<SyncSettled>
SyncReaderStateOf<Rules>::settle(const QString& key, const std::optional<QString>& device,
                                 const std::optional<QString>& cloud) const {
    // The choice is made per `Rules` type, not per key: a rule that exists also answers for keys
    // it has nothing to say about, and an empty result from it does not fall back to the base
    // class.
    if constexpr (requires { Rules::settle(key, device, cloud); })
        return Rules::settle(key, device, cloud);
    else
        return SyncReaderState::settle(key, device, cloud);
}

} // namespace veltram
