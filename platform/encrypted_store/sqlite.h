#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace veltram::platform {

/// A blocking SQLite connection, for one thread at a time. Fails with the store's PlatformErrors.
/// Each statement is prepared once and kept for as long as the connection.
class Sqlite {
public:
    using Row = QByteArrayList;

    /// The row a statement stands on; its columns last until the next row.
    class Cursor {
    public:
        QByteArrayView column(int index) const;

    private:
        friend class Sqlite;
        explicit Cursor(sqlite3_stmt* statement) : m_statement(statement) {}

        sqlite3_stmt* m_statement;
    };

    /// An empty database in memory.
    Sqlite();
    /// An existing file; a missing one is not created.
    explicit Sqlite(const QString& path);
    ~Sqlite();
    Q_DISABLE_COPY_MOVE(Sqlite)

    /// Runs one statement with `parameters` bound as blobs and gives all its rows.
    QList<Row> run(const char* sql, const QByteArrayList& parameters = {});
    /// Runs one statement and hands each row to `onRow` where it stands, without copying it.
    void forEachRow(const char* sql, std::initializer_list<QByteArrayView> parameters,
                    const std::function<void(const Cursor&)>& onRow);

    /// Whether closing the last connection may fold the log into the database (it may by default).
    void setCheckpointOnClose(bool allowed);

    /// The database as the content of a file.
    QByteArray serialize() const;

private:
    sqlite3_stmt* prepared(const char* sql);

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_handle;
    QHash<QByteArray, sqlite3_stmt*> m_statements;
};

} // namespace veltram::platform
