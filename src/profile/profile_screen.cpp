#include "profile/profile_screen.h"

#include "routes/app_section.h"

#include "engine/runtime/async.h"
#include "engine/ui/buttons.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "profile/app_invite_card.h"
#include "profile/profile_cards.h"
#include "profile/usage_analytics_card.h"
#include "widgets/breaking_row.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/scrolling_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace veltram {
namespace {

using namespace engine;

constexpr int maxPageWidth = 1000;
constexpr int twoColumnsFrom = 820;
constexpr int columnGap = 20;
constexpr int cardGap = 16;
constexpr int summaryOneLineFrom = 410;

/// The profile glyph on a round badge.
class ProfileBadge : public QWidget {
public:
    ProfileBadge() {
        setFixedSize(side, side);
        auto* icon = new IllustratedIcon(Glyph::profile, 24);
        icon->setParent(this);
        icon->setGeometry((side - 24) / 2, (side - 24) / 2, 24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorScheme().primaryContainer);
        painter.drawEllipse(rect());
    }

private:
    static constexpr int side = 44;
};

} // namespace

ProfileScreen::ProfileScreen(Options options)
    : m_backend(options.backend), m_navigationCard(std::move(options.navigationCard)),
      m_buildUpdateCard(std::move(options.updateCard)), m_usage(options.usage),
      m_action(options.startInRegistration ? AuthAction::registration : AuthAction::login),
      m_session(m_backend.accountGeneration()) {
    setObjectName(nameOf(AppSection::profile));
    QWidget* updatesButton = nullptr;
    if (m_buildUpdateCard) {
        auto* button = new TextButton(Icons::systemUpdate, "Обновления", [this] { showUpdates(); });
        button->setObjectName("showUpdates");
        updatesButton = button;
    }
    auto* columns = new BreakingRow(
        {{buildFirstColumn(), 52}, {buildSecondColumn(), 48}},
        {.breakAt = twoColumnsFrom, .spacing = columnGap, .stackedSpacing = cardGap});
    columns->setObjectName("profileColumns");
    auto* body =
        new Column({new PageHeading("Профиль", {}, updatesButton), columns}, {.spacing = 24});
    add(expanded(new PageLayout(body, maxPageWidth, Qt::AlignTop | Qt::AlignLeft)));

    m_backend.addListener(this, [this] { refresh(); });
    const QWidget* focused = QApplication::focusWidget();
    m_claimFocus = !focused || focused == focused->window();
    refresh();
}

ProfileScreen::~ProfileScreen() {
    m_backend.removeListeners(this);
    // The fields go with the screen; nothing of what was typed outlives it.
    delete m_form;
}

QWidget* ProfileScreen::buildFirstColumn() {
    m_accountSlot = new Column;
    auto* accountCard = new SurfaceCard(m_accountSlot);
    accountCard->setObjectName("accountCard");
    m_syncPanel = new PersonalSyncPanel;
    m_coachCard = new CoachProfileCard(m_backend);
    return new Column({accountCard, m_syncPanel, m_coachCard}, {.spacing = cardGap});
}

QWidget* ProfileScreen::buildSecondColumn() {
    auto* column = new Column({m_navigationCard ? m_navigationCard() : nullptr, new AppInviteCard},
                              {.spacing = cardGap});
    if (m_buildUpdateCard) {
        m_updateCard = m_buildUpdateCard();
        m_updateCard->setObjectName("updateCard");
        column->add(m_updateCard.data());
    }
    if (m_usage && m_usage->supported())
        column->add(new UsageAnalyticsCard(*m_usage));
    return column;
}

void ProfileScreen::refresh() {
    if (m_backend.accountGeneration() != m_session)
        resetForm();

    const bool knowsLogin = m_backend.login().has_value();
    Card card = Card::summary;
    if (m_backend.restoring() && !knowsLogin)
        card = Card::restoring;
    else if (!m_backend.token())
        card = Card::form;

    if (card != m_shownCard || (card == Card::form && m_shownFormKey != m_formKey)
        || card == Card::summary) {
        const QWidget* focused = QApplication::focusWidget();
        const bool hadFocus = m_accountSlot->isAncestorOf(focused);
        m_accountSlot->clear();
        m_form.clear();
        switch (card) {
        case Card::restoring: {
            auto* progress = new LinearProgressIndicator;
            progress->setAccessibleName("Восстановление входа");
            progress->setObjectName("accountRestoring");
            m_accountSlot->add(progress);
            break;
        }
        case Card::form:
            m_accountSlot->add(buildForm());
            m_shownFormKey = m_formKey;
            break;
        case Card::summary:
            m_accountSlot->add(buildSummary());
            break;
        }
        const bool wasForm = m_shownCard == Card::form;
        m_shownCard = card;
        // The keyboard stays in the card when its content is replaced under it, and after signing
        // in goes to what came in the form's place, also when the form had lost it meanwhile (to
        // the choice of journals that stood in front).
        const bool lost = !focused || focused == window() || !focused->isVisible();
        if (card != Card::summary)
            m_focusSummary = false;
        else if (hadFocus || (wasForm && lost))
            m_focusSummary = true;
        if (m_focusSummary && isVisible())
            focusSummary();
        else if (m_claimFocus && isVisible() && lost)
            claimFocus();
    }
    if (card == Card::form)
        updateForm();

    updateHostedCards();
}

