#pragma once

#include "engine/runtime/task.h"

#include <deque>

namespace veltram::engine {

/// Runs operations one after another in the order they were handed in. Each keeps the context of
/// its caller, and a failure reaches that caller alone. Pending operations outlive the queue.
class SerialQueue {
public:
    /// Starts `operation` at once when nothing is pending, otherwise when its turn comes.
    template <AsyncOperation F>
    TaskOf<F> run(F operation) {
        const Ticket ticket(m_line);
        co_await ticket.turn();
        co_return co_await operation();
    }

    bool isIdle() const { return m_line->empty(); }

private:
    /// The turn of every pending operation; the first one is running.
    using Line = std::deque<Completer<>>;

    class Ticket {
    public:
        explicit Ticket(std::shared_ptr<Line> line);
        ~Ticket();
        Q_DISABLE_COPY_MOVE(Ticket)

        Task<> turn() const { return m_turn.task(); }

    private:
        std::shared_ptr<Line> m_line;
        Completer<> m_turn;
    };

    std::shared_ptr<Line> m_line = std::make_shared<Line>();
};

} // namespace veltram::engine
