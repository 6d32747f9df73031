#pragma once

#include "app/shell/section_choice.h"
#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "navigation/navigation_options.h"

#include <QPointer>

namespace veltram {

/// The bottom bar of a narrow window as the user chose it: the chosen sections in their order and
/// "Ещё" for the rest. While the choice is the default, or not yet read, it shows the standard bar
/// that the shell gives it.
class PreferredNavigation : public engine::Column {
public:
    /// Takes ownership of `standardBar`.
    PreferredNavigation(const SectionChoice& choice, QWidget* standardBar);

    /// Shows this bar in place of the last, which is deleted. A change of record scope since the
    /// last reading forgets the choice until that of the new scope has been read.
    void setStandardBar(QWidget* standardBar);

    /// The choice read last; none before the first reading.
    const std::optional<NavigationOptions>& options() const { return m_options; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Entry;

    Task<> refresh();
    /// Shows the standard bar or builds the own one for the choice, the width and the text size.
    void rebuild();
    void present();
    /// Opens the sheet with these sections and acts on what was chosen there.
    Task<> showSheet(NavigationOptions::Sections sections);
    bool largeText() const;
    bool ownBar() const { return m_options && !m_options->standard(); }

    SectionChoice m_choice;
    QPointer<QWidget> m_standard;
    engine::Column* m_own;
    std::vector<Entry*> m_entries;
    QPointer<QWidget> m_currentButton;
    std::optional<NavigationOptions> m_options;
    QString m_key;
    int m_generation = 0;
    /// What the own bar was built for: large text, and slots of at least 48.
    std::optional<std::pair<bool, bool>> m_built;
};

} // namespace veltram
