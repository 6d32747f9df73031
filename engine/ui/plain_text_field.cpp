#include "engine/ui/plain_text_field.h"

#include "engine/ui/paragraph.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"

#include <QPlainTextEdit>

namespace veltram::engine {

PlainTextField::PlainTextField(const PlainTextFieldOptions& options)
    : PlainTextField(options, new QPlainTextEdit) {}

PlainTextField::PlainTextField(const PlainTextFieldOptions& options, QPlainTextEdit* editor)
    : FormField({.label = options.label}, editor), m_options(options), m_editor(editor),
      m_counter(new Text(counterText(0),
                         textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant))) {
    editor->setFrameShape(QFrame::NoFrame);
    editor->setFont(fontOf(textTheme().bodyLarge));
    editor->setTabChangesFocus(true);
    QPalette colors = editor->palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    editor->setPalette(colors);
    editor->viewport()->setAutoFillBackground(false);
    connect(editor, &QPlainTextEdit::textChanged, this, [this] { edited(); });
    add(padded(m_counter, {0, 4, 12, 0}));
    fitLines();
}

QString PlainTextField::text() const {
    return m_editor->toPlainText();
}

void PlainTextField::setText(const QString& text) {
    m_editor->setPlainText(text);
}

void PlainTextField::frameTapped() {
    m_editor->setFocus();
}

QString PlainTextField::counterText(qsizetype count) const {
    return QString::number(count) + " / " + QString::number(m_options.limit);
}

void PlainTextField::edited() {
    QString text = m_editor->toPlainText();
    if (text.size() > m_options.limit) {
        // Never cut a character in two.
        const int limit = m_options.limit;
        text.truncate(text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit);
        const QSignalBlocker quiet(m_editor);
        m_editor->setPlainText(text);
        m_editor->moveCursor(QTextCursor::End);
    }
    m_counter->setText(counterText(text.size()));
    setFilled(!text.isEmpty());
    fitLines();
}

void PlainTextField::fitLines() {
    const int line = QFontMetrics(m_editor->font()).lineSpacing();
    const int lines =
        std::clamp(m_editor->document()->lineCount(), m_options.minLines, m_options.maxLines);
    m_editor->setFixedHeight(lines * line + 2 * int(m_editor->document()->documentMargin()));
}

} // namespace veltram::engine
