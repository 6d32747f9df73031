#include "tests/support/demo/demo_service.h"

#include "engine/runtime/text_checks.h"
#include "tests/support/demo/demo_covers.h"

#include "backend/account_validation.h"
#include "data/identifiers.h"
#include "data/text.h"
#include "engine/runtime/errors.h"
#include "platform/clock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPasswordDigestor>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <cstdio>

namespace veltram::test {
namespace {

constexpr auto jsonType = "application/json";

void send(const ServiceCall& call, int status, const Json& answer) {
    call.respond(status, jsonType, encodeJsonUtf8(answer));
}

void refuse(const ServiceCall& call, int status, const QString& error) {
    send(call, status, Json{{"error", error}});
}

std::optional<Json> readFile(const QString& name) {
    QFile file(name);
    if (!file.open(QFile::ReadOnly))
        return std::nullopt;
    return decodeJson(file.readAll());
}

/// Folders and files of the content are named by plain segments only: a path of a request never
/// leaves the folder.
bool isContentPath(const QString& path) {
    static const engine::WholeTextPattern pattern("[A-Za-z0-9_-]+(?:/[A-Za-z0-9_-]+)*");
    return pattern.matches(path);
}

bool isVideoPath(const QByteArray& path) {
    static const engine::WholeTextPattern player(
        "/v1/player/video/[a-f0-9]{8}(?:-[a-f0-9]{4}){3}-[a-f0-9]{12}/stream");
    return path == "/files/promo/library-intro.mp4" || player.matches(QString::fromLatin1(path));
}

bool isPlayerPath(const QByteArray& path) {
    static const engine::WholeTextPattern player(
        "/v1/player/video/[a-f0-9]{8}(?:-[a-f0-9]{4}){3}-[a-f0-9]{12}");
    return player.matches(QString::fromLatin1(path));
}

QString folded(const QString& text) {
    return text.toLower().replace(u'ё', u'е');
}

} // namespace

DemoService::DemoService(Options options)
    : m_options(std::move(options)),
      m_content(m_options.content.isEmpty() ? QStringLiteral(VELTRAM_DEMO_CONTENT)
                                            : m_options.content),
      m_service(m_options.listen) {
    if (m_options.announcedOrigin.isEmpty())
        m_options.announcedOrigin = m_service.origin();
    if (!m_content.exists(QStringLiteral("public/news.json")))
        throw std::runtime_error("The sample content is missing: "
                                 + m_content.path().toStdString());
    QFile video(QStringLiteral(VELTRAM_DEMO_VIDEO));
    if (video.open(QFile::ReadOnly))
        m_video = video.readAll();
    if (const auto covers = readFile(m_content.filePath("covers.json"))) {
        for (const auto& [name, motif] : covers->items())
            m_covers[QString::fromStdString(name)] = jsonText(motif).value_or(QString());
    }
    if (const auto stats = readFile(m_content.filePath("feedback.json"))) {
        for (const Json& item : jsonMember(*stats, "items"))
            m_stats[jsonText(jsonMember(item, "id")).value_or(QString())] = item;
    }
    m_accounts[login] = accountWith(contentKey(QStringLiteral("demo account")).left(32), password);
    m_accounts[coachLogin] =
        accountWith(contentKey(QStringLiteral("demo coach")).left(32), coachPassword);
    loadState();
    loadCoachState();
    loadSyncState();
    m_service.handleRest([this](const ServiceCall& call) { serve(call); });
}

DemoService::Account DemoService::accountWith(QString id, const QString& password) {
    const QString salt = newRecordId();
    return {.id = std::move(id), .salt = salt, .passwordDigest = passwordDigest(password, salt)};
}

QString DemoService::passwordDigest(const QString& password, const QString& salt) {
    constexpr int rounds = 20'000;
    return QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                                  password.toUtf8(),
                                                                  salt.toLatin1(), rounds, 32)
                                   .toHex());
}

QString DemoService::codeDigest(const QString& code) {
    return contentKey(trim(code).toLower());
}

