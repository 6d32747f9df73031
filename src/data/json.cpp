#include "data/json.h"

#include "engine/runtime/errors.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>

void nlohmann::adl_serializer<QString>::from_json(const ordered_json& json, QString& text) {
    // QString::fromUtf8 would drop a leading byte order mark, and the text would not round-trip.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    text = decode(json.get_ref<const std::string&>());
}

namespace veltram {
namespace {

/// Far deeper than any record. Copying and writing a value recurse, so depth costs stack.
constexpr int maxDepth = 256;

[[noreturn]] void failMalformed() {
    throw FormatError(QStringLiteral("Данные повреждены или имеют неизвестный формат"));
}

/// What the parser would let through: nesting without a limit, and a NUL taken for the end.
bool isSafeToParse(const QByteArray& utf8) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : utf8) {
        if (c == '\0')
            return false;
        if (escaped)
            escaped = false;
        else if (c == '"')
            inString = !inString;
        else if (inString)
            escaped = c == '\\';
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}')
            --depth;
        if (depth > maxDepth)
            return false;
    }
    return true;
}

/// Plain digits from 1e-6 up to 1e21 and an exponent outside, as JavaScript writes numbers.
void writeDouble(QByteArray& out, double value) {
    if (!std::isfinite(value))
        throw FormatError(QStringLiteral("Недопустимое число"));
    char buffer[32];
    const char* end =
        std::to_chars(buffer, std::end(buffer), std::abs(value), std::chars_format::scientific).ptr;
    const QByteArray scientific(buffer, end - buffer);
    const QByteArray mantissa = scientific.left(scientific.indexOf('e'));
    const int exponent = scientific.mid(mantissa.size() + 1).toInt();
    const QByteArray digits = QByteArray(mantissa).replace(".", "");

    if (std::signbit(value))
        out += '-';
    if (exponent < -6 || exponent >= 21)
        out += mantissa + (exponent < 0 ? "e" : "e+") + QByteArray::number(exponent);
    else if (exponent < 0)
        out += "0." + QByteArray(-exponent - 1, '0') + digits;
    else if (digits.size() <= exponent + 1)
        out += digits.leftJustified(exponent + 1, '0') + ".0";
    else
        out += digits.left(exponent + 1) + '.' + digits.mid(exponent + 1);
}

void writeString(QByteArray& out, const std::string& text) {
    constexpr std::string_view named = "\"\\\b\f\n\r\t";
    constexpr std::string_view names = "\"\\bfnrt";
    out += '"';
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\')
            out += c;
        else if (const auto index = named.find(c); index != named.npos)
            out.append('\\').append(names[index]);
        else
            out += "\\u00" + QByteArray(1, c).toHex();
    }
    out += '"';
}

void writeValue(QByteArray& out, const Json& value) {
    if (value.is_structured()) {
        out += value.is_object() ? '{' : '[';
        for (auto item = value.begin(); item != value.end(); ++item) {
            if (item != value.begin())
                out += ',';
            if (value.is_object()) {
                writeString(out, item.key());
                out += ':';
            }
            writeValue(out, *item);
        }
        out += value.is_object() ? '}' : ']';
    } else if (value.is_string()) {
        writeString(out, value.get_ref<const std::string&>());
    } else if (value.is_number_float()) {
        writeDouble(out, value.get<double>());
    } else if (value.is_number_unsigned()) {
        out += QByteArray::number(value.get<qulonglong>());
    } else if (value.is_number_integer()) {
        out += QByteArray::number(value.get<qlonglong>());
    } else if (value.is_boolean()) {
        out += value.get<bool>() ? "true" : "false";
    } else {
        out += "null";
    }
}

} // namespace

Json decodeJson(const QByteArray& utf8) {
    if (!isSafeToParse(utf8))
        failMalformed();
    Json value = Json::parse(utf8.constData(), utf8.constData() + utf8.size(), nullptr, false);
    if (value.is_discarded())
        failMalformed();
    return value;
}

Json decodeJson(const QString& text) {
    return decodeJson(text.toUtf8());
}

QByteArray encodeJsonUtf8(const Json& value) {
    QByteArray out;
    writeValue(out, value);
    return out;
}

QString encodeJson(const Json& value) {
    return QString::fromUtf8(encodeJsonUtf8(value));
}

const Json& jsonMember(const Json& object, std::string_view name) {
    static const Json absent;
    const auto member = object.find(name);
    return member == object.end() ? absent : *member;
}

std::optional<QString> jsonText(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    return value.get<QString>();
}

} // namespace veltram
