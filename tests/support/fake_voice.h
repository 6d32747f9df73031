#pragma once

#include "host/voice.h"

#include <memory>
#include <vector>

namespace veltram::test {

/// A voice that says what it was asked and can fail at every step. Its status lives in the
/// test, which can change it while the voice is in use; the voice shares it, as it may still be
/// at work on the voice's thread once the test has ended.
class FakeVoice final : public host::Voice {
public:
    struct Record {
        std::vector<int> rates;
        std::vector<std::u16string> texts;
        int silenced = 0;
        bool speaking = false;
        bool failRate = false;
        bool failSpeak = false;
        bool failStatus = false;
        bool lastFailed = false;
    };

    explicit FakeVoice(std::shared_ptr<Record> record)
        : m_kept(std::move(record)), m_record(*m_kept) {}

    bool SetRate(int rate) override {
        m_record.rates.push_back(rate);
        return !m_record.failRate;
    }

    bool Speak(const std::u16string& text) override {
        if (m_record.failSpeak)
            return false;
        m_record.texts.push_back(text);
        m_record.speaking = true;
        return true;
    }

    void Silence() override {
        ++m_record.silenced;
        m_record.speaking = false;
    }

    std::optional<Status> GetStatus() override {
        if (m_record.failStatus)
            return std::nullopt;
        return Status{.failed = m_record.lastFailed, .done = !m_record.speaking};
    }

private:
    const std::shared_ptr<Record> m_kept;
    Record& m_record;
};

} // namespace veltram::test
