#pragma once

#include "data/json.h"
#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"

#include <functional>

namespace veltram {

/// The screens whose opening is counted; the first six are the sections of the shell.
enum class UsageScreen {
    news,
    library,
    calculators,
    useful,
    shops,
    profile,
    consumption,
    elimination,
    peptides,
    dosage,
    workout,
    nutrition,
    measurements,
    programs,
    analyses,
    antidoping,
    coach,
    sync,
    energy,
};

/// Where the application reports its use. Statistics need the user's consent, and the application
/// does not ask for it, so every report is dropped and nothing is stored or sent.
class UsageAnalytics : public engine::ChangeNotifier {
public:
    /// Delivers one batch of events; fails unless the service accepted it.
    using Send = std::function<Task<>(Json body)>;

    explicit UsageAnalytics(Send send) : m_send(std::move(send)) {}

    /// The basic consent: sessions and opened screens.
    virtual bool enabled() const { return false; }
    /// The basic and the extended consent: materials and errors too.
    virtual bool extendedEnabled() const { return false; }

    virtual Task<> initialize() { co_return; }
    virtual void foreground() {}
    virtual void background() {}
    /// The same screen twice in a row counts once, unless `repeat` is set.
    virtual void openScreen(UsageScreen /*screen*/, bool /*repeat*/ = false) {}
    virtual void recordError(const QString& /*category*/) {}

private:
    Send m_send;
};

} // namespace veltram
