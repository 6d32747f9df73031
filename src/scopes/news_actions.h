#pragma once

#include "engine/ui/navigator.h"
#include "routes/news_link.h"

namespace veltram {

/// Opens and shares destination links from any screen.
struct NewsActions {
    /// Answers whether the destination was opened.
    using Handler = std::function<Task<bool>(NewsLink)>;

    /// An empty handler unbinds.
    static void bind(engine::Navigator& root, Handler handler);

    /// Shows a publication's card with its link and answers the share dialog's result. The news
    /// section's card is bound beside the link handler; an empty handler unbinds.
    using ShareHandler = std::function<Task<bool>(const QWidget* context, QString summary,
                                                  QString title, QString url)>;
    static void bindShare(engine::Navigator& root, ShareHandler handler);

    /// False when there is no such link or nobody to open it; the caller says so to the user.
    static Task<bool> open(const QWidget* context, QString destination,
                           std::optional<QString> id = std::nullopt);

    /// True when the publication's card was shared; false without a bound card too.
    static Task<bool> share(const QWidget* context, QString publicationId, QString summary,
                            QString title);
};

} // namespace veltram
