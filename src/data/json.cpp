#include "data/json.h"

#include "engine/runtime/errors.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// A surrogate without its partner is held in a string as the three bytes of its code point,
// 0xED 0xA0..0xBF 0x80..0xBF; in UTF-8 0xED is followed by 0x80..0x9F only.

bool isSurrogateAt(const char* at, const char* end) {
    return end - at >= 3 && static_cast<unsigned char>(at[0]) == 0xED
           && static_cast<unsigned char>(at[1]) >= 0xA0;
}

char16_t surrogateAt(const char* at) {
    return char16_t(0xD000 | (static_cast<unsigned char>(at[1]) & 0x3F) << 6
                    | (static_cast<unsigned char>(at[2]) & 0x3F));
}

void appendSurrogate(std::string& out, char16_t unit) {
    out += char(0xED);
    out += char(0x80 | ((unit >> 6) & 0x3F));
    out += char(0x80 | (unit & 0x3F));
}

/// The index of the first surrogate without its partner from `from` on; the size when none.
qsizetype loneSurrogate(QStringView text, qsizetype from) {
    for (qsizetype at = from; at < text.size(); ++at) {
        const QChar unit = text[at];
        if (unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        else if (unit.isSurrogate())
            return at;
    }
    return text.size();
}

} // namespace

void nlohmann::adl_serializer<QString>::to_json(ordered_json& json, const QString& text) {
    qsizetype lone = loneSurrogate(text, 0);
    if (lone == text.size()) {
        json = text.toStdString();
        return;
    }
    std::string bytes;
    qsizetype from = 0;
    while (from < text.size()) {
        const QByteArray run = QStringView(text).sliced(from, lone - from).toUtf8();
        bytes.append(run.constData(), std::size_t(run.size()));
        if (lone == text.size())
            break;
        appendSurrogate(bytes, text[lone].unicode());
        from = lone + 1;
        lone = loneSurrogate(text, from);
    }
    json = std::move(bytes);
}

void nlohmann::adl_serializer<QString>::from_json(const ordered_json& json, QString& text) {
    // QString::fromUtf8 would drop a leading byte order mark, and the text would not round-trip.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const std::string& bytes = json.get_ref<const std::string&>();
    const char* const end = bytes.data() + bytes.size();
    const auto next = [&](const char* from) {
        for (const char* at = std::find(from, end, char(0xED)); at != end;
             at = std::find(at + 1, end, char(0xED))) {
            if (isSurrogateAt(at, end))
                return at;
        }
        return end;
    };
    const char* lone = next(bytes.data());
    if (lone == end) {
        text = decode(bytes);
        return;
    }
    text.clear();
    const char* from = bytes.data();
    while (true) {
        text += decode(QByteArrayView(from, lone - from));
        if (lone == end)
            break;
        text += QChar(surrogateAt(lone));
        from = lone + 3;
        lone = next(from);
    }
}

