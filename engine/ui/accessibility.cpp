#include "engine/ui/accessibility.h"

#include "engine/ui/accessible_state.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <map>

namespace veltram::engine {
namespace {

constexpr char roleProperty[] = "veltramAccessibleRole";
constexpr char hiddenProperty[] = "veltramAccessibilityHidden";
constexpr char liveStatusName[] = "veltramLiveStatus";
constexpr char documentProperty[] = "veltramTextDocument";
constexpr char checkedProperty[] = "veltramAccessibleChecked";
constexpr char expandedProperty[] = "veltramAccessibleExpanded";

bool hiddenItself(const QWidget* widget) {
    return widget->property(hiddenProperty).toBool();
}

/// Hidden, or inside something hidden from assistive technology.
bool outOfReach(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (hiddenItself(widget))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

/// What assistive technology sees of a widget's children: those shown and not hidden from it.
QWidgetList readableChildren(const QWidget* widget) {
    QWidgetList children;
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !child->isHidden() && !hiddenItself(child))
            children.append(child);
    }
    return children;
}

/// The first heading inside `widget`, in the order of the widget tree.
QString firstHeading(const QWidget* widget) {
    for (const QWidget* child : readableChildren(widget)) {
        if (child->property(roleProperty).toInt() == QAccessible::Heading)
            return child->accessibleName();
        if (QString inside = firstHeading(child); !inside.isEmpty())
            return inside;
    }
    return {};
}

/// The first text inside `widget` that assistive technology reads, in the order of the widget
/// tree.
QString firstText(const QWidget* widget) {
    for (const QWidget* child : readableChildren(widget)) {
        const QVariant role = child->property(roleProperty);
        if ((role == int(QAccessible::StaticText) || role == int(QAccessible::Heading))
            && !child->accessibleName().isEmpty())
            return child->accessibleName();
        if (QString inside = firstText(child); !inside.isEmpty())
            return inside;
    }
    return {};
}

/// What the texts inside a control say, in reading order: the name of a control that has none
/// of its own.
void collectTexts(const QWidget* widget, QStringList& texts) {
    for (const QWidget* child : readableChildren(widget)) {
        const QVariant role = child->property(roleProperty);
        if (role == int(QAccessible::StaticText) || role == int(QAccessible::Heading)) {
            if (const QString name = child->accessibleName().simplified(); !name.isEmpty())
                texts << name;
        } else
            collectTexts(child, texts);
    }
}

/// Roles whose name a screen reader speaks as the control's own.
bool namedByContent(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonMenu:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ListItem:
        return true;
    default:
        return false;
    }
}

class AccessibleControl : public QAccessibleWidget {
public:
    explicit AccessibleControl(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override {
        const QVariant role = object()->property(roleProperty);
        return role.isValid() ? static_cast<QAccessible::Role>(role.toInt())
                              : QAccessibleWidget::role();
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (button() && button()->isCheckable()) {
            state.selectable = true;
            state.selected = button()->isChecked();
            // A toggle says whether it is on: a chip, an option, a switch.
            const QAccessible::Role kind = role();
            if (kind == QAccessible::Button || kind == QAccessible::CheckBox
                || kind == QAccessible::RadioButton) {
                state.checkable = true;
                state.checked = button()->isChecked();
            }
        }
        if (const QVariant checked = object()->property(checkedProperty); checked.isValid()) {
            state.checkable = true;
            state.checked = checked.toBool();
        }
        if (role() == QAccessible::ButtonMenu)
            state.hasPopup = true;
        if (const QVariant expanded = object()->property(expandedProperty); expanded.isValid()) {
            state.expandable = true;
            state.expanded = expanded.toBool();
            state.collapsed = !expanded.toBool();
        }
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()
            && (role() == QAccessible::Dialog || role() == QAccessible::Pane)) {
            // A dialog, or a page, is named by its title: the first heading, else the first
            // text.
            text = firstHeading(widget());
            return text.isEmpty() ? firstText(widget()) : text;
        }
        if (kind == QAccessible::Name && text.isEmpty() && namedByContent(role())) {
            // A pressable row without a name of its own says what it shows.
            QStringList texts;
            collectTexts(widget(), texts);
            return texts.join(", ");
        }
        // Qt falls back on the tooltip, which for an icon button is its name once more.
        if (kind == QAccessible::Description && widget()->accessibleDescription().isEmpty()
            && text == QAccessibleWidget::text(QAccessible::Name))
            return {};
        return text;
    }

    int childCount() const override { return int(readableChildren(widget()).size()); }

