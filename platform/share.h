#pragma once

#include "engine/runtime/task.h"

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace veltram::platform {

struct SharedFile {
    QString name;
    QByteArray content;

    bool operator==(const SharedFile&) const = default;
};

struct ShareRequest {
    QString text;
    QString title;
    std::vector<SharedFile> files;
    /// Where on the screen a share sheet, on a system that has one, should point.
    std::optional<QRect> anchor;

    bool operator==(const ShareRequest&) const = default;
};

enum class ShareResult { success, dismissed, unavailable };

/// The system's way of sending something to another program.
class Share {
public:
    virtual ~Share() = default;

    virtual Task<ShareResult> share(ShareRequest request) = 0;
};

} // namespace veltram::platform
