#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace veltram::platform {

/// Writes a store's listing as one run of bytes, as a store keeps its texts and a channel carries
/// them: the number of records, each key and value, the number of damaged keys and each of them,
/// every text its UTF-8 after its length, all numbers 32-bit little-endian. A store fills each
/// value in place, so no record is copied on its way to the bytes.
class PackedListingWriter {
public:
    /// `expectedSize`: about how many bytes the records take, to reserve them at once.
    explicit PackedListingWriter(qsizetype expectedSize = 0);

    /// Adds a record whose value of `valueSize` bytes the caller fills in at data() + the offset
    /// returned, before finish().
    qsizetype addRecord(QByteArrayView key, qsizetype valueSize);
    char* data() { return m_bytes.data(); }
    void addDamaged(QByteArrayView key);

    QByteArray finish() &&;

private:
    void appendNumber(qsizetype value);

    QByteArray m_bytes;
    quint32 m_records = 0;
    QList<QByteArray> m_damaged;
};

} // namespace veltram::platform
