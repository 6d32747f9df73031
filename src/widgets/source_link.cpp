#include "widgets/source_link.h"

#include "widgets/open_external.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

template <typename ButtonType>
ButtonType* linkButton(const QString& label, const QString& link) {
    const auto self = std::make_shared<QPointer<QWidget>>();
    auto* button = new ButtonType(new Icon(Icons::openInNew, 18), label, [self, link] {
        if (*self)
            spawn(openExternal(*self, link));
    });
    *self = button;
    return button;
}

} // namespace

TextButton* sourceLinkButton(const QString& label, const QString& link) {
    return linkButton<TextButton>(label, link);
}

OutlinedButton* outlinedSourceLinkButton(const QString& label, const QString& link) {
    return linkButton<OutlinedButton>(label, link);
}

} // namespace veltram
