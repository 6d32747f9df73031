#include "platform/packed_listing.h"

#include <QtEndian>

#include <cstring>

namespace veltram::platform {
namespace {

constexpr qsizetype numberSize = sizeof(quint32);

} // namespace

PackedListingWriter::PackedListingWriter(qsizetype expectedSize) {
    m_bytes.reserve(2 * numberSize + expectedSize);
    appendNumber(0); // the number of records, known at the end
}

qsizetype PackedListingWriter::addRecord(QByteArrayView key, qsizetype valueSize) {
    appendNumber(key.size());
    m_bytes.append(key);
    appendNumber(valueSize);
    const qsizetype value = m_bytes.size();
    m_bytes.resize(value + valueSize);
    ++m_records;
    return value;
}

void PackedListingWriter::addDamaged(QByteArrayView key) {
    m_damaged.append(key.toByteArray());
}

QByteArray PackedListingWriter::finish() && {
    const auto records = qToLittleEndian(m_records);
    std::memcpy(m_bytes.data(), &records, numberSize);
    appendNumber(m_damaged.size());
    for (const QByteArray& key : std::as_const(m_damaged)) {
        appendNumber(key.size());
        m_bytes.append(key);
    }
    return std::move(m_bytes);
}

void PackedListingWriter::appendNumber(qsizetype value) {
    const auto little = qToLittleEndian(quint32(value));
    m_bytes.append(reinterpret_cast<const char*>(&little), numberSize);
}

} // namespace veltram::platform
