#pragma once

#include "engine/ui/icons.h"
#include "engine/ui/tappable.h"

namespace veltram::engine {

class Text;

struct ChipOptions {
    QString label;
    /// The owner answers with `setSelected`.
    Action onTap;
    bool selected = false;
    bool showCheckmark = true;
    /// Before the label, unless the check mark stands there.
    AnyIcon icon;
};

/// A compact choice, filter or action.
class Chip : public Tappable {
    Q_OBJECT

public:
    explicit Chip(const ChipOptions& options);

protected:
    void stateChanged() override;

private:
    QWidget* m_checkmark;
    QWidget* m_icon;
    Text* m_label;
};

} // namespace veltram::engine