    QAccessibleInterface* child(int index) const override {
        const QWidgetList children = readableChildren(widget());
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        auto* childWidget = qobject_cast<QWidget*>(child->object());
        return childWidget ? int(readableChildren(widget()).indexOf(childWidget)) : -1;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override {
        // What is not on the screen is not pressed, whatever asks: a reader that kept it from
        // before the privacy cover came, a tool that walks hidden parts.
        if (name == pressAction()) {
            if (pressable())
                button()->click();
        } else if (widget()->isVisible() && !outOfReach(widget()))
            QAccessibleWidget::doAction(name);
    }

private:
    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(object()); }
    bool pressable() const {
        return button() && button()->isEnabled() && button()->isVisible() && !outOfReach(widget());
    }
};

/// Keeps what a text document widget needs to describe its blocks, and the blocks' interfaces,
/// which Qt gives no object of their own.
class DocumentExposure : public QObject {
public:
    DocumentExposure(QWidget* widget, TextDocumentSource source)
        : QObject(widget), m_widget(widget), m_source(std::move(source)) {
        widget->setProperty(documentProperty, QVariant::fromValue<QObject*>(this));
    }

    ~DocumentExposure() override {
        if (m_widget)
            m_widget->setProperty(documentProperty, QVariant());
        forget();
    }

    QWidget* widget() const { return m_widget; }
    const QTextDocument* document() const {
        return m_source.document ? m_source.document() : nullptr;
    }
    QRectF blockRect(const QTextBlock& block) const {
        return m_source.blockRect ? m_source.blockRect(block) : QRectF();
    }
    int blockCount() const {
        const QTextDocument* text = document();
        return text ? text->blockCount() : 0;
    }

    QAccessibleInterface* block(int number);
    int readingPoint() const { return m_readingPoint; }
    void setReadingPoint(int position) { m_readingPoint = position; }

private:
    /// A new document, as after a relayout: the old blocks' interfaces go.
    void forget() {
        for (const auto& [number, id] : m_blocks)
            QAccessible::deleteAccessibleInterface(id);
        m_blocks.clear();
    }

    QPointer<QWidget> m_widget;
    TextDocumentSource m_source;
    const QTextDocument* m_shown = nullptr;
    std::map<int, QAccessible::Id> m_blocks;
    int m_readingPoint = -1;
};

DocumentExposure* exposureOf(const QWidget* widget) {
    // Set by the exposure alone, which goes with its widget.
    return widget ? static_cast<DocumentExposure*>(
               widget->property(documentProperty).value<QObject*>())
                  : nullptr;
}

/// One paragraph or heading of an exposed document.
class AccessibleBlock : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    AccessibleBlock(DocumentExposure* owner, int number) : m_owner(owner), m_number(number) {}

    bool isValid() const override { return m_owner && m_number < m_owner->blockCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* above = parent();
        return above ? above->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_owner ? QAccessible::queryAccessibleInterface(m_owner->widget()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && role() == QAccessible::Heading ? content() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRectF area = m_owner->blockRect(block());
        return QRect(m_owner->widget()->mapToGlobal(area.topLeft().toPoint()),
                     area.size().toSize());
    }

    QAccessible::Role role() const override {
        return isValid() && block().blockFormat().headingLevel() > 0 ? QAccessible::Heading
                                                                     : QAccessible::Paragraph;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        state.invisible = !isValid() || !m_owner->widget()->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : nullptr;
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    int cursorPosition() const override {
        if (!isValid())
            return 0;
        const int point = m_owner->readingPoint() - block().position();
        return point >= 0 && point <= characterCount() ? point : 0;
    }
    void setCursorPosition(int position) override {
        if (isValid())
            m_owner->setReadingPoint(block().position() + position);
    }

    QString text(int start, int end) const override {
        return content().mid(start, std::max(0, end - start));
    }
    int characterCount() const override { return int(content().size()); }

    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QTextBlock block() const { return m_owner->document()->findBlockByNumber(m_number); }
    QString content() const {
        if (!isValid())
            return {};
        QString text = block().text();
        text.replace(QChar::LineSeparator, u'\n');
        text.remove(QChar::ObjectReplacementCharacter);
        return text;
    }

    QPointer<DocumentExposure> m_owner;
    int m_number;
};

QAccessibleInterface* DocumentExposure::block(int number) {
    if (document() != m_shown) {
        forget();
        m_shown = document();
    }
    if (number < 0 || number >= blockCount())
        return nullptr;
    auto known = m_blocks.find(number);
    if (known == m_blocks.end()) {
        auto* made = new AccessibleBlock(this, number);
        known = m_blocks.emplace(number, QAccessible::registerAccessibleInterface(made)).first;
    }
    return QAccessible::accessibleInterface(known->second);
}

/// A widget that paints a text document: its children, then the document's blocks.
class AccessibleDocument : public AccessibleControl {
public:
    using AccessibleControl::AccessibleControl;

    int childCount() const override { return AccessibleControl::childCount() + blocks(); }
    QAccessibleInterface* child(int index) const override {
        const int widgets = AccessibleControl::childCount();
        if (index < widgets)
            return AccessibleControl::child(index);
        DocumentExposure* exposure = exposureOf(widget());
        return exposure ? exposure->block(index - widgets) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const int index = AccessibleControl::indexOfChild(child); index >= 0)
            return index;
        for (int number = 0; number < blocks(); ++number) {
            if (this->child(AccessibleControl::childCount() + number) == child)
                return AccessibleControl::childCount() + number;
        }
        return -1;
    }

private:
    int blocks() const {
        const DocumentExposure* exposure = exposureOf(widget());
        return exposure ? exposure->blockCount() : 0;
    }
};

