/*
 * Finds the privacy scope above a widget and builds the two widgets that depend on it: a button
 * that hides personal data, and an app bar that carries this button. Both search again whenever
 * they get a new parent or are shown, since the ancestors may not be in place at construction. The
 * button's search switches its inner icon button, size and focus together. The app bar runs its
 * own search to pick the title variant and the spacing before it.
 */
#include "scopes/privacy.h"

#include "engine/ui/ancestor.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/text.h"

#include <QEvent>

namespace veltram {

using namespace engine;

namespace {

constexpr int hostTitleSpacing = 8;
constexpr int belowRowHeight = 48;

} // namespace

PrivacyScope* PrivacyScope::of(const QWidget* context) {
    return findAncestor<PrivacyScope>(context);
}

// A context with no navigator above it gets null too, so a widget that is not yet placed in a
// route finds no scope here even if one of its ancestors is a scope.
PrivacyScope* PrivacyScope::forRoute(const QWidget* context) {
    const Navigator* nearest = Navigator::of(context);
    if (!nearest || nearest != Navigator::rootOf(context))
        return nullptr;
    return of(context);
}

PrivacyButton::PrivacyButton(bool anyNavigator, QWidget* parent)
    : QWidget(parent), m_anyNavigator(anyNavigator),
      m_button(new IconButton(Icons::visibilityOff, "Скрыть личные данные", [this] {
          // m_scope turns null by itself once the scope is destroyed, and a press then does
          // nothing. The root navigator is passed even when the button stands in a nested one.
          if (m_scope)
              m_scope->hide(Navigator::rootOf(this));
      })) {
    setObjectName("privacyButton");
    m_button->setObjectName("hidePersonalData");
    m_button->setParent(this);
    // Hidden before the first search, so that a search finding nothing matches the current state
    // and returns early.
    m_button->hide();
    findScope();
}

// Zero size without a scope. Otherwise, with an icon hint of 24 and both bounds at 40, expandedTo
// raises the hint to 40 and boundedTo keeps it there.
QSize PrivacyButton::sizeHint() const {
    // The button's own size, which its bounds fix; its hint is only that of its icon.
    return m_scope ? m_button->sizeHint()
                         .expandedTo(m_button->minimumSize())
                         .boundedTo(m_button->maximumSize())
                   : QSize(0, 0);
}

bool PrivacyButton::event(QEvent* event) {
    // Qt sends ParentChange only to the widget that is moved. When an ancestor is attached later,
    // Show is what brings the button here.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        findScope();
    return QWidget::event(event);
}

void PrivacyButton::resizeEvent(QResizeEvent*) {
    m_button->setGeometry(rect());
}

void PrivacyButton::findScope() {
    PrivacyScope* found = m_anyNavigator ? PrivacyScope::of(this) : PrivacyScope::forRoute(this);
    // Comparing pointers is not enough: after the scope is destroyed m_scope already reads null
    // and equals the empty result, while the inner button is still visible. The visibility test
    // lets that case through to the update below.
    if (found == m_scope && m_button->isVisibleTo(this) == bool(found))
        return;
    m_scope = found;
    m_button->setVisible(found);
    setFocusProxy(found ? m_button : nullptr);
    updateGeometry();
}

SensitiveAppBar::SensitiveAppBar(const SensitiveAppBarOptions& options)
    : m_privacy(new PrivacyButton), m_titleSpacing(new QWidget),
      m_plainTitle(AppBar::titleText(options.title)),
      m_fittedTitle(AppBar::titleText(options.title, true)) {
    // The privacy button goes last, after the actions, or stands alone here when the actions get
    // their own row.
    std::vector<QWidget*> top = options.actionsBelow ? std::vector<QWidget*>{} : options.actions;
    top.push_back(m_privacy);
    // Both titles are always in the row and setHosted shows one of them. The bar's own title
    // spacing is 0 because m_titleSpacing takes its place and can change width later.
    auto* title = new Row({m_titleSpacing, expanded(m_plainTitle), expanded(m_fittedTitle)}, {});
    add(new AppBar(
        {.leading = options.leading, .title = title, .actions = top, .titleSpacing = 0}));
    if (options.actionsBelow) {
        auto* below = new Row({}, {.justify = Align::end});
        for (QWidget* action : options.actions)
            below->add(action);
        below->setFixedHeight(belowRowHeight);
        add(below);
    }
    setHosted(false);
}

void SensitiveAppBar::setTitle(const QString& title) {
    // Both copies are kept equal, since a change of scope can swap which one is visible.
    m_plainTitle->setText(title);
    m_fittedTitle->setText(title);
}

bool SensitiveAppBar::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        setHosted(PrivacyScope::forRoute(this));
    return Column::event(event);
}

void SensitiveAppBar::setHosted(bool hosted) {
    m_hosted = hosted;
    m_titleSpacing->setFixedSize(hosted ? hostTitleSpacing : Theme::current().appBar.titleSpacing,
                                 0);
    // A long title shrinks rather than pushing the privacy button away.
    m_plainTitle->setVisible(!hosted);
    m_fittedTitle->setVisible(hosted);
}

} // namespace veltram
