#pragma once

#include "engine/ui/flex.h"
#include "engine/ui/single_child.h"

#include <QPointer>

namespace veltram {

namespace engine {
class IconButton;
class Navigator;
class Text;
} // namespace engine

/// What screens see of the privacy host above the application: a way to hide personal data.
class PrivacyScope : public engine::SingleChild {
    Q_OBJECT

public:
    using SingleChild::SingleChild;

    /// The nearest scope above `context`.
    static PrivacyScope* of(const QWidget* context);
    /// The same, but only for a context whose nearest navigator is the root one: screens in a
    /// nested navigator offer no privacy button.
    static PrivacyScope* forRoute(const QWidget* context);

    virtual bool isHidden() const = 0;
    /// Covers the application; nothing when it is covered already.
    virtual void hide(engine::Navigator* navigator) = 0;
};

/// The crossed-out eye that hides personal data. Without a privacy scope above it, it takes no
/// room. It looks for the scope once it stands in the window.
class PrivacyButton : public QWidget {
    Q_OBJECT

public:
    /// `anyNavigator`: serve under any scope above, not only in a route of the root navigator.
    explicit PrivacyButton(bool anyNavigator = false, QWidget* parent = nullptr);

    PrivacyScope* scope() const { return m_scope; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void findScope();

    bool m_anyNavigator;
    QPointer<PrivacyScope> m_scope;
    engine::IconButton* m_button;
};

struct SensitiveAppBarOptions {
    /// Before the title, such as the way back.
    QWidget* leading = nullptr;
    QString title;
    std::vector<QWidget*> actions;
    /// The actions in a second row under the title.
    bool actionsBelow = false;
};

/// The app bar of a screen with personal data. Under a privacy scope a privacy button follows its
/// actions and a long title shrinks to leave it room; without one it is a plain app bar.
class SensitiveAppBar : public engine::Column {
    Q_OBJECT

public:
    explicit SensitiveAppBar(const SensitiveAppBarOptions& options);

    PrivacyButton* privacyButton() const { return m_privacy; }
    /// Another title, as a narrow window asks for.
    void setTitle(const QString& title);
    /// Whether a privacy scope serves it, as far as it knows since it was last shown.
    bool hosted() const { return m_hosted; }

protected:
    bool event(QEvent* event) override;

private:
    void setHosted(bool hosted);

    PrivacyButton* m_privacy;
    QWidget* m_titleSpacing;
    engine::Text* m_plainTitle;
    engine::Text* m_fittedTitle;
    bool m_hosted = false;
};

} // namespace veltram
