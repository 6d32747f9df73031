#include "data/json.h"

#include "engine/runtime/errors.h"

#include <QStringDecoder>

#include <algorithm>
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
/// Journals write thousands of numbers at a time, so nothing here allocates.
void writeDouble(QByteArray& out, double value) {
    if (!std::isfinite(value))
        throw FormatError(QStringLiteral("Недопустимое число"));
    // The shortest digits that read back the same, as "d.ddde+xx".
    char scientific[32];
    const char* end = std::to_chars(scientific, std::end(scientific), std::abs(value),
                                    std::chars_format::scientific)
                          .ptr;
    const char* e = std::find(static_cast<const char*>(scientific), end, 'e');
    char digits[32];
    int count = 0;
    for (const char* c = scientific; c < e; ++c) {
        if (*c != '.')
            digits[count++] = *c;
    }
    int exponent = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, exponent);

    char text[64];
    int length = 0;
    const auto put = [&](const char* from, int size) {
        std::copy_n(from, size, text + length);
        length += size;
    };
    const auto zeros = [&](int size) {
        std::fill_n(text + length, size, '0');
        length += size;
    };
    if (std::signbit(value))
        put("-", 1);
    if (exponent < -6 || exponent >= 21) {
        put(scientific, int(e - scientific));
        put(exponent < 0 ? "e" : "e+", exponent < 0 ? 1 : 2);
        length = int(std::to_chars(text + length, std::end(text), exponent).ptr - text);
    } else if (exponent < 0) {
        put("0.", 2);
        zeros(-exponent - 1);
        put(digits, count);
    } else if (count <= exponent + 1) {
        put(digits, count);
        zeros(exponent + 1 - count);
        put(".0", 2);
    } else {
        put(digits, exponent + 1);
        put(".", 1);
        put(digits + exponent + 1, count - exponent - 1);
    }
    out.append(text, length);
}

void writeInteger(QByteArray& out, auto value) {
    char text[24];
    out.append(text, std::to_chars(text, std::end(text), value).ptr - text);
}

void writeString(QByteArray& out, const std::string& text) {
    constexpr std::string_view named = "\"\\\b\f\n\r\t";
    constexpr std::string_view names = "\"\\bfnrt";
    out += '"';
    // Runs that need no escape go in whole.
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* c = run; c < end; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x20 && *c != '"' && *c != '\\')
            continue;
        out.append(run, c - run);
        if (const auto index = named.find(*c); index != named.npos)
            out.append('\\').append(names[index]);
        else
            out += "\\u00" + QByteArray(1, *c).toHex();
        run = c + 1;
    }
    out.append(run, end - run);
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
        writeInteger(out, value.get<quint64>());
    } else if (value.is_number_integer()) {
        writeInteger(out, value.get<qint64>());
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
