#pragma once

#include "engine/ui/box.h"

#include <QString>

#include <utility>
#include <vector>

namespace veltram {

namespace engine {
class Text;
} // namespace engine

/// A few figures of a workout as labels and values, formatted by the caller: side by side, the
/// first taking 4 shares of the width and every other 3, or one under the other below 296
/// logical pixels, scaled by the text.
class WorkoutMetrics : public engine::Box {
    Q_OBJECT

public:
    using Items = std::vector<std::pair<QString, QString>>;

    explicit WorkoutMetrics(const Items& items);

    /// Shows other values; the same labels keep their widgets.
    void setItems(const Items& items);
    bool narrowAt(int width) const;

protected:
    int naturalWidth() const override;
    int arrange(const engine::LayoutPass& pass) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        engine::Text* label;
        engine::Text* value;
    };

    void restyle(bool narrow);

    std::vector<Item> m_items;
    std::optional<bool> m_narrow;
};

} // namespace veltram
