#include "sync/sync_records.h"

#include "engine/runtime/errors.h"

#include <QCryptographicHash>

#include <cmath>

namespace veltram {

SyncRecordMap::SyncRecordMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries)
        insert(entry.first, entry.second);
}

void SyncRecordMap::insert(const QString& key, const QString& text) {
    const auto known = m_index.constFind(key);
    if (known != m_index.constEnd()) {
        m_entries[*known].second = text;
        return;
    }
    m_index.insert(key, m_entries.size());
    m_entries.append({key, text});
}

const QString* SyncRecordMap::find(const QString& key) const {
    const auto known = m_index.constFind(key);
    return known == m_index.constEnd() ? nullptr : &m_entries.at(*known).second;
}

std::optional<QString> SyncRecordMap::value(const QString& key) const {
    if (const QString* text = find(key))
        return *text;
    return std::nullopt;
}

bool SyncRecordMap::operator==(const SyncRecordMap& other) const {
    if (size() != other.size())
        return false;
    for (const Entry& entry : m_entries) {
        const QString* theirs = other.find(entry.first);
        if (!theirs || *theirs != entry.second)
            return false;
    }
    return true;
}

QString syncFingerprint(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

SyncFingerprints syncFingerprints(const SyncRecordMap& records) {
    SyncFingerprints result;
    result.reserve(records.size());
    for (const auto& [key, text] : records)
        result.append({key, syncFingerprint(text)});
    return result;
}

namespace {

[[noreturn]] void failNumber() {
    throw FormatError(QStringLiteral("Некорректное число в журнале"));
}

Json normalized(const Json& value, int depth) {
    if (depth > 256)
        failNumber();
    if (value.is_number_unsigned()) {
        if (value.get<quint64>() > quint64(maxSyncInteger))
            failNumber();
        return Json(qint64(value.get<quint64>()));
    }
    if (value.is_number_integer()) {
        const qint64 number = value.get<qint64>();
        if (number > maxSyncInteger || number < -maxSyncInteger)
            failNumber();
        return value;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > double(maxSyncInteger))
            failNumber();
        if (number == std::trunc(number))
            return Json(qint64(number));
        return value;
    }
    if (value.is_array()) {
        Json list = Json::array();
        for (const Json& item : value)
            list.push_back(normalized(item, depth + 1));
        return list;
    }
    if (value.is_object()) {
        Json object = Json::object();
        for (auto member = value.begin(); member != value.end(); ++member)
            object[member.key()] = normalized(*member, depth + 1);
        return object;
    }
    return value;
}

} // namespace

Json normalizeSyncValue(const Json& value) {
    return normalized(value, 0);
}

QString canonicalSyncJson(const Json& value) {
    return encodeJson(normalizeSyncValue(value));
}

} // namespace veltram
