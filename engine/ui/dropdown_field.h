#pragma once

#include "engine/ui/form_field.h"

#include <QStringList>

namespace veltram::engine {

class Tappable;
class Text;

/// A field that shows one choice and opens a menu of them; what a choice means is the subclass's.
class DropdownField : public FormField {
    Q_OBJECT

protected:
    DropdownField(const QString& label, QStringList entries);

    /// Shows `text` in the closed field and marks the entry at `index`, if there is one.
    void showChoice(const QString& text, std::optional<int> index);
    /// The user chose that entry; the menu has closed.
    virtual void chosen(int index) = 0;

    void frameTapped() override { openMenu(); }

private:
    DropdownField(const QString& label, QStringList entries, Tappable* button);

    void openMenu();

    QStringList m_entries;
    std::optional<int> m_index;
    Text* m_choice;
};

} // namespace veltram::engine
