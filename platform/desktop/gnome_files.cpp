#include "platform/desktop/gnome_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <string_view>

namespace veltram::platform {
namespace {

// The database format of GLib's GVDB, which dconf and compiled schemas share: a header, then hash
// tables of items whose names chain to their parents' and whose values are serialised GVariants.
constexpr size_t headerSize = 24;
constexpr size_t itemSize = 24;
constexpr quint32 noParent = 0xffffffff;

quint32 word(QByteArrayView bytes, size_t offset) {
    quint32 value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value; // little-endian files only: `open` refuses the others
}

/// A GVariant of type "v": the child's bytes and the child's type.
struct Variant {
    QByteArrayView data;
    QByteArrayView type;
};

class Table {
public:
    /// None when the bytes do not hold a table there.
    static std::optional<Table> at(QByteArrayView file, quint32 start, quint32 end) {
        if (start > end || end > file.size() || end - start < 8 || start % 4 != 0)
            return std::nullopt;
        const quint64 bloomWords = word(file, start) & ((1U << 27) - 1);
        const quint64 buckets = word(file, start + 4);
        const quint64 items = start + 8 + 4 * (bloomWords + buckets);
        if (items > end || (end - items) % itemSize != 0)
            return std::nullopt;
        return Table(file, start + 8 + 4 * bloomWords, buckets, items, (end - items) / itemSize);
    }

    /// The value of the item named `name` of that type; none without one.
    std::optional<QByteArrayView> find(std::string_view name, char type) const {
        if (m_bucketCount == 0 || m_itemCount == 0)
            return std::nullopt;
        quint32 hash = 5381;
        for (const char c : name)
            hash = hash * 33 + quint32(static_cast<signed char>(c));
        const quint32 bucket = hash % m_bucketCount;
        quint64 item = word(m_file, m_buckets + 4 * bucket);
        const quint64 last =
            bucket + 1 == m_bucketCount
                ? m_itemCount
                : std::min<quint64>(word(m_file, m_buckets + 4 * (bucket + 1)), m_itemCount);
        for (; item < last; ++item) {
            const size_t at = m_items + item * itemSize;
            if (word(m_file, at) == hash && m_file[at + 14] == type && isNamed(item, name))
                return pointed(at + 16);
        }
        return std::nullopt;
    }

    std::optional<Variant> variant(std::string_view name) const {
        const auto value = find(name, 'v');
        if (!value)
            return std::nullopt;
        const qsizetype end = value->lastIndexOf('\0');
        if (end < 0)
            return std::nullopt;
        return Variant{value->first(end), value->sliced(end + 1)};
    }

    std::optional<Table> table(std::string_view name) const {
        const auto value = find(name, 'H');
        if (!value)
            return std::nullopt;
        const auto start = quint32(value->data() - m_file.data());
        return at(m_file, start, start + quint32(value->size()));
    }

private:
    Table(QByteArrayView file, size_t buckets, quint64 bucketCount, size_t items, quint64 itemCount)
        : m_file(file), m_buckets(buckets), m_bucketCount(bucketCount), m_items(items),
          m_itemCount(itemCount) {}

    /// The bytes an item's pointer names; empty when it points outside the file.
    std::optional<QByteArrayView> pointed(size_t at) const {
        const quint32 start = word(m_file, at);
        const quint32 end = word(m_file, at + 4);
        if (start > end || end > m_file.size())
            return std::nullopt;
        return m_file.sliced(start, end - start);
    }

    /// An item's name is its own part after those of its parents.
    bool isNamed(quint64 item, std::string_view name) const {
        while (true) {
            const size_t at = m_items + item * itemSize;
            const quint32 start = word(m_file, at + 8);
            quint16 size;
            std::memcpy(&size, m_file.data() + at + 12, sizeof size);
            if (quint64(start) + size > quint64(m_file.size()) || size > name.size())
                return false;
            if (std::memcmp(m_file.data() + start, name.data() + name.size() - size, size) != 0)
                return false;
            name.remove_suffix(size);
            const quint32 parent = word(m_file, at + 4);
            if (name.empty() && parent == noParent)
                return true;
            // Every step takes a part off the name, so a cycle of parents ends too.
            if (parent >= m_itemCount || size == 0)
                return false;
            item = parent;
        }
    }

