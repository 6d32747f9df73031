#pragma once

#include <QWidget>

namespace veltram {

/// The round mark of the author beside the application's name; `size` is its diameter.
class VeltramAvatar : public QWidget {
public:
    explicit VeltramAvatar(int size);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace veltram
