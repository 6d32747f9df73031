#pragma once

#include "coach/coach_room_tabs.h"

namespace veltram::engine {
class Button;
class LazyList;
class PlainTextField;
} // namespace veltram::engine

namespace veltram {

/// The text of the discussion's message field, which the room page owns: a half-written message
/// outlives the tab and every newer room.
class CoachComposer : public QObject {
    Q_OBJECT

public:
    const QString& text() const { return m_text; }
    void setText(const QString& text);

signals:
    void changed();

private:
    QString m_text;
};

/// The room's discussion: the message field with "Отправить", and the comments newest first, 15
/// more at a time, each press adding only those.
class CoachDiscussion : public CoachRoomTab {
    Q_OBJECT

public:
    static constexpr int pageSize = 15;
    static constexpr int messageLimit = 1200;

    /// `post` sends the composer's text.
    CoachDiscussion(const CoachRoom& room, CoachComposer* composer, std::function<void()> post,
                    bool busy);

    void setRoom(const CoachRoom& room) override;
    void setBusy(bool busy) override;

    /// How many comments it shows at most.
    int shown() const { return m_shown; }

    /// "Вы" for the own comments, the other participant's name otherwise.
    static QString author(const CoachRoom& room, const CoachComment& comment);
    /// The short date, " · " and the time of day.
    static QString timeLine(Instant created);

private:
    void rebuild();
    /// The lines that follow from the number of comments, and "Показать предыдущие".
    void showCounts();
    /// How many comments `room` holds after the newest shown, when it holds those shown as they
    /// are, in their order, but perhaps without the oldest of them; none otherwise.
    std::optional<int> newerComments(const CoachRoom& room) const;
    void follow();
    QWidget* bubble(const CoachComment& comment);

    CoachRoom m_room;
    QPointer<CoachComposer> m_composer;
    bool m_busy;
    int m_shown = pageSize;
    engine::PlainTextField* m_field;
    engine::Button* m_post;
    engine::Text* m_intro;
    engine::Text* m_order;
    engine::Text* m_empty;
    /// The comments shown, of which only those near the view are made.
    engine::LazyList* m_comments;
    QWidget* m_more;
};

} // namespace veltram
