#include "tests/support/fake_transport.h"

#include "engine/runtime/async.h"
#include "tests/support/await.h"

namespace veltram::test {

void FakeTransport::answer(const QString& path, Json answer) {
    m_scripts[path] = [answer]() -> Task<Json> { co_return answer; };
}

void FakeTransport::fail(const QString& path, ApiException failure) {
    m_scripts[path] = [failure]() -> Task<Json> { throw failure; };
}

Completer<Json> FakeTransport::hold(const QString& path) {
    const Completer<Json> outcome;
    m_scripts[path] = [outcome] { return outcome.task(); };
    return outcome;
}

Task<Json> FakeTransport::operator()(ApiRequest request) {
    requests.push_back(request);
    const auto found = m_scripts.find(request.path);
    std::function<Task<Json>()> script;
    if (found != m_scripts.end())
        script = found->second;
    co_await engine::nextTurn();
    if (!script)
        throw ApiException("Не найдено", 404);
    co_return co_await script();
}

QStringList FakeTransport::paths() const {
    QStringList paths;
    for (const ApiRequest& request : requests)
        paths += request.path;
    return paths;
}

FakeBackend::FakeBackend()
    : AppBackend([this](ApiRequest request) { return transport(std::move(request)); }) {}

FakeBackend::~FakeBackend() {
    drainEvents();
}

void FakeBackend::signIn(const QString& login) {
    const Json answer = signInAnswer(login);
    transport.answer("auth/login", answer);
    transport.answer("me", {{"account", answer["account"]}});
    await(authenticate(AuthAction::login, login, "password", {}, {}));
    transport.requests.clear();
}

Json signInAnswer(const QString& login) {
    return {{"token", "token-" + login}, {"account", {{"login", login}, {"id", "id-" + login}}}};
}

} // namespace veltram::test
