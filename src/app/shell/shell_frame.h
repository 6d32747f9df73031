#pragma once

#include "app/shell/section_choice.h"
#include "app/shell/shell_layout.h"
#include "engine/ui/flex.h"

namespace veltram {

class PreferredNavigation;

/// Puts the navigation that suits the width and the text size around the shell's content, which
/// stays as it is when the navigation changes.
class ShellFrame : public engine::Column {
public:
    /// `openStartGuide` is offered on every section but the news, whose page offers it itself.
    ShellFrame(SectionChoice choice, QWidget* content, std::function<void()> openStartGuide = {});

    /// Everything under the content; without a bottom bar it has no height.
    QWidget* bottomBar() const { return m_bottom; }
    void setFocusMode(bool focus);
    /// Builds the way to the day's page that the app bar offers on the news section.
    void setTodayShortcut(std::function<QWidget*(bool compact)> build) {
        m_todayShortcut = std::move(build);
    }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateNavigation();
    void showBottomBar(QWidget* standardBar);
    QWidget* buildAppBar() const;

    SectionChoice m_choice;
    std::function<void()> m_openStartGuide;
    std::function<QWidget*(bool compact)> m_todayShortcut;
    bool m_focus = false;
    bool m_compactToday = false;
    /// None until the frame has been given its size.
    std::optional<ShellLayout> m_layout;
    engine::Column* m_top;
    engine::Row* m_side;
    engine::Column* m_bottom;
    PreferredNavigation* m_preferred = nullptr;
};

} // namespace veltram
