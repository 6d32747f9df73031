#include "engine/ui/form_field.h"

#include "engine/runtime/text_checks.h"
#include "engine/ui/animated_value.h"
#include "engine/ui/painting.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace veltram::engine {
namespace {

using namespace std::chrono_literals;

constexpr auto floatDuration = 170ms;
constexpr qreal floatingScale = 0.75;
/// Between the floating label and the ends of the border that it interrupts.
constexpr int labelGap = 4;
constexpr int iconAreaWidth = 48;

const TextFieldTheme& fieldTheme() {
    return Theme::current().textField;
}

QWidget* iconArea(QWidget* icon, const QMargins& padding) {
    if (!icon)
        return nullptr;
    auto* area = new Row({icon}, {.justify = Align::center, .padding = padding});
    area->setMinimumWidth(iconAreaWidth);
    IconTheme{.color = fieldTheme().prefixIcon}.applyTo(area);
    return area;
}

} // namespace

class FormField::Frame : public Row {
public:
    Frame(FormField& field, const FieldDecoration& decoration, QWidget* input)
        : m_field(field), m_input(input), m_label(decoration.label, labelStyle(), {.maxLines = 1}),
          m_floatingLabel(decoration.label, floatingLabelStyle(), {.maxLines = 1}) {
        QMargins padding = fieldTheme().contentPadding;
        if (decoration.prefixIcon.widget)
            padding.setLeft(0);
        if (decoration.suffix.widget)
            padding.setRight(0);
        add(iconArea(decoration.prefixIcon.widget, insets(4, 0)));
        add(expanded(padded(input, padding)));
        add(iconArea(decoration.suffix.widget, insets(8, 0)));
        setAttribute(Qt::WA_Hover);
        input->installEventFilter(this);
        makeRoomForLabel();
        textScaler().addListener(this, [this] { makeRoomForLabel(); });
    }

    void setFilled(bool filled) {
        m_filled = filled;
        moveLabel();
    }

    void setLabel(const QString& label) {
        if (label == m_label.text())
            return;
        m_label = Paragraph(label, labelStyle(), {.maxLines = 1});
        m_floatingLabel = Paragraph(label, floatingLabelStyle(), {.maxLines = 1});
        makeRoomForLabel();
        update();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            m_focused = event->type() == QEvent::FocusIn;
            moveLabel();
        }
        return false;
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        m_input->setFocus(Qt::MouseFocusReason);
        m_field.frameTapped();
    }

    void paintEvent(QPaintEvent*) override {
        const TextFieldTheme& theme = fieldTheme();
        QPainter painter(this);
        paintSurface(painter, contentsRect(), {.color = theme.fill, .radius = theme.radius});
        if (underMouse() && isEnabled()) {
            paintSurface(
                painter, contentsRect(),
                {.color = withOpacity(colorScheme().onSurface, 0.04), .radius = theme.radius});
        }
        const QRect notch = m_label.text().isEmpty() ? QRect() : paintLabel(painter);
        painter.setClipRegion(QRegion(rect()) - notch);
        paintSurface(painter, contentsRect(), {.radius = theme.radius, .border = border()});
    }

