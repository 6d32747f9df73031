#include "library/word_article.h"

#include "engine/ui/accessibility.h"

#include "engine/runtime/async.h"
#include "engine/ui/text_scaler.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>

#include <cmath>

namespace veltram {
namespace {

constexpr qreal pointInPixels = 4.0 / 3.0;
/// The width of the size hint.
constexpr int hintWidth = 480;
const QColor textColor = QColor::fromRgba(0xFF171717);
const QColor borderColor = QColor::fromRgba(0xFF999999);
const QColor matchBackground = QColor::fromRgba(0xFFFFBB72);
const QColor matchText = QColor::fromRgba(0xFF211409);

/// Every size and length of a document is brought within these before it is converted: the
/// largest font and the widest page a word processor offers, and its largest line spacing.
constexpr double largestSize = 1638;
constexpr double longestLength = 1584;
constexpr double widestSpacing = 132;
/// Word processors stop at 63 columns; a wider table is shown up to this many, so that its width
/// stays within what the text layout measures.
constexpr qsizetype mostColumns = 1000;
constexpr qsizetype mostRows = qsizetype(1) << 20;

/// A member that must be a number when present.
struct WrongType {};

double number(const Json& object, std::string_view name, double fallback) {
    const Json& value = jsonMember(object, name);
    if (value.is_null())
        return fallback;
    if (!value.is_number())
        throw WrongType();
    return value.get<double>();
}

/// `number` within [low, high]; a value beyond every number a double holds counts as its edge.
double bounded(const Json& object, std::string_view name, double fallback, double low,
               double high) {
    const double value = number(object, name, fallback);
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

/// A length in points, in pixels.
qreal lengthOf(const Json& object, std::string_view name) {
    return bounded(object, name, 0, -longestLength, longestLength) * pointInPixels;
}

std::optional<QString> textMember(const Json& object, std::string_view name) {
    const Json& value = jsonMember(object, name);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        throw WrongType();
    return jsonText(value);
}

std::optional<QColor> colour(const Json& object, std::string_view name) {
    const std::optional<QString> value = jsonText(jsonMember(object, name));
    bool parsed = false;
    const uint rgb = value && value->size() == 6 ? value->toUInt(&parsed, 16) : 0;
    if (!parsed)
        return std::nullopt;
    return QColor::fromRgb(QRgb(0xFF000000 | rgb));
}

bool flag(const Json& object, std::string_view name) {
    const Json& value = jsonMember(object, name);
    return value.is_boolean() && value.get<bool>();
}

QTextCharFormat baseFormat(qreal scale) {
    QTextCharFormat format;
    format.setForeground(textColor);
    format.setProperty(QTextFormat::FontPixelSize, qRound(16 * scale));
    return format;
}

QTextCharFormat runFormat(const Json& run, qreal scale) {
    QTextCharFormat format = baseFormat(scale);
    if (const std::optional<QColor> color = colour(run, "color"))
        format.setForeground(*color);
    if (const std::optional<QColor> highlight = colour(run, "highlight"))
        format.setBackground(*highlight);
    const double size = bounded(run, "size", 12, 0, largestSize);
    format.setProperty(QTextFormat::FontPixelSize,
                       std::max(1, qRound(size * pointInPixels * scale)));
    format.setFontWeight(flag(run, "bold") ? QFont::Bold : QFont::Normal);
    format.setFontItalic(flag(run, "italic"));
    format.setFontUnderline(flag(run, "underline"));
    format.setFontStrikeOut(flag(run, "strike"));
    const std::optional<QString> script = jsonText(jsonMember(run, "script"));
    // Qt 6.4 has no OpenType feature switch: raised and lowered smaller glyphs stand in.
    if (script == u"superscript")
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (script == u"subscript")
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const std::optional<QString> font = textMember(run, "font")) {
        QStringList families{*font};
        if (*font == u"Times New Roman")
            families.append(QStringLiteral("serif"));
        format.setFontFamilies(families);
    }
    return format;
}

/// A run's text stays in its paragraph's block.
QString inBlock(QString text) {
    text.replace(u'\n', QChar(0x2028));
    text.replace(u'\r', QChar(0x2028));
    return text;
}

} // namespace

WordArticle::WordArticle(std::shared_ptr<const Json> document, QString body, QWidget* parent)
    : QWidget(parent), m_document(std::move(document)), m_body(std::move(body)),
      m_usesDocument(usable(m_document.get())) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Painted, the text reaches a screen reader only through its paragraphs.
    engine::exposeTextDocument(
        this, {.document = [this]() -> const QTextDocument* {
                   return m_layout ? m_layout->text.get() : nullptr;
               },
               .blockRect = [this](const QTextBlock& block) { return blockRect(block); }});
}

