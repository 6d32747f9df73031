#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>

namespace veltram::engine {

/// A failure that carries a Russian sentence for the user.
class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

/// Stored or received data does not have the expected form.
class FormatError : public Error {
public:
    using Error::Error;
};

/// The caller's input is invalid.
class ArgumentError : public Error {
public:
    using Error::Error;
};

/// A conflict: the data or the account changed, or the operation does not fit the state.
class StateError : public Error {
public:
    using Error::Error;
};

class TimeoutError : public Error {
public:
    TimeoutError() : Error(QStringLiteral("Время ожидания истекло")) {}
};

/// The operating system, or a native plugin on the other side of a channel, refused.
class PlatformError : public Error {
public:
    PlatformError(QString code, QString message)
        : Error(std::move(message)), m_code(std::move(code)) {}

    const QString& code() const { return m_code; }

private:
    QString m_code;
};

/// Nobody answers the channel or the method that was called.
class MissingPluginError : public Error {
public:
    MissingPluginError() : Error(QStringLiteral("Эта возможность недоступна на устройстве")) {}
};

/// The operation was given up: whatever was to finish it went away first (the last copy of its
/// `Completer`, or the object of a guarded await). No fault and no `Error`, so handlers of ordinary
/// failures let it pass up the chain; `reportFailure` drops it.
class CancelledError : public std::exception {
public:
    const char* what() const noexcept override;
};

bool isCancellation(const std::exception_ptr& failure);

/// What the user reads of a failure: the project's own sentence, which the store or the service
/// that failed wrote for them; `otherwise` when the failure carries none (an empty message, or no
/// `Error` at all). A screen whose wording is fixed for a failure says that instead.
QString failureSentence(const Error& error, const QString& otherwise);
QString failureSentence(const std::exception_ptr& failure, const QString& otherwise);

/// The text of any failure, for diagnostics.
QString describeFailure(const std::exception_ptr& failure);

/// The last stop of a failure that no caller is left to receive; it goes to the console. A
/// cancellation is no failure and goes nowhere.
void reportFailure(const std::exception_ptr& failure);

using FailureHandler = std::function<void(const std::exception_ptr&)>;

/// Replaces what `reportFailure` does (empty: the console) and returns the previous handler.
FailureHandler setFailureHandler(FailureHandler handler);

} // namespace veltram::engine

namespace veltram {
using engine::ArgumentError;
using engine::CancelledError;
using engine::Error;
using engine::FormatError;
using engine::MissingPluginError;
using engine::PlatformError;
using engine::StateError;
using engine::TimeoutError;
} // namespace veltram
