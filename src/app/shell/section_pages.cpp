#include "app/shell/section_pages.h"

#include <utility>

namespace veltram {

QWidget& SectionPages::ensurePage(AppSection section) {
    QWidget*& page = m_pages[indexOf(section)];
    if (!page) {
        page = m_builder(section, this);
        page->setParent(this);
        page->hide();
    }
    return *page;
}

void SectionPages::showSection(AppSection section) {
    QWidget& page = ensurePage(section);
    const auto previous = std::exchange(m_current, section);
    if (previous && previous != section) {
        QWidget*& left = m_pages[indexOf(*previous)];
        left->hide();
        if (previous == AppSection::shops)
            std::exchange(left, nullptr)->deleteLater();
    }
    page.setGeometry(rect());
    page.show();
}

void SectionPages::resizeEvent(QResizeEvent*) {
    if (m_current)
        ensurePage(*m_current).setGeometry(rect());
}

} // namespace veltram
