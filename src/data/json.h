#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

/// Lets a QString stand wherever nlohmann's types take or give a string. The string holds UTF-8,
/// and a surrogate without its partner, which UTF-8 has no form for, as the three bytes its code
/// point would take (0xED 0xA0..0xBF 0x80..0xBF), so that every QString comes back unchanged.
template <>
struct nlohmann::adl_serializer<QString> {
    static void to_json(ordered_json& json, const QString& text);
    static void from_json(const ordered_json& json, QString& text);
};

namespace veltram {

/// Everything stored or sent: members keep their order, integers and doubles stay apart.
/// Copy one with `=` or parentheses; braces would wrap it into an array.
using Json = nlohmann::ordered_json;

/// Parses strict UTF-8 JSON; anything else is a FormatError. An escaped surrogate without its
/// partner ("\ud800") is kept, as QString keeps it.
Json decodeJson(const QByteArray& utf8);
Json decodeJson(const QString& text);

/// The one text form of a value, which stores compare and content keys hash: no white space,
/// members in their order, only the escapes JSON requires and a surrogate without its partner
/// as a lowercase escape ("\udc00"), and doubles in their shortest form that reads back the same,
/// a whole one with ".0". A number that is not finite is a FormatError.
QByteArray encodeJsonUtf8(const Json& value);
QString encodeJson(const Json& value);

/// The member of an object; null when it is absent or `object` is no object.
const Json& jsonMember(const Json& object, std::string_view name);
/// The value as a signed 64-bit whole number; none for any other value or one out of its range.
std::optional<qint64> jsonWholeNumber(const Json& value);

/// The value when it is a string.
std::optional<QString> jsonText(const Json& value);

} // namespace veltram
