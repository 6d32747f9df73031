#include "news/news_feedback.h"

#include "backend/api_exception.h"
#include "data/text.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/icons.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "news/news_article_text.h"
#include "news/news_controls.h"
#include "routes/news_link.h"
#include "scopes/news_actions.h"
#include "widgets/page_layout.h"
#include "widgets/tool_page.h"

#include <QLabel>

#include <cmath>

namespace veltram {

using namespace engine;

namespace {

/// A bordered button around any content, selected or not.
Tappable* framedButton(QWidget* content, Action action, bool selected = false,
                       QColor background = {}) {
    const ColorScheme& colors = colorScheme();
    auto* button = new Tappable(std::move(action), content);
    button->setSurface({.color = selected ? colors.primaryContainer
                                          : (background.isValid() ? background : colors.surface),
                        .radius = 12,
                        .border = {.color = selected ? colors.primary : colors.outlineVariant}});
    button->setInk(Ink::of(selected ? colors.primary : colors.onSurface));
    button->setSelected(selected);
    return button;
}

/// A publication that this one leads to.
QWidget* storyButton(const NewsConnections::Link& link, const NewsExtras::Open& onOpen,
                     bool previous) {
    auto* text = new Column({}, {.align = Align::stretch});
    if (previous) {
        text->add(
            new Text("Предыдущая часть", textTheme().labelLarge.withColor(colorScheme().primary)));
        text->add(verticalGap(5));
    }
    text->add(new Text(link.title, textTheme().titleMedium));
    auto* content = new Row({expanded(text), new Icon(Icons::arrowForward, 20)},
                            {.spacing = 8, .padding = QMargins(14, 14, 14, 14)});
    auto* button = framedButton(content, [onOpen, id = link.id] { onOpen(id); });
    button->setAccessibleName(previous ? "Предыдущая часть: " + link.title : link.title);
    button->setObjectName(previous ? "newsPrevious" : "newsRelated");
    return button;
}

/// Lays the reaction tiles out in 4 columns where there is room, else in 2.
class ReactionTiles : public Box {
public:
    explicit ReactionTiles(std::vector<QWidget*> tiles) : m_tiles(std::move(tiles)) {
        for (QWidget* tile : m_tiles)
            adopt(tile);
    }

protected:
    int naturalWidth() const override { return 4 * 96 + 3 * 6; }
    int arrange(const LayoutPass& pass) const override {
        const qreal scale = textScaler().scale(14) / 14;
        const auto [columns, width] = NewsFeedback::tileLayout(pass.width(), scale);
        int left = 0;
        int top = 0;
        int rowHeight = 0;
        int column = 0;
        for (QWidget* tile : m_tiles) {
            if (column == columns) {
                column = 0;
                left = 0;
                top += rowHeight + 6;
                rowHeight = 0;
            }
            const int tileWidth = int(std::floor(width));
            const int height = std::max(48, heightOf(tile, tileWidth));
            pass.place(tile, {left, top, tileWidth, height});
            rowHeight = std::max(rowHeight, height);
            left += tileWidth + 6;
            ++column;
        }
        return top + rowHeight;
    }

private:
    std::vector<QWidget*> m_tiles;
};

} // namespace

NewsExtras::NewsExtras(const NewsConnections& connections, Open onOpen, Open onLink)
    : Column({}, {.align = Align::stretch}) {
    setObjectName("newsExtras");
    if (!connections.quiz.empty()) {
        add(verticalGap(20));
        add(new NewsQuiz(connections.quiz));
    }
    if (connections.previous) {
        add(verticalGap(20));
        add(storyButton(*connections.previous, onOpen, true));
    }
    if (!connections.related.empty()) {
        add(verticalGap(20));
        auto* heading = new Text("По теме", textTheme().titleLarge);
        heading->markAsHeading();
        add(heading);
        for (const NewsConnections::Link& link : connections.related) {
            add(verticalGap(8));
            add(storyButton(link, onOpen, false));
        }
    }
    if (!connections.appNote.isEmpty()) {
        add(verticalGap(12));
        add(new NewsArticleText(connections.appNote, onLink));
    }
}

NewsQuiz::NewsQuiz(std::vector<NewsConnections::Question> questions)
    : Column({}, {.align = Align::stretch}), m_questions(std::move(questions)) {
    setObjectName("newsQuiz");
    rebuild();
}

void NewsQuiz::rebuild() {
    clear();
    auto* card = new Column({}, {.align = Align::stretch});
    auto* heading =
        new Text("Проверь себя", textTheme().labelLarge.withColor(colorScheme().primary));
    heading->markAsHeading();
    card->add(heading);
    const int count = int(m_questions.size());
    const int answered = int(m_answers.size());
    QString progress;
    if (answered < count) {
        progress = QString("Вопрос %1 из %2").arg(answered + 1).arg(count);
    } else {
        int right = 0;
        for (int i = 0; i < count; ++i)
            right += m_answers[std::size_t(i)] == m_questions[std::size_t(i)].correct;
        progress = QString("Твой результат · %1 из %2").arg(right).arg(count);
    }
    auto* line = new Text(progress, textTheme().titleMedium);
    line->setObjectName("newsQuizProgress");
    card->add(line);
    // Read out when it moves on, not when an option is chosen and the card is built again.
    const bool first = m_progress.isNull();
    if (std::exchange(m_progress, progress) != progress && !first)
        announce(this, progress);
    card->add(verticalGap(6));
    if (answered < count) {
        const auto& question = m_questions[std::size_t(answered)];
        card->add(new Text(question.question, textTheme().titleMedium));
        for (int option = 0; option < int(question.options.size()); ++option) {
            card->add(verticalGap(8));
            const bool chosen = m_selected == option;
            auto* mark = new Text(chosen ? "◉" : "○", textTheme().titleMedium.withSize(18));
            setAccessibilityHidden(mark); // the option says whether it is chosen
            auto* text = new Text(question.options[std::size_t(option)], textTheme().bodyLarge);
            auto* content = new Row({mark, expanded(text)},
                                    {.spacing = 10, .padding = QMargins(12, 10, 12, 10)});
            if (chosen) {
                setTextColor(content, colorScheme().primary);
            }
            auto* button = framedButton(
                content,
                [this, option] {
                    m_selected = option;
                    rebuild();
                },
                chosen, colorScheme().surfaceContainerLow);
            button->setAccessibleName(question.options[std::size_t(option)]);
            setAccessibleRole(button, QAccessible::RadioButton);
            button->setObjectName("newsQuizOption");
            card->add(button);
        }
        card->add(verticalGap(14));
        auto* confirm =
            new FilledButton({}, answered + 1 == count ? "Показать результат" : "Дальше", [this] {
                if (!m_selected)
                    return;
                m_answers.push_back(*m_selected);
                m_selected.reset();
                rebuild();
            });
        confirm->setEnabled(m_selected.has_value());
        confirm->setObjectName("newsQuizConfirm");
        card->add(confirm);
    } else {
        for (int i = 0; i < count; ++i) {
            const auto& question = m_questions[std::size_t(i)];
            if (i > 0)
                card->add(new Divider({.margin = 12}));
            card->add(new Text(question.question, textTheme().titleMedium));
            card->add(verticalGap(8));
            const int answer = m_answers[std::size_t(i)];
            if (answer != question.correct && answer >= 0
                && answer < int(question.options.size())) {
                auto* wrong = new Text("Твой ответ · " + question.options[std::size_t(answer)],
                                       textTheme().bodyMedium.withColor(colorScheme().error));
                wrong->setObjectName("newsQuizWrong");
                card->add(wrong);
            }
            if (question.correct >= 0 && question.correct < int(question.options.size())) {
                card->add(new Text("Верно · " + question.options[std::size_t(question.correct)],
                                   textTheme().bodyMedium.withColor(colorScheme().tertiary)));
            }
            card->add(verticalGap(6));
            card->add(new Text(question.explanation, textTheme().bodyLarge));
        }
        card->add(verticalGap(16));
        auto* again = new OutlinedButton(Icons::refresh, "Пройти ещё раз", [this] {
            m_answers.clear();
            m_selected.reset();
            rebuild();
        });
        again->setObjectName("newsQuizAgain");
        card->add(new Row({again}));
    }
    add(new SurfaceCard(card, QMargins(16, 16, 16, 16)));
}

const std::array<NewsFeedback::Reaction, 4> NewsFeedback::reactions = {{
    {"fire", "🔥", "Огонь"},
    {"laugh", "😂", "Смешно"},
    {"think", "🤔", "Есть над чем подумать"},
    {"down", "👎", "Не понравилось"},
}};

std::pair<int, qreal> NewsFeedback::tileLayout(qreal width, qreal scale) {
    const int columns = width >= 280 * scale ? 4 : 2;
    const qreal tile = std::clamp((width + 6) / columns - 6, 48.0, 96 * scale);
    return {columns, tile};
}

std::vector<int> NewsFeedback::percentages(const std::vector<int>& votes) {
    int total = 0;
    for (int count : votes)
        total += count;
    std::vector<int> result;
    for (int count : votes)
        result.push_back(total == 0 ? 0 : int(std::lround(100.0 * count / total)));
    return result;
}

NewsFeedback::NewsFeedback(std::shared_ptr<NewsReader> reader, QString id, QString title,
                           QString summary, bool saved)
    : Column({}, {.align = Align::stretch}), m_reader(std::move(reader)), m_id(std::move(id)),
      m_title(std::move(title)), m_summary(std::move(summary)), m_saved(saved) {
    setObjectName("newsFeedback");
    m_reader->addListener(this, [this] { rebuild(); });
    rebuild();
}

void NewsFeedback::rebuild() {
    clear();
    const std::optional<NewsStats> stats = m_saved ? std::nullopt : m_reader->stats(m_id);
    if (stats) {
        const auto link = NewsLink::create(stats->target.value_or(QString()), stats->targetId);
        if (link) {
            add(verticalGap(20));
            QPointer<NewsFeedback> self(this);
            const QString name = nameOf(link->destination());
            const std::optional<QString> target = link->id();
            auto* tool = new FilledButton(
                Icons::arrowForward, captionOf(link->destination()), [self, name, target] {
                    spawn([self, name, target]() -> Task<> {
                        const bool opened = co_await NewsActions::open(self, name, target);
                        if (!self)
                            co_return;
                        if (opened)
                            self->m_reader->track(self->m_id, "tool");
                        else
                            newsMessage(self, "Сейчас не удалось "
                                              "открыть раздел");
                    });
                });
            tool->setObjectName("newsTool");
            add(tool);
        }
        if (stats->question && !trim(*stats->question).isEmpty() && stats->options.size() >= 2) {
            add(verticalGap(20));
            add(poll(*stats));
        }
    }
    add(new Divider({.margin = 18}));
    if (stats) {
        add(reactionTiles(*stats));
        add(verticalGap(10));
        const bool detail = stats->detail;
        auto* request =
            new TextButton(detail ? AnyIcon(Icons::check) : AnyIcon(Icons::addCircle),
                           detail ? "Разбор запрошен" : "Хочу подробный разбор", [this, detail] {
                               spawn(act("detail", detail ? "0" : "1", std::nullopt));
                           });
        request->setEnabled(!m_busy);
        request->setObjectName("newsDetail");
        add(new Row({request}));
        add(verticalGap(8));
    }
    auto* row = new Row({});
    if (NewsReader::supported(m_id) && !trim(m_title).isEmpty()) {
        QPointer<NewsFeedback> self(this);
        auto* share = new TextButton(Icons::share, "Поделиться карточкой", [self] {
            spawn([self]() -> Task<> {
                if (!self)
                    co_return;
                const bool shared =
                    co_await NewsActions::share(self, self->m_id, self->m_summary, self->m_title);
                if (shared && self)
                    self->m_reader->track(self->m_id, "share");
            });
        });
        share->setColors(colorScheme().secondary);
        share->setObjectName("newsShare");
        row->add(share);
    }
    row->add(expanded(new QWidget));
    row->add(new NewsMarkButton(m_reader, m_id, true));
    add(row);
}

QWidget* NewsFeedback::reactionTiles(const NewsStats& stats) {
    std::vector<QWidget*> tiles;
    for (const Reaction& reaction : reactions) {
        const QString key = reaction.key;
        const auto found = stats.reactions.find(key);
        const int count = found == stats.reactions.end() ? 0 : found->second;
        const bool selected = stats.reaction == key;
        auto* emoji = new QLabel(QString::fromUtf8(reaction.emoji));
        QFont font(QStringList{"Segoe UI Emoji", "Noto Color Emoji", "Apple Color Emoji"});
        font.setPixelSize(20);
        emoji->setFont(font);
        emoji->setAccessibleName(reaction.label);
        auto* content = new Row(
            {emoji}, {.spacing = 6, .justify = Align::center, .padding = QMargins(9, 6, 9, 6)});
        if (count > 0)
            content->add(new Text(QString::number(count), textTheme().labelLarge));
        if (selected)
            setTextColor(content, colorScheme().primary);
        const std::optional<QString> value = selected ? std::nullopt : std::optional<QString>(key);
        auto* tile = framedButton(
            content, [this, value] { spawn(act("reaction", value, std::nullopt)); }, selected);
        tile->setEnabled(!m_busy);
        tile->setToolTip(selected ? "Убрать реакцию «" + QString(reaction.label) + "»"
                                  : QString(reaction.label));
        tile->setAccessibleName(reaction.label);
        tile->setObjectName(QString("newsReaction_") + reaction.key);
        tiles.push_back(tile);
    }
    return new ReactionTiles(std::move(tiles));
}

QWidget* NewsFeedback::poll(const NewsStats& stats) {
    auto* card = new Column({}, {.align = Align::stretch});
    card->add(new Text("Опрос", textTheme().labelLarge.withColor(colorScheme().primary)));
    card->add(verticalGap(6));
    card->add(new Text(*stats.question, textTheme().titleMedium));
    int total = 0;
    for (int count : stats.votes)
        total += count;
    const std::vector<int> shares = percentages(stats.votes);
    for (int option = 0; option < int(stats.options.size()); ++option) {
        card->add(verticalGap(10));
        const QString& text = stats.options[std::size_t(option)];
        if (!stats.vote) {
            auto* label = new Row({expanded(new Text(text, textTheme().bodyLarge))},
                                  {.padding = QMargins(12, 10, 12, 10)});
            auto* button = framedButton(label, [this, option, pollId = stats.pollId] {
                spawn(act("vote", QString::number(option), pollId));
            });
            button->setEnabled(!m_busy);
            button->setObjectName("newsPollOption");
            card->add(button);
            continue;
        }
        const bool own = stats.vote == option;
        auto* row = new Row({}, {.spacing = 6});
        if (own) {
            auto* check = new Icon(Icons::check, 18, colorScheme().primary);
            check->setAccessibleName("Твой выбор");
            row->add(check);
        }
        row->add(expanded(new Text(text, textTheme().bodyLarge)));
        auto* share =
            new Text(QString::number(shares[std::size_t(option)]) + "%", textTheme().labelLarge);
        share->setObjectName("newsPollShare");
        row->add(share);
        card->add(row);
        card->add(verticalGap(6));
        const int votes = option < int(stats.votes.size()) ? stats.votes[std::size_t(option)] : 0;
        auto* bar = new LinearProgressIndicator(total == 0 ? 0.0 : qreal(votes) / total, 6);
        bar->setAccessibleName({});
        card->add(bar);
    }
    if (stats.vote) {
        card->add(verticalGap(14));
        auto* sum = new Text("Всего голосов · " + QString::number(total), textTheme().bodySmall);
        sum->setObjectName("newsPollTotal");
        card->add(sum);
    }
    auto* surface = new SurfaceCard(card, QMargins(16, 16, 16, 16));
    surface->setObjectName("newsPoll");
    return surface;
}

Task<> NewsFeedback::act(QString kind, std::optional<QString> value,
                         std::optional<QString> pollId) {
    if (m_busy)
        co_return;
    m_busy = true;
    rebuild();
    QPointer<NewsFeedback> self(this);
    QString failure;
    try {
        co_await m_reader->action(m_id, kind, value, pollId);
    } catch (const ApiException& api) {
        failure = api.error();
    } catch (const Error&) {
        failure = failed;
    }
    if (!self)
        co_return;
    if (!failure.isEmpty())
        newsMessage(self, failure);
    m_busy = false;
    rebuild();
}

} // namespace veltram
