/*
 * Turns an HTTP response into a JSON object or an exception with a sentence for the user. The
 * status and media type are judged first, then the body is collected under a size limit, and
 * finally it is parsed off the UI thread. Only an error object from the service passes its status
 * on to the exception.
 */
#include "backend/api_response.h"

#include "data/text.h"
#include "engine/runtime/async.h"
#include "engine/runtime/text_checks.h"

namespace veltram {
namespace {

constexpr qsizetype mebibyte = 1024 * 1024;
/// A refusal in plain text is read only to recognise the notice of a stopped gateway.
constexpr qsizetype gatewayNoticeLimit = 256;

// The status appears in the sentence only and statusCode() stays 0, so an HTML page with status
// 401 is not taken for the service's own 401.
ApiException unexpectedResponse(int status) {
    if (status == 429)
        return ApiException("Слишком много запросов. Попробуйте через несколько минут");
    QString sentence = "Получен неожиданный ответ сервера (HTTP %1). Повторите попытку позже";
    if (status == 401 || status == 403) {
        sentence = "Доступ к серверу ограничен (HTTP %1). "
                   "Попробуйте другую сеть, например мобильный интернет вместо Wi-Fi";
    } else if (status >= 500) {
        sentence = "Сервер временно недоступен (HTTP %1). Попробуйте позже";
    }
    return ApiException(sentence.arg(status));
}

ApiException textRefusal(const QByteArray& body) {
    static const engine::WholeTextPattern stopped(
        "API Gateway [a-z0-9-]+ is stopped and cannot be used");
    if (stopped.matches(trim(QString::fromUtf8(body))))
        return ApiException("Сервер приложения временно остановлен. Попробуйте позже");
    return unexpectedResponse(403);
}

Json decodeAnswer(const QByteArray& body, int status) {
    Json answer;
    try {
        answer = decodeJson(body);
    } catch (const FormatError&) {
        throw unexpectedResponse(status);
    }
    if (!answer.is_object())
        throw unexpectedResponse(status);
    if (status < 300)
        return answer;

    const QString error = jsonText(jsonMember(answer, "error")).value_or(QString());
    if (isBlank(error))
        throw unexpectedResponse(status);
    // The caller can act on this status: AppBackend ends the session on a 401.
    throw ApiException(error, status, jsonText(jsonMember(answer, "code")));
}

} // namespace

qsizetype apiBodyLimit(const QString& path) {
    return path == "personal/sync" ? 8 * mebibyte + 1024 : 4 * mebibyte;
}

Task<Json> readApiResponse(std::unique_ptr<platform::HttpResponse> response, qsizetype limit,
                           std::chrono::milliseconds chunkTimeout) {
    // Both values are read before the move, since the order in which call arguments are evaluated
    // is unspecified.
    const QString mediaType = response->mediaType();
    const int status = response->status();
    return readApiBody(std::move(response), limit, mediaType, status, chunkTimeout);
}

Task<Json> readApiBody(std::unique_ptr<platform::HttpResponse> response, qsizetype limit,
                       QString mediaType, int status, std::chrono::milliseconds chunkTimeout) {
    if (status >= 300 && status < 400)
        throw ApiException("Сервер изменил адрес запроса. Попробуйте позже");
    const bool isTextRefusal = status == 403 && mediaType == "text/plain";
    if (mediaType != "application/json" && !isTextRefusal)
        throw unexpectedResponse(status);

    QByteArray body;
    while (true) {
        const QByteArray chunk = co_await response->nextChunk(chunkTimeout);
        // An empty chunk marks the end of the body.
        if (chunk.isEmpty())
            break;
        const qsizetype size = body.size() + chunk.size();
        if (isTextRefusal && size > gatewayNoticeLimit)
            throw unexpectedResponse(status);
        // Checked before appending, so the buffer never outgrows the limit; a body of exactly
        // `limit` bytes passes.
        if (size > limit)
            throw ApiException("Ответ сервера слишком большой");
        body += chunk;
    }
    // Releases the connection before the parsing starts.
    response.reset();

    if (isTextRefusal)
        throw textRefusal(body);
    // Megabytes of JSON take several frames to parse.
    co_return co_await engine::runInBackground([&] { return decodeAnswer(body, status); });
}

} // namespace veltram
