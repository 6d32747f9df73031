/*
 * Lets the user order the sections of the bottom bar, move them in and out of it, and save the
 * result. The screen edits its own list, and each edit rebuilds all the controls from that list,
 * the error and the saving flag. Nothing is stored until the save button is pressed. The record
 * key taken when the screen opens ties it to one scope: a choice loaded or saved after the scope
 * has changed is turned away. Work that waits on storage checks that the screen still exists
 * before touching it.
 */
#include "navigation/navigation_settings.h"

#include "engine/ui/app_bar.h"
#include "engine/ui/card.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "navigation/navigation_options.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"

namespace veltram {
namespace {

using namespace engine;

// Shared by the page and the band of the save button, which keeps their edges in line.
constexpr int maxContentWidth = 620;

/// Lays out the content and the buttons of a row on one line, or the buttons under the content
/// when the width is short of `oneLine`.
class SectionRow : public Box {
public:
    // The predicate is asked at each layout with the width at hand, so the form can change as the
    // window is resized.
    SectionRow(QWidget* content, QWidget* buttons, std::function<bool(int width)> compactAt)
        : m_content(content), m_buttons(buttons), m_compactAt(std::move(compactAt)) {
        content->setParent(this);
        buttons->setParent(this);
    }

protected:
    // The width for the one-line form, in which neither part is squeezed.
    int naturalWidth() const override {
        return naturalWidthOf(m_content) + naturalWidthOf(m_buttons);
    }

