#pragma once

#include "tests/support/test_service.h"

#include <QDir>

#include <map>

namespace veltram::test {

/// The test service filled with the sample content of a folder (see scripts/make_demo_content.py):
/// public and reader answers from files, and in memory the accounts, sessions, reactions, votes
/// and own shop reviews of one run. It stands in for the service when the application is shown
/// or its parsers are checked against every sample answer.
class DemoService {
public:
    static constexpr auto login = "demo";
    static constexpr auto password = "veltram-demo";
    static constexpr auto recoveryCode = "DEMO-2026";

    struct Options {
        TestService::Options listen;
        /// Replaces "{origin}" in the answers: the origin the clients know the service by.
        QString announcedOrigin;
        /// Empty for the committed sample content.
        QString content;
    };

    explicit DemoService(Options options);

    TestService& service() { return m_service; }

    /// The content folder's answer to a GET of `path` under /v1/, "{origin}" replaced; null when
    /// it has none. `reader` answers need a session.
    Json answer(const QString& path, bool reader) const;

private:
    struct Account {
        QString id;
        QString password;
        QString recoveryCode;
    };

    void serve(const ServiceCall& call);
    void serveApi(const ServiceCall& call, const QString& path);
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
};

} // namespace veltram::test
