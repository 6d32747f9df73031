#include "medications/journal_trace.h"

#include "calculators/residue_comparison.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace veltram {
namespace {

constexpr double dashOn = 6;
constexpr double dashPeriod = 9;
/// Segments or dashes stroked at once: Qt's stroker slows down faster than a path grows.
constexpr qsizetype piece = 32;

/// Keeps per pixel column the first, lowest, highest and last point, in their order.
QPolygonF reduced(const QPolygonF& line) {
    if (line.size() <= 4)
        return line;
    QPolygonF kept;
    kept.reserve(std::min<qsizetype>(line.size(), 4096));
    qsizetype index = 0;
    while (index < line.size()) {
        const double column = std::floor(line[index].x());
        qsizetype end = index, low = index, high = index;
        while (end + 1 < line.size() && std::floor(line[end + 1].x()) == column) {
            ++end;
            if (line[end].y() > line[low].y())
                low = end;
            if (line[end].y() < line[high].y())
                high = end;
        }
        qsizetype last = -1;
        for (const qsizetype at : {index, std::min(low, high), std::max(low, high), end}) {
            if (at != last)
                kept.append(line[at]);
            last = at;
        }
        index = end + 1;
    }
    return kept;
}

void strokeSolid(QPainter& painter, const QPolygonF& line) {
    for (qsizetype from = 0; from + 1 < line.size(); from += piece) {
        const int count = int(std::min<qsizetype>(piece + 1, line.size() - from));
        painter.drawPolyline(line.constData() + from, count);
    }
}

/// Dashes measured along the line from its start, restarting with each line.
void strokeDashed(QPainter& painter, const QPolygonF& line) {
    QPainterPath dashes;
    qsizetype pending = 0;
    double walked = 0; // length along the line up to line[i]
    double next = 0;   // start of the next dash
    bool inDash = false;
    double dashEnd = 0;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i];
        const QPointF b = line[i + 1];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        const auto at = [&](double along) {
            const double t = length > 0 ? (along - walked) / length : 0;
            return a + (b - a) * t;
        };
        double cursor = walked;
        while (true) {
            if (!inDash) {
                if (next > walked + length)
                    break;
                dashes.moveTo(at(std::max(next, cursor)));
                inDash = true;
                dashEnd = next + dashOn;
            }
            if (dashEnd <= walked + length) {
                dashes.lineTo(at(dashEnd));
                inDash = false;
                cursor = dashEnd;
                next += dashPeriod;
                if (++pending == piece) {
                    painter.drawPath(dashes);
                    dashes.clear();
                    pending = 0;
                }
                continue;
            }
            dashes.lineTo(b);
            break;
        }
        walked += length;
    }
    if (!dashes.isEmpty())
        painter.drawPath(dashes);
}

} // namespace

QPointF journalTracePosition(const QRectF& rect, Instant from, Instant to, double upper,
                             const PeptidePoint& point) {
    const auto span = double((to - from).count());
    const double x = rect.left() + rect.width() * (double((point.time.at - from).count()) / span);
    const double fraction = upper == 0 ? 0 : point.amount / upper;
    return {x, rect.bottom() - rect.height() * fraction};
}

void drawJournalTrace(QPainter& painter, const QRectF& rect, const QColor& color, Instant to,
                      std::span<const PeptidePoint> curve, Instant from, double upper) {
    if (rect.left() >= rect.right() || rect.top() >= rect.bottom() || !(from < to) || curve.empty()
        || curve.back().time.at < from || curve.front().time.at > to)
        return;
    qsizetype first = std::max<qsizetype>(0, firstComparisonPointAfter(curve, from) - 1);
    while (first > 0 && !(curve[size_t(first)].time.at < from))
        --first;
    const qsizetype last =
        std::min(qsizetype(curve.size()) - 1, firstComparisonPointAfter(curve, to));

    // Each run of one kind is a line of its own; a run after a change starts at the point before
    // it, so that the forecast goes on exactly where the calculated line ended.
    std::vector<std::pair<bool, QPolygonF>> runs;
    QPointF previous;
    for (qsizetype index = first; index <= last; ++index) {
        const PeptidePoint& point = curve[size_t(index)];
        const QPointF position = journalTracePosition(rect, from, to, upper, point);
        if (index == first || point.forecast != curve[size_t(index - 1)].forecast) {
            runs.push_back({point.forecast, {}});
            runs.back().second.append(index == first ? position : previous);
        }
        runs.back().second.append(position);
        previous = position;
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    // The solid line goes in pieces whose round ends meet as its round joins would.
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto& [forecast, line] : runs)
        if (!forecast)
            strokeSolid(painter, reduced(line));
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    for (const auto& [forecast, line] : runs)
        if (forecast)
            strokeDashed(painter, reduced(line));
    painter.restore();
}

} // namespace veltram
