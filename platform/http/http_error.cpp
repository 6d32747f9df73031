/*
 * Picks the Russian user-facing sentence for a failure kind and hands it to the base error, while
 * the kind is kept beside it.
 */
#include "platform/http/http_error.h"

namespace veltram::platform {
namespace {

QString sentenceFor(HttpError::Kind kind) {
    switch (kind) {
    case HttpError::Kind::tls:
        return "Не удалось установить защищённое соединение. "
               "Проверьте дату и время устройства или попробуйте другую сеть";
    case HttpError::Kind::timeout:
        return "Сервер отвечает слишком долго. Попробуйте ещё раз";
    case HttpError::Kind::socket:
        return "Нет связи с сервером. Проверьте подключение к интернету или попробуйте другую сеть";
    // Leaves the switch for the general sentence, which a value outside the enumeration would
    // reach too.
    case HttpError::Kind::other:
        break;
    }
    return "Не удалось получить ответ сервера. Попробуйте позже";
}

} // namespace

HttpError::HttpError(Kind kind) : Error(sentenceFor(kind)), m_kind(kind) {}

} // namespace veltram::platform
