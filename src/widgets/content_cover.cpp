/*
 * Keeps a picture in step with the backend: each notification works out afresh what to show and
 * under which session, and only a change drops the old picture and starts a load. The loaded
 * picture is taken only if its source is still the current one. Without a picture the size
 * functions answer zero. The frame at the end gives one child a centred 16:9 place.
 */
#include "widgets/content_cover.h"

#include "backend/media_loader.h"
#include "engine/runtime/async.h"
#include "engine/ui/card.h"
#include "widgets/cover_images.h"

#include <QPainter>

namespace veltram {

using namespace engine;

ContentCover::ContentCover(AppBackend& backend, QString address, bool library, QSize bound)
    : m_backend(backend), m_address(std::move(address)), m_library(library), m_bound(bound) {
    setObjectName("contentCover");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_backend.addListener(this, [this] { follow(); });
    follow();
}

void ContentCover::follow() {
    const std::optional<QUrl> url = coverUri(m_address, m_backend.mediaOrigin());
    std::optional<Source> source;
    if (url && (!m_library || m_backend.accountConfirmed())) {
        const bool isPrivate = m_library && isOwnMedia(*url, m_backend.mediaOrigin());
        // A public cover stays what it is across accounts; a private one belongs to one session.
        source = Source{*url, isPrivate, isPrivate ? m_backend.accountGeneration() : 0};
    }
    // An empty m_source never returns here, so a first call that finds no source still reaches
    // hide().
    if (m_source && source == m_source)
        return;
    m_source = source;
    m_image = {};
    // Shown only from within its parent: a widget without one would become a window of its own.
    if (!source)
        hide();
    else if (isHidden() && parentWidget())
        show();
    updateGeometry();
    QWidget::update();
    if (source)
        spawn(load(*source));
}

Task<> ContentCover::load(Source source) {
    // Every cover of one address shows the one picture that its client downloaded and decoded.
    const Task<QImage> image =
        CoverImages::of(m_backend).image(source.url, source.isPrivate, m_bound);
    display(source, co_await guarded(this, image));
}

void ContentCover::display(const Source& source, const QImage& image) {
    // The session or the address may have changed during the load; a late picture of an earlier
    // source is dropped.
    if (source != m_source)
        return;
    m_image = image;
    if (image.isNull())
        hide();
    updateGeometry();
    QWidget::update();
}

int ContentCover::heightForWidth(int width) const {
    if (m_image.isNull() || m_image.width() == 0)
        return 0;
    // Multiplied as qreal before dividing, so nothing is cut off early: a 1600 by 900 picture at
    // width 400 gives 225.
    return qRound(qreal(width) * m_image.height() / m_image.width());
}

QSize ContentCover::sizeHint() const {
    return m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
}

void ContentCover::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    QSizeF fitted = m_image.size();
    fitted.scale(size(), Qt::KeepAspectRatio);
    // Centres what the fit leaves over: 1600 by 900 in a 200 by 200 widget becomes 200 by 112.5,
    // with 43.75 free above and below.
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                        fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inside a card the picture keeps to its rounded corners.
    QPainterPath area;
    area.addRect(rect());
    painter.setClipPath(Card::clip(this, area));
    painter.drawImage(target, m_image);
}

ArticleCoverFrame::ArticleCoverFrame(qreal maxHeight, QWidget* child)
    : m_maxHeight(maxHeight), m_child(child) {
    adopt(child);
}

QSize ArticleCoverFrame::largest(qreal maxHeight) {
    return {qRound(maxHeight * 16 / 9), qRound(maxHeight)};
}

int ArticleCoverFrame::naturalWidth() const {
    return largest(m_maxHeight).width();
}

int ArticleCoverFrame::arrange(const LayoutPass& pass) const {
    if (!takesRoom(m_child))
        return 0;
    // With a maxHeight of 180 the natural width is 320. A pass 400 wide places the child at x 40,
    // 320 by 180; a pass 160 wide gives it the full width and a height of 90.
    const int width = std::min(pass.width(), naturalWidth());
    const int height = qRound(width * 9.0 / 16);
    pass.place(m_child, {(pass.width() - width) / 2, 0, width, height});
    return height;
}

} // namespace veltram
