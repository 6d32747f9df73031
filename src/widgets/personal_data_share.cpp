#include "widgets/personal_data_share.h"

#include "engine/runtime/text_checks.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/theme.h"
#include "platform/clipboard.h"
#include "platform/service.h"

#include <QPainter>
#include <QPainterPath>

namespace veltram {
namespace {

using namespace engine;

constexpr int headingCodePoints = 80;
/// A cut at a line break or a space is taken only when it keeps at least half a message.
constexpr int softCutFrom = shareBodyLimit / 2;
constexpr int contentWidth = 460;
constexpr int inset = 24;

QString headingOf(const QString& title) {
    return leadingCharacters(title.trimmed(), headingCodePoints).toString();
}

/// One trimmed block in pieces of at most `shareBodyLimit` units, never apart inside a pair.
std::vector<QString> piecesOf(const QString& text) {
    const QString block = text.trimmed();
    std::vector<QString> pieces;
    const auto keep = [&pieces](const QString& piece) {
        if (const QString trimmed = piece.trimmed(); !trimmed.isEmpty())
            pieces.push_back(trimmed);
    };
    qsizetype start = 0;
    while (block.size() - start > shareBodyLimit) {
        qsizetype hardCut = start + shareBodyLimit;
        if (block.at(hardCut - 1).isHighSurrogate())
            --hardCut;
        const qsizetype lineBreak = block.lastIndexOf('\n', hardCut - 1);
        const qsizetype space = block.lastIndexOf(' ', hardCut - 1);
        qsizetype end = hardCut;
        if (lineBreak >= start + softCutFrom)
            end = lineBreak + 1;
        else if (space >= start + softCutFrom)
            end = space + 1;
        keep(block.mid(start, end - start));
        start = end;
    }
    keep(block.mid(start));
    return pieces;
}

/// A square that shows whether the option is chosen.
class CheckMark : public QWidget {
public:
    explicit CheckMark(bool checked) : m_checked(checked) { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = isEnabled() ? colorScheme().primary : colorScheme().onSurfaceVariant;
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_checked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawRoundedRect(box, 2, 2);
            QPainterPath check;
            check.moveTo(4, 9.5);
            check.lineTo(7.5, 13);
            check.lineTo(14, 5.5);
            painter.setPen(
                QPen(colorScheme().onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(check);
        } else {
            painter.setPen(QPen(colorScheme().onSurfaceVariant, 2));
            painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        }
    }

private:
    bool m_checked;
};

QString joined(const std::vector<QString>& parts) {
    QStringList list(parts.begin(), parts.end());
    return list.join("\n\n");
}

} // namespace

std::vector<QString> personalDataMessages(const QString& title,
                                          const std::vector<QString>& blocks) {
    std::vector<QString> bodies;
    QString body;
    for (const QString& block : blocks) {
        for (const QString& piece : piecesOf(block)) {
            if (!body.isEmpty() && body.size() + piece.size() + 2 > shareBodyLimit)
                bodies.push_back(std::exchange(body, {}));
            if (!body.isEmpty())
                body += "\n\n";
            body += piece;
        }
    }
    if (!body.isEmpty())
        bodies.push_back(body);

    const QString heading = headingOf(title);
    std::vector<QString> messages;
    const auto count = bodies.size();
    for (std::size_t index = 0; index < count; ++index) {
        const QString numbering =
            count > 1 ? QString(" · часть %1 из %2").arg(index + 1).arg(count) : QString();
        messages.push_back(heading + numbering + "\n\n" + bodies[index]);
    }
    return messages;
}

QString personalDataWholeText(const QString& title, const std::vector<QString>& blocks) {
    std::vector<QString> parts{title};
    for (const QString& block : blocks)
        if (const QString trimmed = block.trimmed(); !trimmed.isEmpty())
            parts.push_back(trimmed);
    return joined(parts);
}

PersonalDataShareDialog::PersonalDataShareDialog(ShareDialogOptions options, QWidget* parent)
    : Card(nullptr, {}, Theme::current().dialog), m_options(std::move(options)) {
    setParent(parent);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(m_options.title);
    setMaximumWidth(contentWidth + 2 * inset);

    const bool narrow = (parent ? parent->width() : 1000) < 320 * textScaler().factor();
    const TextStyle titleStyle =
        (narrow ? textTheme().titleLarge.withSize(18) : textTheme().headlineSmall)
            .withColor(colorScheme().onSurface);
    auto* title = new Text(m_options.title, titleStyle);
    title->markAsHeading();
    auto* close = new IconButton(Icons::close, "Закрыть", closing(this));
    close->setObjectName("closeShare");

    m_top = new QWidget;
    m_top->setFixedHeight(0);
    m_check = new TextButton({}, {}, [this] { choose(!m_chosen); });
    m_check->setObjectName("shareOption");
    setAccessibleRole(m_check, QAccessible::CheckBox);
    m_check->hide();
    m_text = new Text({}, textTheme().bodyMedium.withColor(colorScheme().onSurface));
    m_text->setObjectName("shareMessage");
    auto* content = new Column({m_top, m_options.header, m_check, m_text}, {.spacing = 12});
    content->setMaximumWidth(contentWidth);
    m_scroll = new ScrollView(content);

    m_back = new IconButton(Icons::chevronLeft, "Предыдущая часть", [this] { move(-1); });
    m_back->setObjectName("previousPart");
    m_forward = new IconButton(Icons::chevronRight, "Следующая часть", [this] { move(1); });
    m_forward->setObjectName("nextPart");
    m_partLabel = new Text({}, textTheme().labelLarge, {.alignment = Qt::AlignCenter});
    m_partLabel->setObjectName("sharePart");
    m_parts = new Row({m_back, expanded(m_partLabel), m_forward});

    m_statusLine = new Text({}, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
    m_statusLine->setObjectName("shareStatus");
    setAccessibleRole(m_statusLine, QAccessible::StatusBar);
    m_statusLine->markAsLive();

    m_copyAll = new TextButton("Скопировать всё", [this] { spawn(deliver(Delivery::all)); });
    m_copyAll->setObjectName("copyAll");
    m_copyShown = new FilledButton(Icons::copy, "Скопировать для Telegram",
                                   [this] { spawn(deliver(Delivery::shown)); });
    m_copyShown->setObjectName("copyForTelegram");

    add(expanded(new Column(
        {new Row({expanded(title), close}, {.spacing = 8}), expanded(m_scroll), m_parts,
         m_statusLine, new Wrap({m_copyAll, m_copyShown}, {.spacing = 8, .justify = Align::end})},
        {.spacing = 12, .padding = insets(inset, 20)})));
    if (m_options.option)
        spawn(awaitOption(this, *m_options.option));
    refresh();
}

Task<> PersonalDataShareDialog::awaitOption(QPointer<PersonalDataShareDialog> self,
                                            PendingShareOption option) {
    std::optional<PreparedShareOption> prepared;
    try {
        prepared = co_await option;
    } catch (const Error&) {
        // An option that cannot be made is simply not offered.
    }
    if (!self || !prepared || prepared->messages.empty())
        co_return;
    self->m_prepared = std::move(prepared);
    self->refresh();
}

const std::vector<QString>& PersonalDataShareDialog::messages() const {
    return m_chosen && m_prepared ? m_prepared->messages : m_options.messages;
}

std::optional<QString> PersonalDataShareDialog::wholeText() const {
    return m_chosen && m_prepared ? m_prepared->wholeText : m_options.wholeText;
}

void PersonalDataShareDialog::refresh() {
    const auto& shown = messages();
    const int count = int(shown.size());
    m_index = std::clamp(m_index, 0, std::max(0, count - 1));

    if (m_prepared) {
        m_check->setLabel(m_prepared->label);
        m_check->setIcon(new CheckMark(m_chosen));
        m_check->setSelected(m_chosen);
        m_check->show();
    }
    m_check->setEnabled(!m_busy);
    if (m_options.header)
        m_options.header->setEnabled(!m_busy);

    QString text = count ? shown[m_index] : QString();
    const QString leading = m_options.title + "\n\n";
    if (m_options.header && count == 1 && text.startsWith(leading))
        text = text.mid(leading.size());
    m_text->setText(text);

    m_parts->setVisible(count > 1);
    m_partLabel->setText(QString("Часть %1 из %2").arg(m_index + 1).arg(count));
    m_back->setEnabled(!m_busy && m_index > 0);
    m_forward->setEnabled(!m_busy && m_index < count - 1);

    // Emptied only once hidden, and named only when its words change: a status line that says
    // nothing must not be heard.
    const QString said = m_status.value_or(QString());
    if (!m_status)
        m_statusLine->setVisible(false);
    if (m_statusLine->accessibleName() != said) {
        m_statusLine->setText(said);
        m_statusLine->setAccessibleName(said);
    }
    m_statusLine->setVisible(m_status.has_value());

    m_copyAll->setVisible(count > 1);
    m_copyAll->setEnabled(!m_busy);
    m_copyShown->setEnabled(!m_busy);
}

void PersonalDataShareDialog::choose(bool chosen) {
    if (m_busy)
        return;
    m_chosen = chosen;
    m_index = 0;
    m_status.reset();
    refresh();
}

void PersonalDataShareDialog::move(int step) {
    if (m_busy)
        return;
    m_index += step;
    m_status.reset();
    refresh();
    afterNextFrame(this, [this] { m_scroll->ensureWidgetVisible(m_top, 0, 0); });
}

Task<> PersonalDataShareDialog::deliver(Delivery delivery) {
    if (m_busy)
        co_return;
    QPointer self(this);
    m_busy = true;
    m_status.reset();
    refresh();
    const auto& shown = messages();
    const QString text =
        delivery == Delivery::all ? wholeText().value_or(joined(shown)) : shown.at(m_index);
    std::optional<QString> status;
    try {
        co_await platform::service<platform::Clipboard>().setText(text);
        status = delivery == Delivery::all
                     ? "Весь текст скопирован"
                     : "Текст скопирован. Вставьте его в чат Telegram сочетанием Ctrl+V";
    } catch (const Error&) {
        status = "Не удалось скопировать текст";
    } catch (...) {
        // Anything else, a cancellation too: the dialog answers again before it goes on.
        if (self) {
            self->m_busy = false;
            self->refresh();
        }
        throw;
    }
    if (!self)
        co_return;
    m_busy = false;
    m_status = status;
    refresh();
}

Task<> showPersonalDataMessages(const QWidget* context, std::vector<QString> messages,
                                QString title, std::optional<QString> wholeText,
                                std::optional<PendingShareOption> option) {
    if (messages.empty())
        co_return;
    ShareDialogOptions options{.title = std::move(title),
                               .messages = std::move(messages),
                               .wholeText = std::move(wholeText),
                               .option = std::move(option)};
    Route& route = showDialog(context, [options = std::move(options)](QWidget* parent) {
        return new PersonalDataShareDialog(options, parent);
    });
    co_await route.closed();
}

namespace {

PendingShareOption prepareOption(QString title, Task<std::optional<PersonalDataOption>> pending) {
    const std::optional<PersonalDataOption> option = co_await pending;
    if (!option)
        co_return std::nullopt;
    PreparedShareOption prepared{.label = option->label,
                                 .messages = personalDataMessages(title, option->records),
                                 .wholeText = personalDataWholeText(title, option->records)};
    co_return prepared;
}

} // namespace

Task<> showPersonalDataShare(const QWidget* context, std::vector<QString> blocks, QString title,
                             std::optional<Task<std::optional<PersonalDataOption>>> option) {
    std::vector<QString> messages = personalDataMessages(title, blocks);
    QString wholeText = personalDataWholeText(title, blocks);
    std::optional<PendingShareOption> prepared;
    if (option)
        prepared = prepareOption(title, *option);
    co_await showPersonalDataMessages(context, std::move(messages), std::move(title),
                                      std::move(wholeText), std::move(prepared));
}

} // namespace veltram
