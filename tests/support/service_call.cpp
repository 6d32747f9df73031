#include "tests/support/service_call.h"

namespace veltram::test {

ServiceCall::ServiceCall(QSslSocket* socket, const QByteArray& head) : m_socket(socket) {
    headers = QByteArray(head).replace("\r\n", "\n").split('\n');
    const QByteArrayList requestLine = headers.takeFirst().split(' ');
    method = requestLine.value(0);
    target = requestLine.value(1);
}

QByteArray ServiceCall::header(const QByteArray& name) const {
    const QByteArray prefix = name.toLower() + ':';
    for (const QByteArray& line : headers) {
        if (line.toLower().startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}

void ServiceCall::respond(int status, const QByteArray& contentType, const QByteArray& content,
                          QByteArrayList extraHeaders) const {
    extraHeaders += "Content-Length: " + QByteArray::number(content.size());
    sendHead(status, contentType, extraHeaders);
    sendRaw(content);
    close();
}

void ServiceCall::respondInRanges(const QByteArray& contentType, const QByteArray& content) const {
    const QByteArray range = header("Range");
    if (!range.startsWith("bytes="))
        return respond(200, contentType, content, {"Accept-Ranges: bytes"});
    const qint64 from = range.mid(6).split('-').value(0).toLongLong();
    if (from < 0 || from >= content.size())
        return respond(416, {}, {},
                       {"Content-Range: bytes */" + QByteArray::number(content.size())});
    respond(206, contentType, content.mid(from),
            {"Accept-Ranges: bytes", "Content-Range: bytes " + QByteArray::number(from) + "-"
                                         + QByteArray::number(content.size() - 1) + "/"
                                         + QByteArray::number(content.size())});
}

void ServiceCall::beginChunked(int status, const QByteArray& contentType) const {
    sendHead(status, contentType, {"Transfer-Encoding: chunked"});
}

void ServiceCall::sendChunk(const QByteArray& chunk) const {
    sendRaw(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
}

void ServiceCall::sendRaw(const QByteArray& bytes) const {
    if (isConnected())
        m_socket->write(bytes);
}

void ServiceCall::close() const {
    if (isConnected())
        m_socket->disconnectFromHost();
}

bool ServiceCall::isConnected() const {
    return m_socket && m_socket->state() != QAbstractSocket::UnconnectedState;
}

qint64 ServiceCall::unsentBytes() const {
    return m_socket ? m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite() : 0;
}

void ServiceCall::sendHead(int status, const QByteArray& contentType, QByteArrayList lines) const {
    lines.prepend("HTTP/1.1 " + QByteArray::number(status) + " Status");
    if (!contentType.isEmpty())
        lines += "Content-Type: " + contentType;
    sendRaw(lines.join("\r\n") + "\r\n\r\n");
}

} // namespace veltram::test
