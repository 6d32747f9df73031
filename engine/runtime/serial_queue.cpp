/*
 * A ticket holds its place in the line from construction to destruction.
 */
#include "engine/runtime/serial_queue.h"

namespace veltram::engine {

SerialQueue::Ticket::Ticket(std::shared_ptr<Line> line) : m_line(std::move(line)) {
    if (m_line->empty())
        m_turn.complete();
    // The copy shares its task with `m_turn`, so completing the line's front entry resumes this
    // ticket's `turn()`.
    m_line->push_back(m_turn);
}

SerialQueue::Ticket::~Ticket() {
    m_line->pop_front();
    if (!m_line->empty())
        m_line->front().complete();
}

} // namespace veltram::engine
