#include "coach/coach_invitations.h"

#include "coach/coach_components.h"
#include "coach/coach_rules.h"
#include "engine/ui/buttons.h"
#include "engine/ui/icons.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "platform/clipboard.h"
#include "platform/service.h"
#include "widgets/selectable_text.h"

#include <QLineEdit>
#include <QPointer>

namespace veltram {

using namespace engine;

InvitationCard::InvitationCard(CoachInvitation invitation, std::function<void()> onCancel,
                               bool busy)
    : SurfaceCard(nullptr), m_invitation(std::move(invitation)) {
    setObjectName("invitationCard");
    const QPointer self(this);
    m_copy = new FilledButton(Icons::copy, "Скопировать код", [self] {
        if (self)
            spawn(self->copy());
    });
    m_copy->setObjectName("copyInvite");
    m_cancel = new TextButton("Отозвать код", [onCancel = std::move(onCancel)] { onCancel(); });
    m_cancel->setObjectName("cancelInvite");
    const TextStyle codeStyle =
        textTheme().headlineMedium.withLetterSpacing(3).withColor(colorScheme().primary);
    auto* code = new SelectableText(m_invitation.code, codeStyle);
    code->setObjectName("inviteCode");
    // As wide as the code, so that it stands in the middle of its box.
    code->setMaximumWidth(Text(m_invitation.code, codeStyle).sizeHint().width() + 8);
    auto* codeBox = new Card(centered(code), insets(16, 12),
                             {.color = colorScheme().surfaceContainerLowest, .radius = 12});
    auto* expiry = new Text(expiryLine(m_invitation.expires));
    expiry->setObjectName("inviteExpiry");
    add(new Column(
        {new Text("Приглашение для одного спортсмена", textTheme().titleMedium), codeBox, expiry,
         new Wrap({m_copy, m_cancel}, {.spacing = 8}),
         new Text("Спортсмен вводит код в разделе «Мой тренер». После подтверждения его имя "
                  "появится в списке.",
                  textTheme().bodySmall)},
        {.spacing = 12}));
    setBusy(busy);
}

QString InvitationCard::expiryLine(Instant expires) {
    const QDateTime local = expires.toLocal();
    return "Код действует до " + shortCoachDate(local.date()) + ", "
           + local.time().toString(QStringLiteral("HH:mm")) + ". Отправьте его в личном сообщении.";
}

void InvitationCard::setBusy(bool busy) {
    m_copy->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

Task<> InvitationCard::copy() {
    QString notice = "Код скопирован";
    try {
        co_await guarded(this, platform::service<platform::Clipboard>().setText(m_invitation.code));
    } catch (const Error&) {
        notice = "Выделите и скопируйте код вручную";
    }
    coachNotice(this, notice);
}

CoachJoin::CoachJoin(CoachApi api, std::function<void(CoachRoom)> onJoined)
    : SurfaceCard(nullptr), m_api(std::move(api)), m_onJoined(std::move(onJoined)),
      m_errorText(
          new Text({}, textTheme().bodySmall.withColor(colorScheme().error), {.maxLines = 12})) {
    setObjectName("coachJoin");
    const QPointer self(this);
    const auto run = [self] {
        if (self)
            spawn(self->submit());
    };
    m_code = new TextField({.label = "Код тренера",
                            .placeholder = "10 символов",
                            .onChanged =
                                [self](const QString&) {
                                    if (self && !self->m_error.isEmpty()) {
                                        self->m_error.clear();
                                        self->showState();
                                    }
                                },
                            .onSubmitted = run});
    m_code->setObjectName("joinCode");
    m_code->editor()->setObjectName("joinCodeEditor");
    m_code->editor()->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText
                                          | Qt::ImhNoAutoUppercase);
    m_errorText->setObjectName("joinError");
    m_check = new FilledButton(Icons::search, "Проверить код", run);
    m_check->setObjectName("checkCoach");
    auto* handshake = new Icon(Icons::handshake, 32, colorScheme().tertiary);
    handshake->setObjectName("joinIcon");
    add(new Column(
        {handshake, new Text("Подключиться к тренеру", textTheme().titleLarge),
         new Text("Попросите у тренера код приглашения. Прежде чем подключиться, проверьте его "
                  "имя."),
         m_code, m_errorText, new Row({m_check}),
         new Text("Доступ к замерам, питанию и истории тренировок откроется только в том объёме, "
                  "который вы сами включите в отчёт.",
                  textTheme().bodySmall)},
        {.spacing = 12}));
    showState();
}

void CoachJoin::showState() {
    m_errorText->setText(m_error);
    m_errorText->setVisible(!m_error.isEmpty());
    m_code->setEnabled(!m_busy);
    m_check->setEnabled(!m_busy);
    m_check->setLabel(m_busy ? "Проверяем…" : "Проверить код");
}

Task<> CoachJoin::submit() {
    if (m_busy || !m_api.valid())
        co_return;
    m_code->editor()->clearFocus();
    const QString code = normalizedCoachCode(m_code->text());
    if (!isCoachCode(code)) {
        m_error = "В коде 10 символов. Используйте латинские буквы и цифры";
        showState();
        co_return;
    }
    m_busy = true;
    m_error.clear();
    showState();
    const CoachApi api = m_api;
    std::optional<QString> failure;
    try {
        const QString name = co_await guarded(this, api.preview(code));
        bool agreed = false;
        if (api.valid()) {
            agreed = co_await guarded(
                this,
                coachConfirm(
                    this, "Подключиться",
                    "Тренер увидит ваш ник, отметки о выполнении заданий и сообщения в кабинете. "
                    "Дневники останутся закрытыми. Содержание каждого отчёта вы выбираете "
                    "сами.\n\nВ "
                    "любой момент можно отключиться и удалить общие данные.",
                    "Ваш тренер — " + name + "?"));
        }
        if (agreed && api.valid()) {
            const CoachRoom room = co_await guarded(this, api.join(code));
            if (api.valid() && m_onJoined)
                m_onJoined(room);
        }
    } catch (const Error&) {
        failure = coachFailureText(std::current_exception());
    }
    if (failure)
        m_error = *failure;
    m_busy = false;
    showState();
}

} // namespace veltram
