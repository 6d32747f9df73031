/*
 * Moves a single player widget between its 16:9 place on the page and a black overlay that is a
 * child of the window. The exit button, Esc and the route's pop guard only call the owner's
 * callback; the view changes when the owner then calls setExpanded(). While expanded, a filter on
 * the window keeps the overlay at the window's size, and the destructor undoes an expansion that
 * is still in force.
 */
#include "library/article_video_viewport.h"

#include "engine/runtime/async.h"
#include "engine/ui/buttons.h"
#include "engine/ui/route.h"
#include "platform/service.h"
#include "platform/video_full_screen.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace veltram {
namespace {

void fillBlack(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette shade = widget->palette();
    shade.setColor(QPalette::Window, Qt::black);
    widget->setPalette(shade);
}

/// Black over the whole window; Esc leaves it.
class VideoOverlay : public QWidget {
public:
    VideoOverlay(QWidget* window, std::function<void()> onExit)
        : QWidget(window), m_onExit(std::move(onExit)) {
        setObjectName("videoOverlay");
        fillBlack(this);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            m_onExit();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onExit;
};

} // namespace

ArticleVideoViewport::ArticleVideoViewport(QWidget* player, std::function<void()> onExit)
    : m_player(player), m_onExit(std::move(onExit)) {
    setObjectName("videoViewport");
    fillBlack(this);
    adopt(player);
}

ArticleVideoViewport::~ArticleVideoViewport() {
    // The overlay is a child of the window, so it would outlive this viewport unless deleted here.
    // The player sits inside it and is taken back first, so that ~QWidget() deletes it with the
    // other children.
    if (m_expanded) {
        resizeWindow(false);
        if (m_player)
            m_player->setParent(this); // goes with the viewport
        delete m_overlay.data();
    }
}

int ArticleVideoViewport::arrange(const engine::LayoutPass& pass) const {
    const int height = pass.width() * 9 / 16;
    if (m_player && !m_expanded)
        pass.place(m_player, QRect(0, 0, pass.width(), height));
    return pass.heightOr(height);
}

void ArticleVideoViewport::setExpanded(bool expanded) {
    if (expanded == m_expanded || !m_player)
        return;
    // Set before relayout(), because arrange() places the player only while this is false.
    m_expanded = expanded;
    QWidget* root = window();
    if (expanded) {
        auto* overlay = new VideoOverlay(root, m_onExit);
        m_overlay = overlay;
        // Qt hides a widget when its parent changes, hence the show() calls on both paths.
        m_player->setParent(overlay);
        m_exit = new engine::IconButton(engine::Icons::fullscreenExit, "Выйти из полного экрана",
                                        [this] { m_onExit(); });
        m_exit->setObjectName("videoExitFullscreen");
        m_exit->setParent(overlay);
        static_cast<engine::IconButton*>(m_exit)->setColor(Qt::white);
        m_exit->setAutoFillBackground(true);
        QPalette shade = m_exit->palette();
        shade.setColor(QPalette::Window, QColor(0, 0, 0, 140));
        m_exit->setPalette(shade);
        root->installEventFilter(this);
        if (engine::Route* route = engine::Route::of(this))
            route->addPopGuard(overlay, [this] {
                m_onExit();
                return true;
            });
        placeOverlay();
        m_player->show();
        overlay->show();
        overlay->raise();
        overlay->setFocus();
    } else {
        root->removeEventFilter(this);
        // The player must leave the overlay before the overlay is deleted, or it would be
        // destroyed as its child.
        adopt(m_player);
        m_player->show();
        delete m_overlay.data();
        // The button died with the overlay, and this plain pointer does not clear itself as a
        // QPointer does.
        m_exit = nullptr;
        relayout();
    }
    resizeWindow(expanded);
}

bool ArticleVideoViewport::eventFilter(QObject* watched, QEvent* event) {
    if (m_overlay && watched == window() && event->type() == QEvent::Resize)
        placeOverlay();
    return Box::eventFilter(watched, event);
}

void ArticleVideoViewport::placeOverlay() {
    const QRect area = window()->rect();
    m_overlay->setGeometry(area);
    if (m_player)
        m_player->setGeometry(area);
    if (m_exit) {
        const QSize size = m_exit->sizeHint()
                               .expandedTo(m_exit->minimumSizeHint())
                               .expandedTo(m_exit->minimumSize());
        // Ten pixels from the top and right edges: a 40-pixel button in a 1280-pixel window starts
        // at x = 1230. raise() keeps it above the player, its sibling.
        m_exit->setGeometry(area.width() - size.width() - 10, 10, size.width(), size.height());
        m_exit->raise();
    }
}

void ArticleVideoViewport::resizeWindow(bool fullScreen) const {
    // A host that refuses, or has no such channel, leaves the window as it is: the overlay
    // still fills it.
    engine::spawn(
        engine::ignoringFailure(platform::service<platform::VideoFullScreen>().set(fullScreen)));
}

} // namespace veltram