bool WordArticle::usable(const Json* document) {
    if (!document)
        return false;
    const Json& version = jsonMember(*document, "version");
    return version.is_number() && version.get<double>() == 1
           && jsonMember(*document, "blocks").is_array();
}

std::shared_ptr<WordArticle::Layout> WordArticle::lay(const std::shared_ptr<const Json>& document,
                                                      const QString& body, qreal width,
                                                      qreal scale) {
    auto layout = std::make_shared<Layout>();
    layout->width = width;
    layout->scale = scale;
    layout->text = std::make_unique<QTextDocument>();
    layout->text->setDocumentMargin(0);
    layout->text->setUndoRedoEnabled(false);
    layout->text->setTextWidth(width);
    QTextCursor cursor(layout->text.get());
    // One layout at the end instead of one at every insertion.
    cursor.beginEditBlock();
    const auto done = qScopeGuard([&cursor] { cursor.endEditBlock(); });
    if (!usable(document.get())) {
        QTextBlockFormat block;
        block.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
        cursor.setBlockFormat(block);
        cursor.insertText(body, baseFormat(scale));
        return layout;
    }
    bool fresh = true;
    for (const Json& element : jsonMember(*document, "blocks")) {
        if (!element.is_object())
            continue;
        const Json& rows = jsonMember(element, "rows");
        if (rows.is_array())
            layout->addTable(cursor, fresh, rows, width);
        else
            layout->addParagraph(cursor, fresh, element, width);
    }
    return layout;
}

