#pragma once

#include "widgets/illustrated_icon/glyph.h"
#include <QWidget>

#include <functional>

namespace veltram {

namespace engine {
class Chip;
class Column;
} // namespace engine

/// An invented example that the privacy cover shows in place of the user's data.
struct PrivacyExample {
    enum Kind { workout, food, body };
    struct Line {
        QString label;
        QString value;
    };

    QString chipLabel;
    QString title;
    QString value;
    QString caption;
    Glyph glyph;
    std::vector<qreal> trend;
    std::vector<Line> lines;

    static const PrivacyExample& of(Kind kind);
    /// The accent of each example; the first is the theme's own.
    static QColor accentOf(Kind kind);
};

/// The line of an example's figures, with the area below it shaded.
class ExampleTrend : public QWidget {
    Q_OBJECT

public:
    ExampleTrend(std::vector<qreal> points, QColor accent);

    /// Where each point stands in an area of `size`.
    static std::vector<QPointF> place(const std::vector<qreal>& points, QSizeF size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<qreal> m_points;
    QColor m_accent;
};

/// What covers the application while personal data is hidden: invented examples that show how it
/// works, and the button that shows the user's own data again.
class PrivacyCover : public QWidget {
    Q_OBJECT

public:
    explicit PrivacyCover(std::function<void()> reveal, QWidget* parent = nullptr);

    PrivacyExample::Kind selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void select(PrivacyExample::Kind kind);

    PrivacyExample::Kind m_selected = PrivacyExample::workout;
    std::vector<engine::Chip*> m_chips;
    engine::Column* m_card;
    QWidget* m_page;
};

} // namespace veltram