private:
    // The colour depends on the state, so it is given when the labels are painted.
    static TextStyle labelStyle() { return fieldTheme().label.withColor({}); }
    static TextStyle floatingLabelStyle() {
        const TextStyle& style = fieldTheme().floatingLabel;
        return style.withSize(style.size * floatingScale).withColor({});
    }

    bool hasError() const { return !m_field.errorText().isEmpty(); }

    BorderSide border() const {
        const TextFieldTheme& theme = fieldTheme();
        if (!isEnabled())
            return {colorScheme().disabledContainer()};
        if (hasError())
            return m_focused ? theme.focusedErrorBorder : theme.errorBorder;
        return m_focused ? theme.focusedBorder : theme.border;
    }

    QColor labelColor(bool floating) const {
        const TextFieldTheme& theme = fieldTheme();
        if (!isEnabled())
            return colorScheme().disabledContent();
        if (!floating)
            return theme.label.color;
        return hasError()  ? theme.errorLabel
               : m_focused ? theme.focusedLabel
                           : theme.floatingLabel.color;
    }

    /// The floating label straddles the top border, and a widget cannot paint outside itself.
    void makeRoomForLabel() {
        const qreal overhang = textScaler().scale(m_floatingLabel.style().size) / 2;
        setContentsMargins(0, m_label.text().isEmpty() ? 0 : qCeil(overhang), 0, 0);
    }

    void moveLabel() {
        m_lift.animateTo(m_focused || m_filled ? 1 : 0, floatDuration);
        update();
    }

    /// Returns the stretch of the border that must stay clear.
    QRect paintLabel(QPainter& painter) const {
        const QRect resting(m_input->mapTo(this, QPoint()), m_input->size());
        const qreal lift = m_lift.value();
        if (lift == 0) {
            m_label.paint(painter, resting, labelColor(false));
            return {};
        }
        const int left = fieldTheme().contentPadding.left();
        const QSizeF size = m_floatingLabel.size(width() - 2 * left);
        const qreal scale = std::lerp(1 / floatingScale, 1.0, lift);
        const qreal middle =
            std::lerp(QRectF(resting).center().y(), qreal(contentsRect().top()), lift);
        painter.save();
        painter.translate(std::lerp(qreal(resting.left()), qreal(left), lift),
                          std::round(middle - size.height() * scale / 2));
        painter.scale(scale, scale);
        m_floatingLabel.paint(painter, QRectF(0, 0, width() - 2 * left, size.height()),
                              labelColor(true));
        painter.restore();
        return {left - labelGap, 0, qRound((size.width() + 2 * labelGap) * lift), resting.top()};
    }

    FormField& m_field;
    QWidget* m_input;
    Paragraph m_label;
    Paragraph m_floatingLabel;
    bool m_focused = false;
    bool m_filled = false;
    AnimatedValue m_lift{this};
};

namespace {

/// The note under a field wraps at the field's width. Only the explanation asks for room: an error
/// that asked for its line's width would widen what holds the field, a dialog, as it appears.
class FieldNotes : public Column {
public:
    explicit FieldNotes(QString helper)
        : Column({}, {.padding = insets(fieldTheme().contentPadding.left(), 0)}),
          m_helper(std::move(helper)) {}

protected:
    int naturalWidth() const override {
        if (m_helper.isEmpty())
            return 0;
        const QMargins padding = contentsMargins();
        return Paragraph(m_helper, textTheme().bodySmall).pixelSize().width() + padding.left()
               + padding.right();
    }

private:
    QString m_helper;
};

} // namespace

FormField::FormField(const FieldDecoration& decoration, QWidget* input)
    : m_helper(decoration.helper), m_errorMaxLines(decoration.errorMaxLines), m_input(input),
      m_frame(new Frame(*this, decoration, input)), m_notes(new FieldNotes(decoration.helper)) {
    add(m_frame);
    add(m_notes);
    setFocusProxy(input);
    input->setAccessibleName(decoration.label);
    showNote();
}

bool FormField::validate() {
    setErrorText(check());
    return m_error.isEmpty();
}

void FormField::setErrorText(const QString& error) {
    if (std::exchange(m_error, error) == error)
        return;
    showNote();
    m_frame->update();
}

QWidget* FormField::frame() const {
    return m_frame;
}

void FormField::setLabel(const QString& label) {
    m_frame->setLabel(label);
}

void FormField::setFilled(bool filled) {
    m_frame->setFilled(filled);
}

void FormField::showCounter(int limit) {
    if (m_counter)
        return;
    m_limit = limit;
    m_counter = new Text({}, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant),
                         {.alignment = Qt::AlignRight});
    m_counter->setObjectName("fieldCounter");
    // At the end of the line, under the end of the input.
    const QMargins& inside = fieldTheme().contentPadding;
    add(padded(m_counter, {inside.left(), 4, inside.right(), 0}));
    countCharacters({});
}

void FormField::countCharacters(const QString& text) {
    if (m_counter)
        m_counter->setText(QString::number(characterCount(text)) + " / "
                           + QString::number(m_limit));
}

void FormField::showNote() {
    const QString& note = m_error.isEmpty() ? m_helper : m_error;
    m_input->setAccessibleDescription(note);
    m_notes->clear();
    if (note.isEmpty())
        return;
    const TextStyle& style = textTheme().bodySmall;
    m_notes->add(gap(4));
    m_notes->add(
        m_error.isEmpty()
            ? new Text(note, style)
            : new Text(note, style.withColor(fieldTheme().errorLabel),
                       {.maxLines = m_errorMaxLines.value_or(fieldTheme().errorMaxLines)}));
}

} // namespace veltram::engine
