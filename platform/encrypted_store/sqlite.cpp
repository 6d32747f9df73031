#include "platform/encrypted_store/sqlite.h"

#include "platform/encrypted_store/store_error.h"

#include <QScopeGuard>

#include <cstring>

#include <sqlite3.h>

namespace veltram::platform {
namespace {

/// How long a statement waits for another process to finish its write.
constexpr int busyTimeoutMs = 15'000;

void check(int result) {
    switch (result) {
    case SQLITE_OK:
    case SQLITE_DONE:
        return;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR: // a table or a column is missing
        throw storeError(StoreFault::damaged);
    case SQLITE_BUSY:
        throw storeError(StoreFault::busy);
    case SQLITE_FULL:
        throw storeError(StoreFault::diskFull);
    default:
        throw storeError(StoreFault::inaccessible);
    }
}

Sqlite::Row currentRow(sqlite3_stmt* statement) {
    Sqlite::Row row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        row.emplaceBack(bytes, sqlite3_column_bytes(statement, column));
    }
    return row;
}

/// Binds the parameters to a prepared statement and resets it, bindings and all, when it ends.
class Use {
public:
    template <typename Parameters>
    Use(sqlite3_stmt* statement, const Parameters& parameters) : m_statement(statement) {
        // SQLite takes a null pointer for NULL, which no comparison matches: an empty text from
        // a null QString must stay an empty value.
        for (int index = 0; const auto& bytes : parameters)
            check(sqlite3_bind_blob64(statement, ++index, bytes.data() ? bytes.data() : "",
                                      bytes.size(), SQLITE_STATIC));
    }
    ~Use() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    Q_DISABLE_COPY_MOVE(Use)

    /// Steps through the rows; false at the end.
    bool next() {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        check(result);
        return false;
    }

private:
    sqlite3_stmt* m_statement;
};

} // namespace

QByteArrayView Sqlite::Cursor::column(int index) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, index));
    return {bytes, sqlite3_column_bytes(m_statement, index)};
}

Sqlite::Sqlite() : Sqlite(QStringLiteral(":memory:")) {}

Sqlite::Sqlite(const QString& path) : m_handle(nullptr, sqlite3_close) {
    sqlite3* handle = nullptr;
    const int result =
        sqlite3_open_v2(qUtf8Printable(path), &handle, SQLITE_OPEN_READWRITE, nullptr);
    m_handle.reset(handle); // even a failed open gives a handle to close
    check(result);
    check(sqlite3_busy_timeout(handle, busyTimeoutMs));
}

Sqlite::~Sqlite() {
    // The connection closes only once no statement is left.
    for (sqlite3_stmt* statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
}

QList<Sqlite::Row> Sqlite::run(const char* sql, const QByteArrayList& parameters) {
    sqlite3_stmt* statement = prepared(sql);
    Use use(statement, parameters);
    QList<Row> rows;
    while (use.next())
        rows.append(currentRow(statement));
    return rows;
}

void Sqlite::forEachRow(const char* sql, std::initializer_list<QByteArrayView> parameters,
                        const std::function<void(const Cursor&)>& onRow) {
    sqlite3_stmt* statement = prepared(sql);
    Use use(statement, parameters);
    const Cursor cursor(statement);
    while (use.next())
        onRow(cursor);
}

sqlite3_stmt* Sqlite::prepared(const char* sql) {
    const QByteArray text = QByteArray::fromRawData(sql, qsizetype(std::strlen(sql)));
    if (sqlite3_stmt* const statement = m_statements.value(text))
        return statement;
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v3(m_handle.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                             nullptr));
    m_statements.insert(QByteArray(sql), statement);
    return statement;
}

void Sqlite::setCheckpointOnClose(bool allowed) {
    check(sqlite3_db_config(m_handle.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, allowed ? 0 : 1,
                            nullptr));
}

QByteArray Sqlite::serialize() const {
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_serialize(m_handle.get(), "main", &size, 0);
    const QScopeGuard release([image] { sqlite3_free(image); });
    check(image ? SQLITE_OK : SQLITE_NOMEM);
    return {reinterpret_cast<const char*>(image), size};
}

} // namespace veltram::platform
