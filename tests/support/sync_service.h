#pragma once

#include "data/json.h"
#include "platform/instant.h"
#include "tests/support/service_call.h"

#include <functional>
#include <map>
#include <vector>

namespace veltram::test {

/// The service's `personal/sync` path in memory: per account a numbered sequence of complete
/// record maps, of which the newest is current and the few before it are kept as backups. A write
/// must be based on the current revision (409 otherwise) and becomes the next one. The view
/// "video-v2" is that of a device without the athlete sections: their records are left out of
/// what it reads, and its writes keep those of the current revision.
class PersonalSyncService {
public:
    /// Earlier revisions kept besides the current one.
    static constexpr std::size_t keptBackups = 10;

    /// `now` gives the service's time; the platform clock by default.
    explicit PersonalSyncService(std::function<Instant()> now = {});

    /// Answers one POST of the signed-in account to the path; `body` is its decoded JSON.
    void serve(const ServiceCall& call, const QString& accountId, const Json& body);
    /// The status and the answer `serve` sends, the change already made.
    std::pair<int, Json> reply(const QString& accountId, const Json& body);

    /// The current revision of the account, 0 when nothing was written.
    qint64 revision(const QString& accountId) const;
    /// The records of the account's current revision, all views together.
    Json records(const QString& accountId) const;

    /// The whole state, for a service that keeps it between runs; `restore` of what `state` gave
    /// brings it back, and anything unreadable is a FormatError with nothing changed.
    Json state() const;
    void restore(const Json& state);

    /// Whether a record key belongs to the athlete sections.
    static bool isAthleteKey(const std::string& key);

private:
    struct Revision {
        qint64 number = 0;
        /// Seconds since 1970.
        qint64 updated = 0;
        /// Key to text, in the order written.
        Json records = Json::object();
    };

    Json backups(const std::vector<Revision>& revisions) const;

    std::function<Instant()> m_now;
    std::map<QString, std::vector<Revision>> m_accounts;
};

} // namespace veltram::test
