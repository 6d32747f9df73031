#pragma once

#include "app/shell/section_choice.h"
#include "engine/runtime/task.h"
#include "engine/ui/flex.h"

namespace veltram {

/// The bottom bar for when six slots are too small: one row that names the current section and
/// opens a sheet with all of them.
class LargeTextNavigation : public engine::Column {
public:
    explicit LargeTextNavigation(const SectionChoice& choice);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// There is no room for glyphs.
    bool compact() const;
    Task<> open();

    SectionChoice m_choice;
    QWidget* m_badge;
};

} // namespace veltram
