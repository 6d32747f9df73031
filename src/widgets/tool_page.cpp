#include "widgets/tool_page.h"

#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/text.h"
#include "scopes/privacy.h"

#include <QPointer>

#include <algorithm>

namespace veltram {

using namespace engine;

QWidget* backButton() {
    const auto self = std::make_shared<QPointer<QWidget>>();
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = *self ? Navigator::of(*self) : nullptr)
            navigator->maybePop();
    });
    *self = back;
    back->setObjectName("toolBack");
    return back;
}

ToolPage::ToolPage(const QString& title) {
    setObjectName("toolPage");
    add(new AppBar({.leading = backButton(), .title = AppBar::titleText(title, true)}));
}

QWidget* named(QWidget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

SensitivePage::SensitivePage(const QString& title, QWidget* body) {
    setObjectName("sensitivePage");
    add(new SensitiveAppBar({.leading = backButton(), .title = title}));
    add(expanded(body));
}

void ToolPage::setBody(QWidget* body) {
    add(expanded(body));
}

void Stretchable::setStretched(bool stretched) {
    if (std::exchange(m_stretched, stretched) != stretched)
        relayout();
}

int Stretchable::arrange(const LayoutPass& pass) const {
    const int width = m_stretched ? pass.width() : std::min(pass.width(), naturalWidthOf(m_child));
    const int height = heightOf(m_child, width);
    pass.place(m_child, {0, 0, width, height});
    return height;
}

QWidget* verticalGap(int height) {
    auto* gap = new QWidget;
    gap->setFixedHeight(height);
    return gap;
}

ValueGrid::ValueGrid(std::function<int(int width)> columnsFor, int columnGap, int rowGap,
                     ValueGridOptions options)
    : m_columnsFor(std::move(columnsFor)), m_columnGap(columnGap), m_rowGap(rowGap),
      m_options(options) {}

int ValueGrid::arrange(const LayoutPass& pass) const {
    const int columns = std::max(1, m_columnsFor(pass.width()));
    const int width = (pass.width() - m_columnGap * (columns - 1)) / columns;
    const std::vector<FlexChild> cells = entries();
    std::vector<int> heights;
    for (const FlexChild& cell : cells)
        heights.push_back(heightOf(cell.widget, width));
    if (m_options.evenRows) {
        for (std::size_t first = 0; first < cells.size(); first += std::size_t(columns)) {
            const auto begin = heights.begin() + std::ptrdiff_t(first);
            const auto end = heights.begin()
                             + std::ptrdiff_t(std::min(cells.size(), first + std::size_t(columns)));
            std::fill(begin, end, *std::max_element(begin, end));
        }
    }
    int column = 0;
    int top = 0;
    int bottom = 0;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        if (column == columns) {
            column = 0;
            top = bottom + m_rowGap;
        }
        const int left = column++ * (width + m_columnGap);
        pass.place(cells[index].widget, {left, top, width, heights[index]});
        bottom = std::max(bottom, top + heights[index]);
    }
    return bottom;
}

} // namespace veltram
