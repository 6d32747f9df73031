#pragma once

#include "backend/app_backend.h"

#include <map>

namespace veltram::test {

/// The service without sockets: a script by path, answered in a later turn like a real request.
/// A path without a script gets the service's 404.
class FakeTransport {
public:
    /// Every request to `path` from now on gets this outcome.
    void answer(const QString& path, Json answer);
    void fail(const QString& path, ApiException failure);
    /// Requests to `path` from now on wait for the outcome given to the returned completer.
    Completer<Json> hold(const QString& path);

    Task<Json> operator()(ApiRequest request);

    /// The paths of `requests`.
    QStringList paths() const;

    std::vector<ApiRequest> requests;

private:
    std::map<QString, std::function<Task<Json>()>> m_scripts;
};

/// A service client over a FakeTransport. It needs a secure store that outlives it.
class FakeBackend : public AppBackend {
public:
    FakeBackend();
    /// Lets the operations that are merely queued finish first.
    ~FakeBackend() override;

    /// Signs in as `login`, with the token "token-" and the account id "id-" followed by it.
    /// `me` answers with that account from then on, and the recorded requests are cleared.
    void signIn(const QString& login);

    FakeTransport transport;
};

/// The service's answer to a sign-in, with the values that `FakeBackend::signIn` describes.
Json signInAnswer(const QString& login);

} // namespace veltram::test
