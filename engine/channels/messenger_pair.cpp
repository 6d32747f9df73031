#include "engine/channels/messenger_pair.h"

#include "engine/runtime/async.h"

#include <QHash>
#include <QPointer>

namespace veltram::engine {
namespace {

/// The answer that the sender of one message is owed.
class PendingReply {
public:
    PendingReply(QObject* sender, BinaryMessenger::Reply reply)
        : m_sender(sender), m_reply(std::move(reply)) {}
    ~PendingReply() { give({}); }
    Q_DISABLE_COPY_MOVE(PendingReply)

    void give(const QByteArray& answer) {
        if (!m_reply || !m_sender)
            return;
        QMetaObject::invokeMethod(
            m_sender, [reply = std::exchange(m_reply, {}), answer] { reply(answer); },
            Qt::QueuedConnection);
    }

private:
    QPointer<QObject> m_sender;
    BinaryMessenger::Reply m_reply;
};

class LinkedMessenger final : public BinaryMessenger {
public:
    void linkTo(LinkedMessenger* peer) { m_peer = peer; }

    void send(const QString& channel, QByteArray message, Reply reply) override {
        const auto pending = std::make_shared<PendingReply>(this, std::move(reply));
        post([peer = m_peer, channel, message = std::move(message), pending] {
            // A copy, because the handler may replace itself or destroy its messenger.
            if (const Handler handler = peer ? peer->m_handlers.value(channel) : Handler())
                handler(message, [pending](const QByteArray& answer) { pending->give(answer); });
        });
    }

    void setHandler(const QString& channel, Handler handler) override {
        m_handlers.insert(channel, std::move(handler));
    }

private:
    QPointer<LinkedMessenger> m_peer;
    QHash<QString, Handler> m_handlers;
};

} // namespace

MessengerPair::MessengerPair() {
    auto hostEnd = std::make_unique<LinkedMessenger>();
    auto appEnd = std::make_unique<LinkedMessenger>();
    hostEnd->linkTo(appEnd.get());
    appEnd->linkTo(hostEnd.get());
    host = std::move(hostEnd);
    app = std::move(appEnd);
}

} // namespace veltram::engine
