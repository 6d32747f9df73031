#include "news/news_gallery.h"

#include "backend/media_loader.h"
#include "data/json.h"
#include "data/text.h"
#include "engine/runtime/text_checks.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/icons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "news/news_connections.h"
#include "platform/clock.h"
#include "widgets/content_cover.h"
#include "widgets/page_layout.h"
#include "widgets/tool_page.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <map>

namespace veltram {

using namespace engine;

namespace {

/// The cover enlarged: the wheel zooms, a drag moves it.
class ZoomViewer : public QWidget {
public:
    explicit ZoomViewer(const ContentCover* cover) : m_cover(cover) {
        setObjectName("newsZoomViewer");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!m_cover || m_cover->image().isNull())
            return;
        const QImage& image = m_cover->image();
        const qreal fit =
            std::min(width() / qreal(image.width()), height() / qreal(image.height()));
        const QSizeF size = QSizeF(image.size()) * fit * m_scale;
        const QPointF topLeft =
            QPointF((width() - size.width()) / 2, (height() - size.height()) / 2) + m_offset;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(topLeft, size), image);
    }
    void wheelEvent(QWheelEvent* event) override {
        m_scale = std::clamp(m_scale * (event->angleDelta().y() > 0 ? 1.25 : 0.8), 1.0, 6.0);
        if (m_scale == 1.0)
            m_offset = {};
        update();
    }
    void mousePressEvent(QMouseEvent* event) override { m_last = event->position(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        m_offset += event->position() - m_last;
        m_last = event->position();
        update();
    }

private:
    QPointer<const ContentCover> m_cover;
    qreal m_scale = 1;
    QPointF m_offset;
    QPointF m_last;
};

/// The round mark over a cover that can be enlarged.
class ZoomBadge : public QWidget {
public:
    ZoomBadge() {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addWidget(new Icon(Icons::zoomIn, 20, Qt::white));
        setFixedSize(32, 32);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 138));
        painter.drawEllipse(rect());
    }
};

/// A gallery picture: the cover over a placeholder that shows until it arrives.
class TilePicture : public QWidget {
public:
    explicit TilePicture(ContentCover* cover) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        auto* placeholder = new Icon(Icons::image, 40, colorScheme().outline);
        placeholder->setParent(this);
        m_placeholder = placeholder;
        layout->addWidget(cover);
        setAccessibleName({});
        cover->setAccessibleName({});
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The tile's rounded corners above, square where the text follows.
        QPainterPath shape;
        shape.setFillRule(Qt::WindingFill);
        shape.addRoundedRect(rect(), 12, 12);
        shape.addRect(QRectF(0, height() / 2.0, width(), height() / 2.0));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape.simplified(), colorScheme().surfaceContainerLowest);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_placeholder->adjustSize();
        m_placeholder->move((width() - m_placeholder->width()) / 2,
                            (height() - m_placeholder->height()) / 2);
        m_placeholder->lower();
    }

private:
    QWidget* m_placeholder;
};

QString moscowDate(const Instant& at) {
    const QDateTime moscow =
        QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(at.sinceEpoch()).count(), Qt::UTC)
            .addSecs(3 * 3600);
    return QLocale(QLocale::Russian).toString(moscow.date(), "d MMM yyyy 'г.'");
}

} // namespace

