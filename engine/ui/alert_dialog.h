#pragma once

#include "engine/ui/card.h"

namespace veltram::engine {

struct AlertDialogOptions {
    QString title;
    QWidget* content = nullptr;
    /// The confirming one last.
    std::vector<QWidget*> actions;
    int maxWidth = 560;
    TextStyle titleStyle = textTheme().headlineSmall;
};

/// The usual panel of a DialogRoute. In a low window the title and the content scroll and the
/// actions stay in reach.
class AlertDialog : public Card {
public:
    explicit AlertDialog(const AlertDialogOptions& options);
};

} // namespace veltram::engine
