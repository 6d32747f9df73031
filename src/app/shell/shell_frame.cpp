#include "app/shell/shell_frame.h"

#include "app/shell/desktop_sidebar.h"
#include "app/shell/empty_place.h"
#include "app/shell/large_text_navigation.h"
#include "app/shell/preferred_navigation.h"
#include "app/shell/standard_navigation.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/text.h"
#include "scopes/privacy.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/veltram_avatar.h"

#include <QLayout>

namespace veltram {
namespace {

using namespace engine;

} // namespace

QWidget* ShellFrame::buildAppBar() const {
    Text* title = AppBar::titleText("Велтрам", true);
    title->setTextStyle(title->textStyle().withWeight(800).withLetterSpacing(-0.55));
    QWidget* guide = nullptr;
    if (m_openStartGuide) {
        guide =
            new IconButton(new IllustratedIcon(Glyph::compass), "С чего начать", m_openStartGuide);
        guide->setObjectName("startGuide");
    } else {
        guide = emptyPlace("startGuide");
    }
    QWidget* today =
        m_todayShortcut ? m_todayShortcut(m_compactToday) : emptyPlace("todayShortcut");
    // The title beside it already says the name.
    auto* avatar = new VeltramAvatar(36);
    setAccessibilityHidden(avatar);
    auto* bar = new AppBar({
        .leading = avatar,
        .title = title,
        .actions = {new PrivacyButton, today, guide},
        .leadingWidth = 60,
        .titleSpacing = 0,
        .toolbarHeight = 54,
    });
    bar->setObjectName("shellAppBar");
    // Only once it has a parent, where showing it does not make it a window of its own.
    if (m_openStartGuide) {
        m_choice.current.watch(
            guide, [guide](AppSection current) { guide->setVisible(current != AppSection::news); });
    }
    if (m_todayShortcut) {
        m_choice.current.watch(
            today, [today](AppSection current) { today->setVisible(current == AppSection::news); });
    }
    return bar;
}

ShellFrame::ShellFrame(SectionChoice choice, QWidget* content, std::function<void()> openStartGuide)
    : m_choice(std::move(choice)), m_openStartGuide(std::move(openStartGuide)), m_top(new Column),
      m_side(new Row({}, {.align = Align::stretch})), m_bottom(new Column) {
    add(m_top);
    add(expanded(new Row({m_side, expanded(content)}, {.align = Align::stretch})));
    add(m_bottom);
    textScaler().addListener(this, [this] {
        if (m_layout)
            updateNavigation();
    });
}

void ShellFrame::setFocusMode(bool focus) {
    m_focus = focus;
    if (m_layout)
        updateNavigation();
}

void ShellFrame::resizeEvent(QResizeEvent*) {
    updateNavigation();
}

void ShellFrame::updateNavigation() {
    const ShellLayout wanted = shellLayoutFor(width(), textScaler(), m_focus);
    // Below 350 px the bar's "Сегодня" keeps only its icon.
    const bool compactToday = width() < 350 * textScaler().factor();
    const bool todayChanged = std::exchange(m_compactToday, compactToday) != compactToday;
    if (std::exchange(m_layout, wanted) == wanted) {
        if (todayChanged
            && (wanted == ShellLayout::standardBar || wanted == ShellLayout::largeTextBar)) {
            m_top->clear();
            m_top->add(buildAppBar());
            layout()->activate();
        }
        return;
    }
    m_top->clear();
    m_side->clear();
    const bool narrow = wanted == ShellLayout::standardBar || wanted == ShellLayout::largeTextBar;
    if (!narrow) {
        m_bottom->clear();
        m_preferred = nullptr;
    }
    switch (wanted) {
    case ShellLayout::sidebar:
        m_side->add(new DesktopSidebar(m_choice, m_openStartGuide));
        break;
    case ShellLayout::standardBar:
        m_top->add(buildAppBar());
        showBottomBar(new StandardNavigation(m_choice));
        break;
    case ShellLayout::largeTextBar:
        m_top->add(buildAppBar());
        showBottomBar(new LargeTextNavigation(m_choice));
        break;
    case ShellLayout::focus:
        break;
    }
    layout()->activate();
}

/// The user's bar stays while the standard one under it changes, so that it keeps its choice.
void ShellFrame::showBottomBar(QWidget* standardBar) {
    if (m_preferred) {
        m_preferred->setStandardBar(standardBar);
    } else {
        m_preferred = new PreferredNavigation(m_choice, standardBar);
        m_bottom->add(m_preferred);
    }
}

} // namespace veltram
