#pragma once

#include <memory>
#include <optional>

namespace veltram {

/// The fields of an immutable record. Copies share them, so a record is as cheap to pass around as
/// a pointer, may cross threads, and keeps an identity that an equal record does not have.
template <typename Fields>
class Immutable {
public:
    explicit Immutable(Fields fields)
        : m_fields(std::make_shared<const Fields>(std::move(fields))) {}

    // No moves: they would leave a record without fields behind.
    Immutable(const Immutable&) = default;
    Immutable& operator=(const Immutable&) = default;

    const Fields& operator*() const { return *m_fields; }
    const Fields* operator->() const { return m_fields.get(); }

    /// Shared by all copies; it expires with the last of them. Compare with `std::owner_less`.
    std::weak_ptr<const void> identity() const { return m_fields; }

private:
    std::shared_ptr<const Fields> m_fields;
};

/// What a `copyWith` makes of an optional field: clearing wins over a given value, and that over
/// the current one.
template <typename T>
std::optional<T> changed(const std::optional<T>& current, const std::optional<T>& given,
                         bool clear = false) {
    if (clear)
        return std::nullopt;
    return given ? given : current;
}

} // namespace veltram
