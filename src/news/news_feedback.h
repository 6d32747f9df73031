#pragma once

#include "engine/ui/flex.h"
#include "news/news_connections.h"
#include "news/news_reader.h"

#include <QPointer>

namespace veltram {

/// What a news text leads to, under it: the self-test, the previous part of a series, the
/// publications on the same topic and the note about the application.
class NewsExtras : public engine::Column {
    Q_OBJECT

public:
    using Open = std::function<void(const QString& id)>;

    NewsExtras(const NewsConnections& connections, Open onOpen, Open onLink);
};

/// The self-test of a publication: one question at a time, then the result with explanations.
class NewsQuiz : public engine::Column {
    Q_OBJECT

public:
    explicit NewsQuiz(std::vector<NewsConnections::Question> questions);

    const std::vector<int>& answers() const { return m_answers; }

private:
    void rebuild();

    std::vector<NewsConnections::Question> m_questions;
    std::vector<int> m_answers;
    std::optional<int> m_selected;
    /// The progress line last shown, read out when it changes.
    QString m_progress;
};

/// The block under a publication: the editors' tool link, the poll, the reactions, the detailed
/// review request, sharing and the favourite mark. Everything changes only once the service has
/// confirmed it.
class NewsFeedback : public engine::Column {
    Q_OBJECT

public:
    struct Reaction {
        const char* key;
        const char* emoji;
        const char* label;
    };
    static const std::array<Reaction, 4> reactions;
    static constexpr auto failed = "Не удалось сохранить ответ. Попробуй ещё раз";

    /// `saved` while the text shown is the stored copy: then only sharing and the mark remain.
    NewsFeedback(std::shared_ptr<NewsReader> reader, QString id, QString title, QString summary,
                 bool saved);

    bool busy() const { return m_busy; }

    /// The columns of reaction tiles and their width, for an available width and a text scale.
    static std::pair<int, qreal> tileLayout(qreal width, qreal scale);
    /// The share of each option in whole percent.
    static std::vector<int> percentages(const std::vector<int>& votes);

private:
    void rebuild();
    Task<> act(QString kind, std::optional<QString> value, std::optional<QString> pollId);
    QWidget* poll(const NewsStats& stats);
    QWidget* reactionTiles(const NewsStats& stats);

    std::shared_ptr<NewsReader> m_reader;
    QString m_id;
    QString m_title;
    QString m_summary;
    bool m_saved;
    bool m_busy = false;
};

} // namespace veltram
