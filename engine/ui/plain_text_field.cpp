/*
 * Puts an editor of several lines into the form field's frame, fits its height to the text and
 * holds the text within a limit of characters. Typed, composed and pasted text is measured against
 * `room` and cut before it goes in; a text that is too long all the same is cut afterwards by
 * `keepWithin`. That handler is connected before the field's own, so `edited` counts the
 * characters and fits the height with the text already cut.
 */
#include "engine/ui/plain_text_field.h"

#include "engine/runtime/text_checks.h"
#include "engine/ui/paragraph.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"

#include <QKeyEvent>
#include <QMimeData>

namespace veltram::engine {

// The editor is made here so that the other constructor can both hand it to the base class and
// keep it in `m_editor`.
PlainTextField::PlainTextField(const PlainTextFieldOptions& options)
    : PlainTextField(options, new CharacterLimitedEdit(options.limit)) {}

PlainTextField::PlainTextField(const PlainTextFieldOptions& options, QPlainTextEdit* editor)
    : FormField({.label = options.label, .errorMaxLines = options.errorMaxLines}, editor),
      m_options(options), m_editor(editor) {
    editor->setFrameShape(QFrame::NoFrame);
    editor->setFont(fontOf(textTheme().bodyLarge));
    editor->setTabChangesFocus(true);
    QPalette colors = editor->palette();
    // With a clear base and no filled viewport, what lies behind the editor shows through.
    colors.setColor(QPalette::Base, Qt::transparent);
    editor->setPalette(colors);
    editor->viewport()->setAutoFillBackground(false);
    connect(editor, &QPlainTextEdit::textChanged, this, [this] { edited(); });
    if (options.counter)
        showCounter(options.limit);
    // Without a label the hint stands in the empty field all the time, names it, and the field
    // is as high as the hint's lines at its width.
    if (!options.placeholder.isEmpty() && options.label.isEmpty()) {
        editor->setPlaceholderText(options.placeholder);
        editor->setAccessibleName(options.placeholder);
    }
    if (!options.placeholder.isEmpty())
        editor->installEventFilter(this);
    // No change of text has been signalled yet, so the first height is set by hand.
    fitLines();
}

// With a label the hint comes and goes with the focus; without one a new width may wrap the hint
// differently. `fitLines` then changes the height, which brings another resize, but that one finds
// the height right and ends there.
bool PlainTextField::eventFilter(QObject* watched, QEvent* event) {
    const bool labelled = !m_options.label.isEmpty();
    if (watched == m_editor && labelled
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_editor->setPlaceholderText(event->type() == QEvent::FocusIn ? m_options.placeholder
                                                                      : QString());
    if (watched == m_editor && !labelled && event->type() == QEvent::Resize)
        fitLines();
    return FormField::eventFilter(watched, event);
}

QString PlainTextField::text() const {
    return m_editor->toPlainText();
}

// Goes the same way as typing, through `keepWithin` and then `edited`, but `setPlainText` drops
// the undo history.
void PlainTextField::setText(const QString& text) {
    m_editor->setPlainText(text);
}

void PlainTextField::frameTapped() {
    m_editor->setFocus();
}

void PlainTextField::edited() {
    const QString text = m_editor->toPlainText();
    countCharacters(text);
    setFilled(!text.isEmpty());
    fitLines();
}

void PlainTextField::fitLines() {
    const QFontMetrics metrics(m_editor->font());
    const int line = metrics.lineSpacing();
    int shown = m_editor->document()->lineCount();
    if (m_options.label.isEmpty() && m_editor->document()->isEmpty()
        && !m_editor->placeholderText().isEmpty()) {
        const int room =
            m_editor->contentsRect().width() - 2 * int(m_editor->document()->documentMargin());
        // An editor still too narrow for its margins cannot wrap the hint, so the document's own
        // line count stands.
        if (room > 0)
            shown = metrics
                        .boundingRect(QRect(0, 0, room, 100 * line), Qt::TextWordWrap,
                                      m_editor->placeholderText())
                        .height()
                    / line;
    }
    // With bounds of 2 and 4, one line gets the height of 2 and seven get that of 4. `std::clamp`
    // needs `minLines` to be no greater than `maxLines`.
    const int lines = std::clamp(shown, m_options.minLines, m_options.maxLines);
    m_editor->setFixedHeight(lines * line + 2 * int(m_editor->document()->documentMargin()));
}

CharacterLimitedEdit::CharacterLimitedEdit(int limit, const QString& text)
    : QPlainTextEdit(text), m_limit(limit) {
    // Connected before anyone else can be, so that they hear of the text as it stays.
    connect(this, &QPlainTextEdit::textChanged, this, &CharacterLimitedEdit::keepWithin);
    // The text handed to the base class went in before the connection was made, so it is checked
    // here.
    keepWithin();
}

qsizetype CharacterLimitedEdit::room() const {
    // With a limit of 500 and 498 characters, 5 of them selected, there is room for 7.
    return m_limit - characterCount(toPlainText()) + characterCount(textCursor().selectedText());
}

void CharacterLimitedEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keys that move or command carry no printable text and go on unchecked; what Ctrl+V pastes is
    // checked in `insertFromMimeData`. The Tab keys are left out, as they can move the focus.
    const bool typed = !text.isEmpty() && (text.front().isPrint() || text.front() == u'\t')
                       && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab;
    const qsizetype space = room();
    if (lineBreak && space < 1) {
        event->accept();
        return;
    }
    if (typed && characterCount(text) > space) {
        // A key press can carry several characters: those that fit go in and the rest are dropped.
        if (space > 0)
            insertPlainText(leadingCharacters(text, space).toString());
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CharacterLimitedEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    // What the input method replaces makes room too: in a full text, replacing 3 characters lets 3
    // in.
    const qsizetype space = room() + std::max(0, event->replacementLength());
    if (characterCount(commit) <= space) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // Only the commit is shortened; the text still being composed, its attributes and the range to
    // replace are carried over.
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(leadingCharacters(commit, std::max<qsizetype>(space, 0)).toString(),
                        event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
}

void CharacterLimitedEdit::insertFromMimeData(const QMimeData* source) {
    // Data without text counts as no characters, and the base class decides what becomes of it.
    const QString text = source->hasText() ? source->text() : QString();
    const qsizetype space = room();
    if (characterCount(text) <= space) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    if (space > 0)
        insertPlainText(leadingCharacters(text, space).toString());
}

void CharacterLimitedEdit::keepWithin() {
    const QString text = toPlainText();
    if (characterCount(text) <= m_limit)
        return;
    // Read before `setPlainText`, which moves the cursor to the start.
    qsizetype position = textCursor().position();
    const QString kept = withinCharacters(text, position, m_limit);
    // Without this, `setPlainText` would signal a change from within the handler of one, and
    // listeners would hear of it twice. The signal now under way still reaches those connected
    // later, with the cut text in place.
    const QSignalBlocker quiet(this);
    setPlainText(kept);
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(position));
    setTextCursor(cursor);
}

} // namespace veltram::engine