QAccessibleInterface* createInterface(const QString& className, QObject* object) {
    // Qt still asks while a widget is torn down (focus and enter/leave changes, its children
    // going): the role is dropped when the widget reports its destruction, and past ~QWidget
    // the object is no longer a QWidget, so nothing is made for it then. An interface made
    // after destroyed() would stay in Qt's cache with a dangling object.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (object->property(roleProperty).isValid())
        return exposureOf(widget) ? new AccessibleDocument(widget) : new AccessibleControl(widget);
    // A plain widget, which Qt would describe in the same way, also leaves out what is hidden.
    // ~QWidget takes the widget out of its window's focus chain before it reports its
    // destruction; from then on, and for a lone window, Qt's own factory, which can tell, answers.
    const QWidget* next = widget->nextInFocusChain();
    if (className == QLatin1String("QWidget") && next && next != widget)
        return new AccessibleControl(widget);
    return nullptr;
}

void installFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

/// The one notification of a window through which announcements reach assistive technology.
class LiveStatus : public QWidget {
public:
    explicit LiveStatus(QWidget* window) : QWidget(window) {
        setObjectName(liveStatusName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
        setAccessibleRole(this, QAccessible::Notification);
        QWidget::hide();
        // Once read, it leaves the tree, where it would stand with words of the past.
        m_spoken.setSingleShot(true);
        m_spoken.setInterval(std::chrono::seconds(10));
        connect(&m_spoken, &QTimer::timeout, this, &QWidget::hide);
    }

    void say(const QString& text) {
        // Shown anew every time: the same words twice are still two announcements.
        QWidget::hide();
        setAccessibleName(text);
        QWidget::show();
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
        m_spoken.start();
    }

private:
    QTimer m_spoken;
};

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    installFactory();
    const bool known = widget->property(roleProperty).isValid();
    widget->setProperty(roleProperty, static_cast<int>(role));
    if (!known)
        QObject::connect(widget, &QObject::destroyed,
                         [](QObject* gone) { gone->setProperty(roleProperty, QVariant()); });
}

void setAccessibleChecked(QWidget* widget, bool checked) {
    const QVariant before = widget->property(checkedProperty);
    widget->setProperty(checkedProperty, checked);
    if (before.isValid() && before.toBool() != checked && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void setAccessibleExpanded(QWidget* widget, bool expanded) {
    const QVariant before = widget->property(expandedProperty);
    widget->setProperty(expandedProperty, expanded);
    if (before.isValid() && before.toBool() != expanded && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

QAccessible::Role accessibleRoleOf(const QWidget* widget) {
    const QVariant role = widget->property(roleProperty);
    return role.isValid() ? static_cast<QAccessible::Role>(role.toInt()) : QAccessible::NoRole;
}

void setAccessibilityHidden(QWidget* widget, bool hidden) {
    installFactory();
    if (hiddenItself(widget) == hidden)
        return;
    widget->setProperty(hiddenProperty, hidden ? QVariant(true) : QVariant());
    if (QAccessible::isActive() && widget->isVisible()) {
        QAccessibleEvent event(widget, hidden ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }
}

bool isAccessibilityHidden(const QWidget* widget) {
    return outOfReach(widget);
}

void announce(const QWidget* context, const QString& text) {
    if (!context || text.trimmed().isEmpty())
        return;
    QWidget* window = context->window();
    auto* status = window->findChild<LiveStatus*>(liveStatusName, Qt::FindDirectChildrenOnly);
    if (!status)
        status = new LiveStatus(window);
    status->say(text);
}

void announce(QWidget* widget) {
    announce(widget, widget->accessibleName());
}

void exposeTextDocument(QWidget* widget, TextDocumentSource source) {
    delete exposureOf(widget);
    new DocumentExposure(widget, std::move(source));
    setAccessibleRole(widget, QAccessible::Document);
}

void moveReadingPoint(QWidget* widget, int position) {
    DocumentExposure* exposure = exposureOf(widget);
    const QTextDocument* document = exposure ? exposure->document() : nullptr;
    if (!document)
        return;
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid())
        return;
    exposure->setReadingPoint(position);
    QAccessibleInterface* paragraph = exposure->block(block.blockNumber());
    if (!paragraph || !QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent moved(paragraph, position - block.position());
    QAccessible::updateAccessibility(&moved);
}

} // namespace veltram::engine