void WordArticle::Layout::addParagraph(QTextCursor& cursor, bool& fresh, const Json& paragraph,
                                       qreal width) {
    if (!fresh)
        cursor.insertBlock();
    fresh = false;
    blocks.insert(&paragraph, cursor.block().blockNumber());
    paragraphs.insert(cursor.block().blockNumber(), &paragraph);
    try {
        const qreal cap = 0.3 * width;
        const qreal left = std::min(lengthOf(paragraph, "left"), cap);
        const qreal right = std::min(lengthOf(paragraph, "right"), cap);
        const qreal first = lengthOf(paragraph, "first");
        const qreal line = bounded(paragraph, "line", 1.3, 0, widestSpacing);
        const qreal before = lengthOf(paragraph, "before");
        const qreal after = lengthOf(paragraph, "after");
        const std::optional<QString> marker = textMember(paragraph, "marker");
        const Json& runs = jsonMember(paragraph, "runs");
        if (!runs.is_null() && !runs.is_array())
            throw WrongType();
        QList<std::pair<QString, QTextCharFormat>> pieces;
        bool anyRun = false;
        for (const Json& run : runs.is_array() ? runs : Json::array()) {
            if (!run.is_object())
                continue;
            anyRun = true;
            const QTextCharFormat format = runFormat(run, scale);
            pieces.append({inBlock(textMember(run, "text").value_or(QString())), format});
        }

        qreal hang = std::min(left, -first);
        if (!marker || hang < marker->size() * 16 * scale * 0.65)
            hang = 0;
        QTextBlockFormat format;
        const QString align = jsonText(jsonMember(paragraph, "align")).value_or(QString());
        format.setAlignment(align == u"center"    ? Qt::AlignHCenter
                            : align == u"right"   ? Qt::AlignRight
                            : align == u"justify" ? Qt::AlignJustify
                                                  : Qt::AlignLeft);
        format.setLeftMargin(left);
        format.setRightMargin(right);
        format.setTopMargin(before);
        format.setBottomMargin(after);
        format.setLineHeight(line * 100, QTextBlockFormat::ProportionalHeight);
        // A hanging marker starts the first line at its column; the lines after it start at the
        // left indent. A positive first indent is a blank before the first line.
        format.setTextIndent(hang > 0 ? -hang : first > 0 ? std::min(first, cap) : 0);
        if (hang > 0)
            format.setTabPositions({QTextOption::Tab(hang, QTextOption::LeftTab)});
        cursor.setBlockFormat(format);

        int shift = 0;
        if (marker) {
            // A hanging marker stands in its column, and a tab takes the text on to the indent.
            cursor.insertText(inBlock(*marker) + (hang > 0 ? u'\t' : u' '), baseFormat(scale));
            shift = int(std::min<qsizetype>(marker->size(), 10000)) + 1;
        }
        // A short paragraph set in bold throughout is the document's heading, for whoever
        // cannot see it.
        const bool heading =
            !pieces.isEmpty() && std::ranges::all_of(pieces, [](const auto& piece) {
                return piece.first.trimmed().isEmpty() || piece.second.fontWeight() >= QFont::Bold;
            });
        qsizetype length = 0;
        for (const auto& piece : pieces)
            length += piece.first.size();
        if (heading && length > 0 && length <= 200) {
            format.setHeadingLevel(2);
            cursor.setBlockFormat(format);
        }
        for (const auto& [piece, pieceFormat] : pieces)
            cursor.insertText(piece, pieceFormat);
        if (!anyRun) {
            cursor.insertText(QString(QChar(0x00A0)), baseFormat(scale));
            shift += 1;
        }
        shifts.insert(&paragraph, std::min(shift, 10000));
    } catch (const WrongType&) {
        // The rest of the document still shows; this paragraph stays an empty line.
        failed.insert(&paragraph);
        cursor.setBlockFormat(QTextBlockFormat());
    }
}

void WordArticle::Layout::addTable(QTextCursor& cursor, bool& fresh, const Json& rows,
                                   qreal width) {
    qsizetype columns = 0;
    qsizetype rowCount = 0;
    for (const Json& row : rows) {
        if (!row.is_array())
            continue;
        columns = std::max<qsizetype>(columns, qsizetype(row.size()));
        if (++rowCount == mostRows)
            break;
    }
    columns = std::min(columns, mostColumns);
    if (columns == 0)
        return;
    if (!fresh)
        cursor.insertBlock();
    QTextTableFormat format;
    format.setBorder(0.7);
    format.setBorderBrush(borderColor);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(0);
    format.setCellPadding(5);
    format.setWidth(QTextLength(QTextLength::FixedLength, std::max(width, 100.0 * columns)));
    format.setColumnWidthConstraints(QList<QTextLength>(
        columns, QTextLength(QTextLength::PercentageLength, 100.0 / double(columns))));
    QTextTable* table = cursor.insertTable(int(rowCount), int(columns), format);
    const qreal cellWidth = std::max(width, 100.0 * columns) / double(columns) - 10;
    int rowNumber = 0;
    for (const Json& row : rows) {
        if (rowNumber == rowCount)
            break;
        if (!row.is_array())
            continue;
        int column = 0;
        for (const Json& cell : row) {
            if (column == columns)
                break;
            QTextCursor inCell = table->cellAt(rowNumber, column++).firstCursorPosition();
            bool cellFresh = true;
            if (!cell.is_array())
                continue;
            for (const Json& paragraph : cell) {
                if (paragraph.is_object())
                    addParagraph(inCell, cellFresh, paragraph, cellWidth);
            }
        }
        ++rowNumber;
    }
    cursor.movePosition(QTextCursor::End);
    fresh = true;
}

