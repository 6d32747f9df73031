#pragma once

#include "engine/runtime/task.h"
#include "host/voice.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veltram::host {

/// A voice that is opened and used on a thread of its own, with an event loop for the speech
/// service's notices. A service that accepts the connection and then never answers holds up that
/// thread alone: the UI thread only awaits its answers, so whoever asked can give up on them. The
/// thread starts with the first call.
class VoiceThread {
public:
    /// Null when there is no voice; runs on the voice's thread.
    using VoiceOpener = std::function<std::unique_ptr<Voice>()>;

    explicit VoiceThread(VoiceOpener openVoice);
    /// Closes the voice and ends its thread, waiting a moment at most: a thread stuck in the
    /// speech service is left behind and ends with the process.
    ~VoiceThread();
    Q_DISABLE_COPY_MOVE(VoiceThread)

    /// Whether there is a voice, opening it first when there is none yet. Each call after a failed
    /// opening tries again.
    engine::Task<bool> open();
    /// Sets the rate and starts speaking; false when either fails or no voice is open.
    engine::Task<bool> speak(int rate, std::u16string text);
    /// As `Voice::GetStatus`; with no voice open, nothing is being spoken.
    engine::Task<std::optional<Voice::Status>> status();
    /// Finishes once the voice has been silenced; it may also be dropped unawaited.
    engine::Task<> silence();

private:
    class Thread;

    template <typename T>
    engine::Task<T> run(std::function<T(Thread&)> job);

    VoiceOpener m_openVoice;
    Thread* m_thread = nullptr;
};

} // namespace veltram::host
