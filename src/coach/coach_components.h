#pragma once

// What the coach screens share: notices and confirmations, the error card, the round initial,
// the segmented tabs, the short date and the coach's roster of athletes.

#include "coach/coach_rules.h"
#include "engine/runtime/task.h"
#include "engine/ui/box.h"
#include "engine/ui/flex.h"
#include "widgets/page_layout.h"

#include <QPointer>

#include <functional>

namespace veltram::engine {
class Chip;
class IconButton;
class TextField;
class Tappable;
class Text;
} // namespace veltram::engine

namespace veltram {

/// Hides the snack bar now shown and shows `text` in a new one for the usual 4 s.
void coachNotice(const QWidget* context, const QString& text);

/// A modal question with "Отмена" and a filled button with `action` ("coachConfirm"): true only
/// for that button.
Task<bool> coachConfirm(QWidget* context, QString action, QString message, QString title,
                        bool destructive = false);

/// The question before the work with `name` ends, from the room or from the cabinet's list.
Task<bool> confirmEndingWork(QWidget* context, const QString& name);

/// The day and the abbreviated month: "9 мар.".
QString shortCoachDate(QDate date);

/// The current error of a coach screen, with "Повторить".
class CoachWarning : public SurfaceCard {
    Q_OBJECT

public:
    CoachWarning(const QString& message, std::function<void()> onRetry);

    void setMessage(const QString& message);

private:
    engine::Text* m_message;
};

/// A round initial: the first letter of the name in upper case, "?" for an empty name.
class CoachAvatar : public QWidget {
    Q_OBJECT

public:
    static constexpr int radius = 22;

    CoachAvatar(const QString& name, bool athlete);

    /// The first user-perceived character, in upper case.
    static QString initial(const QString& name);

    QSize sizeHint() const override { return {2 * radius, 2 * radius}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initial;
    bool m_athlete;
};

/// Segmented tabs on a rounded surface: in one row from 265 logical pixels (times the text
/// scale), otherwise one above the other. A tap tells `onSelect`, also of the selected tab.
class CoachTabs : public engine::Box {
    Q_OBJECT

public:
    CoachTabs(const QStringList& labels, int selected, std::function<void(int index)> onSelect);

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    /// The tabs stand in one row.
    bool inOneRow() const;

protected:
    int naturalWidth() const override;
    int arrange(const engine::LayoutPass& pass) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    std::vector<engine::Tappable*> m_tabs;
    std::vector<engine::Text*> m_labels;
    int m_selected;
};

/// The coach's athletes with a search and three filters. Its search text and filter last as long
/// as it does; `setLinks` gives it the entries of a newer list. With `onLeave` every entry also
/// offers to end the work, which needs nothing of the room but the entry.
class CoachRoster : public engine::Column {
    Q_OBJECT

public:
    CoachRoster(QList<CoachLink> athletes, std::function<void(const CoachLink&)> onOpen,
                std::function<void(const CoachLink&)> onLeave = {},
                std::function<QDate()> today = {});

    void setLinks(QList<CoachLink> athletes);
    CoachRosterFilter filter() const { return m_filter; }

private:
    void rebuild();
    void choose(CoachRosterFilter filter);
    QWidget* entryCard(const CoachLink& link);

    QList<CoachLink> m_athletes;
    std::function<void(const CoachLink&)> m_onOpen;
    std::function<void(const CoachLink&)> m_onLeave;
    std::function<QDate()> m_today;
    CoachRosterFilter m_filter = CoachRosterFilter::all;
    engine::TextField* m_search;
    engine::IconButton* m_clear;
    std::vector<engine::Chip*> m_chips;
    engine::Text* m_reportNote;
    engine::Column* m_entries;
};

} // namespace veltram
