/*
 * Shows a room's comments, newest first and a page at a time, under a field for writing a new one.
 * The draft lives in the composer: typing goes from the field to the composer, whose change signal
 * brings the field and the send button back in line. A newer room is compared with the current
 * one; where the shown comments still match, only the rows at the two ends change, otherwise the
 * list is rebuilt. Rows are read from the current room by their distance from its end, so the room
 * must be replaced at the right moment of an update.
 */
#include "coach/coach_discussion.h"

#include "coach/coach_components.h"
#include "data/text.h"
#include "engine/ui/buttons.h"
#include "engine/ui/icons.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/plain_text_field.h"
#include "engine/ui/text.h"
#include "widgets/page_layout.h"
#include "widgets/selectable_text.h"

#include <QLocale>

namespace veltram {

using namespace engine;

namespace {

/// A bubble's share of the tab's width.
constexpr qreal bubbleShare = 0.93;
constexpr qreal bubbleRadius = 16;

/// One comment at the right edge (the user's own) or the left one, 93 % of the width.
class BubbleRow : public Box {
public:
    BubbleRow(QWidget* bubble, bool right) : m_bubble(bubble), m_right(right) { adopt(bubble); }

protected:
    int naturalWidth() const override { return naturalWidthOf(m_bubble); }
    int arrange(const LayoutPass& pass) const override {
        // At 400 pixels the bubble is 372 wide, and the user's own starts at 28. The height is
        // measured at this width because the text wraps within it.
        const int width = int(std::lround(pass.width() * bubbleShare));
        const int height = heightOf(m_bubble, width);
        pass.place(m_bubble, {m_right ? pass.width() - width : 0, 0, width, height});
        return height;
    }

private:
    QWidget* m_bubble;
    bool m_right;
};

// The role is the user's own in the room, so a coach is prompted for feedback and an athlete for a
// question.
QString hintFor(CoachRole role) {
    return role == CoachRole::coach ? "Оставьте отзыв о неделе или пояснение к заданию"
                                    : "Задайте вопрос или напишите, как прошла тренировка…";
}

} // namespace

// The equality check ends the round trip between field and composer: the change signal leads to
// follow(), and any echo of the same text stops here.
void CoachComposer::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

// `composer` must not be null here, as its text is read and its signal connected at once. The
// later uses check it.
CoachDiscussion::CoachDiscussion(const CoachRoom& room, CoachComposer* composer,
                                 std::function<void()> post, bool busy)
    : m_room(room), m_composer(composer), m_busy(busy) {
    setObjectName("coachDiscussion");
    const TextTheme& text = textTheme();
    m_intro = new Text({}, text.bodyMedium.withColor(colorScheme().onSurfaceVariant));
    m_intro->setObjectName("coachDiscussionIntro");
    // The hint stands in the empty field and wraps there to as many as four lines.
    m_field = new PlainTextField({.limit = messageLimit,
                                  .minLines = 2,
                                  .maxLines = 6,
                                  .errorMaxLines = 4,
                                  .placeholder = hintFor(room.role)});
    m_field->setObjectName("coachMessage");
    // The draft is put in before the signal is connected, so restoring it is not taken for typing.
    m_field->setText(composer->text());
    // The callback gets no text, and it must not be empty, as it is called without a check.
    m_post = new FilledButton(Icons::send, "Отправить", [post = std::move(post)] { post(); });
    m_post->setObjectName("coachPost");
    connect(m_field->editor(), &QPlainTextEdit::textChanged, this, [this] {
        if (m_composer)
            m_composer->setText(m_field->text());
    });
    connect(composer, &CoachComposer::changed, this, [this] { follow(); });
    add(new SurfaceCard(new Column({new Text("Комментарии", text.titleMedium), m_intro, m_field,
                                    new Row({m_post}, {.justify = Align::end})},
                                   {.spacing = 12})));
    m_order = new Text("Сначала новые", text.bodySmall.withColor(colorScheme().onSurfaceVariant));
    m_order->setObjectName("coachCommentsOrder");
    m_empty = new Text("Сообщений пока нет", text.bodyMedium, {.alignment = Qt::AlignHCenter});
    m_empty->setObjectName("coachNoComments");
    // A few bubbles a turn: a page of them at once would hold up a frame.
    m_comments = new LazyList({}, {.spacing = 10});
    m_comments->setObjectName("coachComments");
    m_comments->setAccessibleName("Комментарии");
    auto* more = new TextButton("Показать предыдущие", [this] {
        // The earlier comments follow those shown, which stay as they are.
        const int before = int(std::min<qsizetype>(m_room.comments.size(), m_shown));
        m_shown += pageSize;
        // Only the difference is appended. With 45 comments, and 20 for both the shown limit and
        // the page, the first tap adds 20 rows and the second adds 5. The limit may then exceed
        // the number of comments, hence the minimum on both sides.
        m_comments->append(int(std::min<qsizetype>(m_room.comments.size(), m_shown)) - before);
        m_more->setVisible(m_room.comments.size() > m_shown);
    });
    more->setObjectName("coachEarlierComments");
    m_more = more;
    add(m_order);
    add(m_empty);
    add(m_comments);
    add(new Row({m_more}, {.justify = Align::center}));
    rebuild();
}

// The comparison has to come first, while the old room is still in place. If 20 of 30 comments are
// shown and 2 arrive, 20 - 2 = 18 rows are kept and 2 are put before them. If 25 arrive, nothing
// shown remains in the page and the list is rebuilt.
void CoachDiscussion::setRoom(const CoachRoom& room) {
    const std::optional<int> newer = newerComments(room);
    // What stays of the comments shown, which keep their rows with what the user selected or
    // focused in them.
    const int kept = newer ? int(std::min<qsizetype>(room.comments.size(), m_shown)) - *newer : 0;
    // More to keep than there are rows means that the newer room also holds older comments that
    // were not listed, which needs a rebuild too.
    if (kept <= 0 || kept > m_comments->count()) {
        m_room = room;
        rebuild();
        return;
    }
    // The order matters. Rows are dropped while their indexes still fit the old room; the new room
    // must be in place before the prepend, because the new rows read their comments from it.
    m_comments->truncate(kept);
    m_room = room;
    m_comments->prepend(*newer);
    showCounts();
    follow();
}

// Counts the comments that follow the last known one, or gives nothing when the rows cannot be
// reused. With a, b, c before and b, c, d now, c is found one step from the end, c and b match,
// and the result is 1.
std::optional<int> CoachDiscussion::newerComments(const CoachRoom& room) const {
    const QList<CoachComment>& before = m_room.comments;
    const QList<CoachComment>& now = room.comments;
    // The name and the role decide the author line and the side of each bubble, so a change in
    // either makes the existing rows wrong.
    if (room.name != m_room.name || room.role != m_room.role || before.isEmpty())
        return std::nullopt;
    const auto newest = std::find_if(now.crbegin(), now.crend(), [&](const CoachComment& comment) {
        return comment.id == before.last().id;
    });
    if (newest == now.crend())
        return std::nullopt;
    // Every comment shown before that the newer room still holds is there, in the same order.
    const auto same = [](const CoachComment& a, const CoachComment& b) {
        return a.id == b.id && a.role == b.role && a.text == b.text && a.created == b.created;
    };
    auto in = newest;
    // Walks from the newest known comment to older ones, over no more than the listed rows. It
    // also stops at the start of the newer room, whose oldest comments may have been dropped.
    for (auto was = before.crbegin();
         was != before.crbegin() + m_comments->count() && in != now.crend(); ++was, ++in) {
        if (!same(*was, *in))
            return std::nullopt;
    }
    return int(newest - now.crbegin());
}

void CoachDiscussion::setBusy(bool busy) {
    m_busy = busy;
    follow();
}

void CoachDiscussion::follow() {
    const QString text = m_composer ? m_composer->text() : QString();
    // The field is written only when it differs, so the user's own typing does not reset it under
    // the cursor.
    if (m_field->text() != text)
        m_field->setText(text);
    m_field->editor()->setReadOnly(m_busy);
    // A draft that is empty after trimming cannot be sent, and neither can any draft while busy.
    m_post->setEnabled(!m_busy && !trim(text).isEmpty());
}

// A comment carries a role and no name, so the one that is not the user's is taken to be the other
// person in the room.
QString CoachDiscussion::author(const CoachRoom& room, const CoachComment& comment) {
    return comment.role == room.role ? QString("Вы") : room.name;
}

// Uses the device's time zone and a 24-hour clock, as in "9 мар. · 18:05".
QString CoachDiscussion::timeLine(Instant created) {
    const QDateTime local = created.toLocal();
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return shortCoachDate(local.date()) + " · " + russian.toString(local.time(), "HH:mm");
}

QWidget* CoachDiscussion::bubble(const CoachComment& comment) {
    // Decides the side, the fill and the border: only the other person's bubble has a border.
    const bool own = comment.role == m_room.role;
    const TextTheme& text = textTheme();
    const ColorScheme& colors = colorScheme();
    auto* who = new Text(author(m_room, comment), text.labelLarge);
    who->setObjectName("coachCommentAuthor");
    auto* when =
        new Text(timeLine(comment.created), text.bodySmall.withColor(colors.onSurfaceVariant));
    auto* message = new SelectableText(comment.text, text.bodyMedium);
    message->setObjectName("coachCommentText");
    Surface surface{.color = own ? colors.secondaryContainer : colors.surface,
                    .radius = bubbleRadius};
    if (!own)
        surface.border = Theme::current().card.border;
    auto* card = new Card(
        new Column({new Row({expanded(who), when}, {.spacing = 8}), message}, {.spacing = 6}),
        insets(14, 10), surface);
    card->setObjectName("coachComment-" + comment.id);
    return new BubbleRow(card, own);
}

void CoachDiscussion::showCounts() {
    m_intro->setText("Здесь только вы и " + m_room.name + ". Хранятся последние 300 сообщений.");
    const qsizetype count = m_room.comments.size();
    m_order->setVisible(count > 0);
    m_empty->setVisible(count == 0);
    // With exactly as many comments as the limit there is nothing earlier, so the button hides.
    m_more->setVisible(count > m_shown);
}

// The shown limit is not reset, so earlier comments the user has opened stay open.
void CoachDiscussion::rebuild() {
    showCounts();
    const qsizetype count = m_room.comments.size();
    // Newest first: the list's first entry is the room's last comment.
    const auto comment = [this](int index) -> const CoachComment& {
        return m_room.comments[m_room.comments.size() - 1 - index];
    };
    m_comments->setModel({.count = int(std::min<qsizetype>(count, m_shown)),
                          .row = [this, comment](int index) { return bubble(comment(index)); },
                          .key = [comment](int index) { return comment(index).id; },
                          .name =
                              [this, comment](int index) {
                                  return author(m_room, comment(index)) + ", "
                                         + timeLine(comment(index).created);
                              }});
    follow();
}

} // namespace veltram
