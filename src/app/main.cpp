#include "app/main.h"

#include "app/app_theme.h"
#include "engine/ui/text.h"
#include "engine/view/run_app.h"

#include <QVBoxLayout>

namespace veltram {

Task<> main(QStringList) {
    engine::installTheme(buildAppTheme());
    auto* root = new QWidget;
    auto* layout = new QVBoxLayout(root);
    layout->addWidget(new engine::Text("Велтрам", engine::textTheme().headlineLarge), 0,
                      Qt::AlignCenter);
    engine::runApp(root);
    co_return;
}

} // namespace veltram
