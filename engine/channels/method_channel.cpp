#include "engine/channels/method_channel.h"

#include "engine/runtime/async.h"

namespace veltram::engine {
namespace {

/// From this size on a message is encoded and decoded on a worker: converting and copying a text
/// of megabytes would keep the UI thread from its next frame.
constexpr qsizetype longMessageBytes = 64 * 1024;

/// Whether the result is a text or bytes long enough to be encoded on a worker. A UTF-16 unit
/// takes one to three bytes of UTF-8.
bool isLong(const Envelope& envelope) {
    const auto* result = std::get_if<Value>(&envelope);
    if (!result)
        return false;
    if (const auto* text = result->getIf<QString>())
        return text->size() >= longMessageBytes;
    const auto* bytes = result->getIf<QByteArray>();
    return bytes && bytes->size() >= longMessageBytes;
}

QByteArray encoded(const Envelope& envelope) {
    return StandardMethodCodec::encodeEnvelope(envelope);
}

/// No failure may leave a handler as an exception: the caller is in another library.
Envelope envelopeOfCurrentFailure() {
    try {
        throw;
    } catch (const MissingPluginError&) {
        return NotImplemented();
    } catch (const PlatformError& error) {
        return MethodError{error.code(), error.message()};
    } catch (const FormatError&) {
        return MethodError{"invalid"};
    } catch (...) {
        // The channel's boundary: every failure becomes an answer to the other side.
        reportFailure(std::current_exception());
        return MethodError{"internal", "Внутренняя ошибка системного модуля"};
    }
}

Task<> answer(std::shared_ptr<MethodChannel::AsyncHandler> handler, QByteArray message,
              BinaryMessenger::Reply reply) {
    Envelope envelope;
    try {
        envelope = co_await (*handler)(StandardMethodCodec::decodeMethodCall(message));
    } catch (...) {
        // The channel's boundary: the other side always gets an answer.
        envelope = envelopeOfCurrentFailure();
    }
    // A result nested too deeply to send is the handler's fault, not a missing method.
    QByteArray bytes;
    try {
        if (isLong(envelope))
            bytes = co_await runInBackground([&envelope] { return encoded(envelope); });
        else
            bytes = encoded(envelope);
    } catch (...) {
        // The channel's boundary: the other side always gets an answer.
        bytes = StandardMethodCodec::encodeEnvelope(envelopeOfCurrentFailure());
    }
    reply(bytes);
}

Value resultOf(Envelope envelope) {
    if (auto* result = std::get_if<Value>(&envelope))
        return std::move(*result);
    if (const auto* error = std::get_if<MethodError>(&envelope))
        throw PlatformError(error->code, error->message);
    throw MissingPluginError();
}

/// The answer to `message`. Only the reply holds its Completer, so a reply that the messenger
/// drops, as when the engine stops, fails the task with a CancelledError.
Task<QByteArray> send(BinaryMessenger& messenger, const QString& channel, QByteArray message) {
    Completer<QByteArray> completer;
    const Task<QByteArray> answered = completer.task();
    messenger.send(
        channel, std::move(message),
        [completer = std::move(completer)](const QByteArray& bytes) { completer.complete(bytes); });
    return answered;
}

} // namespace

MethodChannel::MethodChannel(BinaryMessenger& messenger, QString name)
    : m_messenger(&messenger), m_name(std::move(name)) {}

Task<Value> MethodChannel::invokeMethod(QString method, Value arguments) const {
    if (!m_messenger)
        throw MissingPluginError();
    const MethodCall call{std::move(method), std::move(arguments)};
    const Task<QByteArray> answered =
        send(*m_messenger, m_name, StandardMethodCodec::encodeMethodCall(call));
    const QByteArray bytes = co_await answered;
    if (bytes.size() < longMessageBytes)
        co_return resultOf(StandardMethodCodec::decodeEnvelope(bytes));
    Envelope envelope =
        co_await runInBackground([&bytes] { return StandardMethodCodec::decodeEnvelope(bytes); });
    co_return resultOf(std::move(envelope));
}

Task<MethodChannel::BytesResult> MethodChannel::invokeMethodForBytes(QString method,
                                                                     Value arguments) const {
    if (!m_messenger)
        throw MissingPluginError();
    const MethodCall call{std::move(method), std::move(arguments)};
    const Task<QByteArray> answered =
        send(*m_messenger, m_name, StandardMethodCodec::encodeMethodCall(call));
    const QByteArray bytes = co_await answered;
    BytesResult result;
    if (const std::optional<QByteArrayView> inPlace = StandardMethodCodec::bytesResultOf(bytes)) {
        result.answer = bytes;
        result.bytes = *inPlace;
        co_return result;
    }
    // An error, or a result of another type, which as<QByteArray>() refuses.
    result.answer = resultOf(StandardMethodCodec::decodeEnvelope(bytes)).as<QByteArray>();
    result.bytes = result.answer;
    co_return result;
}

void MethodChannel::setMethodCallHandler(Handler handler) const {
    setMethodCallHandler(
        AsyncHandler([handler = std::move(handler)](MethodCall call) -> Task<Value> {
            co_return handler(call);
        }));
}

void MethodChannel::setMethodCallHandler(AsyncHandler handler) const {
    if (!m_messenger)
        return;
    // Shared with the calls under way, which read a coroutine lambda's captures through it.
    m_messenger->setHandler(m_name, [shared = std::make_shared<AsyncHandler>(std::move(handler))](
                                        const QByteArray& message, BinaryMessenger::Reply reply) {
        spawn(answer(shared, message, std::move(reply)));
    });
}

} // namespace veltram::engine
