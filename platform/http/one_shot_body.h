#pragma once

#include <QIODevice>

#include <algorithm>

namespace veltram::platform {

/// A request body that cannot be rewound. When a connection closes without a response, Qt sends
/// the request again, although the server may have carried it out; with this body it gives up.
class OneShotBody final : public QIODevice {
public:
    OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent), m_bytes(std::move(bytes)) {
        open(ReadOnly | Unbuffered);
    }

    qint64 size() const override { return m_bytes.size(); }
    bool reset() override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 count = std::min(maxSize, size() - pos());
        std::copy_n(m_bytes.constData() + pos(), count, data);
        return count;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
};

} // namespace veltram::platform
