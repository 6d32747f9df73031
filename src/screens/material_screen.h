#pragma once

#include "backend/app_backend.h"
#include "data/public_news_cache.h"
#include "screens/tool_page.h"

namespace veltram {

/// The reading page of one publication or library material. Until the reader exists it names
/// what would be read here.
class MaterialScreen : public PendingToolScreen {
    Q_OBJECT

public:
    struct Options {
        QString id;
        bool library = false;
        /// Publications only.
        PublicNewsCache* newsCache = nullptr;
    };

    MaterialScreen(AppBackend& backend, Options options);

    const QString& id() const { return m_id; }
    bool library() const { return m_library; }

private:
    QString m_id;
    bool m_library;
};

} // namespace veltram
