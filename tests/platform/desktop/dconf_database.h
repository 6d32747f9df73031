#pragma once

// dconf's databases for tests: every name in one bucket and none with a parent, which dconf reads
// as it reads those its service writes.

#include <QByteArray>
#include <QFile>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace veltram::test::dconf {

/// A serialised GVariant of type "v".
inline QByteArray variant(QByteArray value, const char* type) {
    return value + '\0' + type;
}

inline QByteArray number(double value) {
    return variant(QByteArray(reinterpret_cast<const char*>(&value), sizeof value), "d");
}

inline QByteArray text(const char* value) {
    return variant(QByteArray(value) + '\0', "s");
}

inline void append(QByteArray& bytes, quint32 value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// A database as dconf writes one, with all its names in one bucket and without parents.
inline QByteArray database(const std::vector<std::pair<std::string, QByteArray>>& values) {
    const quint32 tableEnd = 24 + 12 + 24 * quint32(values.size());
    QByteArray names;
    QByteArray data;
    QByteArray items;
    for (const auto& [name, value] : values) {
        quint32 hash = 5381;
        for (const char c : name)
            hash = hash * 33 + quint32(static_cast<signed char>(c));
        while (data.size() % 8 != 0)
            data.append('\0');
        // The names come after the table, the values after all names: both are placed below.
        append(items, hash);
        append(items, 0xffffffff);
        append(items, 0); // the name's offset, filled in below
        items.append(char(name.size())).append('\0').append('v').append('\0');
        append(items, data.size());
        append(items, data.size() + value.size());
        names.append(name.data(), qsizetype(name.size()));
        data.append(value);
    }
    // Now that the names' length is known, offsets can be made absolute.
    QByteArray padding;
    while ((tableEnd + names.size() + padding.size()) % 8 != 0)
        padding.append('\0');
    const quint32 dataStart = tableEnd + quint32(names.size() + padding.size());
    quint32 nameStart = tableEnd;
    for (size_t index = 0; index < values.size(); ++index) {
        char* item = items.data() + 24 * index;
        std::memcpy(item + 8, &nameStart, 4);
        nameStart += quint32(values[index].first.size());
        for (const int at : {16, 20}) {
            quint32 offset;
            std::memcpy(&offset, item + at, 4);
            offset += dataStart;
            std::memcpy(item + at, &offset, 4);
        }
    }
    QByteArray file("GVariant");
    append(file, 0);
    append(file, 0);
    append(file, 24);
    append(file, tableEnd);
    append(file, 0); // no bloom filter
    append(file, 1); // one bucket
    append(file, 0);
    return file + items + names + padding + data;
}

/// Whether dconf's module is GIO's settings backend, without which dconf's files are not read.
inline bool installed() {
    QFile modules(QStringLiteral(VELTRAM_GIO_MODULE_DIR "/giomodule.cache"));
    return modules.open(QFile::ReadOnly) && modules.readAll().contains("libdconfsettings.so");
}

} // namespace veltram::test::dconf