/// A file that cannot be read is set aside under another name, never written over, and the
/// service starts with the demonstration account alone.
void DemoService::loadState() {
    if (m_options.stateFolder.isEmpty())
        return;
    const QString name = QDir(m_options.stateFolder).filePath(stateFile);
    QFile file(name);
    if (!file.exists())
        return;
    try {
        if (!file.open(QFile::ReadOnly))
            throw engine::FormatError("Файл не открывается");
        const Json state = decodeJson(file.readAll());
        std::map<QString, Account> accounts;
        for (const Json& entry : jsonMember(state, "accounts")) {
            const auto text = [&](const char* key) {
                const auto value = jsonText(jsonMember(entry, key));
                if (!value)
                    throw engine::FormatError("В записи аккаунта нет поля " + QString(key));
                return *value;
            };
            accounts[text("login")] = {.id = text("id"),
                                       .salt = text("salt"),
                                       .passwordDigest = text("passwordDigest"),
                                       .recoveryDigest = text("recoveryDigest")};
        }
        std::map<QString, QString> sessions;
        for (const Json& entry : jsonMember(state, "sessions")) {
            const auto digest = jsonText(jsonMember(entry, "tokenDigest"));
            const auto owner = jsonText(jsonMember(entry, "login"));
            if (!digest || !owner || (!accounts.contains(*owner) && !m_accounts.contains(*owner)))
                throw engine::FormatError("Запись сеанса неполна");
            sessions[*digest] = *owner;
        }
        for (auto& [owner, account] : accounts)
            m_accounts[owner] = std::move(account);
        m_sessions = std::move(sessions);
    } catch (const engine::Error& failure) {
        file.close();
        const QString aside = name + ".damaged";
        QFile::remove(aside);
        QFile::rename(name, aside);
        std::fprintf(stderr,
                     "Не удалось прочитать аккаунты демонстрации (%s): файл отложен как %s, "
                     "сервис начинает с аккаунтом demo.\n",
                     qPrintable(failure.message()), qPrintable(aside));
    }
}

void DemoService::saveState() const {
    if (m_options.stateFolder.isEmpty())
        return;
    Json accounts = Json::array();
    for (const auto& [owner, account] : m_accounts)
        accounts.push_back({{"login", owner},
                            {"id", account.id},
                            {"salt", account.salt},
                            {"passwordDigest", account.passwordDigest},
                            {"recoveryDigest", account.recoveryDigest}});
    Json sessions = Json::array();
    for (const auto& [digest, owner] : m_sessions)
        sessions.push_back({{"tokenDigest", digest}, {"login", owner}});
    writeDemoState(m_options.stateFolder, stateFile, "аккаунты",
                   {{"accounts", accounts}, {"sessions", sessions}});
}

void DemoService::loadCoachState() {
    readDemoState(m_options.stateFolder, coachStateFile, "кабинеты тренеров",
                  [this](const Json& state) { m_coach.restore(state); });
}

void DemoService::saveCoachState() const {
    writeDemoState(m_options.stateFolder, coachStateFile, "кабинеты тренеров", m_coach.state());
}

void readDemoState(const QString& folder, const QString& fileName, const char* what,
                   const std::function<void(const Json&)>& restore) {
    if (folder.isEmpty())
        return;
    const QString name = QDir(folder).filePath(fileName);
    QFile file(name);
    if (!file.exists())
        return;
    try {
        if (!file.open(QFile::ReadOnly))
            throw engine::FormatError("Файл не открывается");
        restore(decodeJson(file.readAll()));
    } catch (const engine::Error& failure) {
        file.close();
        const QString aside = name + ".damaged";
        QFile::remove(aside);
        QFile::rename(name, aside);
        std::fprintf(stderr, "Не удалось прочитать %s демонстрации (%s): файл отложен как %s.\n",
                     what, qPrintable(failure.message()), qPrintable(aside));
    }
}

