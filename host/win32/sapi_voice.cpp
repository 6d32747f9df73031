#include "host/system.h"

#include <windows.h>

#include <sapi.h>

namespace veltram::host {
namespace {

/// Holds one reference to a COM object.
template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() { reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Interface* operator->() const { return m_object; }
    Interface* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    /// For the functions that hand out a new reference.
    Interface** receive() {
        reset();
        return &m_object;
    }
    void** receiveUntyped() { return reinterpret_cast<void**>(receive()); }

private:
    void reset() {
        if (m_object)
            m_object->Release();
        m_object = nullptr;
    }

    Interface* m_object = nullptr;
};

/// The voices of the speech system that the local machine has registered. The key is the
/// category's own, so a voice registered for the current user alone does not count.
constexpr wchar_t voicesKey[] = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices";

class SapiVoice final : public Voice {
public:
    bool open() {
        // The helpers that pick the best token are missing from some SDKs; the category
        // enumerates the tokens itself, those of the preferred vendor first.
        ComRef<ISpObjectTokenCategory> category;
        ComRef<IEnumSpObjectTokens> tokens;
        ComRef<ISpObjectToken> token;
        ULONG fetched = 0;
        return SUCCEEDED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                          IID_ISpObjectTokenCategory, category.receiveUntyped()))
               && SUCCEEDED(category->SetId(voicesKey, FALSE))
               && SUCCEEDED(
                   category->EnumTokens(L"Language=419", L"Vendor=Microsoft", tokens.receive()))
               && tokens->Next(1, token.receive(), &fetched) == S_OK && fetched == 1
               && SUCCEEDED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                             m_voice.receiveUntyped()))
               && SUCCEEDED(m_voice->SetVoice(token.get()));
    }

    bool SetRate(int rate) override { return SUCCEEDED(m_voice->SetRate(rate)); }

    bool Speak(const std::u16string& text) override {
        static_assert(sizeof(wchar_t) == sizeof(char16_t));
        const auto* wide = reinterpret_cast<const wchar_t*>(text.c_str());
        return SUCCEEDED(m_voice->Speak(wide, SPF_ASYNC | SPF_IS_NOT_XML, nullptr));
    }

    void Silence() override { m_voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr); }

    std::optional<Status> GetStatus() override {
        SPVOICESTATUS status = {};
        if (FAILED(m_voice->GetStatus(&status, nullptr)))
            return std::nullopt;
        return Status{.failed = FAILED(status.hrLastResult),
                      .done = (status.dwRunningState & SPRS_DONE) != 0};
    }

private:
    ComRef<ISpVoice> m_voice;
};

} // namespace

std::unique_ptr<Voice> OpenRussianVoice() {
    auto voice = std::make_unique<SapiVoice>();
    return voice->open() ? std::move(voice) : nullptr;
}

} // namespace veltram::host
