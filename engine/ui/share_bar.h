#pragma once

#include <QColor>
#include <QWidget>

namespace veltram::engine {

struct ShareBarStyle {
    /// The bar's height, which the fill takes too.
    int height = 8;
    /// The corners of the track and of the fill.
    qreal radius = 4;
    QColor track;
    QColor fill;
    /// The least length of a fill above nothing, so that a small share still shows a rounded end.
    qreal least = 0;
    /// The fill is the track's own start, cut square at the share, instead of a rounded bar.
    bool cut = false;
};

/// A share of a whole, filled from the start of a track as wide as the bar. A share of nothing or
/// less fills nothing; one above 1 runs past the end and is cut off there, so a caller that can
/// exceed the whole clamps it.
class ShareBar : public QWidget {
    Q_OBJECT

public:
    ShareBar(qreal share, ShareBarStyle style);

    qreal share() const { return m_share; }
    void setShare(qreal share);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_share;
    ShareBarStyle m_style;
};

} // namespace veltram::engine