void writeDemoState(const QString& folder, const QString& fileName, const char* what,
                    const Json& state) {
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QSaveFile file(QDir(folder).filePath(fileName));
    if (!file.open(QFile::WriteOnly)) {
        std::fprintf(stderr, "Не удалось сохранить %s демонстрации: %s\n", what,
                     qPrintable(file.errorString()));
        return;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(encodeJsonUtf8(state));
    if (!file.commit())
        std::fprintf(stderr, "Не удалось сохранить %s демонстрации: %s\n", what,
                     qPrintable(file.errorString()));
}

void DemoService::coach(const ServiceCall& call, const Json& body) {
    const auto session = sessionOf(call);
    if (!session)
        return refuse(call, 401, "Войдите в аккаунт");
    m_coach.serve(call, {.accountId = m_accounts.at(*session).id, .nickname = *session}, body);
    saveCoachState();
}

Json DemoService::answer(const QString& path, bool reader) const {
    if (!isContentPath(path))
        return nullptr;
    QFile file(m_content.filePath((reader ? "reader/" : "public/") + path + ".json"));
    if (!file.open(QFile::ReadOnly))
        return nullptr;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("{origin}"), m_options.announcedOrigin);
    return decodeJson(text);
}

void DemoService::serve(const ServiceCall& call) {
    const QByteArray path = call.path();
    if (call.method == "GET" && isVideoPath(path)) {
        if (m_video.isEmpty())
            return refuse(call, 404, "Видео не найдено");
        return call.respondInRanges("video/webm", m_video);
    }
    if (call.method == "GET" && isPlayerPath(path))
        return servePlayer(call);
    static const engine::WholeTextPattern coverPath("/v1/media/([a-f0-9-]+)\\.png");
    if (const auto cover = coverPath.match(QString::fromLatin1(path)); cover.hasMatch()) {
        const auto motif = m_covers.find(cover.captured(1));
        if (call.method != "GET" || motif == m_covers.end())
            return refuse(call, 404, "Обложка не найдена");
        return call.respond(200, "image/png", drawDemoCover(motif->second, motif->first));
    }
    if (!path.startsWith("/v1/"))
        return refuse(call, 404, "Не найдено");
    try {
        serveApi(call, QString::fromUtf8(path.mid(4)));
    } catch (const engine::Error&) {
        refuse(call, 400, "Некорректный запрос");
    }
}

void DemoService::serveApi(const ServiceCall& call, const QString& path) {
    const bool post = call.method == "POST";
    const Json body = post && !call.body.isEmpty() ? decodeJson(call.body) : Json(nullptr);
    static const engine::WholeTextPattern reviewsPath("shops/([A-Za-z0-9_-]+)/reviews");
    if (const auto match = reviewsPath.match(path); match.hasMatch())
        return reviews(call, match.captured(1), body);
    if (post) {
        if (path.startsWith("auth/"))
            return signIn(call, path.mid(5), body);
        if (path == u"logout") {
            const QByteArray header = call.header("Authorization");
            if (header.startsWith("Bearer ")
                && m_sessions.erase(contentKey(QString::fromLatin1(header.mid(7)))) > 0)
                saveState();
            return send(call, 200, Json{{"ok", true}});
        }
        if (path == u"analytics/events")
            return send(call, 200, Json{{"ok", true}});
        if (path == u"news-feedback")
            return feedback(call, body);
        if (path == u"library/search")
            return search(call, body);
        if (path == u"coach")
            return coach(call, body);
        if (path == u"personal/sync")
            return personalSync(call, body);
        return refuse(call, 404, "Не найдено");
    }
    if (call.method != "GET")
        return refuse(call, 405, "Метод не поддерживается");
    if (path == u"me") {
        const auto session = sessionOf(call);
        if (!session)
            return refuse(call, 401, "Войдите в аккаунт");
        return send(call, 200,
                    Json{{"account", {{"id", m_accounts.at(*session).id}, {"login", *session}}}});
    }
    if (const Json found = answer(path, false); !found.is_null())
        return send(call, 200, found);
    if (const Json found = answer(path, true); !found.is_null()) {
        if (!sessionOf(call))
            return refuse(call, 401, "Войдите в аккаунт");
        return send(call, 200, found);
    }
    refuse(call, 404, "Не найдено");
}

