#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct sqlite3;

namespace veltram::platform {

/// A blocking SQLite connection, for one thread at a time. Fails with the store's PlatformErrors.
class Sqlite {
public:
    using Row = QByteArrayList;

    /// An empty database in memory.
    Sqlite();
    /// An existing file; a missing one is not created.
    explicit Sqlite(const QString& path);

    /// Runs one statement with `parameters` bound as blobs and gives all its rows.
    QList<Row> run(const char* sql, const QByteArrayList& parameters = {});

    /// Whether closing the last connection may fold the log into the database (it may by default).
    void setCheckpointOnClose(bool allowed);

    /// The database as the content of a file.
    QByteArray serialize() const;

private:
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_handle;
};

} // namespace veltram::platform