    // Returns the height used. With a width of 300 and buttons 120 wide, one line gives the
    // content 180 and puts the buttons at x = 180. The compact form gives the content all 300 and
    // puts the buttons below it, again at x = 180, against the right edge.
    int arrange(const LayoutPass& pass) const override {
        const int width = pass.width();
        const int buttonsWidth = naturalWidthOf(m_buttons);
        const int buttonsHeight = heightOf(m_buttons, buttonsWidth);
        if (m_compactAt(width)) {
            const int contentHeight = heightOf(m_content, width);
            pass.place(m_content, {0, 0, width, contentHeight});
            pass.place(m_buttons,
                       {width - buttonsWidth, contentHeight, buttonsWidth, buttonsHeight});
            return contentHeight + buttonsHeight;
        }
        // Buttons wider than the row leave the content no width, never a negative one.
        const int contentWidth = std::max(0, width - buttonsWidth);
        // Both parts get the height of the taller one and start at the same top.
        const int height = std::max(heightOf(m_content, contentWidth), buttonsHeight);
        pass.place(m_content, {0, 0, contentWidth, height});
        pass.place(m_buttons, {contentWidth, 0, buttonsWidth, height});
        return height;
    }

private:
    QWidget* m_content;
    QWidget* m_buttons;
    std::function<bool(int)> m_compactAt;
};

/// The control of that key on screen; the controls of the last build are gone only later.
QWidget* shown(const QWidget* screen, const QString& key) {
    // Just after a rebuild an old and a new control can share one object name, so the first match
    // is not enough and hidden ones are passed over.
    for (QWidget* widget : screen->findChildren<QWidget*>(key)) {
        // Asks about visibility relative to the screen, so the answer does not depend on whether
        // the screen itself is showing.
        if (widget->isVisibleTo(screen))
            return widget;
    }
    return nullptr;
}

} // namespace

// Finishes when the settings page has closed, not when it has opened.
Task<> openNavigationSettings(const QWidget* context) {
    Route& route = Navigator::of(context)->push(std::make_unique<PageRoute>(
        [](QWidget* parent) { return new NavigationSettings(parent); }, "navigationSettings"));
    co_await route.closed();
}

NavigationSettings::NavigationSettings(QWidget* route)
    : m_key(NavigationOptions::recordKey()), m_body(new Column), m_bottom(new Column) {
    setObjectName("navigationSettings");
    auto* bar = new AppBar({
        .leading = new IconButton(Icons::arrowBack, "Назад", closing(route)),
        .title = AppBar::titleText("Нижнее меню", true),
    });
    auto* page = new PageLayout(m_body, maxContentWidth, Qt::AlignTop | Qt::AlignHCenter);
    add(bar);
    add(expanded(page));
    add(m_bottom);
    // Built once before the read starts, so that progress is shown while the store answers.
    rebuild();
    spawn(read());
}

Task<> NavigationSettings::read() {
    // The screen can be closed during the wait; the pointer then turns null and no member may be
    // touched.
    const QPointer self(this);
    try {
        const NavigationOptions options = co_await NavigationOptions::load();
        // A choice that arrives after a change of scope belongs to other settings and is dropped.
        if (!self || NavigationOptions::recordKey() != m_key)
            co_return;
        m_error.reset();
        m_sections = options.sections();
    } catch (const Error&) {
        if (!self)
            co_return;
        // The list is left as it was; while it is empty, rebuild() shows this message with a retry
        // button.
        m_error = "Не удалось прочитать настройки меню";
    }
    rebuild();
}

// Expects index + step to lie within the list, which the disabled arrows at both ends ensure. With
// sections A, B, C, move(0, 1) erases A to leave B, C and inserts it at 1, giving B, A, C.
void NavigationSettings::move(int index, int step) {
    const AppSection section = m_sections[index];
    m_sections.erase(m_sections.begin() + index);
    m_sections.insert(m_sections.begin() + index + step, section);
    // Focus can be set only after this, since the build replaces the pressed arrow. A section that
    // has reached an end has that arrow disabled, so its toggle button takes the focus instead.
    rebuild();
    // The keyboard stays with the section that moved.
    if (QWidget* arrow = shown(this, (step < 0 ? "up-" : "down-") + nameOf(section));
        arrow && arrow->isEnabled())
        arrow->setFocus();
    else if (QWidget* toggle = shown(this, "toggle-" + nameOf(section)))
        toggle->setFocus();
}

void NavigationSettings::toggle(AppSection section) {
    // An erase count of zero means the section was not in the bar, so it joins at the right end.
    // Otherwise the erase itself has already moved it out.
    if (std::erase(m_sections, section) == 0)
        m_sections.push_back(section);
    rebuild();
    if (QWidget* button = shown(this, "toggle-" + nameOf(section)))
        button->setFocus();
}

// A second press during a save does nothing, and an empty list is never sent to the store.
Task<> NavigationSettings::save() {
    if (m_saving || m_sections.empty())
        co_return;
    // Without this check, sections chosen under one scope would be written to the record of
    // another, because save() works out the key anew.
    if (NavigationOptions::recordKey() != m_key) {
        m_error = "Профиль изменился. Откройте настройки заново";
        rebuild();
        co_return;
    }
    // Set before the build, which reads it to disable the list and the button and to change the
    // button's label.
    m_saving = true;
    rebuild();
    const QPointer self(this);
    try {
        const NavigationOptions options(m_sections);
        co_await options.save();
    } catch (const Error&) {
        if (!self)
            co_return;
        m_error = "Не удалось сохранить меню. Попробуйте ещё раз";
        // Cleared only on failure, so the user can try again with the same list. After a success
        // it stays set, and the controls remain disabled while the page closes.
        m_saving = false;
        rebuild();
        co_return;
    }
    if (!self)
        co_return;
    showSnackBar(this, "Меню сохранено");
    Route::of(this)->close();
}

// Redraws everything from the current state. It is also called from the handlers of buttons it
// clears away, which relies on those controls being destroyed later and not at once.
void NavigationSettings::rebuild() {
    m_body->clear();
    m_bottom->clear();
    m_body->setEnabled(!m_saving);
    // An empty list means that nothing has been loaded, as the last section in the bar cannot be
    // removed. The bottom stays empty as well, so there is no save button before a successful
    // read.
    if (m_sections.empty()) {
        if (m_error) {
            m_body->add(new Text(*m_error, textTheme().bodyMedium.withColor(colorScheme().error)));
            auto* retry = new TextButton("Повторить", [this] { spawn(read()); });
            retry->setObjectName("navigation-retry");
            m_body->add(retry);
        } else {
            m_body->add(new LinearProgressIndicator);
        }
        return;
    }

    std::vector<AppSection> other;
    // Walking appSections gives the remaining sections in the default order, not in the order they
    // were removed.
    for (const AppSection section : appSections) {
        if (std::ranges::find(m_sections, section) == m_sections.end())
            other.push_back(section);
    }
    auto* content = new Column({}, {.spacing = 12});
    content->add(new Text("В одно касание", textTheme().titleLarge));
    content->add(new Text("Стрелками задайте порядок слева направо. Кнопка «−» переносит раздел в "
                          "«Ещё». Оставьте внизу хотя бы один раздел."));
    content->add(sectionList(m_sections, true));
    if (!other.empty()) {
        content->add(new Text("В меню «Ещё»", textTheme().titleLarge));
        content->add(sectionList(other, false));
    }
    // Changes only the list on screen. Saving it afterwards removes the stored record, since the
    // list equals the default.
    auto* reset = new TextButton(Icons::restore, "Вернуть стандартное меню", [this] {
        m_sections.assign(appSections.begin(), appSections.end());
        rebuild();
    });
    reset->setObjectName("navigation-reset");
    content->add(new Row({reset}));
    content->add(new Text("Выбор сохраняется на этом устройстве. В широком окне все разделы "
                          "остаются в боковом меню.",
                          textTheme().bodySmall));
    m_body->add(content);

    // The bar's button lines up with the centred list above it.
    auto* bar = new Column({}, {.spacing = 8, .padding = {0, 8, 0, 12}});
    // With a list on screen, an error stands beside the save button and the choices stay in place.
    if (m_error)
        bar->add(new Text(*m_error, textTheme().bodyMedium.withColor(colorScheme().error)));
    auto* saveButton =
        new FilledButton(m_saving ? "Сохраняем…" : "Сохранить меню", [this] { spawn(save()); });
    saveButton->setObjectName("navigation-save");
    saveButton->setEnabled(!m_saving);
    bar->add(saveButton);
    m_bottom->add(pageBand(bar, maxContentWidth));
}

QWidget* NavigationSettings::sectionList(const std::vector<AppSection>& sections, bool inBar) {
    auto* rows = new Column;
    for (int index = 0; index < int(sections.size()); ++index) {
        if (index > 0)
            rows->add(new Divider);
        // Only rows in the bar may take the two-line form: they carry three buttons, the others a
        // single one.
        rows->add(sectionRow(sections[index], index, inBar, inBar));
    }
    return new SurfaceCard(rows, QMargins(12, 4, 4, 4));
}

// The index is captured by the arrows and stays right only because every change of the list
// rebuilds the rows.
QWidget* NavigationSettings::sectionRow(AppSection section, int index, bool inBar,
                                        bool mayCompact) {
    const QString title = titleOf(section);
    const QString name = nameOf(section);
    auto* content = new Row({}, {.spacing = 12});
    if (inBar) {
        auto* position = new Text(QString::number(index + 1),
                                  textTheme().labelLarge.withColor(colorScheme().primary),
                                  {.alignment = Qt::AlignHCenter});
        // A fixed width keeps the icons of all rows in one column, whatever the digits.
        position->setFixedWidth(20);
        content->add(position);
    }
    content->add(new IllustratedIcon(glyphOf(section), 21));
    content->add(expanded(new Text(title, textTheme().titleSmall)));

    auto* buttons = new Row;
    if (inBar) {
        auto* up =
            new IconButton(Icons::arrowUp, title + " выше", [this, index] { move(index, -1); });
        up->setObjectName("up-" + name);
        up->setEnabled(index > 0);
        auto* down =
            new IconButton(Icons::arrowDown, title + " ниже", [this, index] { move(index, 1); });
        down->setObjectName("down-" + name);
        // Compares with m_sections directly, which is the very list being shown when inBar is set.
        down->setEnabled(index + 1 < int(m_sections.size()));
        buttons->add(up);
        buttons->add(down);
    }
    auto* toggleButton =
        inBar ? new IconButton(Icons::removeCircle, "Перенести «" + title + "» в «Ещё»",
                               [this, section] { toggle(section); })
              : new IconButton(Icons::addCircle, "Добавить «" + title + "» в нижнее меню",
                               [this, section] { toggle(section); });
    toggleButton->setObjectName("toggle-" + name);
    // Keeps at least one section in the bar, which both rebuild() and the NavigationOptions
    // constructor depend on.
    if (inBar)
        toggleButton->setEnabled(m_sections.size() > 1);
    else
        toggleButton->setColor(colorScheme().primary);
    buttons->add(toggleButton);

    // The card's inner width, which the compact form is measured against, is the row's own.
    return new SectionRow(content, buttons, [mayCompact](int width) {
        // Only part of the limit grows with the text size. Unscaled it is 144 + 158 = 302, so a
        // row 301 wide breaks in two and one of 302 does not; if the scaler doubles the 158, the
        // limit becomes 460. The scaler is read at each layout, not when the row is built.
        return mayCompact && width < 144 + textScaler().scale(158);
    });
}

NavigationSettingsButton::NavigationSettingsButton()
    : OutlinedButton(new IllustratedIcon(Glyph::dashboard), "Настроить нижнее меню",
                     [this] { spawn(openNavigationSettings(this)); }) {
    setObjectName("navigationSettingsButton");
}

} // namespace veltram