/// The player page of a hosted video, for the token of the material's playback answer alone; the
/// application writes its own document into it, which asks for "/stream".
void DemoService::servePlayer(const ServiceCall& call) {
    const QString path = QString::fromLatin1(call.path());
    for (const QString& material :
         QDir(m_content.filePath("reader/material")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const Json playback = answer("material/" + material + "/playback", true);
        if (playback.is_null()
            || QUrl(jsonText(jsonMember(playback, "playerUrl")).value_or(QString())).path() != path)
            continue;
        const std::optional<QString> token = jsonText(jsonMember(playback, "sessionToken"));
        if (!token || call.header("Authorization") != "Bearer " + token->toUtf8())
            return refuse(call, 401, "Нет доступа к видео");
        return call.respond(200, "text/html; charset=utf-8",
                            "<!DOCTYPE html><html><head><title>veltram-protected-player</title>"
                            "</head><body></body></html>");
    }
    refuse(call, 404, "Видео не найдено");
}

void DemoService::signIn(const ServiceCall& call, const QString& action, const Json& body) {
    const QString name = trim(jsonText(jsonMember(body, "login")).value_or(QString()));
    const QString secret = jsonText(jsonMember(body, "password")).value_or(QString());
    const auto account = m_accounts.find(name);
    if (action == u"login") {
        if (account == m_accounts.end()
            || account->second.passwordDigest != passwordDigest(secret, account->second.salt))
            return refuse(call, 401, "Неверный логин или пароль");
        return sendSession(call, name, false);
    }
    if (action == u"register-phone") {
        if (const auto problem = validateAccountLogin(name))
            return refuse(call, 400, *problem);
        if (!normalizedAccountPhone(jsonText(jsonMember(body, "phone")).value_or(QString())))
            return refuse(call, 400, "Некорректный номер телефона");
        if (secret.size() < 6)
            return refuse(call, 400, "Пароль должен содержать не меньше 6 символов");
        if (account != m_accounts.end())
            return refuse(call, 409, "Этот логин уже занят");
        m_accounts[name] = accountWith(newRecordId(), secret);
        return sendSession(call, name, true);
    }
    if (action == u"recover") {
        const QString code = trim(jsonText(jsonMember(body, "recoveryCode")).value_or(QString()));
        const bool authorsCode =
            name == QLatin1String(login) && codeDigest(code) == codeDigest(recoveryCode);
        if (account == m_accounts.end() || code.isEmpty()
            || (!authorsCode && account->second.recoveryDigest != codeDigest(code)))
            return refuse(call, 401, "Неверный логин или код восстановления");
        if (secret.size() < 6)
            return refuse(call, 400, "Пароль должен содержать не меньше 6 символов");
        const QString id = account->second.id;
        account->second = accountWith(id, secret);
        return sendSession(call, name, true);
    }
    refuse(call, 404, "Не найдено");
}

void DemoService::sendSession(const ServiceCall& call, const QString& name, bool withRecoveryCode) {
    Account& account = m_accounts.at(name);
    const QString token = newRecordId() + newRecordId();
    m_sessions[contentKey(token)] = name;
    Json answer = {{"token", token}, {"account", {{"id", account.id}, {"login", name}}}};
    if (withRecoveryCode) {
        // A personal code serves once: the next recovery needs the one given now. It has the
        // form of every recovery code, 64 hexadecimal digits.
        const QString code = newRecordId() + newRecordId();
        account.recoveryDigest = codeDigest(code);
        answer["recoveryCode"] = code;
    }
    saveState();
    send(call, 200, answer);
}

std::optional<QString> DemoService::sessionOf(const ServiceCall& call) const {
    const QByteArray header = call.header("Authorization");
    if (!header.startsWith("Bearer "))
        return std::nullopt;
    const auto found = m_sessions.find(contentKey(QString::fromLatin1(header.mid(7))));
    return found == m_sessions.end() ? std::nullopt : std::optional(found->second);
}

Json DemoService::statsOf(const QString& id, const QString& key) const {
    const auto found = m_stats.find(id);
    Json stats =
        found == m_stats.end() ? Json{{"id", id}, {"reactions", Json::object()}} : found->second;
    for (const auto& [place, reaction] : m_reactions) {
        if (place.second == id) {
            Json& count = stats["reactions"][reaction.toStdString()];
            count = count.is_number_integer() ? count.get<int>() + 1 : 1;
        }
    }
    if (const auto mine = m_reactions.find({key, id}); mine != m_reactions.end())
        stats["reaction"] = mine->second;
    if (stats.contains("votes")) {
        for (const auto& [place, option] : m_votes) {
            if (place.second == id)
                stats["votes"][option] = stats["votes"][option].get<int>() + 1;
        }
        if (const auto mine = m_votes.find({key, id}); mine != m_votes.end())
            stats["vote"] = mine->second;
    }
    if (const auto detail = m_details.find({key, id}); detail != m_details.end())
        stats["detail"] = detail->second;
    return stats;
}

void DemoService::feedback(const ServiceCall& call, const Json& body) {
    const QString kind = jsonText(jsonMember(body, "kind")).value_or(QString());
    const QString key = jsonText(jsonMember(body, "key")).value_or(QString());
    const QString id = jsonText(jsonMember(body, "id")).value_or(QString());
    const std::optional<QString> value = jsonText(jsonMember(body, "value"));
    if (kind == u"load") {
        Json items = Json::array();
        for (const auto& [known, stats] : m_stats)
            items.push_back(statsOf(known, key));
        return send(call, 200, Json{{"items", items}});
    }
    if (kind == u"reaction" || kind == u"vote" || kind == u"detail") {
        if (key.isEmpty() || !m_stats.contains(id))
            return refuse(call, 404, "Публикация не найдена");
        if (kind == u"reaction") {
            if (value)
                m_reactions[{key, id}] = *value;
            else
                m_reactions.erase({key, id});
        } else if (kind == u"vote") {
            const int options = int(jsonMember(m_stats.at(id), "options").size());
            bool number = false;
            const int option = value ? value->toInt(&number) : -1;
            if (!number || option < 0 || option >= options)
                return refuse(call, 400, "Такого варианта нет");
            m_votes[{key, id}] = option;
        } else {
            m_details[{key, id}] = value == u"1";
        }
        return send(call, 200, Json{{"item", statsOf(id, key)}});
    }
    send(call, 200, Json{{"ok", true}});
}

void DemoService::search(const ServiceCall& call, const Json& body) {
    if (!sessionOf(call))
        return refuse(call, 401, "Войдите в аккаунт");
    const QString query = folded(trim(jsonText(jsonMember(body, "query")).value_or(QString())));
    Json matches = Json::array();
    const Json library = answer("library", false);
    for (const Json& item : jsonMember(library, "items")) {
        const QString id = jsonText(jsonMember(item, "id")).value_or(QString());
        const QString text =
            jsonText(jsonMember(answer("material/" + id, true), "body")).value_or(QString());
        const bool inTitle = folded(jsonText(jsonMember(item, "title")).value_or(QString()) + ' '
                                    + jsonText(jsonMember(item, "summary")).value_or(QString()))
                                 .contains(query);
        const bool inText = folded(text).contains(query);
        if (!query.isEmpty() && (inTitle || inText))
            matches.push_back({{"id", id}, {"inText", inText && !inTitle}});
    }
    send(call, 200, Json{{"matches", matches}});
}

void DemoService::reviews(const ServiceCall& call, const QString& shop, const Json& body) {
    Json page = answer("shops/" + shop + "/reviews", false);
    if (page.is_null())
        return refuse(call, 404, "Магазин не найден");
    const auto session = sessionOf(call);
    if (call.method == "POST") {
        if (!session)
            return refuse(call, 401, "Войдите в аккаунт");
        const Json& rating = jsonMember(body, "rating");
        const auto text = jsonText(jsonMember(body, "text"));
        if (!rating.is_number_integer() || rating < 1 || rating > 5 || !text
            || engine::characterCount(*text) > 500)
            return refuse(call, 400, "Проверьте оценку и текст отзыва");
        // Every new or changed review waits for moderation, as on the service.
        Json mine = {{"rating", rating},
                     {"text", trim(*text)},
                     {"updatedAt", platform::now().toIso8601()},
                     {"status", "moderation"}};
        m_ownReviews[{*session, shop}] = mine;
        return send(call, 200, Json{{"mine", mine}});
    }
    const auto mine = session ? m_ownReviews.find({*session, shop}) : m_ownReviews.end();
    page["mine"] = mine == m_ownReviews.end() ? Json(nullptr) : mine->second;
    page["canReview"] = session.has_value();
    send(call, 200, page);
}

} // namespace veltram::test
