#pragma once

#include "engine/channels/binary_messenger.h"
#include "engine/channels/standard_method_codec.h"
#include "engine/runtime/task.h"

#include <QPointer>

namespace veltram::engine {

/// Method calls under one name on a messenger, in the standard method codec. It is only an
/// address: it may be copied, and a handler stays until it is replaced or the messenger is gone.
class MethodChannel {
public:
    /// What a handler returns is the call's one answer. It throws a PlatformError to answer with
    /// that error and a MissingPluginError for "not implemented". A call that cannot be decoded,
    /// and a FormatError from reading its arguments, answer the error "invalid".
    using Handler = std::function<Value(const MethodCall&)>;
    using AsyncHandler = std::function<Task<Value>(MethodCall)>;

    MethodChannel(BinaryMessenger& messenger, QString name);

    /// Fails with a PlatformError when the other side answers an error, and with a
    /// MissingPluginError when it has no handler, lacks the method or is gone.
    Task<Value> invokeMethod(QString method, Value arguments = {}) const;

    /// A result of bytes as it arrived, not copied out: `bytes` lies within `answer`.
    struct BytesResult {
        QByteArray answer;
        QByteArrayView bytes;
    };
    /// The same, for a method that answers bytes; fails with a FormatError for any other result.
    Task<BytesResult> invokeMethodForBytes(QString method, Value arguments = {}) const;

    void setMethodCallHandler(Handler handler) const;
    void setMethodCallHandler(AsyncHandler handler) const;

private:
    QPointer<BinaryMessenger> m_messenger;
    QString m_name;
};

} // namespace veltram::engine
