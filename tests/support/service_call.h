#pragma once

#include <QByteArrayList>
#include <QPointer>
#include <QSslSocket>

namespace veltram::test {

/// One request that reached the TestService, and the ways to answer it, well or badly, at once or
/// later. Copies share the connection; answering after the client has left does nothing.
class ServiceCall {
public:
    /// `head` is the request up to the blank line.
    ServiceCall(QSslSocket* socket, const QByteArray& head);

    /// The value of the first header of that name, in any case; empty when there is none.
    QByteArray header(const QByteArray& name) const;
    /// The target without its query.
    QByteArray path() const { return target.split('?').first(); }

    /// A whole response; an empty `contentType` leaves that header out.
    void respond(int status, const QByteArray& contentType, const QByteArray& content,
                 QByteArrayList extraHeaders = {}) const;

    /// `content` from the byte that a "Range: bytes=N-" header asks for (206), or whole (200),
    /// saying that ranges are served: a browser seeks in a video only then.
    void respondInRanges(const QByteArray& contentType, const QByteArray& content) const;

    /// The head of a response whose body follows through `sendChunk`; an empty chunk ends it.
    void beginChunked(int status, const QByteArray& contentType) const;
    void sendChunk(const QByteArray& chunk) const;

    void sendRaw(const QByteArray& bytes) const;
    /// Closes the connection once everything written so far has been sent.
    void close() const;

    bool isConnected() const;
    /// What was written and the client has not made room for yet.
    qint64 unsentBytes() const;

    QByteArray method;
    /// The path and the query as they were sent.
    QByteArray target;
    /// "Name: value" lines in the order they were sent.
    QByteArrayList headers;
    QByteArray body;

private:
    void sendHead(int status, const QByteArray& contentType, QByteArrayList lines) const;

    QPointer<QSslSocket> m_socket;
};

} // namespace veltram::test
