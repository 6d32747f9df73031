#pragma once

#include "engine/ui/paragraph.h"
#include "engine/ui/theme.h"

#include <QWidget>

namespace veltram::engine {

/// Gives the widget and its descendants the colour that text without one of its own takes, and
/// that replaces the theme's usual colour of a style (but not one given with `withColor`).
void setTextColor(QWidget* widget, const QColor& color);

/// The colour that text in `style` takes in `widget`, which follows the rules above.
QColor textColorIn(const QWidget* widget, const TextStyle& style);

/// Plain text, never markup: `new Text(title, textTheme().titleLarge, {.maxLines = 2})`.
/// It wraps to the width it is given and asks for no minimum width.
class Text : public QWidget {
    Q_OBJECT

public:
    explicit Text(const QString& text = {}, const TextStyle& style = textTheme().bodyMedium,
                  const TextOptions& options = {}, QWidget* parent = nullptr);

    const QString& text() const { return m_paragraph.text(); }
    void setText(const QString& text);

    const TextStyle& textStyle() const { return m_paragraph.style(); }
    void setTextStyle(const TextStyle& style);

    /// Announces the text as a heading to assistive technology.
    void markAsHeading();
    /// Has assistive technology read the text out when it is shown and whenever it changes
    /// while shown, as a live region: a status line, an error, a result.
    void markAsLive();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Paragraph m_paragraph;
    mutable QSize m_unwrappedSize;
    bool m_live = false;
};

} // namespace veltram::engine
