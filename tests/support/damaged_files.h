#pragma once

// The ways a record file is found on a user's disk after a crash, a bad copy or a stray tool.

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace veltram::test {

enum class Damage { truncated, notJson, wrongShape, unreadable, folder, fifo };

struct DamageCase {
    Damage damage;
    const char* name;
};

inline constexpr DamageCase damageCases[] = {
    {Damage::truncated, "truncated"},
    {Damage::notJson, "not JSON"},
    {Damage::wrongShape, "wrong shape"},
    {Damage::unreadable, "unreadable"},
    {Damage::folder, "a folder"},
#ifdef Q_OS_UNIX
    {Damage::fifo, "a FIFO"},
#endif
};

/// Whether the damage leaves nothing to read at all (a loop of links, a folder, a pipe), rather
/// than a file of bad text.
inline bool leavesNoText(Damage damage) {
    return damage == Damage::unreadable || damage == Damage::folder || damage == Damage::fifo;
}

/// What `damage` leaves at `path`: the first half of `good`, text that is no JSON, `shape` (JSON
/// of another shape), a link to itself that not even a privileged user can read, a folder
/// holding a file, or a named pipe that nobody writes to, whose opening would wait for ever. The
/// folder of `path` must exist and nothing may stand at `path`.
inline void putDamage(const QString& path, Damage damage, const QByteArray& good,
                      const QByteArray& shape) {
    switch (damage) {
    case Damage::truncated:
        platform::writeFileAtomically(path, good.first(good.size() / 2));
        return;
    case Damage::notJson:
        platform::writeFileAtomically(path, "не JSON {");
        return;
    case Damage::wrongShape:
        platform::writeFileAtomically(path, shape);
        return;
    case Damage::unreadable:
        if (!QFile::link(path, path))
            throw std::runtime_error("no link");
        return;
    case Damage::folder:
        platform::createPrivateFolder(path);
        platform::writeFileAtomically(path + "/inside.json", good);
        return;
    case Damage::fifo:
#ifdef Q_OS_UNIX
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            throw std::runtime_error("no FIFO");
        return;
#else
        throw std::runtime_error("no FIFO here");
#endif
    }
}

/// What stands at `path`, to compare before and after: the bytes of a file, the target of a
/// link, the names and bytes of a folder's files, or "FIFO"; "(nothing)" when nothing does.
inline QString standing(const QString& path) {
    std::error_code ignored;
    if (std::filesystem::is_fifo(
            std::filesystem::symlink_status(QFileInfo(path).filesystemFilePath(), ignored)))
        return "FIFO";
    const QFileInfo info(path);
    if (info.isSymLink())
        return "link to " + info.symLinkTarget();
    if (info.isDir()) {
        QStringList entries;
        for (const QFileInfo& entry :
             QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            QFile file(entry.filePath());
            entries.append(
                entry.fileName() + '='
                + (file.open(QFile::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("?")));
        }
        std::ranges::sort(entries);
        return "folder [" + entries.join(", ") + ']';
    }
    if (!info.exists())
        return "(nothing)";
    QFile file(path);
    if (!file.open(QFile::ReadOnly))
        return "(unopened)";
    return QString::fromUtf8(file.readAll().toHex());
}

/// The names in `folder` that end in ".tmp".
inline QStringList temporaryFiles(const QString& folder) {
    return QDir(folder).entryList({"*.tmp"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace veltram::test