    QByteArrayView m_file;
    size_t m_buckets;
    quint64 m_bucketCount;
    size_t m_items;
    quint64 m_itemCount;
};

/// A whole database file, read once.
class Database {
public:
    /// None when the file cannot be read or is no database in this machine's byte order.
    static std::optional<Database> read(const QString& path) {
        QFile file(path);
        if (!file.open(QFile::ReadOnly))
            return std::nullopt;
        Database database(file.readAll());
        const QByteArrayView bytes(database.m_bytes);
        if (bytes.size() < qsizetype(headerSize) || !bytes.startsWith("GVariant")
            || word(bytes, 8) != 0)
            return std::nullopt;
        if (!Table::at(bytes, word(bytes, 16), word(bytes, 20)))
            return std::nullopt;
        return database;
    }

    Table root() const {
        const QByteArrayView bytes(m_bytes);
        return *Table::at(bytes, word(bytes, 16), word(bytes, 20));
    }

private:
    explicit Database(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    QByteArray m_bytes;
};

/// Where GLib looks, as it does: the variable when it is set and not empty, or else `fallback`.
QString variableOr(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

/// One key of a schema: the schema's entry for it and the user's value, if dconf has one.
struct Key {
    /// The entry's type: the key's own type first, then what restricts its values.
    QByteArray entryType;
    QByteArray entry;
    std::optional<Variant> user;
};

/// Holds the files that `Key` points into.
struct Lookup {
    std::optional<Database> schemas;
    std::optional<Database> user;
    /// Empty where the schema is not installed or has no such key.
    std::optional<Key> key;
};

/// None where the files alone cannot tell what GSettings would read.
std::optional<Lookup> lookUp(std::string_view schemaId, std::string_view keyName) {
    // Another backend, another dconf profile, other schema folders or GIO modules.
    for (const char* name : {"GSETTINGS_BACKEND", "GSETTINGS_SCHEMA_DIR", "DCONF_PROFILE",
                             "GIO_MODULE_DIR", "GIO_EXTRA_MODULES"}) {
        if (qEnvironmentVariableIsSet(name))
            return std::nullopt;
    }
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return std::nullopt;
    const QString userConfig = variableOr("XDG_CONFIG_HOME", home + "/.config");
    const QString userData = variableOr("XDG_DATA_HOME", home + "/.local/share");
    const QStringList systemData =
        variableOr("XDG_DATA_DIRS", "/usr/local/share/:/usr/share/").split(':');
    QStringList folders = {userData};
    folders += systemData;
    for (const QString& folder : folders + QStringList{userConfig}) {
        if (!QDir::isAbsolutePath(folder))
            return std::nullopt;
    }

    // dconf is GIO's backend where its module is the only one installed.
    QFile modules(QStringLiteral(VELTRAM_GIO_MODULE_DIR "/giomodule.cache"));
    if (!modules.open(QFile::ReadOnly))
        return std::nullopt;
    bool dconf = false;
    for (const QByteArray& line : modules.readAll().split('\n')) {
        if (!line.contains("gsettings-backend"))
            continue;
        if (!line.startsWith("libdconfsettings.so:"))
            return std::nullopt;
        dconf = true;
    }
    if (!dconf)
        return std::nullopt;
    // A profile of its own may add system databases and locks.
    QStringList profiles = {"/etc/dconf/profile/user",
                            qEnvironmentVariable("XDG_RUNTIME_DIR") + "/dconf.profile"};
    for (const QString& folder : systemData)
        profiles.append(folder + "/dconf/profile/user");
    for (const QString& profile : profiles) {
        if (QFileInfo::exists(profile))
            return std::nullopt;
    }

    Lookup found;
    // The user's folder first, then the system's in their order; the first with the schema wins.
    std::optional<Table> schema;
    for (const QString& folder : folders) {
        const QString path = folder + "/glib-2.0/schemas/gschemas.compiled";
        if (!QFileInfo::exists(path))
            continue;
        found.schemas = Database::read(path);
        if (!found.schemas)
            return std::nullopt;
        schema = found.schemas->root().table(schemaId);
        if (schema)
            break;
    }
    if (!schema)
        return found;
    const auto entry = schema->variant(keyName);
    const auto schemaPath = schema->variant(".path");
    if (!entry)
        return found;
    if (!schemaPath || schemaPath->type != "s" || !schemaPath->data.endsWith('\0'))
        return std::nullopt; // a relocatable schema, which has no path of its own
    Key key{entry->type.toByteArray(), entry->data.toByteArray(), std::nullopt};

    // dconf reads a file too short for a database as none: where the runtime folder is the
    // configuration folder too, its own flag of a few bytes lies there.
    const QFileInfo userFile(userConfig + "/dconf/user");
    if (userFile.exists() && userFile.size() >= qint64(headerSize)) {
        const QString userPath = userFile.filePath();
        found.user = Database::read(userPath);
        if (!found.user)
            return std::nullopt;
        const std::string path =
            std::string(schemaPath->data.chopped(1).data(), schemaPath->data.size() - 1)
            + std::string(keyName);
        key.user = found.user->root().variant(path);
    }
    found.key = std::move(key);
    return found;
}

double doubleAt(QByteArrayView bytes, size_t offset) {
    double value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace

std::optional<double> gnomeTextScalingFactorFromFiles() {
    const auto found = lookUp("org.gnome.desktop.interface", "text-scaling-factor");
    if (!found)
        return std::nullopt;
    if (!found->key)
        return 1;
    const Key& key = *found->key;
    const QByteArrayView entry(key.entry);
    // The default alone, or the default and the range ('r' and its two ends, 8-byte aligned).
    const bool ranged = key.entryType == "(d(y(dd)))";
    if (!(key.entryType == "(d)" && entry.size() == 8)
        && !(ranged && entry.size() == 32 && entry[8] == 'r'))
        return std::nullopt;
    const double fallback = doubleAt(entry, 0);
    if (!key.user)
        return fallback;
    if (key.user->type != "d" || key.user->data.size() != 8)
        return std::nullopt;
    const double value = doubleAt(key.user->data, 0);
    if (!std::isfinite(value))
        return std::nullopt;
    if (ranged && (value < doubleAt(entry, 16) || value > doubleAt(entry, 24)))
        return fallback;
    return value;
}

std::optional<bool> gnomeManualProxyFromFiles() {
    const auto found = lookUp("org.gnome.system.proxy", "mode");
    if (!found)
        return std::nullopt;
    if (!found->key)
        return false;
    const Key& key = *found->key;
    // An enumeration: its default comes first, ended by a zero, and its values are marked 0xff.
    const QByteArrayView entry(key.entry);
    const qsizetype end = entry.indexOf('\0');
    if (key.entryType != "(s(yau))" || end < 0)
        return std::nullopt;
    const QByteArrayView fallback = entry.first(end);
    if (!key.user)
        return fallback == "manual";
    if (key.user->type != "s" || !key.user->data.endsWith('\0'))
        return std::nullopt;
    const QByteArrayView value = key.user->data.chopped(1);
    if (value == "manual")
        return true;
    // Another value of the enumeration is read as it is; anything else would need its rules.
    if (!entry.sliced(end).contains(QByteArray("\xff") + value.toByteArray() + '\0'))
        return std::nullopt;
    return false;
}

} // namespace veltram::platform