void ProfileScreen::updateHostedCards() {
    const bool knowsLogin = m_backend.login().has_value();
    m_syncPanel->setVisible(knowsLogin && PersonalSyncPanel::available(this));
    m_coachCard->setVisible(knowsLogin && m_backend.accountId().has_value());
}

void ProfileScreen::showEvent(QShowEvent* event) {
    // The client does not tell when it begins to restore the stored sign-in, and personal sync
    // is found above the screen only once it stands in the application.
    refresh();
    Column::showEvent(event);
    if (m_focusSummary) {
        focusSummary();
    } else if (m_claimFocus) {
        // After the focus that the application let go has found its place, if it had one.
        QTimer::singleShot(0, this, [this] {
            if (m_claimFocus && isVisible())
                claimFocus();
        });
    }
}

void ProfileScreen::claimFocus() {
    if (const QWidget* focused = QApplication::focusWidget();
        focused && focused != window() && focused->isVisible()) {
        m_claimFocus = false;
        return;
    }
    QWidget* first = nullptr;
    if (m_shownCard == Card::summary)
        first = m_accountSlot->findChild<QWidget*>("accountSignOut");
    else if (m_shownCard == Card::form && m_loginField)
        first = m_loginField->editor();
    // While the stored sign-in is restored, the card that follows takes it.
    if (!first || !first->isVisible())
        return;
    first->setFocus(Qt::OtherFocusReason);
    m_claimFocus = false;
}

void ProfileScreen::focusSummary() {
    auto* signOut = m_accountSlot->findChild<QWidget*>("accountSignOut");
    if (!signOut || !signOut->isVisible())
        return;
    signOut->setFocus();
    m_focusSummary = false;
}

void ProfileScreen::resetForm() {
    m_session = m_backend.accountGeneration();
    m_action = AuthAction::login;
    m_error.reset();
    m_passwordVisible = false;
    m_keptLogin.clear();
    ++m_formKey;
}

void ProfileScreen::changeAction(AuthAction action) {
    if (m_busy || action == m_action)
        return;
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    m_action = action;
    m_keptLogin = m_loginField ? m_loginField->text() : QString();
    ++m_formKey;
    m_error.reset();
    m_passwordVisible = false;
    refresh();
}

void ProfileScreen::clearError() {
    if (m_error) {
        m_error.reset();
        updateForm();
    }
}

void ProfileScreen::showUpdates() {
    if (m_updateCard)
        scrollIntoView(m_updateCard, 0.04, 220);
}

QWidget* ProfileScreen::buildSummary() {
    const bool signedIn = m_backend.login() && !m_backend.accessUnverified();
    auto* title = new Text(m_backend.login().value_or("Сохранённый аккаунт"),
                           textTheme().titleLarge, {.maxLines = 2});
    title->setObjectName("accountLogin");
    auto* texts = new Column({title}, {.spacing = 2});
    if (signedIn) {
        auto* line = new Text("Вы вошли в аккаунт",
                              textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
        line->setObjectName("accountSignedIn");
        texts->add(line);
    }
    auto* signOut = new TextButton(Icons::logOut, "Выйти из аккаунта", [this] { spawn(logout()); });
    signOut->setObjectName("accountSignOut");
    signOut->setEnabled(!m_busy);
    auto* identity = new Row({new ProfileBadge, expanded(texts)}, {.spacing = 14});
    return new BreakingRow({{identity, 1}, {signOut, 0}},
                           {.breakAt = summaryOneLineFrom, .spacing = 12, .stackedSpacing = 12});
}

Task<> ProfileScreen::logout() {
    if (m_busy)
        co_return;
    m_busy = true;
    refresh();
    const QPointer self(this);
    std::optional<QString> failure;
    try {
        co_await m_backend.logout();
    } catch (const ApiException& exception) {
        failure = exception.error();
    } catch (const Error&) {
        failure = "Не удалось выйти из аккаунта. Повторите попытку";
    }
    if (!self)
        co_return;
    if (failure)
        showSnackBar(this, *failure);
    m_busy = false;
    refresh();
}

} // namespace veltram
