#include "widgets/selectable_text.h"

#include "engine/runtime/async.h"
#include "engine/ui/paragraph.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/theme.h"
#include "platform/clipboard.h"
#include "platform/service.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

namespace veltram {

using namespace engine;

SelectableText::SelectableText(const QString& text, const TextStyle& style) : m_style(style) {
    m_document.setDocumentMargin(0);
    m_document.setUndoRedoEnabled(false);
    // Blocks inserted after the first take its format: no pass over a long text to set it.
    QTextCursor cursor(&m_document);
    if (m_style.height > 0) {
        QTextBlockFormat format;
        format.setLineHeight(m_style.height * 100, QTextBlockFormat::ProportionalHeight);
        cursor.setBlockFormat(format);
    }
    cursor.insertText(text);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text.left(200));
    applyStyle();
    textScaler().addListener(this, [this] {
        applyStyle();
        updateGeometry();
        update();
    });
}

void SelectableText::applyStyle() {
    m_document.setDefaultFont(fontOf(m_style));
    m_width = -1;
    m_heights.clear();
}

void SelectableText::layOut(int width) const {
    if (width == m_width)
        return;
    m_width = width;
    m_document.setTextWidth(width);
}

int SelectableText::heightForWidth(int width) const {
    // Layouts ask again and again for the same few widths (with and without the scroll bar, the
    // natural one): a long text is laid out once for each.
    if (const auto known = m_heights.constFind(width); known != m_heights.cend())
        return *known;
    layOut(width);
    const int height = qCeil(m_document.size().height());
    if (m_heights.size() == rememberedWidths)
        m_heights.clear();
    m_heights.insert(width, height);
    return height;
}

QSize SelectableText::sizeHint() const {
    // Layouts ask for the natural width before they know the real one; laying the text out at a
    // width it never gets would double its first layout.
    if (m_width <= 0)
        return {naturalWidth, QFontMetrics(m_document.defaultFont()).lineSpacing()};
    return {m_width, heightForWidth(m_width)};
}

void SelectableText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut(width());
}

void SelectableText::paintEvent(QPaintEvent* event) {
    layOut(width());
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = event->rect();
    context.palette.setColor(QPalette::Text,
                             m_style.color.isValid() ? m_style.color : colorScheme().onSurface);
    if (m_anchor != m_position) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(&m_document);
        selection.cursor.setPosition(m_anchor);
        selection.cursor.setPosition(m_position, QTextCursor::KeepAnchor);
        selection.format.setBackground(Theme::current().textSelection.selection);
        selection.format.setForeground(colorScheme().onSurface);
        context.selections.append(selection);
    }
    m_document.documentLayout()->draw(&painter, context);
}

int SelectableText::positionAt(const QPointF& point) const {
    return m_document.documentLayout()->hitTest(point, Qt::FuzzyHit);
}

void SelectableText::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int position = std::max(0, positionAt(event->position()));
    m_position = position;
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = position;
    update();
}

void SelectableText::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_position = std::max(0, positionAt(event->position()));
    update();
}

void SelectableText::mouseDoubleClickEvent(QMouseEvent* event) {
    QTextCursor cursor(&m_document);
    cursor.setPosition(std::max(0, positionAt(event->position())));
    cursor.select(QTextCursor::WordUnderCursor);
    m_anchor = cursor.anchor();
    m_position = cursor.position();
    update();
}

void SelectableText::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    if (event == QKeySequence::Copy && m_anchor != m_position) {
        spawn(ignoringFailure(platform::service<platform::Clipboard>().setText(selectedText())));
        return;
    }
    QWidget::keyPressEvent(event);
}

QString SelectableText::selectedText() const {
    QTextCursor cursor(&m_document);
    cursor.setPosition(m_anchor);
    cursor.setPosition(m_position, QTextCursor::KeepAnchor);
    // Paragraph separators become line breaks again.
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

void SelectableText::selectAll() {
    m_anchor = 0;
    m_position = m_document.characterCount() - 1;
    update();
}

} // namespace veltram
