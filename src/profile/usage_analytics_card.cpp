#include "profile/usage_analytics_card.h"

#include "engine/runtime/async.h"
#include "engine/ui/snack_bar.h"
#include "widgets/switch_tile.h"

namespace veltram {

using namespace engine;

namespace {

QWidget* groups() {
    auto* usage = new Column;
    usage->setObjectName("usageGroup");
    auto* news = new Column;
    news->setObjectName("newsGroup");
    return new Column({usage, news}, {.spacing = 4});
}

} // namespace

UsageAnalyticsCard::UsageAnalyticsCard(UsageAnalytics& usage, NewsConsent& news)
    : SurfaceCard(groups()), m_usage(usage), m_news(news),
      m_usageGroup(findChild<Column*>("usageGroup")), m_newsGroup(findChild<Column*>("newsGroup")) {
    setObjectName("usageAnalyticsCard");
    m_usage.addListener(this, [this] { rebuildUsage(); });
    m_news.addListener(this, [this] { rebuildNews(); });
    rebuildUsage();
    rebuildNews();
}

void UsageAnalyticsCard::rebuildUsage() {
    const bool hadFocus = m_usageGroup->isAncestorOf(focusWidget());
    const QString focusedKey = hadFocus ? focusWidget()->objectName() : QString();
    m_usageGroup->clear();
    const bool enabled = m_usage.enabled();
    auto* basic = new SwitchTile(
        "Делиться статистикой использования",
        "Запуски, возвраты и открытия разделов. Для подсчёта используется случайный код без "
        "имени и телефона.",
        enabled, [this](bool value) { spawn(change(value, false)); });
    basic->setObjectName("usage-analytics-switch");
    basic->setEnabled(m_usage.canSet());
    m_usageGroup->add(basic);
    if (enabled) {
        auto* extended = new SwitchTile(
            "Делиться подробной статистикой",
            "Какие статьи вы читаете и видео смотрите до конца, а также какие виды ошибок "
            "случаются. Содержимое дневников и тексты ошибок не отправляются. Можно отключить "
            "отдельно.",
            m_usage.extendedEnabled(), [this](bool value) { spawn(change(value, true)); });
        extended->setObjectName("extended-analytics-switch");
        extended->setEnabled(m_usage.canSet());
        m_usageGroup->add(extended);
    }
    // The keyboard stays on the switch it was on, as far as that is still there and usable.
    if (!focusedKey.isEmpty()) {
        if (auto* again = m_usageGroup->findChild<QWidget*>(focusedKey);
            again && again->isEnabled())
            again->setFocus();
    }
}

void UsageAnalyticsCard::rebuildNews() {
    const bool hadFocus = m_newsGroup->isAncestorOf(focusWidget());
    m_newsGroup->clear();
    auto* reading = new SwitchTile(
        "Делиться статистикой чтения",
        "Для каждой новости считаем показы, открытия, время чтения, просмотры до конца, "
        "сохранения, переходы и нажатия «Поделиться». Без имени и данных дневника. Реакции и "
        "ответы отправляются только по твоему нажатию.",
        m_news.enabled(), [this](bool value) { spawn(changeNews(value)); });
    reading->setObjectName("news-analytics-switch");
    reading->setEnabled(!m_news.saving());
    m_newsGroup->add(reading);
    if (hadFocus && reading->isEnabled())
        reading->setFocus();
}

Task<> UsageAnalyticsCard::change(bool value, bool details) {
    const Task<bool> saving =
        details ? m_usage.setExtendedEnabled(value) : m_usage.setEnabled(value);
    const bool stored = co_await guarded(this, saving);
    reportIfRefused(stored);
}

Task<> UsageAnalyticsCard::changeNews(bool value) {
    const bool stored = co_await guarded(this, m_news.setEnabled(value));
    reportIfRefused(stored);
}

void UsageAnalyticsCard::reportIfRefused(bool stored) {
    if (!stored)
        showSnackBar(this, "Не удалось сохранить настройку");
}

} // namespace veltram
