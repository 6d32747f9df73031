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

#include <cmath>

namespace veltram {

using namespace engine;

namespace {

/// A line as high as the style's share of its font size at the present text scale, in whole
/// pixels, as `Text` makes it; the font's own line spacing would add its leading on top.
qreal lineHeightOf(const TextStyle& style) {
    return std::round(style.height * textScaler().scale(style.size));
}

QTextBlockFormat lineFormat(const TextStyle& style) {
    QTextBlockFormat format;
    format.setLineHeight(lineHeightOf(style), QTextBlockFormat::FixedHeight);
    return format;
}

} // namespace

struct SelectableText::Laid {
    QString text;
    qreal lineHeight = 0;
    QTextDocument document;
    /// The width the document is laid out at.
    int width = -1;
    /// Of the last few widths asked for.
    QHash<int, int> heights;
};

std::shared_ptr<SelectableText::Laid> SelectableText::laidOut(const QString& text,
                                                              const TextStyle& style) {
    // Short texts lay out in no time: only long ones are worth looking for.
    constexpr qsizetype sharedLength = 20'000;
    static std::vector<std::weak_ptr<Laid>> shared;
    std::erase_if(shared, [](const std::weak_ptr<Laid>& laid) { return laid.expired(); });
    const bool longText = text.size() >= sharedLength;
    if (longText) {
        for (const std::weak_ptr<Laid>& known : shared) {
            std::shared_ptr<Laid> laid = known.lock();
            if (laid && laid->lineHeight == style.height && laid->text == text
                && laid->document.defaultFont() == fontOf(style))
                return laid;
        }
    }
    auto laid = std::make_shared<Laid>();
    laid->text = text;
    laid->lineHeight = style.height;
    QTextDocument& document = laid->document;
    document.setDocumentMargin(0);
    document.setUndoRedoEnabled(false);
    // Blocks inserted after the first take its format: no pass over a long text to set it.
    QTextCursor cursor(&document);
    if (style.height > 0)
        cursor.setBlockFormat(lineFormat(style));
    cursor.insertText(text);
    document.setDefaultFont(fontOf(style));
    if (longText)
        shared.push_back(laid);
    return laid;
}

SelectableText::SelectableText(const QString& text, const TextStyle& style)
    : m_style(style), m_laid(laidOut(text, style)), m_document(m_laid->document) {
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text.left(200));
    textScaler().addListener(this, [this] {
        applyStyle();
        updateGeometry();
        update();
    });
}

void SelectableText::applyStyle() {
    // The widgets that share the text all hear of a new scale; the first one sets it.
    const QFont font = fontOf(m_style);
    if (m_document.defaultFont() == font)
        return;
    m_document.setDefaultFont(font);
    if (m_style.height > 0) {
        QTextCursor all(&m_document);
        all.select(QTextCursor::Document);
        all.mergeBlockFormat(lineFormat(m_style));
    }
    m_laid->width = -1;
    m_laid->heights.clear();
}

void SelectableText::layOut(int width) const {
    if (width == m_laid->width)
        return;
    m_laid->width = width;
    m_document.setTextWidth(width);
}

int SelectableText::heightForWidth(int width) const {
    // Layouts ask again and again for the same few widths (with and without the scroll bar, the
    // natural one): a long text is laid out once for each.
    QHash<int, int>& heights = m_laid->heights;
    if (const auto known = heights.constFind(width); known != heights.cend())
        return *known;
    layOut(width);
    const int height = qCeil(m_document.size().height());
    if (heights.size() == rememberedWidths)
        heights.clear();
    heights.insert(width, height);
    return height;
}

QSize SelectableText::sizeHint() const {
    // Layouts ask for the natural width before they know the real one; laying the text out at a
    // width it never gets would double its first layout.
    const int width = m_laid->width;
    if (width <= 0)
        return {naturalWidth, QFontMetrics(m_document.defaultFont()).lineSpacing()};
    return {width, heightForWidth(width)};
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
    layOut(width());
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