void WordArticle::build(qreal width) {
    m_layout = lay(m_document, m_body, width, engine::textScaler().factor());
    ++m_layouts;
    remember(width, m_layout->scale, heightOf(*m_layout));
}

int WordArticle::heightOf(const Layout& layout) {
    return int(std::ceil(layout.text->size().height())) + 2 * topMargin;
}

std::optional<int> WordArticle::measured(qreal width) const {
    if (m_heightsScale != engine::textScaler().factor())
        return std::nullopt;
    const auto found = m_heights.constFind(width);
    return found == m_heights.cend() ? std::nullopt : std::optional(*found);
}

void WordArticle::remember(qreal width, qreal scale, int height) const {
    if (scale != m_heightsScale || m_heights.size() >= 16) {
        m_heights.clear();
        m_heightsScale = scale;
    }
    m_heights.insert(width, height);
}

void WordArticle::ensureBuilt() const {
    if (!m_layout)
        const_cast<WordArticle*>(this)->build(std::max(1, width() - 2 * sideMargin));
}

Task<> WordArticle::prepare(int width) {
    const qreal textWidth = std::max(1, width - 2 * sideMargin);
    if (m_layout && m_layout->width == textWidth)
        co_return;
    const std::shared_ptr<const Json> document = m_document;
    const QString body = m_body;
    const qreal scale = engine::textScaler().factor();
    // The size hint's height, measured meanwhile on a shared worker whose text is dropped there:
    // the layout that shows the article is then asked for it without laying the text out again.
    const qreal hintTextWidth = hintWidth - 2 * sideMargin;
    std::optional<Task<int>> hint;
    if (hintTextWidth != textWidth && !measured(hintTextWidth)) {
        // Its own copies: when the widget goes, this frame ends with the laying, maybe before it.
        hint = engine::runInBackground([document, body, hintTextWidth, scale] {
            return heightOf(*lay(document, body, hintTextWidth, scale));
        });
    }
    QThread* const home = thread();
    // Laid out on a thread of its own, which hands the text document over to this widget's thread
    // and stays with it: a worker of the shared pool ends when it has been idle for a while, and
    // the fonts it shaped the text with would go with it while the text is still drawn.
    auto fontThread = std::make_shared<QThreadPool>();
    fontThread->setMaxThreadCount(1);
    fontThread->setExpiryTimeout(-1);
    const Task<std::shared_ptr<Layout>> laying = engine::runInBackground(
        [&] {
            std::shared_ptr<Layout> layout = lay(document, body, textWidth, scale);
            layout->text->size();
            layout->text->moveToThread(home);
            layout->fontThread = fontThread;
            return layout;
        },
        fontThread.get());
    std::shared_ptr<Layout> layout = co_await guarded(this, laying);
    ++m_layouts;
    if (hint) {
        const int hintHeight = co_await guarded(this, *hint);
        ++m_layouts;
        remember(hintTextWidth, scale, hintHeight);
    }
    if (m_layout && m_layout->width == textWidth)
        co_return;
    m_layout = std::move(layout);
    remember(textWidth, scale, heightOf(*m_layout));
    updateGeometry();
    update();
}

std::optional<QTextBlock> WordArticle::blockOf(const Json* paragraph) const {
    ensureBuilt();
    const auto number = m_layout->blocks.constFind(paragraph);
    if (number == m_layout->blocks.cend())
        return std::nullopt;
    return m_layout->text->findBlockByNumber(*number);
}

const Json* WordArticle::paragraphOf(const QTextBlock& block) const {
    ensureBuilt();
    return m_layout->paragraphs.value(block.blockNumber(), nullptr);
}

