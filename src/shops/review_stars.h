#pragma once

#include <QWidget>

namespace veltram {

/// One five-pointed star, filled or outlined, drawn in a square.
class ReviewStar : public QWidget {
    Q_OBJECT

public:
    ReviewStar(bool filled, int size, QColor color);

    bool filled() const { return m_filled; }
    void setFilled(bool filled);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_filled;
    QColor m_color;
};

/// Five stars in the primary colour, filled up to the rating; read as "Оценка 4 из 5".
class ReviewStars : public QWidget {
    Q_OBJECT

public:
    explicit ReviewStars(int rating, int size = 18);

    int rating() const { return m_rating; }

private:
    int m_rating;
};

} // namespace veltram
