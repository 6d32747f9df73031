#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/card.h"

#include <QPointer>

namespace veltram {

namespace engine {
class Button;
class IconButton;
class ScrollView;
class Text;
} // namespace engine

/// The most UTF-16 code units of a message's body; the heading is not counted.
inline constexpr int shareBodyLimit = 3900;

/// Turns text blocks into chat messages: blocks are trimmed and packed whole into bodies of at most
/// `shareBodyLimit` units, and only a longer block is cut, at a line break or a space when one lies
/// in the second half of the piece. Each message starts with the title cut to 80 code points, with
/// " · часть N из M" when there are several, and a blank line. Empty blocks give no message.
std::vector<QString> personalDataMessages(const QString& title, const std::vector<QString>& blocks);

/// The title unchanged and every trimmed block that is not empty, joined by blank lines.
QString personalDataWholeText(const QString& title, const std::vector<QString>& blocks);

/// Another content a screen may offer in the share dialog, such as a workout with its day's food.
struct PersonalDataOption {
    QString label;
    std::vector<QString> records;
};

/// An option as the dialog shows it.
struct PreparedShareOption {
    QString label;
    std::vector<QString> messages;
    std::optional<QString> wholeText;
};

using PendingShareOption = Task<std::optional<PreparedShareOption>>;

struct ShareDialogOptions {
    /// Above the text, such as a period picker; the dialog owns it.
    QWidget* header = nullptr;
    QString title;
    /// At least one.
    std::vector<QString> messages;
    /// What "Скопировать всё" copies; without it, all messages.
    std::optional<QString> wholeText;
    std::optional<PendingShareOption> option;
};

/// Shows the messages one at a time and copies the shown one, or all of them, to the clipboard.
class PersonalDataShareDialog : public engine::Card {
    Q_OBJECT

public:
    explicit PersonalDataShareDialog(ShareDialogOptions options, QWidget* parent = nullptr);

private:
    enum class Delivery { all, shown };

    const std::vector<QString>& messages() const;
    std::optional<QString> wholeText() const;
    void refresh();
    void choose(bool chosen);
    void move(int step);
    Task<> deliver(Delivery delivery);
    static Task<> awaitOption(QPointer<PersonalDataShareDialog> self, PendingShareOption option);

    ShareDialogOptions m_options;
    int m_index = 0;
    bool m_busy = false;
    bool m_chosen = false;
    std::optional<PreparedShareOption> m_prepared;
    std::optional<QString> m_status;

    QWidget* m_top;
    engine::ScrollView* m_scroll;
    engine::Button* m_check;
    engine::Text* m_text;
    QWidget* m_parts;
    engine::IconButton* m_back;
    engine::IconButton* m_forward;
    engine::Text* m_partLabel;
    engine::Text* m_statusLine;
    engine::Button* m_copyAll;
    engine::Button* m_copyShown;
};

/// Shows the share dialog over the window of `context` and finishes when it has closed. Nothing is
/// shown without messages.
Task<> showPersonalDataMessages(const QWidget* context, std::vector<QString> messages,
                                QString title, std::optional<QString> wholeText = {},
                                std::optional<PendingShareOption> option = {});

/// Packs the blocks and shows them; an option that arrives with nothing is not offered.
Task<> showPersonalDataShare(const QWidget* context, std::vector<QString> blocks, QString title,
                             std::optional<Task<std::optional<PersonalDataOption>>> option = {});

} // namespace veltram
