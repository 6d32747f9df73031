#pragma once

#include "engine/ui/flex.h"
#include "engine/ui/theme.h"

#include <QPainterPath>

namespace veltram::engine {

/// Content on a rounded surface: the theme's card, or any other panel or badge.
class Card : public Column {
    Q_OBJECT

public:
    explicit Card(QWidget* content, const QMargins& padding = {},
                  const Surface& surface = Theme::current().card);

    /// The room between the border and the content.
    QMargins padding() const { return contentsMargins() - borderWidth(); }
    void setPadding(const QMargins& padding);

    /// What the nearest card around the widget leaves of a shape in the widget's coordinates.
    /// Qt cannot clip children smoothly, so those that paint up to their edges ask.
    static QPainterPath clip(const QWidget* widget, const QPainterPath& shape);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int borderWidth() const;

    Surface m_surface;
};

struct DividerOptions {
    Qt::Orientation orientation = Qt::Horizontal;
    /// How far the line stops short of both ends.
    int indent = 0;
    /// Empty room on each side of the line.
    int margin = 0;
};

/// A thin line in the theme's divider colour.
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(const DividerOptions& options = {});

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace veltram::engine
