#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <optional>

namespace veltram {

/// The names under which the members of an enumeration are stored, in the members' order:
///
///     template <>
///     struct EnumNames<Side> {
///         static constexpr auto type = "Side";
///         static constexpr std::array members = {"left", "right"};
///     };
template <typename Enum>
struct EnumNames;

template <typename Enum>
concept NamedEnum = requires {
    EnumNames<Enum>::members;
};

/// All members in their order.
template <NamedEnum Enum>
constexpr auto enumValues() {
    std::array<Enum, EnumNames<Enum>::members.size()> values;
    std::ranges::generate(values, [next = 0]() mutable { return static_cast<Enum>(next++); });
    return values;
}

template <NamedEnum Enum>
QString enumName(Enum value) {
    return QString::fromLatin1(EnumNames<Enum>::members.at(static_cast<size_t>(value)));
}

/// "Side.left", for diagnostics.
template <NamedEnum Enum>
QString qualifiedEnumName(Enum value) {
    return QString::fromLatin1(EnumNames<Enum>::type) + u'.' + enumName(value);
}

template <NamedEnum Enum>
std::optional<Enum> enumFromName(QStringView name) {
    for (const Enum value : enumValues<Enum>()) {
        if (name == QLatin1StringView(EnumNames<Enum>::members[static_cast<size_t>(value)]))
            return value;
    }
    return std::nullopt;
}

} // namespace veltram
