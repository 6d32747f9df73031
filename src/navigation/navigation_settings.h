#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "routes/app_section.h"

#include <QPointer>

namespace veltram {

/// Opens the choice of the bottom bar's sections over the nearest navigator; finishes when it has
/// closed.
Task<> openNavigationSettings(const QWidget* context);

/// Where the user chooses which sections stand in the bottom bar and in which order. It edits a
/// copy of the choice and stores it on "Сохранить меню", in the record scope it was opened in.
class NavigationSettings : public engine::Column {
public:
    explicit NavigationSettings(QWidget* route);

private:
    Task<> read();
    Task<> save();
    void move(int index, int step);
    void toggle(AppSection section);
    void rebuild();
    QWidget* sectionList(const std::vector<AppSection>& sections, bool inBar);
    QWidget* sectionRow(AppSection section, int index, bool inBar, bool compact);

    /// Names the record scope the screen was opened in.
    const QString m_key;
    std::vector<AppSection> m_sections;
    bool m_saving = false;
    std::optional<QString> m_error;
    engine::Column* m_body;
    engine::Column* m_bottom;
};

/// The way into the choice of the bottom bar from the profile.
class NavigationSettingsButton : public engine::OutlinedButton {
public:
    NavigationSettingsButton();
};

} // namespace veltram
