#include "workspace/personal_workspace.h"

#include "backend/secure_session_store.h"
#include "backend/service_origin.h"
#include "data/browser_records_native.h"
#include "data/identifiers.h"
#include "data/json.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/runtime/text_checks.h"

#include <QPointer>

namespace veltram {
namespace {

constexpr auto ownerKey = "veltram.sync.native.owner.v1";
constexpr auto separateKey = "veltram.sync.native.separate.v1";
constexpr auto lastKey = "veltram.sync.native.last.v1";

constexpr auto unreadable = "Записи рабочего пространства повреждены";

ProfileSecureStorage storage() {
    return ProfileSecureStorage::deviceWide();
}

bool isHash(const QString& text) {
    static const engine::WholeTextPattern pattern("[a-f0-9]{64}");
    return pattern.matches(text);
}

/// The profile hashes of the separate record, in their order; absent is none.
QStringList separateHashes(const std::optional<QString>& text) {
    const Json value = decodeJson(text.value_or("[]"));
    if (!value.is_array())
        throw FormatError(unreadable);
    QStringList hashes;
    for (const Json& element : value) {
        const std::optional<QString> hash = jsonText(element);
        if (!hash || !isHash(*hash))
            throw FormatError(unreadable);
        hashes.append(*hash);
    }
    return hashes;
}

QString lastRecordText(const QString& fingerprint, const QString& profile) {
    Json record = Json::object();
    record["token"] = fingerprint;
    record["profile"] = profile;
    return encodeJson(record);
}

} // namespace

QString readerHash(const QString& origin, const QString& accountId) {
    return contentKey(encodeJson(Json::array({origin, accountId})));
}

struct PersonalWorkspace::Records {
    std::optional<QString> owner;
    std::optional<QString> separateRecord;
    QStringList separate;
    // Only read by `prepare`.
    std::optional<QString> last;
    std::optional<QString> token;
};

/// The owner and separate records, checked; the separate one is not read when there is an owner.
Task<PersonalWorkspace::Records> PersonalWorkspace::readRecords() const {
    Records records;
    records.owner = co_await storage().read(ownerKey);
    if (records.owner && !isHash(*records.owner))
        throw FormatError(unreadable);
    if (!records.owner)
        records.separateRecord = co_await storage().read(separateKey);
    records.separate = separateHashes(records.separateRecord);
    co_return records;
}

/// The session is read directly, since the client has not started yet.
Task<PersonalWorkspace::Records> PersonalWorkspace::readAll() const {
    Records records = co_await readRecords();
    records.last = co_await storage().read(lastKey);
    records.token = co_await SecureSessionStore().read();
    co_return records;
}

void PersonalWorkspace::adopt(const Records& records) {
    m_owner = records.owner;
    m_separateRecord = records.separateRecord;
    m_separate = records.separate;
}

Task<> PersonalWorkspace::prepare() {
    try {
        // A key store that waits for a password nobody types must not keep the user out for good.
        const Records records = co_await guarded(this, withTimeout(readAll(), m_readLimit));
        const std::optional<QString>& last = records.last;
        const std::optional<QString>& token = records.token;
        adopt(records);
        m_pending.reset();
        m_lastProfile.reset();
        m_sessionFingerprint.reset();
        m_lastRecord.reset();
        if (last && token) {
            const QString fingerprint = contentKey(*token);
            try {
                const Json remembered = decodeJson(*last);
                const auto profile = jsonText(jsonMember(remembered, "profile"));
                if (remembered.is_object()
                    && jsonText(jsonMember(remembered, "token")) == fingerprint && profile
                    && isHash(*profile) && (m_owner || m_separate.contains(*profile))) {
                    m_lastProfile = profile;
                    m_sessionFingerprint = fingerprint;
                    m_lastRecord = last;
                }
            } catch (const FormatError&) {
                // A remembered session that cannot be read is no remembered session.
            }
        }
        m_locked = false;
        m_failure.reset();
        switchTo(m_lastProfile ? m_lastProfile
                 : token       ? std::optional<QString>("guest")
                               : std::nullopt);
    } catch (const Error& failure) {
        m_locked = true;
        m_failure = failure.message();
        m_pending.reset();
        m_lastProfile.reset();
        m_sessionFingerprint.reset();
        m_lastRecord.reset();
        switchTo(std::nullopt);
    }
    m_prepared = true;
}

void PersonalWorkspace::switchTo(const std::optional<QString>& profile) {
    if (m_locked)
        setActiveRecordScope("locked");
    else if (profile == m_owner)
        setActiveRecordScope({});
    else
        setActiveRecordScope(profile.value_or("guest"));
}

void PersonalWorkspace::select(const AppBackend& backend) {
    const std::optional<QString> fingerprint = backend.localSessionId();
    if (const std::optional<QString>& accountId = backend.accountId()) {
        const QString profile = readerHash(serviceOrigin(), *accountId);
        m_pending = m_locked || m_owner || m_separate.contains(profile)
                        ? std::nullopt
                        : std::optional<QString>(profile);
        switchTo(profile);
        if (fingerprint && !m_locked && !m_pending)
            remember(profile, *fingerprint);
        return;
    }
    if (!backend.ready() && !backend.token())
        return;
    m_pending.reset();
    if (!backend.token() || !m_sessionFingerprint || fingerprint != m_sessionFingerprint) {
        m_lastProfile.reset();
        m_sessionFingerprint.reset();
        m_lastRecord.reset();
        switchTo(backend.token() ? std::optional<QString>("guest") : std::nullopt);
    } else {
        switchTo(m_lastProfile);
    }
}

/// Keeps the profile of the session, so that it is in force at the next start before the service
/// has answered. A failed write is tried again by the next selection.
void PersonalWorkspace::remember(const QString& profile, const QString& fingerprint) {
    m_lastProfile = profile;
    m_sessionFingerprint = fingerprint;
    const QString text = lastRecordText(fingerprint, profile);
    if (text == m_lastRecord)
        return;
    m_lastRecord = text;
    spawn([self = QPointer(this), text]() -> Task<> {
        try {
            co_await storage().write(lastKey, text);
        } catch (const Error&) {
            if (self && self->m_lastRecord == text)
                self->m_lastRecord.reset();
        }
    });
}

Task<> PersonalWorkspace::choose(const AppBackend& backend, QString accountId, bool claim) {
    if (m_locked || m_busy || backend.accountId() != accountId || !backend.login())
        throw StateError("Не удалось открыть профиль");
    const QString profile = readerHash(serviceOrigin(), accountId);
    if (m_owner || m_separate.contains(profile))
        co_return;
    if (m_pending != profile)
        throw StateError("Профиль изменился");

    m_busy = true;
    std::exception_ptr failure;
    QStringList separate = m_separate;
    separate.append(profile);
    Json hashes = Json::array();
    for (const QString& hash : separate)
        hashes.push_back(hash);
    const QString separateText = encodeJson(hashes);
    try {
        if (claim) {
            co_await guarded(this,
                             SyncStorage::replace(storage(), ownerKey, std::nullopt, profile));
            m_owner = profile;
        } else {
            co_await guarded(
                this, SyncStorage::replace(storage(), separateKey, m_separateRecord, separateText));
            m_separate = separate;
            m_separateRecord = separateText;
        }
    } catch (const Error&) {
        failure = std::current_exception();
    }
    if (failure) {
        // Another instance may have made its choice meanwhile: take what is stored now, so that the
        // next attempt starts from it instead of failing the same way again.
        try {
            const Records stored = co_await guarded(this, readRecords());
            if (stored.owner != m_owner || stored.separateRecord != m_separateRecord) {
                adopt(stored);
                select(backend);
                m_busy = false;
                notifyListeners();
            }
        } catch (const Error&) {
            // What was read before stays; the failure of the choice is the one to report.
        }
        m_busy = false;
        std::rethrow_exception(failure);
    }
    select(backend);
    m_busy = false;
    notifyListeners();
}

Task<> PersonalWorkspace::retryOpening() {
    if (!m_locked || m_busy)
        co_return;
    m_busy = true;
    co_await guarded(this, prepare());
    m_busy = false;
    notifyListeners();
}

bool PersonalWorkspace::isolated() const {
    if (m_owner || m_locked)
        return true;
    return !m_pending && m_separate.contains(activeRecordScope());
}

} // namespace veltram
