#pragma once

#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"

#include <memory>

namespace veltram {

/// Whether the user shares the reading statistics of the news. The opt-in is stored in the
/// encrypted store, device-wide; one object for the application, made at its first use.
class NewsConsent : public engine::ChangeNotifier {
public:
    static constexpr auto recordKey = "veltram.news.analytics.v1";

    static std::shared_ptr<NewsConsent> createDefault();
    /// The application's one.
    static NewsConsent& instance();

    /// Starts reading the stored opt-in at once.
    NewsConsent();

    /// False until the stored opt-in was read, and when it could not be.
    bool enabled() const { return m_enabled; }
    /// A change is being saved.
    bool saving() const { return m_saving; }

    /// Whether statistics may be sent now: once the stored opt-in was read, it is on and no change
    /// is being saved.
    Task<bool> allowed();

    /// Whether the opt-in now has the wanted value and is stored; false at once while another
    /// change is being saved.
    Task<bool> setEnabled(bool value);

private:
    Task<> readStored();

    Task<> m_read;
    bool m_enabled = false;
    bool m_saving = false;
};

} // namespace veltram
