#pragma once

#include "engine/runtime/task.h"

#include <QString>

namespace veltram::platform {

/// The system's voice, which reads one utterance at a time for the whole application.
class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;

    /// Starts reading plain `text` aloud at `rate`, from 0.8 to 1.5 times the normal rate, in
    /// place of whatever was being read. True when the utterance is over already. Fails with a
    /// PlatformError, whose code is "no_voice" when the system has no Russian voice.
    virtual Task<bool> speak(QString id, QString text, double rate) = 0;
    /// Whether the utterance is over, or no longer the current one.
    virtual Task<bool> finished(QString id) = 0;
    /// Silences the utterance when it is the current one.
    virtual Task<> stop(QString id) = 0;
};

} // namespace veltram::platform
