#include "sync/sync_records.h"

#include "engine/runtime/errors.h"

#include <QCryptographicHash>

#include <cmath>
#include <string_view>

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

QStringList SyncRecordMap::changedIn(const SyncRecordMap& after) const {
    QStringList changed;
    for (const Entry& entry : m_entries) {
        const QString* theirs = after.find(entry.first);
        if (!theirs || *theirs != entry.second)
            changed.append(entry.first);
    }
    for (const Entry& entry : after.m_entries) {
        if (!contains(entry.first))
            changed.append(entry.first);
    }
    return changed;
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

qsizetype leastSyncTextSize(QStringView text) {
    qsizetype size = 2;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c < 0x20)
            size += std::string_view("\b\f\n\r\t").find(char(c)) != std::string_view::npos ? 2 : 6;
        else if (c == u'"' || c == u'\\')
            size += 2;
        else if (c < 0x80)
            size += 1;
        else if (c < 0x800)
            size += 2;
        else if (QChar::isHighSurrogate(c) && at + 1 < text.size()
                 && QChar::isLowSurrogate(text[at + 1].unicode())) {
            size += 4;
            ++at;
        } else if (QChar::isSurrogate(c))
            size += 1;
        else
            size += 3;
    }
    return size;
}

namespace {

[[noreturn]] void failNumber() {
    throw FormatError(QStringLiteral("Некорректное число в журнале"));
}

/// Normalises the numbers of the value where they stand.
void normalize(Json& value, int depth) {
    if (depth > 256)
        failNumber();
    if (value.is_number_unsigned()) {
        if (value.get<quint64>() > quint64(maxSyncInteger))
            failNumber();
        value = qint64(value.get<quint64>());
    } else if (value.is_number_integer()) {
        const qint64 number = value.get<qint64>();
        if (number > maxSyncInteger || number < -maxSyncInteger)
            failNumber();
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > double(maxSyncInteger))
            failNumber();
        if (number == std::trunc(number))
            value = qint64(number);
    } else if (value.is_structured()) {
        for (Json& item : value)
            normalize(item, depth + 1);
    }
}

} // namespace

Json normalizeSyncValue(Json value) {
    normalize(value, 0);
    return value;
}

QString canonicalSyncJson(Json value) {
    normalize(value, 0);
    return encodeJson(value);
}

} // namespace veltram
