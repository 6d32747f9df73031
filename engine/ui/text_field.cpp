#include "engine/ui/text_field.h"

#include "engine/runtime/text_checks.h"
#include "engine/ui/paragraph.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/theme.h"
#include "engine/ui/theme_style.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QValidator>

namespace veltram::engine {
namespace {

/// The line edit hands every change to its validator, which may give back a shorter text.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}

    State validate(QString& input, int& position) const override {
        qsizetype cursor = position;
        input = withinCharacters(std::move(input), cursor, m_limit);
        position = int(cursor);
        return Acceptable;
    }

private:
    int m_limit;
};

/// A bare line of text. It draws the cursor itself, because Qt's cannot be given a colour.
class Editor : public QLineEdit {
public:
    explicit Editor(const TextFieldOptions& options)
        : QLineEdit(options.text), m_placeholder(options.placeholder),
          m_labelled(!options.label.isEmpty() && !options.labelAbove) {
        setProperty(ThemeStyle::drawsOwnCursor, true);
        setFrame(false);
        setTextMargins(-builtInMargin, 0, 0, 0);
        QPalette colors;
        colors.setColor(QPalette::Base, Qt::transparent);
        setPalette(colors);
        followTextScale();
        textScaler().addListener(this, [this] { followTextScale(); });
        m_blink.callOnTimeout(this, [this] {
            m_cursorLit = !m_cursorLit;
            update();
        });
        connect(this, &QLineEdit::cursorPositionChanged, this, &Editor::refresh);
        refresh();
    }

    void setPlaceholder(const QString& text) {
        m_placeholder = text;
        refresh();
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        refresh();
    }

    void focusOutEvent(QFocusEvent* event) override {
        refresh();
        QLineEdit::focusOutEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        if (!m_cursorLit || isReadOnly() || hasSelectedText())
            return;
        constexpr int cursorWidth = 2;
        const QRect place = cursorRect();
        const int left = std::clamp(place.center().x(), 0, std::max(0, width() - cursorWidth));
        QPainter(this).fillRect(left, place.top(), cursorWidth, place.height(),
                                Theme::current().textSelection.cursor);
    }

private:
    /// What QLineEdit leaves free before its text.
    static constexpr int builtInMargin = 2;

    void followTextScale() {
        const TextStyle& style = textTheme().bodyLarge;
        setFont(fontOf(style));
        setFixedHeight(qRound(textScaler().scale(style.size) * style.height));
    }

    void refresh() {
        setPlaceholderText(hasFocus() || !m_labelled ? m_placeholder : QString());
        m_cursorLit = hasFocus();
        if (m_cursorLit && QApplication::cursorFlashTime() > 0)
            m_blink.start(QApplication::cursorFlashTime() / 2);
        else
            m_blink.stop();
        update();
    }

    QString m_placeholder;
    bool m_labelled;
    bool m_cursorLit = false;
    QTimer m_blink;
};

} // namespace

TextField::TextField(const TextFieldOptions& options) : TextField(options, new Editor(options)) {}

TextField::TextField(const TextFieldOptions& options, QLineEdit* editor)
    : FormField({options.label, options.helper, options.prefixIcon, options.suffix}, editor),
      m_editor(editor), m_validator(options.validator) {
    frame()->setCursor(Qt::IBeamCursor);
    // A field without a label is named by its hint, which is all it says of itself.
    if (options.label.isEmpty())
        editor->setAccessibleName(options.placeholder);
    const bool labelAbove = options.labelAbove;
    setFilled(labelAbove || !options.text.isEmpty());
    connect(editor, &QLineEdit::textChanged, this,
            [this, labelAbove](const QString& text) { setFilled(labelAbove || !text.isEmpty()); });
    if (options.limit) {
        limitCharacters(editor, *options.limit);
        if (options.counter) {
            showCounter(*options.limit);
            countCharacters(editor->text());
            connect(editor, &QLineEdit::textChanged, this,
                    [this](const QString& text) { countCharacters(text); });
        }
    }
    if (options.onChanged)
        connect(editor, &QLineEdit::textEdited, this, options.onChanged);
    if (options.onSubmitted)
        connect(editor, &QLineEdit::returnPressed, this, options.onSubmitted);
}

QString TextField::text() const {
    return m_editor->text();
}

void TextField::setText(const QString& text) {
    m_editor->setText(text);
}

void TextField::setPlaceholder(const QString& text) {
    static_cast<Editor*>(m_editor)->setPlaceholder(text);
}

QString TextField::check() const {
    return m_validator ? m_validator(text()) : QString();
}

void limitCharacters(QLineEdit* editor, int limit) {
    Q_ASSERT(!editor->validator());
    editor->setValidator(new CharacterLimit(limit, editor));
}

} // namespace veltram::engine
