#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace veltram::engine {

/// One end of the connection between the program and the application library, used on the UI
/// thread. Each side has its own copy of the runtime, so only bytes cross: handlers and replies
/// must not throw. It is a QObject so that its users can tell when the engine has stopped.
class BinaryMessenger : public QObject {
public:
    /// Takes the answer to a message; an empty one means that nobody answered.
    using Reply = std::function<void(const QByteArray& answer)>;
    /// The first call of `reply` counts; dropping it uncalled gives the empty answer.
    using Handler = std::function<void(const QByteArray& message, Reply reply)>;

    /// Messages reach the other end's handler in order and in a later turn of the event loop.
    /// `reply` runs once, also in a later turn, unless this end is gone by then.
    virtual void send(const QString& channel, QByteArray message, Reply reply) = 0;

    /// Answers what the other end sends on `channel`; an empty handler removes the current one.
    virtual void setHandler(const QString& channel, Handler handler) = 0;
};

} // namespace veltram::engine
