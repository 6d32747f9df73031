#pragma once

#include "engine/ui/icons.h"
#include "engine/ui/tappable.h"

namespace veltram::engine {

class Row;
class Text;

/// A label with an optional icon before it. Short of room, the label wraps.
class Button : public Tappable {
    Q_OBJECT

public:
    const QString& label() const;
    void setLabel(const QString& label);

    /// Replaces the icon; `{}` removes it.
    void setIcon(AnyIcon icon);

    /// Other colours than the theme's, as for a destructive action.
    void setColors(const QColor& foreground, const QColor& background = {});

    /// Digits of equal width, for a label that counts.
    void setTabularFigures();

    /// Other room around the icon and label than the theme's.
    void setPadding(const QMargins& padding);

protected:
    Button(const ButtonTheme& theme, AnyIcon icon, const QString& label, Action onPressed);

    virtual BorderSide outline() const { return {}; }
    void stateChanged() override;

private:
    qreal m_radius;
    Row* m_content;
    Row* m_iconSlot;
    Text* m_label;
    QColor m_foreground;
    QColor m_background;
};

/// The main action of a page or dialog.
class FilledButton : public Button {
    Q_OBJECT

public:
    explicit FilledButton(const QString& label, Action onPressed = {})
        : FilledButton({}, label, std::move(onPressed)) {}
    FilledButton(AnyIcon icon, const QString& label, Action onPressed = {});
};

/// A filled button of less weight.
class TonalButton : public FilledButton {
    Q_OBJECT

public:
    explicit TonalButton(const QString& label, Action onPressed = {})
        : TonalButton({}, label, std::move(onPressed)) {}
    TonalButton(AnyIcon icon, const QString& label, Action onPressed = {});
};

class OutlinedButton : public Button {
    Q_OBJECT

public:
    explicit OutlinedButton(const QString& label, Action onPressed = {})
        : OutlinedButton({}, label, std::move(onPressed)) {}
    OutlinedButton(AnyIcon icon, const QString& label, Action onPressed = {});

protected:
    BorderSide outline() const override;
};

class TextButton : public Button {
    Q_OBJECT

public:
    explicit TextButton(const QString& label, Action onPressed = {})
        : TextButton({}, label, std::move(onPressed)) {}
    TextButton(AnyIcon icon, const QString& label, Action onPressed = {});
};

/// A round button with an icon alone; its tooltip is also its accessible name.
class IconButton : public Tappable {
    Q_OBJECT

public:
    IconButton(AnyIcon icon, const QString& tooltip, Action onPressed = {});

    void setIcon(AnyIcon icon, const QString& tooltip);
    void setColor(const QColor& color);

protected:
    void stateChanged() override;

private:
    Row* m_iconSlot;
    QColor m_color = colorScheme().onSurfaceVariant;
};

} // namespace veltram::engine