int WordArticle::shiftOf(const Json* paragraph) const {
    ensureBuilt();
    return m_layout->shifts.value(paragraph, 0);
}

void WordArticle::setHighlight(std::optional<std::pair<int, int>> range) {
    m_highlight = range;
    update();
    // A match found is where a screen reader goes on reading.
    if (range)
        engine::moveReadingPoint(this, range->first);
}

int WordArticle::heightForWidth(int width) const {
    const qreal textWidth = std::max(1, width - 2 * sideMargin);
    if (m_layout && textWidth == m_layout->width)
        return heightOf(*m_layout);
    if (const std::optional<int> known = measured(textWidth))
        return *known;
    // Laid out at the width asked for, which is the one it gets next: the document is built for
    // it once, and a relayout of a long article costs more than a frame.
    const_cast<WordArticle*>(this)->build(textWidth);
    return heightOf(*m_layout);
}

QSize WordArticle::sizeHint() const {
    const qreal textWidth = hintWidth - 2 * sideMargin;
    if (m_layout && textWidth == m_layout->width)
        return {hintWidth, heightOf(*m_layout)};
    if (const std::optional<int> known = measured(textWidth))
        return {hintWidth, *known};
    // Measured in a text of its own, which is dropped: the one shown stays laid out for the width
    // it has, which the layout asks for next.
    const qreal scale = engine::textScaler().factor();
    const int height = heightOf(*lay(m_document, m_body, textWidth, scale));
    ++m_layouts;
    remember(textWidth, scale, height);
    return {hintWidth, height};
}

void WordArticle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const qreal width = std::max(1, this->width() - 2 * sideMargin);
    if (!m_layout || width != m_layout->width) {
        build(width);
        updateGeometry();
    }
}

void WordArticle::paintEvent(QPaintEvent* event) {
    ensureBuilt();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.translate(sideMargin, topMargin);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(event->rect().translated(-sideMargin, -topMargin));
    context.palette.setColor(QPalette::Text, textColor);
    if (m_highlight) {
        QTextCursor match(m_layout->text.get());
        match.setPosition(m_highlight->first);
        match.setPosition(m_highlight->second, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setBackground(matchBackground);
        format.setForeground(matchText);
        context.selections.append({match, format});
    }
    m_layout->text->documentLayout()->draw(&painter, context);
}

QRectF WordArticle::rectOf(int position) const {
    const QTextBlock block = m_layout->text->findBlock(position);
    if (!block.isValid() || !block.layout())
        return {};
    const QTextLayout* layout = block.layout();
    const QRectF blockArea = m_layout->text->documentLayout()->blockBoundingRect(block);
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return QRectF(blockArea.topLeft(), QSizeF(1, 1)).translated(sideMargin, topMargin);
    const qreal x = line.cursorToX(inBlock);
    return QRectF(blockArea.left() + x, blockArea.top() + line.y(), 1, line.height())
        .translated(sideMargin, topMargin);
}

QRectF WordArticle::blockRect(const QTextBlock& block) const {
    return m_layout->text->documentLayout()->blockBoundingRect(block).translated(sideMargin,
                                                                                 topMargin);
}

QTextBlock WordArticle::blockNear(QPointF point) const {
    const int position = m_layout->text->documentLayout()->hitTest(
        point - QPointF(sideMargin, topMargin), Qt::FuzzyHit);
    return position < 0 ? QTextBlock() : m_layout->text->findBlock(position);
}

int WordArticle::lineStartAt(const QTextBlock& block, QPointF point) const {
    const QRectF area = blockRect(block);
    const QTextLayout* layout = block.layout();
    const qreal y = point.y() - area.top();
    for (int number = 0; number < layout->lineCount(); ++number) {
        const QTextLine line = layout->lineAt(number);
        if (y < line.y() + line.height() || number == layout->lineCount() - 1)
            return block.position() + line.textStart();
    }
    return block.position();
}

} // namespace veltram
