#pragma once

#include "backend/app_backend.h"
#include "news/news_records.h"
#include "platform/instant.h"

#include <QWidget>

namespace veltram {

class ContentCover;

/// A humour publication of the feed as the gallery shows it.
struct NewsGalleryEntry {
    QString id;
    Instant published;
    QString source;
    QString title;

    bool operator==(const NewsGalleryEntry&) const = default;
};

/// The humour publications of `items` with a picture and a past publication time, one per id
/// (the later item's data in the first one's place), newest first.
std::vector<NewsGalleryEntry> newsGalleryEntries(const std::vector<NewsItem>& items,
                                                 const QString& origin, Instant now);

/// Columns of the gallery for an available width: one per 340 pixels, 1 to 3.
int newsGalleryColumns(int width);

/// Opens the gallery page and hands the chosen publication's id to `onOpen`.
QWidget* newsGalleryButton(AppBackend& backend, const std::vector<NewsItem>& items,
                           std::function<void(const QString& id)> onOpen);

/// A publication's cover that opens enlarged, to pan and zoom, on a tap.
class NewsZoom : public QWidget {
    Q_OBJECT

public:
    NewsZoom(AppBackend& backend, QString address);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();

    AppBackend* m_backend;
    QString m_address;
    ContentCover* m_cover;
    QWidget* m_badge = nullptr;
};

} // namespace veltram
