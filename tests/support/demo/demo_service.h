#pragma once

#include "tests/support/coach_service.h"
#include "tests/support/sync_service.h"
#include "tests/support/test_service.h"

#include <QDir>

#include <functional>
#include <map>

namespace veltram::test {

/// Reads one file of the state folder into `restore`. A file that cannot be read is set aside as
/// ".damaged", and the service starts without what it held; `what` names it in the message.
void readDemoState(const QString& folder, const QString& fileName, const char* what,
                   const std::function<void(const Json&)>& restore);
/// Writes one file of the state folder, readable by its owner only; a failure is reported.
void writeDemoState(const QString& folder, const QString& fileName, const char* what,
                    const Json& state);

/// The test service filled with the sample content of a folder (see scripts/make_demo_content.py):
/// public and reader answers from files, the accounts and sessions in memory or in a state folder,
/// and in memory the reactions, votes and own shop reviews of one run. It stands in for the
/// service when the application is shown or its parsers are checked against every sample answer.
class DemoService {
public:
    static constexpr auto login = "demo";
    static constexpr auto password = "veltram-demo";
    /// The demonstration coach, who invites the demonstration account to a room.
    static constexpr auto coachLogin = "coach";
    static constexpr auto coachPassword = "veltram-coach";
    /// The author's code for the demonstration account, in the form every recovery code has; it
    /// serves at any time, beside the personal code that the last recovery gave.
    static constexpr auto recoveryCode =
        "2026202620262026202620262026202620262026202620262026202620262026";
    /// The file of the state folder that keeps the accounts and sessions.
    static constexpr auto stateFile = "demo-service-accounts.json";
    /// The file of the state folder that keeps the coach rooms and invitations.
    static constexpr auto coachStateFile = "demo-service-coach.json";
    /// The file of the state folder that keeps the accounts' personal sync revisions.
    static constexpr auto syncStateFile = "demo-service-sync.json";

    struct Options {
        TestService::Options listen;
        /// Replaces "{origin}" in the answers: the origin the clients know the service by.
        QString announcedOrigin;
        /// Empty for the committed sample content.
        QString content;
        /// Where the accounts and sessions outlive a restart; empty keeps them in memory only.
        QString stateFolder;
    };

    explicit DemoService(Options options);

    TestService& service() { return m_service; }
    /// The coach path's state, which tests may also steer.
    CoachService& coachService() { return m_coach; }

    /// The content folder's answer to a GET of `path` under /v1/, "{origin}" replaced; null when
    /// it has none. `reader` answers need a session.
    Json answer(const QString& path, bool reader) const;

private:
    /// Its secrets are kept only as digests: the password's under a salt of its own, the personal
    /// recovery code's and each session token's as SHA-256, as the state file holds them.
    struct Account {
        QString id;
        QString salt;
        QString passwordDigest;
        QString recoveryDigest;
    };

    static Account accountWith(QString id, const QString& password);
    static QString passwordDigest(const QString& password, const QString& salt);
    /// A code is the same whatever the case of its hexadecimal digits.
    static QString codeDigest(const QString& code);
    void loadState();
    void saveState() const;
    void loadCoachState();
    /// Personal sync, in demo_sync.cpp.
    void loadSyncState();
    void saveSyncState() const;
    void personalSync(const ServiceCall& call, const Json& body);
    void saveCoachState() const;
    void coach(const ServiceCall& call, const Json& body);

    void serve(const ServiceCall& call);
    void serveApi(const ServiceCall& call, const QString& path);
    void servePlayer(const ServiceCall& call);
    void signIn(const ServiceCall& call, const QString& action, const Json& body);
    void feedback(const ServiceCall& call, const Json& body);
    void search(const ServiceCall& call, const Json& body);
    void reviews(const ServiceCall& call, const QString& shop, const Json& body);
    void sendSession(const ServiceCall& call, const QString& login, bool withRecoveryCode);
    /// The login of the session the call carries, if any.
    std::optional<QString> sessionOf(const ServiceCall& call) const;
    Json statsOf(const QString& id, const QString& key) const;

    Options m_options;
    QDir m_content;
    TestService m_service;
    QByteArray m_video;
    std::map<QString, Account> m_accounts;
    /// Login by the digest of the session's token.
    std::map<QString, QString> m_sessions;
    /// The motif of each cover, by its name.
    std::map<QString, QString> m_covers;
    std::map<QString, Json> m_stats;
    /// By reader key and publication id.
    std::map<std::pair<QString, QString>, QString> m_reactions;
    std::map<std::pair<QString, QString>, int> m_votes;
    std::map<std::pair<QString, QString>, bool> m_details;
    /// By login and shop id.
    std::map<std::pair<QString, QString>, Json> m_ownReviews;
    CoachService m_coach;
    PersonalSyncService m_sync;
};

} // namespace veltram::test
