#include "sync/sync_exchange.h"

#include "data/browser_records.h"
#include "data/browser_records_native.h"
#include "data/json_members.h"
#include "engine/runtime/async.h"
#include "platform/clock.h"

#include <algorithm>
#include <tuple>

namespace veltram {
namespace {

constexpr auto path = "personal/sync";

ProfileSecureStorage storage() {
    return ProfileSecureStorage::deviceWide();
}

bool isFingerprint(const QString& text) {
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

constexpr auto malformedAnswer = "Некорректный ответ синхронизации";
constexpr auto unreadableLedger = "Не удалось прочитать настройки на устройстве";

/// A whole number of the answer; anything else is a SyncTypeError.
qint64 integerOf(const Json& value) {
    if (!value.is_number_integer())
        throw SyncTypeError(malformedAnswer);
    return value.get<qint64>();
}

bool sameKeys(const SyncBase& base, const SyncFingerprints& fingerprints) {
    if (base.size() != fingerprints.size())
        return false;
    for (const auto& [key, fingerprint] : fingerprints) {
        const auto found = base.find(key);
        if (found == base.end() || *found != fingerprint)
            return false;
    }
    return true;
}

/// Whether the maps hold the same records, worked out off the UI thread, where they are let go of.
Task<bool> sameRecords(SyncRecordMap first, SyncRecordMap second) {
    Task<bool> comparing =
        engine::runInBackground([first = std::move(first), second = std::move(second)]() mutable {
            const SyncRecordMap one = std::move(first);
            const SyncRecordMap other = std::move(second);
            return one == other;
        });
    co_return co_await comparing;
}

/// Lets go of years of records off the UI thread.
template <typename... Held>
Task<> release(Held... held) {
    Task<> releasing =
        engine::runInBackground([all = std::tuple(std::move(held)...)]() mutable { all = {}; });
    co_await releasing;
}

/// The ledger this process read or wrote last, as stored and as read: a ledger stored in the
/// very same text reads the same, so years of fingerprints are not parsed again. Used on the UI
/// thread alone.
struct ReadLedger {
    QString key;
    QString text;
    SyncLedger::State state;
};

std::optional<ReadLedger>& lastLedger() {
    static std::optional<ReadLedger> last;
    return last;
}

/// The fingerprints of the last map taken, by key, each with the text it was taken of. A
/// fingerprint is its text's alone, so those of records whose text is the same are not taken
/// again. Used on the UI thread alone; workers get a copy.
using TakenFingerprints = QHash<QString, std::pair<QString, QString>>;

TakenFingerprints& lastFingerprints() {
    static TakenFingerprints taken;
    return taken;
}

/// The fingerprints of the map, in its order, and what they are taken of.
std::pair<SyncFingerprints, TakenFingerprints> fingerprintsOf(const SyncRecordMap& records,
                                                              const TakenFingerprints& known) {
    std::pair<SyncFingerprints, TakenFingerprints> result;
    result.first.reserve(records.size());
    result.second.reserve(records.size());
    for (const auto& [key, text] : records) {
        const auto found = known.constFind(key);
        const QString fingerprint =
            found != known.cend() && found->first == text ? found->second : syncFingerprint(text);
        result.first.append({key, fingerprint});
        result.second.insert(key, {text, fingerprint});
    }
    return result;
}

/// The fingerprints of the map, taken off the UI thread, where the ones taken before are let
/// go of.
Task<SyncFingerprints> fingerprint(SyncRecordMap records) {
    Task<std::pair<SyncFingerprints, TakenFingerprints>> taking = engine::runInBackground(
        [records = std::move(records), known = std::exchange(lastFingerprints(), {})]() mutable {
            const TakenFingerprints before = std::move(known);
            return fingerprintsOf(records, before);
        });
    std::pair<SyncFingerprints, TakenFingerprints> taken = co_await taking;
    lastFingerprints() = std::move(taken.second);
    co_return std::move(taken.first);
}

/// What a run tells of the device's records from their summary.
struct Weighed {
    /// In the order of the summary, its texts first.
    SyncFingerprints fingerprints;
    bool athlete = false;
    /// A write of them would be refused as too large.
    bool tooLarge = false;
};

Task<bool> readSwitch(QString key) {
    const std::optional<QString> text = co_await storage().read(key);
    co_return text == QStringLiteral("1");
}

} // namespace

Task<SyncLedger::State> SyncLedger::load() const {
    const std::optional<QString> text = co_await storage().read(key());
    if (!text)
        co_return State();
    if (const std::optional<ReadLedger>& last = lastLedger();
        last && last->key == key() && last->text == *text)
        co_return last->state;
    // The fingerprints of years of records are read off the UI thread.
    Task<std::pair<State, Instant>> reading = engine::runInBackground([text = *text] {
        State state;
        const Json value = decodeJson(text);
        if (!value.is_object())
            throw FormatError(unreadableLedger);
        const Json& revision = jsonMember(value, "revision");
        const Json& hashes = jsonMember(value, "hashes");
        const std::optional<QString> time = jsonText(jsonMember(value, "time"));
        if (!revision.is_number_integer())
            throw SyncTypeError(unreadableLedger);
        if (revision.get<qint64>() < 0 || !hashes.is_object() || !time)
            throw FormatError(unreadableLedger);
        const std::optional<Instant> at = Instant::fromIso8601(*time);
        if (!at)
            throw FormatError(unreadableLedger);
        state.hashes.reserve(qsizetype(hashes.size()));
        for (const auto& [key, hash] : hashes.items()) {
            const std::optional<QString> fingerprint = jsonText(hash);
            if (!fingerprint)
                throw SyncTypeError(unreadableLedger);
            if (!isFingerprint(*fingerprint))
                throw FormatError(unreadableLedger);
            state.hashes.insert(QString::fromStdString(key), *fingerprint);
        }
        state.revision = revision.get<qint64>();
        return std::pair(std::move(state), *at);
    });
    auto [state, at] = co_await reading;
    state.time = at.toLocal();
    lastLedger() = ReadLedger{key(), *text, state};
    co_return state;
}

namespace {

QString ledgerText(qint64 revision, const QString& time, const SyncFingerprints& fingerprints) {
    // The keys of a map are unique: appended without the object's search for each one, which
    // would make years of records quadratic.
    Json hashes = Json::object();
    auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(
        hashes.get_ref<Json::object_t&>());
    members.reserve(fingerprints.size());
    for (const auto& [key, fingerprint] : fingerprints)
        members.emplace_back(key.toStdString(), fingerprint);
    Json value = Json::object();
    value["revision"] = revision;
    value["time"] = time;
    value["hashes"] = std::move(hashes);
    return encodeJson(value);
}

} // namespace

Task<> SyncLedger::commit(qint64 revision, SyncRecordMap records) const {
    Task<SyncFingerprints> taking = fingerprint(std::move(records));
    SyncFingerprints fingerprints = co_await taking;
    Task<> committing = commit(revision, std::move(fingerprints));
    co_await committing;
}

Task<> SyncLedger::commit(qint64 revision, SyncFingerprints fingerprints) const {
    const QString time = platform::now().toIso8601();
    // The ledger's text, and what it reads as, are made off the UI thread.
    Task<std::pair<QString, SyncBase>> encoding =
        engine::runInBackground([revision, time, fingerprints = std::move(fingerprints)]() mutable {
            const SyncFingerprints taken = std::move(fingerprints);
            SyncBase hashes;
            hashes.reserve(taken.size());
            for (const auto& [key, fingerprint] : taken)
                hashes.insert(key, fingerprint);
            return std::pair(ledgerText(revision, time, taken), std::move(hashes));
        });
    std::pair<QString, SyncBase> written = co_await encoding;
    // Until the write has ended the stored ledger is not known.
    lastLedger().reset();
    co_await storage().write(key(), written.first);
    if (const std::optional<Instant> at = Instant::fromIso8601(time)) {
        lastLedger() = ReadLedger{key(), std::move(written.first),
                                  State{.hashes = std::move(written.second),
                                        .revision = revision,
                                        .time = at->toLocal()}};
    }
}

Task<bool> SyncLedger::enabled() const {
    return readSwitch(key() + ".on");
}

Task<> SyncLedger::setEnabled(bool on) const {
    return storage().write(key() + ".on", on ? "1" : "0");
}

Task<bool> SyncLedger::athleteEnabled() const {
    return readSwitch(key() + ".athlete");
}

Task<> SyncLedger::setAthleteEnabled(bool on) const {
    return storage().write(key() + ".athlete", on ? "1" : "0");
}

SyncExchange::SyncExchange(AppBackend& backend, QString accountId, ProfileRecords records,
                           SyncLedger ledger, std::function<bool()> valid,
                           std::function<bool()> canApply, bool athleteView)
    : m_backend(&backend), m_accountId(std::move(accountId)), m_records(std::move(records)),
      m_ledger(std::move(ledger)), m_valid(std::move(valid)), m_canApply(std::move(canApply)),
      m_athleteView(athleteView) {}

Task<> SyncExchange::forget() const {
    m_records.release();
    Task<> releasing = release(std::exchange(lastFingerprints(), {}));
    co_await releasing;
}

void SyncExchange::guard() const {
    if (!m_valid() || m_backend->accountId() != m_accountId)
        throw SyncAccountChanged();
}

Json SyncExchange::body(const QString& accountId, const QString& action, bool athleteView,
                        std::optional<qint64> revision, const SyncRecordMap* records) {
    Json body = Json::object();
    body["accountId"] = accountId;
    body["action"] = action;
    if (action != u"head")
        body["view"] = athleteView ? "athlete-v1" : "video-v2";
    if (revision)
        body["revision"] = *revision;
    if (records) {
        // The keys are unique already: appended without the object's search for each one, which
        // would make a large map quadratic.
        Json map = Json::object();
        auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(
            map.get_ref<Json::object_t&>());
        members.reserve(records->size());
        for (const auto& [key, text] : *records)
            members.emplace_back(key.toStdString(), text);
        body["records"] = std::move(map);
    }
    return body;
}

void SyncExchange::checkSize(const QByteArray& encodedBody, qsizetype records) {
    if (records > maxRecords || encodedBody.size() > maxBodyBytes)
        throw SyncTooLarge();
}

qsizetype SyncExchange::leastBodySize(const QString& accountId, const QString& action,
                                      bool athleteView, std::optional<qint64> revision,
                                      const SyncRecordMap& records, const SyncDigests& digests) {
    const SyncRecordMap none;
    // The frame as it is written, with "records":{} at its end.
    qsizetype size = encodeJsonUtf8(body(accountId, action, athleteView, revision, &none)).size();
    for (const auto& [key, text] : records)
        size += leastSyncTextSize(key) + 1 + leastSyncTextSize(text);
    for (const SyncRecordDigest& digest : digests)
        size += leastSyncTextSize(digest.key) + 1 + digest.leastSize;
    return size + std::max<qsizetype>(records.size() + digests.size() - 1, 0);
}

QList<SyncBackup> SyncExchange::backups(const Json& reply) {
    const Json& list = jsonMember(reply, "backups");
    if (!list.is_array())
        throw SyncTypeError(malformedAnswer);
    QList<SyncBackup> backups;
    for (const Json& item : list) {
        const qint64 revision = integerOf(jsonMember(item, "revision"));
        const qint64 updated = integerOf(jsonMember(item, "updated"));
        // QDateTime's own range, in seconds, with room to spare for the zone.
        constexpr qint64 limit = 8640000000000LL;
        if (updated < -limit || updated > limit)
            throw SyncTypeError(malformedAnswer);
        backups.append({revision, QDateTime::fromSecsSinceEpoch(updated).toLocalTime()});
    }
    return backups;
}

Task<Json> SyncExchange::call(QString action, std::optional<qint64> revision,
                              const SyncRecordMap* records) const {
    guard();
    // Each request's task is awaited as its only holder, which hands the answer over uncopied: a
    // read's answer holds the whole map.
    Json reply;
    if (records) {
        // A whole map is large: built, encoded and measured once off the UI thread, and sent as
        // those very bytes.
        Task<QByteArray> encoding =
            engine::runInBackground([accountId = m_accountId, action, athleteView = m_athleteView,
                                     revision, map = *records] {
                // A map that can never fit, as years of records may be, is refused before years
                // of records are made into a body.
                if (map.size() > maxRecords
                    || leastBodySize(accountId, action, athleteView, revision, map) > maxBodyBytes)
                    throw SyncTooLarge();
                QByteArray encoded =
                    encodeJsonUtf8(body(accountId, action, athleteView, revision, &map));
                checkSize(encoded, map.size());
                return encoded;
            });
        QByteArray encoded = co_await encoding;
        Task<Json> sending = m_backend->requestEncoded(HttpMethod::post, path, std::move(encoded));
        reply = co_await std::move(sending);
    } else {
        Task<Json> sending = m_backend->request(
            HttpMethod::post, path, body(m_accountId, action, m_athleteView, revision, nullptr));
        reply = co_await std::move(sending);
    }
    guard();
    if (!reply.is_object())
        throw FormatError(malformedAnswer);
    co_return reply;
}

Task<SyncRecordMap> SyncExchange::download(qint64 revision) const {
    if (revision == 0)
        co_return SyncRecordMap();
    Json reply = co_await call("read", revision, nullptr);
    // The cloud's map is read and checked off the UI thread, and the answer let go of there.
    Task<SyncRecordMap> reading = engine::runInBackground(
        [answer = std::move(reply), revision, checker = m_records]() mutable {
            const Json reply = std::move(answer);
            SyncRecordMap cloud;
            const Json& read = jsonMember(reply, "revision");
            const Json& map = jsonMember(reply, "records");
            if (!read.is_number_integer() || read.get<qint64>() != revision || !map.is_object())
                throw FormatError(malformedAnswer);
            for (const auto& [key, text] : map.items()) {
                const std::optional<QString> value = jsonText(text);
                if (!value)
                    throw SyncTypeError(malformedAnswer);
                cloud.insert(QString::fromStdString(key), *value);
            }
            checker.validate(cloud);
            return cloud;
        });
    co_return co_await reading;
}

Task<SyncResult> SyncExchange::run(bool quick, std::optional<SyncResult> previous,
                                   std::optional<SyncBackup> restore,
                                   std::optional<SyncChoices> choices) const {
    if (quick && previous && previous->conflicts.isEmpty() && !restore && !choices) {
        const Json head = co_await call("head", std::nullopt, nullptr);
        const qint64 revision = integerOf(jsonMember(head, "revision"));
        if (revision == previous->revision) {
            SyncResult result;
            result.revision = revision;
            result.backups = backups(head);
            co_return result;
        }
    }
    for (int attempt = 1;; ++attempt) {
        try {
            Task<SyncResult> attempt = exchange(restore, previous, choices);
            co_return co_await attempt;
        } catch (const ApiException& failure) {
            if (failure.statusCode() != 409 || restore || attempt >= attempts)
                throw;
        }
    }
}

Task<SyncResult> SyncExchange::exchange(std::optional<SyncBackup> restore,
                                        std::optional<SyncResult> previous,
                                        std::optional<SyncChoices> choices) const {
    guard();
    SyncLedger::State ledger = co_await m_ledger.load();
    const Json head = co_await call("head", std::nullopt, nullptr);
    const qint64 revision = integerOf(jsonMember(head, "revision"));
    QList<SyncBackup> list = backups(head);
    if (revision < ledger.revision)
        throw StaleBackup();
    const int writes = personalWrites().value();
    // A run that finds the device's map agreed, or too large to send as it stands, needs of the
    // journals that keep digests no more than those: years of their records are then neither
    // written out nor checked, and a refused run keeps nothing of their texts.
    // What the summary read is read no more when the run goes on.
    std::optional<SyncRecordSummary> summary;
    if (!restore && revision == ledger.revision) {
        Task<SyncRecordSummary> summing = m_records.summary();
        summary = co_await std::move(summing);
        guard();
    }
    // Without digests the summary is the whole map, with which the run goes on as ever.
    const bool digested = summary && !summary->digests.isEmpty();
    if (digested) {
        Task<Weighed> weighing = engine::runInBackground(
            [texts = std::exchange(summary->texts, {}),
             digests = std::exchange(summary->digests, {}), known = lastFingerprints(),
             accountId = m_accountId, athleteView = m_athleteView, revision]() mutable {
                const SyncRecordMap records = std::move(texts);
                const SyncDigests digested = std::move(digests);
                const TakenFingerprints before = std::move(known);
                Weighed weighed;
                weighed.fingerprints = fingerprintsOf(records, before).first;
                for (const SyncRecordDigest& digest : digested)
                    weighed.fingerprints.append({digest.key, digest.fingerprint});
                weighed.athlete = records.contains(ProfileRecords::athleteMarker);
                weighed.tooLarge =
                    weighed.fingerprints.size() > maxRecords
                    || leastBodySize(accountId, "write", athleteView, revision, records, digested)
                           > maxBodyBytes;
                return weighed;
            });
        Weighed weighed = co_await std::move(weighing);
        guard();
        if (sameKeys(ledger.hashes, weighed.fingerprints)) {
            if (personalWrites().value() != writes)
                throw SyncBusy();
            Task<> committing = m_ledger.commit(revision, std::move(weighed.fingerprints));
            co_await committing;
            Task<> releasing = release(std::move(ledger), std::move(summary));
            co_await releasing;
            SyncResult result;
            result.revision = revision;
            result.backups = list;
            co_return result;
        }
        if (weighed.tooLarge
            && weighed.athlete == ledger.hashes.contains(ProfileRecords::athleteMarker)) {
            Task<> releasing = release(std::move(ledger), std::move(weighed), std::move(summary));
            co_await releasing;
            Task<> forgetting = forget();
            co_await forgetting;
            throw SyncTooLarge();
        }
    }
    SyncRecordMap local;
    if (summary && !digested) {
        local = std::move(summary->texts);
        Task<> releasing = release(std::move(summary));
        co_await releasing;
    } else if (summary) {
        Task<SyncRecordMap> reading = m_records.read(*std::exchange(summary, std::nullopt));
        local = co_await std::move(reading);
    } else {
        Task<SyncRecordMap> reading = m_records.read();
        local = co_await std::move(reading);
    }
    guard();
    // The fingerprints of the device's map, taken once off the UI thread, tell whether anything
    // changed since the last agreement.
    Task<SyncFingerprints> fingerprinting = fingerprint(local);
    SyncFingerprints fingerprints = co_await fingerprinting;
    guard();

    const bool athleteSwitched = local.contains(ProfileRecords::athleteMarker)
                                 != ledger.hashes.contains(ProfileRecords::athleteMarker);
    const bool unchanged = sameKeys(ledger.hashes, fingerprints);

    // A map of the very texts both sides agreed on was checked before that agreement.
    if (!restore && revision == ledger.revision && unchanged) {
        if (personalWrites().value() != writes)
            throw SyncBusy();
        Task<> committing = m_ledger.commit(revision, std::move(fingerprints));
        co_await committing;
        Task<> releasing = release(std::move(local), std::move(ledger));
        co_await releasing;
        SyncResult result;
        result.revision = revision;
        result.backups = list;
        co_return result;
    }
    Task<> checking =
        engine::runInBackground([checker = m_records, local] { checker.validate(local); });
    co_await checking;
    guard();

    SyncRecordMap next;
    SyncRecordMap cloud;
    bool write = false;
    // The device's own map, checked and fingerprinted above, goes out as it was read.
    bool ownMap = false;
    if (restore) {
        const bool listed = std::any_of(list.begin(), list.end(), [&](const SyncBackup& backup) {
            return backup.revision == restore->revision && backup.updated == restore->updated;
        });
        if (!unchanged || revision != ledger.revision || !listed)
            throw StaleBackup();
        next = co_await download(restore->revision);
        if (local.contains(ProfileRecords::athleteMarker)
            && !next.contains(ProfileRecords::athleteMarker)) {
            for (const auto& [key, text] : m_records.athleteSubset(local))
                next.insert(key, text);
        }
    } else if (revision != ledger.revision || athleteSwitched) {
        cloud = co_await download(revision);
        SyncBase base = ledger.hashes;
        if (athleteSwitched) {
            for (auto entry = base.begin(); entry != base.end();) {
                if (m_records.isAthleteKey(entry.key()))
                    entry = base.erase(entry);
                else
                    ++entry;
            }
        }
        std::optional<SyncConflictIds> ids;
        if (previous)
            ids = previous->ids;
        Task<SyncMerge> merging = engine::runInBackground([base, local, cloud, ids, choices] {
            return SyncMerge(base, local, cloud, ids, choices);
        });
        const SyncMerge merge = co_await merging;
        guard();
        if (!merge.conflicts().isEmpty()) {
            SyncResult result;
            result.revision = revision;
            result.backups = list;
            result.conflicts = merge.conflicts();
            result.ids = merge.ids();
            co_return result;
        }
        next = merge.next();
    } else {
        next = local;
        write = true;
        ownMap = true;
    }
    // A map from elsewhere is checked, and compared with both sides, off the UI thread.
    bool imported = false;
    if (!ownMap) {
        Task<std::pair<bool, bool>> checkingNext = engine::runInBackground(
            [checker = m_records, next, local, written = restore ? local : cloud] {
                checker.validate(next);
                return std::pair(!(next == written), !(next == local));
            });
        const std::pair<bool, bool> differs = co_await checkingNext;
        write = differs.first;
        imported = differs.second;
    }

    const auto unchangedSinceRead = [&] {
        guard();
        if (personalWrites().value() != writes || (imported && m_canApply && !m_canApply()))
            throw SyncBusy();
    };
    unchangedSinceRead();
    Json reply = head;
    if (write) {
        std::exception_ptr refused;
        bool tooLarge = false;
        try {
            reply = co_await call("write", revision, &next);
        } catch (const SyncTooLarge&) {
            refused = std::current_exception();
            tooLarge = true;
        } catch (...) {
            refused = std::current_exception();
        }
        // A refusal, as of a map too large to send, lets go of the maps off the UI thread too.
        if (refused) {
            Task<> releasing = release(std::move(local), std::move(next), std::move(cloud),
                                       std::move(ledger), std::move(fingerprints));
            co_await releasing;
            if (tooLarge) {
                Task<> forgetting = forget();
                co_await forgetting;
            }
            std::rethrow_exception(refused);
        }
    }
    const qint64 agreed = integerOf(jsonMember(reply, "revision"));
    if (agreed != (write ? revision + 1 : revision))
        throw FormatError(malformedAnswer);
    list = backups(reply);
    unchangedSinceRead();

    if (imported) {
        SyncRecordMap again = co_await m_records.read();
        Task<bool> comparing = sameRecords(std::move(again), local);
        const bool asRead = co_await comparing;
        if (!asRead)
            throw SyncBusy();
        unchangedSinceRead();
        const ProfileRecords records = m_records;
        const auto applying = [&records, &local, &next]() -> Task<> {
            co_await records.apply(local, next);
        };
        co_await importingRecords(applying);
        guard();
        importedRecords().setValue(importedRecords().value() + 1);
        SyncRecordMap applied = co_await m_records.read();
        Task<bool> comparingApplied = sameRecords(std::move(applied), next);
        const bool established = co_await comparingApplied;
        if (!established)
            throw SyncBusy();
    }
    guard();
    Task<> committing =
        ownMap ? m_ledger.commit(agreed, std::move(fingerprints)) : m_ledger.commit(agreed, next);
    co_await committing;
    Task<> releasing =
        release(std::move(local), std::move(next), std::move(cloud), std::move(ledger));
    co_await releasing;
    SyncResult result;
    result.revision = agreed;
    result.backups = list;
    result.imported = imported;
    co_return result;
}

} // namespace veltram
