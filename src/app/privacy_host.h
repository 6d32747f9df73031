#pragma once

#include "engine/runtime/notifier.h"
#include "scopes/privacy.h"

#include <memory>

namespace veltram {

namespace engine {
class NavigatorObserver;
class Route;
} // namespace engine

class PrivacyCover;

/// Covers the whole application with invented examples while the privacy flag is set. The
/// application underneath keeps its state but is not drawn and gets no input, focus or
/// accessibility; a barrier that cannot be closed stands on top of its root navigator.
class PrivacyHost : public PrivacyScope {
    Q_OBJECT

public:
    /// `observer` tells the root navigator, on which a host made while hidden puts its barrier.
    PrivacyHost(engine::ValueNotifier<bool>& hidden, QWidget* child,
                std::shared_ptr<engine::NavigatorObserver> observer, QWidget* parent);
    ~PrivacyHost() override;

    /// The flag belongs to the app object and outlives every change of account.
    engine::ValueNotifier<bool>& hidden() const { return m_hidden; }

    bool isHidden() const override { return m_covered; }
    void hide(engine::Navigator* navigator) override;
    /// Shows the application again.
    void reveal();

    PrivacyCover* cover() const { return m_cover; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void pushBarrier(engine::Navigator* navigator);

    engine::ValueNotifier<bool>& m_hidden;
    std::shared_ptr<engine::NavigatorObserver> m_observer;
    bool m_covered = false;
    /// The barrier before it stands on a navigator.
    std::unique_ptr<engine::Route> m_unpushed;
    QPointer<engine::Route> m_barrier;
    PrivacyCover* m_cover = nullptr;
};

} // namespace veltram
