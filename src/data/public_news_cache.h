#pragma once

#include <QUrl>

namespace veltram {

/// Where the public news of one service origin are kept for reading without a connection.
class PublicNewsCache {
public:
    /// Reads and writes nothing.
    static PublicNewsCache forServer(const QUrl& server);

    QString filePath() const;

private:
    explicit PublicNewsCache(QString origin) : m_origin(std::move(origin)) {}

    QString m_origin;
};

} // namespace veltram
