/*
 * Keeps one yes-or-no opt-in in memory in step with its record in the secure store: the
 * constructor's read and each later save set the flag, and allowed() waits for that first read
 * before it answers.
 */
#include "news/news_consent.h"

#include "platform/secure_store.h"
#include "platform/service.h"

namespace veltram {

std::shared_ptr<NewsConsent> NewsConsent::createDefault() {
    return std::make_shared<NewsConsent>();
}

NewsConsent& NewsConsent::instance() {
    return platform::service<NewsConsent>();
}

NewsConsent::NewsConsent() : m_read(readStored()) {}

Task<> NewsConsent::readStored() {
    std::optional<QString> stored;
    try {
        stored = co_await guarded(this, platform::service<platform::SecureStore>().read(recordKey));
    } catch (const Error&) {
        // Unread counts as no consent, and nothing changed for the listeners.
        co_return;
    }
    m_enabled = stored && *stored == QLatin1String("yes");
    notifyListeners();
}

Task<bool> NewsConsent::allowed() {
    co_await guarded(this, m_read);
    co_return m_enabled && !m_saving;
}

Task<bool> NewsConsent::setEnabled(bool value) {
    if (m_saving)
        co_return false;
    // Raised before the first wait, so that a second call made meanwhile returns false at the top
    // and allowed() answers false until the save is over.
    m_saving = true;
    notifyListeners();
    // The first read must be over before the flag is set below: finishing later, it would
    // overwrite the new choice with the older record.
    co_await guarded(this, m_read);
    const QString text = value ? QStringLiteral("yes") : QStringLiteral("no");
    bool stored = false;
    try {
        co_await guarded(this, platform::service<platform::SecureStore>().write(recordKey, text));
        stored = true;
    } catch (const Error&) {
        // Not stored: the caller hears false and the opt-in stays off.
    }
    m_enabled = stored && value;
    m_saving = false;
    notifyListeners();
    co_return stored;
}

} // namespace veltram
