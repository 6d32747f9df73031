#pragma once

// What the plate pages draw: the plate chip, the loaded barbell and the loading diagram.

#include "engine/ui/box.h"
#include "engine/ui/flex.h"
#include "gym/plate_kit.h"

#include <QWidget>

class QPainter;

namespace veltram {

/// A ring 15 × 15 and 5 wide in the colour of a plate size.
class PlateDot : public QWidget {
    Q_OBJECT

public:
    explicit PlateDot(int size);

    QSize sizeHint() const override { return {15, 15}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
};

/// Paints the bar with one side's plates and their mirror image into `size`: the grip, the
/// sleeves and collars in steel, the plates heaviest first from the collar outwards, thinner
/// when many would run off the sleeve.
void paintBarbell(QPainter& painter, QSizeF size, const PlateLoad& load);

/// The barbell drawing, 104 high over the full width.
class BarbellDrawing : public QWidget {
    Q_OBJECT

public:
    explicit BarbellDrawing(PlateLoad load);

    const PlateLoad& load() const { return m_load; }
    /// Repaints only for another loading.
    void setLoad(PlateLoad load);

    QSize sizeHint() const override { return {320, height}; }

    static constexpr int height = 104;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlateLoad m_load;
};

/// A loading: the total, what it is made of, the barbell and one chip per size on each side.
class PlateDiagram : public engine::Column {
    Q_OBJECT

public:
    PlateDiagram(const PlateLoad& load, int bar);
};

/// The bottom bar of a plate page: the button as wide as the page's content, at most `maxWidth`.
class PlateBottomBar : public engine::Box {
public:
    PlateBottomBar(QWidget* button, int maxWidth);

protected:
    int naturalWidth() const override;
    int arrange(const engine::LayoutPass& pass) const override;

private:
    QWidget* m_button;
    int m_maxWidth;
};

} // namespace veltram
