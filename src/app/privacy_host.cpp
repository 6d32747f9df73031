#include "app/privacy_host.h"

namespace veltram {

PrivacyHost::PrivacyHost(engine::ValueNotifier<bool>& hidden, QWidget* child, QWidget* parent)
    : SingleChild(parent), m_hidden(hidden) {
    setChild(child);
    m_hidden.watch(child, [child](bool isHidden) { child->setHidden(isHidden); });
}

} // namespace veltram
