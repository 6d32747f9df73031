#pragma once

#include <optional>
#include <string>

namespace veltram::host {

/// One of the system's voices. It speaks on threads of its own: nothing here waits for it.
class Voice {
public:
    virtual ~Voice() = default;

    struct Status {
        /// The last utterance ended in a failure.
        bool failed = false;
        /// Nothing is being spoken.
        bool done = false;
    };

    /// From -10, the slowest, to 10; 0 is the voice's own rate.
    virtual bool SetRate(int rate) = 0;
    /// Starts speaking plain text: markup in it is read out as it stands.
    virtual bool Speak(const std::u16string& text) = 0;
    /// Stops at once and forgets whatever was still to be said.
    virtual void Silence() = 0;
    /// None when the voice cannot tell.
    virtual std::optional<Status> GetStatus() = 0;
};

} // namespace veltram::host
