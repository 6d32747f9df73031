#include "widgets/personal_data_share.h"

#include "data/text.h"
#include "engine/runtime/errors.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "platform/clipboard.h"
#include "platform/service.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

constexpr qsizetype partLimit = 3900;

bool isHighSurrogate(QChar c) {
    return c.unicode() >= 0xD800 && c.unicode() <= 0xDBFF;
}

/// One block in pieces that fit a part, cut at a line break or a space in their second half.
QStringList piecesOf(const QString& block) {
    QStringList pieces;
    const auto keep = [&pieces](const QString& piece) {
        if (const QString trimmed = trim(piece); !trimmed.isEmpty())
            pieces.push_back(trimmed);
    };
    qsizetype start = 0;
    while (block.size() - start > partLimit) {
        qsizetype cut = start + partLimit;
        if (isHighSurrogate(block[start + partLimit - 1]))
            cut = start + partLimit - 1;
        const qsizetype lineBreak = block.lastIndexOf(u'\n', cut - 1);
        const qsizetype space = block.lastIndexOf(u' ', cut - 1);
        qsizetype end = cut;
        if (lineBreak >= start + partLimit / 2)
            end = lineBreak + 1;
        else if (space >= start + partLimit / 2)
            end = space + 1;
        keep(block.mid(start, end - start));
        start = end;
    }
    keep(block.mid(start));
    return pieces;
}

QString wholeTextOf(const QString& title, const QStringList& blocks) {
    QStringList parts{title};
    for (const QString& block : blocks)
        if (const QString trimmed = trim(block); !trimmed.isEmpty())
            parts.push_back(trimmed);
    return parts.join("\n\n");
}

/// Asks for the width of the dialog's content and gives way where the window is narrower.
class ContentWidth : public QWidget {
public:
    QSize sizeHint() const override { return {460, 0}; }
};

/// The text of one part at a time, with the way to the others and the two ways to copy. It lives
/// as long as the dialog whose body it fills.
class ShareState : public QObject {
public:
    ShareState(QWidget* dialog, Column* body, QWidget* route, QString title, QStringList messages,
               QString wholeText)
        : QObject(dialog), m_body(body), m_title(std::move(title)), m_messages(std::move(messages)),
          m_wholeText(std::move(wholeText)), m_route(route) {
        rebuild();
    }

private:
    void rebuild() {
        m_body->clear();
        m_body->add(new ContentWidth);
        auto* close = new IconButton(Icons::close, "Закрыть", closing(m_route));
        m_body->add(new Row({expanded(new Text(m_title, textTheme().headlineSmall)), close}));
        auto* text = new Text(m_messages[m_index]);
        text->setObjectName("shareText");
        auto* scroll = new ScrollView(text);
        scroll->setMaximumHeight(360);
        m_body->add(scroll);
        const int count = int(m_messages.size());
        if (count > 1) {
            auto* back =
                new IconButton(Icons::chevronLeft, "Предыдущая часть", [this] { move(-1); });
            back->setEnabled(!m_busy && m_index > 0);
            auto* forward =
                new IconButton(Icons::chevronRight, "Следующая часть", [this] { move(1); });
            forward->setEnabled(!m_busy && m_index + 1 < count);
            auto* label =
                new Text("Часть " + QString::number(m_index + 1) + " из " + QString::number(count));
            m_body->add(new Row({back, spacer(), label, spacer(), forward}));
        }
        if (!m_status.isEmpty()) {
            auto* status = new Text(m_status, textTheme().bodySmall);
            status->setObjectName("shareStatus");
            m_body->add(status);
        }
        auto* actions = new Row({spacer()}, {.spacing = 8});
        if (count > 1) {
            auto* all = new TextButton("Скопировать всё", [this] { spawn(deliver(true)); });
            all->setEnabled(!m_busy);
            actions->add(all);
        }
        auto* one = new FilledButton(Icons::copy, "Скопировать для Telegram",
                                     [this] { spawn(deliver(false)); });
        one->setObjectName("shareCopy");
        one->setEnabled(!m_busy);
        actions->add(one);
        m_body->add(actions);
    }

    void move(int by) {
        m_index += by;
        m_status.clear();
        rebuild();
    }

    Task<> deliver(bool all) {
        if (m_busy)
            co_return;
        const QPointer<ShareState> self(this);
        m_busy = true;
        m_status.clear();
        rebuild();
        const QString text = all ? m_wholeText : m_messages[m_index];
        QString status;
        try {
            co_await platform::service<platform::Clipboard>().setText(text);
            status = all ? "Весь текст скопирован"
                         : "Текст скопирован. Вставьте его в чат Telegram сочетанием Ctrl+V";
        } catch (const PlatformError&) {
            status = "Не удалось скопировать текст";
        }
        if (!self)
            co_return;
        m_busy = false;
        m_status = status;
        rebuild();
    }

    Column* m_body;
    QString m_title;
    QStringList m_messages;
    QString m_wholeText;
    QWidget* m_route;
    int m_index = 0;
    bool m_busy = false;
    QString m_status;
};

} // namespace

QStringList personalDataMessages(const QString& title, const QStringList& blocks) {
    QStringList bodies;
    QString body;
    for (const QString& block : blocks) {
        for (const QString& piece : piecesOf(trim(block))) {
            if (!body.isEmpty() && body.size() + piece.size() + 2 > partLimit)
                bodies.push_back(std::exchange(body, {}));
            if (!body.isEmpty())
                body += "\n\n";
            body += piece;
        }
    }
    if (!body.isEmpty())
        bodies.push_back(body);

    QStringList messages;
    for (qsizetype at = 0; at < bodies.size(); ++at) {
        const QString heading = bodies.size() == 1 ? title
                                                   : title + " · часть " + QString::number(at + 1)
                                                         + " из " + QString::number(bodies.size());
        messages.push_back(heading + "\n\n" + bodies[at]);
    }
    return messages;
}

Task<> showPersonalDataShare(const QWidget* context, QStringList blocks, QString title) {
    const QStringList messages = personalDataMessages(title, blocks);
    if (messages.isEmpty())
        co_return;
    const QString wholeText = wholeTextOf(title, blocks);
    const auto build = [title, messages, wholeText](QWidget* route) {
        auto* body = new Column({}, {.spacing = 12});
        auto* dialog = new Card(body, insets(24), Theme::current().dialog);
        dialog->setMaximumWidth(540);
        dialog->setObjectName("personalDataShareDialog");
        dialog->setAccessibleName(title);
        setAccessibleRole(dialog, QAccessible::Dialog);
        new ShareState(dialog, body, route, title, messages, wholeText);
        return dialog;
    };
    Route& dialog = showDialog(context, build);
    co_await dialog.closed();
}

} // namespace veltram
