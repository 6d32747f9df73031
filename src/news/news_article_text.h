#pragma once

#include "engine/ui/flex.h"

#include <functional>

namespace veltram {

/// The summary worth showing under a publication's title: empty when it only repeats the title
/// or the beginning of the text.
QString distinctNewsSummary(const QString& summary, const QString& title, const QString& body);

/// A publication's text as the reader sees it: selectable paragraphs, the author's signature as a
/// link button and the closing "Источники" as buttons that show each site's host. The links go to
/// `onLink`.
class NewsArticleText : public engine::Column {
    Q_OBJECT

public:
    using OpenLink = std::function<void(const QString& link)>;

    /// `textFactor` enlarges or shrinks the text beyond the system's text scale.
    NewsArticleText(const QString& text, OpenLink onLink, qreal textFactor = 1);

    /// Its present height: a long text is laid out only at the widths it is given, never for a
    /// hint (layouts place it by its height for their width).
    QSize sizeHint() const override;
};

} // namespace veltram
