#pragma once

#include "engine/runtime/errors.h"

#include <optional>

namespace veltram {

/// The one way a request to the service fails; screens show its sentence.
class ApiException : public Error {
public:
    explicit ApiException(QString error, int statusCode = 0,
                          std::optional<QString> code = std::nullopt)
        : Error(std::move(error)), m_statusCode(statusCode), m_code(std::move(code)) {}

    /// The sentence for the user. It may come from the service: show it as plain text.
    const QString& error() const { return message(); }
    /// The HTTP status of the service's own error object; 0 for every other failure.
    int statusCode() const { return m_statusCode; }
    /// The service's machine-readable code.
    const std::optional<QString>& code() const { return m_code; }

private:
    int m_statusCode;
    std::optional<QString> m_code;
};

/// Any failure of an exchange with the service in the form that is shown to the user. A
/// cancellation is no failure: it is thrown again, so that the given-up request ends quietly.
ApiException toApiException(const std::exception_ptr& failure);

} // namespace veltram
