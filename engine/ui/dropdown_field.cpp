/*
 * Shows a choice in a form field and opens a menu of the entries when the field's button is
 * clicked. openMenu builds the Menu inside a new route; a tapped tile closes that route with its
 * index, and the coroutine awaitChoice, waiting for that result, hands the index to chosen.
 * showChoice sets the displayed text and the index that the next menu marks as current.
 */
#include "engine/ui/dropdown_field.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace veltram::engine {
namespace {

constexpr int menuMaxHeight = 340;

/// The open list, on the surface that every menu gets. It closes its route with the index of the
/// entry that was chosen.
class Menu : public Column {
public:
    Menu(const QStringList& entries, std::optional<int> current, const TypedRoute<int>& route) {
        setObjectName(menuKey);
        auto* list = new Column({}, {.padding = insets(0, 6)});
        for (int index = 0; index < entries.size(); ++index) {
            auto* tile = new ListTile({.title = entries[index],
                                       .onTap = route.closing(index),
                                       .selected = index == current,
                                       .selectedFill = withOpacity(colorScheme().primary, 0.12),
                                       .minHeight = 44});
            setAccessibleRole(tile, QAccessible::MenuItem);
            list->add(tile);
            // Without a current choice the first tile takes the focus, though it is not marked
            // selected. openMenu opens nothing for an empty list, so that tile exists.
            if (index == current.value_or(0))
                m_initial = tile;
        }
        m_view = new ScrollView(list);
        add(expanded(m_view));
        // Seven tiles of 44 with 6 above and below make 320 and fit; an eighth makes 364, and the
        // list scrolls.
        setMaximumHeight(menuMaxHeight);
        setAccessibleRole(this, QAccessible::PopupMenu);
    }

    void revealCurrent() {
        m_initial->setFocus();
        m_view->ensureWidgetVisible(m_initial);
    }

    static constexpr char menuKey[] = "dropdownMenu";

private:
    ScrollView* m_view;
    QWidget* m_initial = nullptr;
};

// The parameters are taken by value because the coroutine still needs them after openMenu has
// returned and its temporaries are gone. A menu closed without a choice gives no index, and
// onChosen is not called.
Task<> awaitChoice(TypedRoute<int> menu, QObject* field, std::function<void(int)> onChosen) {
    const std::optional<int> index = co_await guarded(field, menu.result());
    if (index)
        onChosen(*index);
}

} // namespace

DropdownField::DropdownField(const QString& label, QStringList entries)
    : DropdownField(label, std::move(entries), new Tappable) {}

DropdownField::DropdownField(const QString& label, QStringList entries, Tappable* button)
    : FormField({.label = label, .suffix = Icons::dropDown}, button), m_entries(std::move(entries)),
      m_choice(new Text({}, textTheme().bodyLarge, {.maxLines = 1})) {
    // The frame shows the hover and the focus.
    button->setInk({.hover = Qt::transparent, .focus = Qt::transparent, .ripple = Qt::transparent});
    button->setContent(m_choice);
    setAccessibleRole(button, QAccessible::ComboBox);
    connect(button, &Tappable::clicked, this, &DropdownField::openMenu);
    setTextColor(m_choice, colorScheme().onSurface);
    frame()->setCursor(Qt::PointingHandCursor);
}

// The text does not depend on the index: without one it is still shown, and the menu marks no
// entry.
void DropdownField::showChoice(const QString& text, std::optional<int> index) {
    m_index = index;
    m_choice->setText(text);
    setFilled(!text.isEmpty());
}

void DropdownField::openMenu() {
    if (m_entries.isEmpty())
        return;
    setFocus();
    const auto route = showMenu<int>(
        frame(), [this](TypedRoute<int> route) { return new Menu(m_entries, m_index, route); });
    // Found by its key: without a meta-object of its own it would be taken for any column.
    static_cast<Menu*>(route->findChild<QWidget*>(Menu::menuKey))->revealCurrent();
    spawn(awaitChoice(route, this, [this](int index) { chosen(index); }));
}

} // namespace veltram::engine
