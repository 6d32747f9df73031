#pragma once

#include "engine/ui/card.h"

#include <any>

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

protected:
    /// Closes the route that the dialog stands in.
    void closeWith(std::any result = {});
};

} // namespace veltram::engine
