#include "app/privacy_host.h"

#include "app/privacy_cover.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/navigator.h"
#include "engine/ui/route.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace veltram {

using namespace engine;

namespace {

/// Takes the top of the root navigator while the data is hidden, so that nothing there can be
/// closed; only the host removes it.
class PrivacyBarrier : public Route {
public:
    PrivacyBarrier() : Route("privacy-barrier") {
        setAttribute(Qt::WA_OpaquePaintEvent);
        addPopGuard(this, [] { return true; });
    }

    bool isPopup() const override { return true; }

protected:
    void install() override {}
    std::optional<Transition> transition(Change) override { return std::nullopt; }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

/// The keys that would close a dialog or go back underneath the cover.
bool closesOrGoesBack(const QKeyEvent& key) {
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
           || (key.key() == Qt::Key_Left && modifiers == Qt::AltModifier)
           || key.key() == Qt::Key_Back;
}

} // namespace

PrivacyHost::PrivacyHost(ValueNotifier<bool>& hidden, QWidget* child,
                         std::shared_ptr<NavigatorObserver> observer, QWidget* parent)
    : PrivacyScope(parent), m_hidden(hidden), m_observer(std::move(observer)) {
    setChild(child);
    // Whoever sets the flag, the cover follows it.
    m_hidden.addListener(this, [this] {
        if (m_hidden.value() && !m_covered)
            hide(m_observer ? m_observer->navigator() : nullptr);
        else if (!m_hidden.value() && m_covered)
            reveal();
    });
    // Rebuilt while hidden: the first frame already shows the cover, and the barrier follows.
    if (m_hidden.value()) {
        m_covered = true;
        m_unpushed = std::make_unique<PrivacyBarrier>();
        afterNextFrame(this, [this, barrier = m_unpushed.get()] {
            if (m_unpushed.get() == barrier && m_observer)
                pushBarrier(m_observer->navigator());
            if (m_cover && !m_cover->isAncestorOf(QApplication::focusWidget()))
                m_cover->setFocus();
        });
    }
    refresh();
}

PrivacyHost::~PrivacyHost() {
    qApp->removeEventFilter(this);
}

void PrivacyHost::hide(Navigator* navigator) {
    if (m_covered)
        return;
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    m_unpushed = std::make_unique<PrivacyBarrier>();
    m_covered = true;
    m_hidden.setValue(true);
    refresh();
    pushBarrier(navigator);
}

void PrivacyHost::reveal() {
    if (!m_covered)
        return;
    m_covered = false;
    // The application comes back before the barrier goes, so that the route under it gives the
    // focus back to the control that had it; the cover lets it go without passing it on.
    if (QWidget* focused = QApplication::focusWidget();
        focused && m_cover && (focused == m_cover || m_cover->isAncestorOf(focused)))
        focused->clearFocus();
    refresh();
    if (m_barrier && m_barrier->isActive())
        m_barrier->navigator()->removeRoute(m_barrier);
    m_barrier = nullptr;
    m_unpushed.reset();
    m_hidden.setValue(false);
}

void PrivacyHost::pushBarrier(Navigator* navigator) {
    if (!navigator || !m_unpushed)
        return;
    m_barrier = &navigator->push(std::move(m_unpushed));
}

void PrivacyHost::refresh() {
    if (child()) {
        // Hidden, the application is also out of the accessibility tree and cannot be pressed
        // there; saying so keeps it out even where something shows a part of it again.
        setAccessibilityHidden(child(), m_covered);
        child()->setVisible(!m_covered);
    }
    if (m_covered && !m_cover) {
        // Made anew each time, so that it always opens on its first example.
        m_cover = new PrivacyCover([this] { reveal(); }, this);
        m_cover->setGeometry(rect());
        m_cover->show();
        m_cover->setFocus();
        qApp->installEventFilter(this);
    } else if (!m_covered && m_cover) {
        qApp->removeEventFilter(this);
        m_cover->hide();
        std::exchange(m_cover, nullptr)->deleteLater();
    }
}

bool PrivacyHost::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!m_cover || !widget || widget->window() != window()
        || !closesOrGoesBack(*static_cast<QKeyEvent*>(event)))
        return false;
    // Taken here, the key neither triggers a shortcut nor reaches anything underneath.
    event->accept();
    return true;
}

void PrivacyHost::resizeEvent(QResizeEvent* event) {
    PrivacyScope::resizeEvent(event);
    if (m_cover)
        m_cover->setGeometry(rect());
}

} // namespace veltram
