#pragma once

#include "engine/ui/box.h"
#include "engine/ui/buttons.h"
#include "news/news_reader.h"
#include "widgets/illustrated_icon/glyph.h"

namespace veltram {

/// Shows `text` at the bottom of the window in place of the message shown there, while
/// `context` is still on screen.
void newsMessage(const QWidget* context, const QString& text);

QString newsFilterLabel(NewsFilter filter);
Glyph newsFilterGlyph(NewsFilter filter);

/// The filters offered: popular only for a fresh feed whose statistics are loaded.
std::vector<NewsFilter> shownNewsFilters(const NewsReader& reader, bool savedFeed);

/// The filter bar over the feed: buttons side by side where there is room, else a menu, and
/// "Предложить тему" where popular publications can be shown.
class NewsFilters : public engine::Box {
    Q_OBJECT

public:
    using Select = std::function<void(NewsFilter)>;

    /// Widths are measured as at the default text size.
    static constexpr int wideWidth = 810;
    static constexpr int rowWidth = 265;
    static constexpr int popularRowWidth = 385;

    NewsFilters(NewsFilter current, std::shared_ptr<NewsReader> reader, bool savedFeed,
                Select onSelected);

protected:
    int naturalWidth() const override;
    int arrange(const engine::LayoutPass& pass) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Form { wide, row, column };

    Form formFor(int width) const;
    void build(Form form);
    QWidget* suggestButton();
    QWidget* menuButton();
    void openMenu(QWidget* anchor);

    NewsFilter m_current;
    std::shared_ptr<NewsReader> m_reader;
    std::vector<NewsFilter> m_shown;
    bool m_popular;
    Select m_onSelected;
    std::optional<Form> m_form;
    QWidget* m_content = nullptr;
};

/// The icon button of a publication's read mark or, with `favoriteMode`, its favourite mark. Its
/// owner builds it again when the reader changes.
class NewsMarkButton : public engine::IconButton {
    Q_OBJECT

public:
    NewsMarkButton(std::shared_ptr<NewsReader> reader, QString id, bool favoriteMode);

private:
    Task<> toggle();

    std::shared_ptr<NewsReader> m_reader;
    QString m_id;
    bool m_favoriteMode;
};

/// The dialog in which the reader proposes a topic to the editors; true once it was sent.
Task<bool> suggestNewsTopic(const QWidget* context, std::shared_ptr<NewsReader> reader);

} // namespace veltram
