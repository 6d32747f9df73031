#pragma once

#include "engine/ui/flex.h"
#include "recovery/recovery_series.h"

#include <QAbstractSlider>
#include <QPixmap>

#include <functional>
#include <memory>
#include <tuple>

class QPainter;

namespace veltram {

namespace engine {
class Button;
class Text;
} // namespace engine

/// One row of day bars: a bar per day standing on the bottom edge at its share of `max`, a gap
/// for a day without a value, and the selected day under a band.
class RecoveryBars : public QWidget {
    Q_OBJECT

public:
    RecoveryBars(QList<std::optional<qint64>> values, qint64 max, QColor color, int selected);

    void setSelected(int selected);

    /// Where the bar of a day stands and how tall it is, in a strip of that size; none for a gap.
    static std::optional<QRectF> barOf(QSizeF strip, int count, int index, qint64 value,
                                       qint64 max);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter) const;

    QList<std::optional<qint64>> m_values;
    qint64 m_max;
    QColor m_color;
    int m_selected;
    /// What was drawn last, and for which selection, size and colours.
    QPixmap m_drawn;
    std::tuple<int, QSize, QRgb, QRgb, QRgb, QRgb> m_drawnFor;
};

/// A slider over the days of the period, which says the day it stands on.
class RecoveryDaySlider : public QAbstractSlider {
    Q_OBJECT

public:
    explicit RecoveryDaySlider(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int valueAt(qreal x) const;
    QRectF track() const;
};

/// The "По дням" card: sleep, well-being and working sets by day, one day selected.
class RecoveryChart : public engine::Column {
    Q_OBJECT

public:
    RecoveryChart(std::shared_ptr<const RecoverySeries> series,
                  std::function<void(QDate)> onSelect);

    int selected() const { return m_index; }
    void select(int index);

private:
    void refresh();

    std::shared_ptr<const RecoverySeries> m_series;
    std::function<void(QDate)> m_onSelect;
    int m_index;

    std::vector<RecoveryBars*> m_bars;
    std::vector<engine::Text*> m_values;
    RecoveryDaySlider* m_slider;
    engine::Button* m_earlier;
    engine::Button* m_later;
    engine::Text* m_day;
    engine::Text* m_readiness;
    engine::Button* m_open;
};

} // namespace veltram
