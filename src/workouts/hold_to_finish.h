#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/tappable.h"

#include <QTimer>
#include <QVariantAnimation>

namespace veltram {

namespace engine {
class Text;
} // namespace engine

/// The finish button of a running workout. A pointer must hold it for half a second and let go
/// over it; a short tap only explains that. The keyboard and assistive technology get a question
/// instead. Without a callback it is disabled and shows its label alone.
class HoldToFinish : public engine::Tappable {
    Q_OBJECT

public:
    static constexpr int holdMilliseconds = 500;

    HoldToFinish(std::function<void()> onFinish, const QString& label);

    /// A change of the callback to none or of the label cancels a hold.
    void setState(std::function<void()> onFinish, const QString& label);

    bool armed() const { return m_armed; }
    bool holding() const { return m_holding; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void stateChanged() override;

private:
    void reset();
    void activate();
    Task<> confirm();
    void refresh();

    std::function<void()> m_onFinish;
    QString m_label;
    engine::Text* m_title;
    engine::Text* m_hint;
    QVariantAnimation m_progress;
    QTimer m_longPress;
    bool m_holding = false;
    bool m_armed = false;
    bool m_fromPointer = false;
    bool m_confirming = false;
};

} // namespace veltram
