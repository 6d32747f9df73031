/*
 * Converts between a block and offset of the article's index and a position in the text document
 * of its view. `reveal` goes from index to screen and `atViewport` from screen to index; both use
 * the same line of the viewport, so a place taken by one can be restored by the other. `render`
 * has to make the view first: without it `reveal` returns false and `atViewport` gives only the
 * scrolled fraction.
 */
#include "library/reading_text.h"

#include "engine/runtime/async.h"

#include <QDateTime>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace veltram {
namespace {

constexpr qreal nearEnough = 32;

// Starts at the parent and takes the nearest scroll area; null when the widget stands in none.
QScrollArea* scrollAreaAround(QWidget* widget) {
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            return area;
    }
    return nullptr;
}

} // namespace

ReadingText::ReadingText(QString text, std::shared_ptr<const Json> document)
    : m_index(std::move(text), std::move(document)) {}

Task<std::shared_ptr<ReadingText>>
ReadingText::prepare(QString text, std::shared_ptr<const Json> document, int width) {
    // The lambda may capture by reference because the parameters live in the coroutine's frame,
    // which outlasts the awaited work.
    ArticleIndex index = co_await engine::runInBackground(
        [&text, &document] { return ArticleIndex(std::move(text), std::move(document)); });
    const std::shared_ptr<ReadingText> reading(new ReadingText(std::move(index)));
    // `render` creates a widget, so it runs here between the two background steps and not inside
    // one.
    const Task<> laying = reading->render()->prepare(width);
    co_await laying;
    co_return reading;
}

WordArticle* ReadingText::render(std::optional<ArticleMatch> highlight) {
    // The guarded pointer turns null when the view's owner deletes it, and the next call then
    // makes a new view.
    if (!m_view) {
        const std::shared_ptr<const Json> none;
        m_view =
            new WordArticle(m_index.usesDocument() ? m_index.document() : none, m_index.text());
    }
    std::optional<std::pair<int, int>> range;
    if (highlight) {
        const std::optional<int> start = positionOf(highlight->block, highlight->start);
        const std::optional<int> end = positionOf(highlight->block, highlight->end);
        // Both ends must resolve; otherwise the view gets an empty range, not half a match.
        if (start && end)
            range = std::pair(*start, *end);
    }
    m_view->setHighlight(range);
    return m_view;
}

int ReadingText::shiftOf(qsizetype block) const {
    // Uses the view unchecked when there is a document, so callers test `m_view` first.
    return m_index.usesDocument() ? m_view->shiftOf(m_index.paragraphs().value(block)) : 0;
}

std::optional<int> ReadingText::positionOf(qsizetype block, qsizetype offset) const {
    // An offset equal to the block's length is allowed, since the end of a match may lie just past
    // its last character. `reveal` is stricter and needs an existing character.
    if (!m_view || block < 0 || block >= m_index.blockTexts().size() || offset < 0
        || offset > m_index.blockTexts()[block].size())
        return std::nullopt;
    if (!m_index.usesDocument())
        return int(offset);
    const std::optional<QTextBlock> shown = m_view->blockOf(m_index.paragraphs()[block]);
    if (!shown || m_view->failed(m_index.paragraphs()[block]))
        return std::nullopt;
    // With the shown block at 200 and a shift of 3, offset 10 becomes 213; `atViewport` subtracts
    // the same two numbers to get back to 10.
    return shown->position() + shiftOf(block) + int(offset);
}

std::optional<qsizetype> ReadingText::indexBlockOf(const QTextBlock& shown) const {
    if (!m_index.usesDocument())
        return 0;
    return m_index.blockOf(m_view->paragraphOf(shown));
}

bool ReadingText::reveal(qsizetype block, qsizetype offset) {
    if (!m_view || block < 0 || block >= m_index.blockTexts().size() || offset < 0
        || offset >= m_index.blockTexts()[block].size())
        return false;
    const std::optional<int> position = positionOf(block, offset);
    QScrollArea* area = scrollAreaAround(m_view);
    if (!position || !area || !area->widget() || m_view->width() <= 0)
        return false;
    const QRectF target = m_view->rectOf(*position);
    const QPoint inContent = m_view->mapTo(area->widget(), target.topLeft().toPoint());
    QScrollBar* bar = area->verticalScrollBar();
    // A target at 1000 in a viewport 500 high wants the bar at 1000 - 70 = 930.
    const qreal wanted = inContent.y() - viewportLine * area->viewport()->height();
    if (!std::isfinite(wanted))
        return false;
    // Near either end of the article the clamp keeps the target off the line, and the call still
    // returns true.
    bar->setValue(std::clamp(int(std::lround(wanted)), bar->minimum(), bar->maximum()));
    return true;
}

ReadingMark ReadingText::atViewport(const QScrollArea& reader, const QString& id) const {
    const QScrollBar* bar = reader.verticalScrollBar();
    // Content that fits the viewport has a maximum of 0, which would otherwise be the divisor.
    const double at =
        bar->maximum() > 0 ? std::clamp(double(bar->value()) / bar->maximum(), 0.0, 1.0) : 0.0;
    ReadingMark::Fields fields{
        .key = QString::number(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000),
        .id = id,
        .at = at,
    };
    const QWidget* viewport = reader.viewport();
    if (at > 0 && m_view && viewport->width() > 0 && viewport->height() > 0) {
        const QPointF probe = m_view->mapFrom(
            viewport, QPointF(viewport->width() / 2.0, viewportLine * viewport->height()));
        const QTextBlock near = m_view->blockNear(probe);
        std::optional<qreal> best;
        // The neighbours are tried too, and the smallest distance wins: a paragraph 10 pixels
        // above the line loses to one 6 pixels below it.
        for (const QTextBlock& candidate : {near.previous(), near, near.next()}) {
            const std::optional<qsizetype> block =
                candidate.isValid() ? indexBlockOf(candidate) : std::nullopt;
            // Skipping empty blocks also keeps `length - 1` from going negative in the clamp
            // below.
            if (!block || m_index.blockTexts()[*block].isEmpty())
                continue;
            const QRectF area = m_view->blockRect(candidate);
            const qreal dy = probe.y() < area.top()      ? area.top() - probe.y()
                             : probe.y() > area.bottom() ? probe.y() - area.bottom()
                                                         : 0;
            const qreal dx = probe.x() < area.left()    ? area.left() - probe.x()
                             : probe.x() > area.right() ? probe.x() - area.right()
                                                        : 0;
            if (dy > nearEnough || dx > viewport->width() / 2.0 || (best && dy + dx >= *best))
                continue;
            best = dy + dx;
            const qsizetype length = m_index.blockTexts()[*block].size();
            // The offset is that of the start of the line of text, not of the character under the
            // probe.
            const int start =
                m_view->lineStartAt(candidate, probe) - candidate.position() - shiftOf(*block);
            fields.block = *block;
            fields.offset = std::clamp<qint64>(start, 0, length - 1);
            if (*best == 0)
                break;
        }
    }
    return ReadingMark(std::move(fields));
}

} // namespace veltram
