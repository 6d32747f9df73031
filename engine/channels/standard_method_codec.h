#pragma once

#include <optional>

#include "engine/channels/value.h"

namespace veltram::engine {

struct MethodCall {
    QString method;
    Value arguments;

    bool operator==(const MethodCall&) const = default;
};

struct MethodError {
    QString code;
    QString message;
    Value details;

    bool operator==(const MethodError&) const = default;
};

struct NotImplemented {
    bool operator==(const NotImplemented&) const = default;
};

/// The answer to a call; a Value is a success.
using Envelope = std::variant<Value, MethodError, NotImplemented>;

/// The bytes of calls and answers. A value is a type byte and its little-endian content; doubles
/// and typed arrays are aligned from the start of the message. A call is its method and its
/// arguments. An answer is 0 and the result, or 1 and the error's code, message and details, or
/// no bytes at all for "not implemented". Decoding anything else throws a FormatError.
class StandardMethodCodec {
public:
    /// A value lies inside at most this many lists and maps, as the reader recurses. Encoding a
    /// deeper one throws an ArgumentError, decoding one a FormatError.
    static constexpr int maxDepth = 128;

    static QByteArray encodeMethodCall(const MethodCall& call);
    static MethodCall decodeMethodCall(QByteArrayView bytes);

    static QByteArray encodeEnvelope(const Envelope& envelope);
    static Envelope decodeEnvelope(QByteArrayView bytes);
    /// The bytes of an answer whose result is bytes, where they lie in `bytes`; none for any
    /// other answer, which decodeEnvelope reads.
    static std::optional<QByteArrayView> bytesResultOf(QByteArrayView bytes);
};

} // namespace veltram::engine
