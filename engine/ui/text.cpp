#include "engine/ui/text.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/text_scaler.h"

#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace veltram::engine {
namespace {

/// Marks a widget whose palette carries a text colour that `setTextColor` gave it.
constexpr char textColorSet[] = "veltramTextColor";

bool textColorSetAround(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (widget->property(textColorSet).toBool())
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

/// What the live texts of a window last said, by their key (`objectName`, else their words), so
/// that a rebuild that puts the same words back in their place says nothing.
class LiveTexts : public QObject {
public:
    static LiveTexts* of(QWidget* window) {
        // Only this class makes objects of that name, which are no widgets.
        auto* texts = window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
        return texts && !texts->isWidgetType() ? static_cast<LiveTexts*>(texts)
                                               : new LiveTexts(window);
    }

    /// Whether a live text just shown under `key` says something new; from now on it is said.
    bool says(const QString& key, const QString& words) {
        Entry& entry = m_entries[key];
        ++entry.shown;
        return std::exchange(entry.words, words) != words;
    }
    void said(const QString& key, const QString& words) {
        if (const auto entry = m_entries.find(key); entry != m_entries.end())
            entry->words = words;
    }
    /// A live text under `key` left: once none is left after the event that took it, the words
    /// are forgotten, and the next that appears there is read out.
    void left(const QString& key) {
        const auto entry = m_entries.find(key);
        if (entry == m_entries.end() || --entry->shown > 0)
            return;
        QTimer::singleShot(0, this, [this, key] {
            if (const auto gone = m_entries.find(key); gone != m_entries.end() && gone->shown <= 0)
                m_entries.erase(gone);
        });
    }

private:
    static constexpr char name[] = "veltramLiveTexts";

    explicit LiveTexts(QWidget* window) : QObject(window) { setObjectName(name); }

    struct Entry {
        QString words;
        int shown = 0;
    };
    QHash<QString, Entry> m_entries;
};

/// What a live text keeps for its window's record: where it said its words, and whether it was
/// hidden itself (not with what holds it).
class LiveTextState : public QObject {
public:
    static constexpr char name[] = "veltramLiveTextState";

    explicit LiveTextState(QObject* text) : QObject(text) { setObjectName(name); }
    ~LiveTextState() override {
        if (texts)
            texts->left(key);
    }

    QPointer<LiveTexts> texts;
    QString key;
    bool hiddenItself = false;
};

LiveTextState* liveStateOf(const QObject* text) {
    auto* state = text->findChild<QObject*>(LiveTextState::name, Qt::FindDirectChildrenOnly);
    return state && !state->isWidgetType() ? static_cast<LiveTextState*>(state) : nullptr;
}

} // namespace

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette;
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colorScheme().disabledContent());
    widget->setPalette(palette);
    widget->setProperty(textColorSet, true);
    widget->update();
}

QColor textColorIn(const QWidget* widget, const TextStyle& style) {
    const QColor around = widget->palette().color(QPalette::WindowText);
    if (!style.color.isValid())
        return around;
    if (style.themeColor && textColorSetAround(widget))
        return around;
    return style.color;
}

Text::Text(const QString& text, const TextStyle& style, const TextOptions& options, QWidget* parent)
    : QWidget(parent), m_paragraph(text, style, options) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(text);
    textScaler().addListener(this, [this] { refresh(); });
}

void Text::setText(const QString& text) {
    if (text == this->text())
        return;
    m_paragraph = Paragraph(text, textStyle(), m_paragraph.options());
    setAccessibleName(text);
    refresh();
    if (m_live && isVisible()) {
        if (LiveTextState* state = liveStateOf(this); state && state->texts)
            state->texts->said(state->key, text);
        announce(this, text);
    }
}

void Text::setTextStyle(const TextStyle& style) {
    if (style == textStyle())
        return;
    m_paragraph = Paragraph(text(), style, m_paragraph.options());
    refresh();
}

void Text::markAsHeading() {
    setAccessibleRole(this, QAccessible::Heading);
}

void Text::markAsLive() {
    if (!std::exchange(m_live, true))
        new LiveTextState(this);
}

bool Text::event(QEvent* event) {
    LiveTextState* state = m_live ? liveStateOf(this) : nullptr;
    if (state && event->type() == QEvent::Hide)
        state->hiddenItself = isHidden();
    // Shown by itself, not with its window: a message that appears, or that comes back, is read
    // out; one that a rebuild puts anew where the same words stood is not, and neither is one
    // shown again with what holds it.
    if (state && event->type() == QEvent::Show && !event->spontaneous()) {
        if (!state->texts) {
            state->texts = LiveTexts::of(window());
            state->key = objectName().isEmpty() ? text() : objectName();
            if (state->texts->says(state->key, text()))
                announce(this, text());
        } else if (std::exchange(state->hiddenItself, false)) {
            state->texts->said(state->key, text());
            announce(this, text());
        }
    }
    return QWidget::event(event);
}

QSize Text::sizeHint() const {
    if (!m_unwrappedSize.isValid())
        m_unwrappedSize = m_paragraph.pixelSize();
    return m_unwrappedSize;
}

QSize Text::minimumSizeHint() const {
    return {0, m_paragraph.options().scaleDown ? 0 : sizeHint().height()};
}

int Text::heightForWidth(int width) const {
    return width >= sizeHint().width() ? sizeHint().height()
                                       : m_paragraph.pixelSize(width).height();
}

void Text::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_paragraph.paintIn(painter, rect(), textColorIn(this, textStyle()));
}

void Text::refresh() {
    m_unwrappedSize = {};
    updateGeometry();
    update();
}

} // namespace veltram::engine
