#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace veltram::engine {

/// Shows how far some work has come or, without a value, that it is going on.
class ProgressIndicator : public QWidget {
    Q_OBJECT

public:
    std::optional<qreal> value() const { return m_value; }
    /// From 0 to 1.
    void setValue(std::optional<qreal> value);

protected:
    explicit ProgressIndicator(std::optional<qreal> value);

    /// The stretch of the whole to colour, as shares of it: fixed, or travelling without a value.
    std::pair<qreal, qreal> span() const;
    /// Goes from 0 to 1 over and over while there is no value.
    qreal phase() const { return m_cycle.currentValue().toReal(); }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<qreal> m_value;
    QVariantAnimation m_cycle;
};

class LinearProgressIndicator : public ProgressIndicator {
    Q_OBJECT

public:
    explicit LinearProgressIndicator(std::optional<qreal> value = {}, int height = 4);

    /// Fills the done share in `color` in place of the theme's.
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_color;
};

class CircularProgressIndicator : public ProgressIndicator {
    Q_OBJECT

public:
    explicit CircularProgressIndicator(std::optional<qreal> value = {}, int diameter = 36);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace veltram::engine
