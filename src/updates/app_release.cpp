/*
 * Fetches the data about an update, checks it, splits its notes into items and builds the address
 * of its file. `fetchUpdate` looks only at the outer shape of the answer, while
 * `AppRelease::fromJson` checks the release itself and throws at the first bad member, so no
 * half-filled release is returned. `downloadUri` puts the platform and id checked there straight
 * into a path.
 */
#include "updates/app_release.h"

#include "backend/api_response.h"
#include "engine/runtime/text_checks.h"

#include <QRegularExpression>

using namespace std::chrono_literals;

namespace veltram {

namespace {

const QString invalidRelease = QStringLiteral("Некорректные данные обновления");

[[noreturn]] void reject() {
    throw FormatError(invalidRelease);
}

QString matchingText(const Json& json, std::string_view key,
                     const engine::WholeTextPattern& pattern) {
    const auto text = jsonText(jsonMember(json, key));
    if (!text || !pattern.matches(*text))
        reject();
    return *text;
}

qint64 boundedInteger(const Json& json, std::string_view key, qint64 highest) {
    const Json& value = jsonMember(json, key);
    qint64 number = 0;
    // An unsigned value is compared before the cast, since one beyond the range of `qint64` would
    // not survive it. One that is too large becomes 0, which the range test below refuses. A
    // fraction, even 5.0, is of neither kind and is refused at once.
    if (value.is_number_unsigned())
        number = value.get<std::uint64_t>() > std::uint64_t(highest)
                     ? 0
                     : qint64(value.get<std::uint64_t>());
    else if (value.is_number_integer())
        number = value.get<std::int64_t>();
    else
        reject();
    if (number < 1 || number > highest)
        reject();
    return number;
}

} // namespace

AppRelease AppRelease::fromJson(const Json& json, const QString& platform) {
    static const engine::WholeTextPattern idPattern(
        "[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}");
    static const engine::WholeTextPattern versionPattern("[0-9]{1,4}\\.[0-9]{1,4}\\.[0-9]{1,4}");
    static const engine::WholeTextPattern digestPattern("[a-f0-9]{64}");
    if (!json.is_object() || (platform != u"android" && platform != u"windows"))
        reject();
    AppRelease release;
    release.m_id = matchingText(json, "id", idPattern);
    const auto named = jsonText(jsonMember(json, "platform"));
    // The release must name the platform asked for; a missing name compares unequal too.
    if (named != platform)
        reject();
    release.m_platform = platform;
    release.m_version = matchingText(json, "version", versionPattern);
    release.m_buildNumber = boundedInteger(json, "buildNumber", 2'000'000'000);
    release.m_size = boundedInteger(json, "size", 83'886'080);
    const auto notes = jsonText(jsonMember(json, "notes"));
    // The size counts UTF-16 units, so some characters, such as many emoji, count twice. Empty
    // notes are accepted.
    if (!notes || notes->size() > 2000)
        reject();
    release.m_notes = *notes;
    release.m_sha256 = matchingText(json, "sha256", digestPattern);
    // Another format, or none, is no error and simply gives false.
    release.m_isMsi = jsonText(jsonMember(json, "format")) == u"msi";
    return release;
}

// Splits at line breaks and semicolons, then at sentence ends. "1. Fixed sync. New icons; • Faster
// start" gives "Fixed sync.", "New icons" and "Faster start".
QStringList AppRelease::noteItems() const {
    static const QRegularExpression pieceBreak(QStringLiteral("[\\r\\n;]+"));
    // A number counts as a marker only with whitespace after its dot or bracket, so "2.5 times
    // faster" keeps its number.
    static const QRegularExpression marker(
        QStringLiteral("^\\s*(?:[•●▪*–—-]\\s*|\\d{1,2}[.)]\\s+)"),
        QRegularExpression::UseUnicodePropertiesOption);
    // Only the whitespace is consumed: the punctuation stays with the sentence before and the
    // capital with the one after.
    static const QRegularExpression sentenceBreak(QStringLiteral("(?<=[.!?])\\s+(?=[А-ЯЁA-Z])"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    QStringList items;
    for (QString piece : m_notes.split(pieceBreak)) {
        // Has to come before the split into sentences, which would otherwise make "1." an item of
        // its own.
        piece.remove(marker);
        for (const QString& sentence : piece.trimmed().split(sentenceBreak)) {
            const QString item = sentence.trimmed();
            if (!item.isEmpty())
                items.append(item);
        }
    }
    return items;
}

// A path is allowed here, but `downloadUri` does not use it: it takes only the scheme, host and
// port.
bool isReleaseOrigin(const QUrl& origin) {
    return origin.isValid() && origin.scheme() == u"https" && !origin.host().isEmpty()
           && origin.userInfo().isEmpty() && !origin.hasQuery() && !origin.hasFragment();
}

QUrl AppRelease::downloadUri(const QUrl& origin) const {
    if (!isReleaseOrigin(origin))
        throw FormatError(QStringLiteral("Некорректный адрес сервера"));
    QUrl address;
    address.setScheme(origin.scheme());
    address.setHost(origin.host());
    // Without an explicit port this passes on -1, which leaves the port unset.
    address.setPort(origin.port());
    address.setPath(QStringLiteral("/v1/updates/%1/%2/file").arg(m_platform, m_id));
    return address;
}

// Splits at the first plus: "1.4.2+57" gives version "1.4.2" and build 57. Without a plus the
// build is empty and is refused. At most 18 digits are accepted, so the conversion cannot
// overflow.
InstalledVersion installedVersion(const QString& versionText) {
    static const engine::WholeTextPattern decimal("[0-9]{1,18}");
    const qsizetype plus = versionText.indexOf(u'+');
    const QString build = plus < 0 ? QString() : versionText.mid(plus + 1);
    if (!decimal.matches(build))
        throw FormatError(QStringLiteral("Не удалось определить сборку приложения"));
    return {.version = versionText.left(plus), .buildNumber = build.toLongLong()};
}

InstalledVersion buildVersion() {
    return installedVersion(QStringLiteral(VELTRAM_VERSION));
}

Task<Json> fetchUpdate(QUrl address) {
    platform::HttpRequest request{.method = HttpMethod::get,
                                  .url = address,
                                  .headers = {{"accept", QStringLiteral("application/json")}},
                                  .timeouts = {.connect = 8s, .open = 10s, .head = 10s}};
    // The response owns the connection: it is dropped when the reading ends, however it ends.
    auto response = co_await platform::sendHttpRequest(request);
    // Read now, because the next line moves the response away.
    const int status = response->status();
    const Json answer = co_await readApiResponse(std::move(response), 16'384, 10s);
    // Only the presence of "release" is tested; its value, even null, is passed on as it came.
    if (status != 200 || !answer.is_object() || !answer.contains("release"))
        throw ApiException(QStringLiteral("Сервер не вернул сведения о версии. Попробуйте позже"));
    co_return answer;
}

} // namespace veltram