namespace veltram {
namespace {

/// Far deeper than any record. Copying and writing a value recurse, so depth costs stack.
constexpr int maxDepth = 256;

[[noreturn]] void failMalformed() {
    throw FormatError(QStringLiteral("Данные повреждены или имеют неизвестный формат"));
}

bool isSurrogateDigit(char c) {
    return c == '8' || c == '9' || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// What the parser would let through: nesting without a limit, and a NUL taken for the end.
/// `surrogates` tells whether a string holds an escaped surrogate, with its partner or without.
bool isSafeToParse(const QByteArray& utf8, bool& surrogates) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    surrogates = false;
    for (qsizetype at = 0; at < utf8.size(); ++at) {
        const char c = utf8[at];
        if (c == '\0')
            return false;
        if (escaped) {
            escaped = false;
            if (c == 'u' && at + 2 < utf8.size() && (utf8[at + 1] == 'd' || utf8[at + 1] == 'D')
                && isSurrogateDigit(utf8[at + 2]))
                surrogates = true;
        } else if (c == '"')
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

// The parser refuses an escaped surrogate without its partner. Such an escape is handed to it as
// a marker, the noncharacter U+FDD0, followed by a private-use character that stands for the
// surrogate (U+E000 for U+D800, and so on); a marker that the text itself holds is doubled. Once
// parsed, every string is turned back.

constexpr char32_t marker = 0xFDD0;
constexpr std::string_view markerBytes = "\xEF\xB7\x90";
constexpr char32_t standIns = 0xE000;

/// The code unit of the escape "\\uXXXX" at `at`; none for anything else.
std::optional<char32_t> escapedUnit(const QByteArray& utf8, qsizetype at) {
    if (at + 6 > utf8.size() || utf8[at] != '\\' || utf8[at + 1] != 'u')
        return std::nullopt;
    char32_t unit = 0;
    for (qsizetype digit = at + 2; digit < at + 6; ++digit) {
        const char c = utf8[digit];
        const int value = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (value < 0)
            return std::nullopt;
        unit = unit * 16 + char32_t(value);
    }
    return unit;
}

void appendEscape(QByteArray& out, char32_t unit) {
    constexpr std::string_view digits = "0123456789abcdef";
    out += "\\u";
    for (const int shift : {12, 8, 4, 0})
        out += digits[(unit >> shift) & 0xF];
}

/// The text with its unpaired surrogate escapes marked; none when it has none.
std::optional<QByteArray> markLoneSurrogates(const QByteArray& utf8) {
    QByteArray out;
    out.reserve(utf8.size() + 64);
    bool inString = false;
    bool marked = false;
    for (qsizetype at = 0; at < utf8.size();) {
        const char c = utf8[at];
        if (!inString) {
            inString = c == '"';
            out += c;
            ++at;
        } else if (c == '"') {
            inString = false;
            out += c;
            ++at;
        } else if (QByteArrayView(utf8).sliced(at).startsWith(QByteArrayView(markerBytes))) {
            appendEscape(out, marker);
            appendEscape(out, marker);
            at += qsizetype(markerBytes.size());
        } else if (c != '\\') {
            out += c;
            ++at;
        } else if (const std::optional<char32_t> unit = escapedUnit(utf8, at)) {
            const std::optional<char32_t> following = escapedUnit(utf8, at + 6);
            if (*unit >= 0xD800 && *unit <= 0xDBFF && following && *following >= 0xDC00
                && *following <= 0xDFFF) {
                out.append(utf8.constData() + at, 12);
                at += 12;
                continue;
            }
            if (*unit >= 0xD800 && *unit <= 0xDFFF) {
                appendEscape(out, marker);
                appendEscape(out, standIns + (*unit - 0xD800));
                marked = true;
            } else if (*unit == marker) {
                appendEscape(out, marker);
                appendEscape(out, marker);
            } else {
                out.append(utf8.constData() + at, 6);
            }
            at += 6;
        } else {
            // Another escape, or a broken one that the parser refuses.
            out.append(utf8.constData() + at, std::min<qsizetype>(2, utf8.size() - at));
            at += 2;
        }
    }
    if (!marked)
        return std::nullopt;
    return out;
}

/// One string with its marks turned back into surrogates; false when it had none.
bool unmark(std::string& text) {
    std::size_t at = text.find(markerBytes);
    if (at == std::string::npos)
        return false;
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    while (at != std::string::npos && at + 6 <= text.size()) {
        out.append(text, from, at - from);
        const std::string_view next = std::string_view(text).substr(at + 3, 3);
        if (next == markerBytes) {
            out.append(markerBytes);
        } else {
            // A private-use character of three bytes: 0xEE 0x80..0x9F 0x80..0xBF.
            const char32_t standIn = char32_t(static_cast<unsigned char>(next[0]) & 0x0F) << 12
                                     | char32_t(static_cast<unsigned char>(next[1]) & 0x3F) << 6
                                     | char32_t(static_cast<unsigned char>(next[2]) & 0x3F);
            appendSurrogate(out, char16_t(0xD800 + (standIn - standIns)));
        }
        from = at + 6;
        at = text.find(markerBytes, from);
    }
    out.append(text, from);
    text = std::move(out);
    return true;
}

void unmarkAll(Json& value) {
    if (value.is_string()) {
        unmark(value.get_ref<std::string&>());
    } else if (value.is_array()) {
        for (Json& item : value)
            unmarkAll(item);
    } else if (value.is_object()) {
        Json rebuilt = Json::object();
        for (auto item = value.begin(); item != value.end(); ++item) {
            std::string key = item.key();
            unmark(key);
            unmarkAll(item.value());
            rebuilt[key] = std::move(item.value());
        }
        value = std::move(rebuilt);
    }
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
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && *c != '"' && *c != '\\' && (byte != 0xED || !isSurrogateAt(c, end)))
            continue;
        out.append(run, c - run);
        if (byte == 0xED) {
            appendEscape(out, surrogateAt(c));
            c += 2;
        } else if (const auto index = named.find(*c); index != named.npos)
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

using Members = std::vector<std::pair<const std::string, Json>>;

/// Below this many members a repeated name is looked for member by member.
constexpr std::size_t fewMembers = 16;

/// A name given again counts once, in its first place, with its last value, as the parser's own
/// tree has it.
void mergeRepeatedNames(Members& members) {
    if (members.size() < 2)
        return;
    bool repeated = false;
    if (members.size() <= fewMembers) {
        for (std::size_t at = 1; at < members.size() && !repeated; ++at) {
            for (std::size_t before = 0; before < at && !repeated; ++before)
                repeated = members[before].first == members[at].first;
        }
    } else {
        std::unordered_set<std::string_view> names;
        names.reserve(members.size());
        for (const auto& [name, value] : members) {
            if (!names.insert(name).second) {
                repeated = true;
                break;
            }
        }
    }
    if (!repeated)
        return;
    Members merged;
    std::unordered_map<std::string_view, std::size_t> places;
    for (auto& [name, value] : members) {
        const auto [place, added] = places.try_emplace(name, merged.size());
        if (added)
            merged.emplace_back(name, std::move(value));
        else
            merged[place->second].second = std::move(value);
    }
    members.swap(merged);
}

/// Builds the tree as the parser's own builder does, but appends each member without looking
/// through those before it, which would make an object of many members quadratic; repeated names
/// are merged once the object is complete.
class TreeBuilder {
public:
    explicit TreeBuilder(Json& root) : m_root(root) {}

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(Json::number_integer_t value) { return add(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(value); }
    bool number_float(Json::number_float_t value, const std::string&) { return add(value); }
    bool string(std::string& value) { return add(std::move(value)); }
    bool binary(Json::binary_t&) { return false; }

    bool start_object(std::size_t) {
        m_open.push_back(place(Json::object()));
        return true;
    }
    bool key(std::string& name) {
        Members& members = membersOf(*m_open.back());
        members.emplace_back(std::move(name), nullptr);
        m_member = &members.back().second;
        return true;
    }
    bool end_object() {
        mergeRepeatedNames(membersOf(*m_open.back()));
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        m_open.push_back(place(Json::array()));
        return true;
    }
    bool end_array() {
        m_open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }

private:
    static Members& membersOf(Json& object) {
        return static_cast<Members&>(object.get_ref<Json::object_t&>());
    }

    /// Where the value goes: the root, the end of the open array or the member just named. A
    /// container stays where it is while it is open, since nothing is added before it closes.
    Json* place(Json value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& parent = *m_open.back();
        if (parent.is_array()) {
            auto& items = parent.get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *m_member = std::move(value);
        return m_member;
    }

    template <typename T>
    bool add(T&& value) {
        place(Json(std::forward<T>(value)));
        return true;
    }

    Json& m_root;
    std::vector<Json*> m_open;
    Json* m_member = nullptr;
};

} // namespace

Json decodeJson(const QByteArray& utf8) {
    bool surrogates = false;
    if (!isSafeToParse(utf8, surrogates))
        failMalformed();
    const std::optional<QByteArray> marked =
        surrogates ? markLoneSurrogates(utf8) : std::optional<QByteArray>();
    const QByteArray& text = marked ? *marked : utf8;
    Json value;
    TreeBuilder builder(value);
    if (!Json::sax_parse(text.constData(), text.constData() + text.size(), &builder))
        failMalformed();
    if (marked)
        unmarkAll(value);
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

std::optional<qint64> jsonWholeNumber(const Json& value) {
    if (value.is_number_unsigned()
        && value.get<Json::number_unsigned_t>() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(value.get<Json::number_unsigned_t>());
    if (value.is_number_integer() && !value.is_number_unsigned())
        return qint64(value.get<Json::number_integer_t>());
    return std::nullopt;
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
