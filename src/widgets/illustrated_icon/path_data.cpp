/*
 * Builds painter paths, either from text in a single pass or from the corners of an oval. The
 * reader keeps only the unread rest of the text, and each read also drops the spaces after its
 * token. Between reads the rest is therefore empty or starts with a token, which the loop relies
 * on.
 */
#include "widgets/illustrated_icon/path_data.h"

#include <charconv>
#include <stdexcept>

namespace veltram::art {

namespace {

class PathReader {
public:
    explicit PathReader(std::string_view data) : m_rest(data) { advance(0); }

    bool atEnd() const { return m_rest.empty(); }

    char command() {
        // `front` needs a non-empty rest, so `atEnd` has to be checked before each command.
        const char letter = m_rest.front();
        advance(1);
        return letter;
    }

    // Braces evaluate from left to right, so x is read before y.
    QPointF point() { return {number(), number()}; }

private:
    // from_chars, unlike strtod, ignores the decimal comma of a Russian locale.
    qreal number() {
        qreal value = 0;
        const char* begin = m_rest.data();
        const auto [end, error] = std::from_chars(begin, begin + m_rest.size(), value);
        if (error != std::errc())
            throw std::invalid_argument("path data: a coordinate is missing");
        advance(end - begin);
        return value;
    }

    void advance(std::size_t count) {
        // If only spaces remain, the search returns npos and the minimum turns it into the full
        // length: "Z  " with a count of 1 leaves nothing.
        m_rest.remove_prefix(std::min(m_rest.find_first_not_of(' ', count), m_rest.size()));
    }

    std::string_view m_rest;
};

} // namespace

QPainterPath path(std::string_view data) {
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    for (PathReader reader(data); !reader.atEnd();) {
        switch (reader.command()) {
        case 'M':
            result.moveTo(reader.point());
            break;
        case 'L':
            result.lineTo(reader.point());
            break;
        case 'Q': {
            // Read into a variable first, because the order in which the arguments of a call are
            // evaluated is not fixed.
            const QPointF control = reader.point();
            result.quadTo(control, reader.point());
            break;
        }
        case 'C': {
            const QPointF first = reader.point();
            const QPointF second = reader.point();
            result.cubicTo(first, second, reader.point());
            break;
        }
        case 'Z':
            result.closeSubpath();
            break;
        // A repeated command needs its letter again: in "L 1 2 3 4" the 3 is taken for a command
        // and ends up here.
        default:
            throw std::invalid_argument("path data: unknown command");
        }
    }
    return result;
}

QPainterPath oval(qreal left, qreal top, qreal right, qreal bottom) {
    QPainterPath result;
    result.addEllipse(QRectF(QPointF(left, top), QPointF(right, bottom)));
    return result;
}

} // namespace veltram::art