std::vector<NewsGalleryEntry> newsGalleryEntries(const std::vector<NewsItem>& items,
                                                 const QString& origin, Instant now) {
    static const engine::WholeTextPattern uuid(
        "[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
    std::vector<NewsGalleryEntry> entries;
    std::map<QString, std::size_t> positions;
    for (const NewsItem& item : items) {
        if (!NewsConnections::isMeme(item) || item.kind() != QStringLiteral("news"))
            continue;
        if (item.status() && *item.status() != QStringLiteral("published"))
            continue;
        const QString id = item.id();
        const QString title = trim(item.title());
        const std::optional<QString>& image = item.fields().image;
        const std::optional<Instant> published = item.published();
        if (!uuid.matches(id) || title.isEmpty() || !image || !coverUri(*image, origin)
            || !published || *published > now)
            continue;
        NewsGalleryEntry entry{id, *published, *image, title};
        if (const auto found = positions.find(id); found != positions.end()) {
            entries[found->second] = std::move(entry);
        } else {
            positions[id] = entries.size();
            entries.push_back(std::move(entry));
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.published > b.published; });
    return entries;
}

int newsGalleryColumns(int width) {
    return std::clamp(width / 340, 1, 3);
}

QWidget* newsGalleryButton(AppBackend& backend, const std::vector<NewsItem>& items,
                           std::function<void(const QString& id)> onOpen) {
    std::vector<NewsGalleryEntry> entries =
        newsGalleryEntries(items, backend.mediaOrigin(), platform::now());
    if (entries.empty()) {
        auto* none = new QWidget;
        none->hide();
        return none;
    }
    auto self = std::make_shared<QPointer<QWidget>>();
    AppBackend* client = &backend;
    auto* button = new IconButton(
        Icons::photoLibrary, "Галерея мемов", [self, client, list = entries, onOpen] {
            Navigator* navigator = *self ? Navigator::of(*self) : nullptr;
            if (!navigator)
                return;
            auto chosen = std::make_shared<QString>();
            Route& route = navigator->push(std::make_unique<PageRoute>([client, list,
                                                                        chosen](QWidget*) {
                auto* grid = new ValueGrid(newsGalleryColumns, 16, 16);
                for (const NewsGalleryEntry& entry : list) {
                    auto* cover = new ContentCover(*client, entry.source, false);
                    auto* date =
                        new Text(moscowDate(entry.published),
                                 textTheme().labelLarge.withColor(colorScheme().onSurfaceVariant));
                    auto* text =
                        new Column({new Text(entry.title, textTheme().titleMedium), verticalGap(6),
                                    new Row({expanded(date), new Icon(Icons::arrowForward, 20,
                                                                      colorScheme().primary)})},
                                   {.align = Align::stretch, .padding = QMargins(14, 12, 14, 14)});
                    auto* tile = new Tappable(
                        {}, new Column({new ArticleCoverFrame(10000, new TilePicture(cover)), text},
                                       {.align = Align::stretch}));
                    tile->setSurface({.color = colorScheme().surfaceContainerLow, .radius = 12});
                    tile->setObjectName("newsGalleryTile");
                    QPointer<Tappable> pointer(tile);
                    QObject::connect(tile, &QAbstractButton::clicked, tile,
                                     [pointer, chosen, id = entry.id] {
                                         Route* own = pointer ? Route::of(pointer) : nullptr;
                                         if (!own || !own->isCurrent())
                                             return;
                                         *chosen = id;
                                         own->close();
                                     });
                    grid->add(tile);
                }
                auto* page = new Column({}, {.align = Align::stretch});
                page->add(
                    new AppBar({.leading = backButton(), .title = AppBar::titleText("Мемы")}));
                page->add(expanded(new PageLayout(padded(grid, QMargins(12, 12, 12, 12)), 1280,
                                                  Qt::AlignHCenter)));
                page->setObjectName("newsGallery");
                return page;
            }));
            spawn([route = &route, self, chosen, onOpen]() -> Task<> {
                co_await route->closed();
                if (*self && !chosen->isEmpty() && onOpen)
                    onOpen(*chosen);
            });
        });
    *self = button;
    button->setColor(colorScheme().primary);
    button->setSurface(
        {.color = colorScheme().surface, .radius = 14, .border = {.color = colorScheme().outline}});
    button->setFixedSize(48, 48);
    button->setObjectName("newsGalleryButton");
    return button;
}

NewsZoom::NewsZoom(AppBackend& backend, QString address)
    : m_backend(&backend), m_address(std::move(address)),
      m_cover(new ContentCover(backend, m_address, false)) {
    setObjectName("newsZoom");
    auto* tap = new Tappable([this] { open(); }, m_cover);
    tap->setAccessibleName("Увеличить обложку");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(tap);
    auto* badge = new ZoomBadge;
    badge->setParent(tap);
    badge->move(0, 8);
    tap->installEventFilter(this);
    m_badge = badge;
}

bool NewsZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && m_badge)
        m_badge->move(static_cast<QWidget*>(watched)->width() - 8 - m_badge->width(), 8);
    return QWidget::eventFilter(watched, event);
}

bool NewsZoom::hasHeightForWidth() const {
    return true;
}

int NewsZoom::heightForWidth(int width) const {
    return m_cover->heightForWidth(width);
}

QSize NewsZoom::sizeHint() const {
    return m_cover->sizeHint();
}

void NewsZoom::open() {
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<ContentCover> cover(m_cover);
    navigator->push(std::make_unique<PageRoute>([cover](QWidget* route) {
        auto* page = new QWidget;
        page->setObjectName("newsZoomPage");
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, Qt::black);
        page->setPalette(palette);
        auto* viewer = new ZoomViewer(cover.data());
        auto* close = new IconButton(Icons::close, "Закрыть изображение", [page] {
            if (Route* route = Route::of(page))
                route->close();
        });
        close->setObjectName("newsZoomClose");
        // A dialog page: Esc closes it as it closes every dialog, and leaves Alt+Left to the
        // page it came from.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), route, [page] {
            if (Route* opened = Route::of(page))
                opened->close();
        });
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        close->setSurface({.color = QColor(0, 0, 0, 222), .radius = 24});
        close->setMinimumSize(48, 48);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(8, 8, 8, 0);
        bar->addStretch();
        bar->addWidget(close);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins({});
        layout->addLayout(bar);
        layout->addWidget(viewer, 1);
        return page;
    }));
}

} // namespace veltram
