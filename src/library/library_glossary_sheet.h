#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "library/library_glossary.h"

#include <QPointer>

class QLineEdit;

namespace veltram {

namespace engine {
class ScrollView;
}

/// What a term's search button asks the opener to search: the article, or the catalog.
struct GlossarySearch {
    bool article = false;
    QString query;
};

struct GlossarySheetOptions {
    /// The text of the article the sheet is opened over: its terms come first.
    QString articleText;
    /// Offers "Найти в тексте" for the terms the article mentions.
    std::function<void(const QString& query)> onSearchArticle;
    /// Offers "Найти статьи" for every term.
    std::function<void(const QString& query)> onSearchCatalog;
};

/// Opens the glossary sheet over `context` and, once it has closed with a search while `context`
/// is still there, runs that search.
Task<> showLibraryGlossary(QWidget* context, GlossarySheetOptions options);

/// The sheet's content: its title row, the search field, the group filter and the terms, those the
/// article mentions first.
class LibraryGlossarySheet : public engine::Column {
public:
    LibraryGlossarySheet(engine::TypedRoute<GlossarySearch> route, GlossaryMentions mentions,
                         bool searchInArticle, bool searchCatalog);

    std::optional<GlossaryGroup> group() const { return m_group; }
    void setGroup(std::optional<GlossaryGroup> group);
    QLineEdit* searchField() const { return m_field; }
    /// The terms shown, in order.
    const QList<const GlossaryTerm*>& results() const { return m_results; }

    /// Jumps to the top and rebuilds; `clear` empties the field, `reset` also drops the group.
    void refresh(bool clear = false, bool reset = false);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* tile(const GlossaryTerm& term, bool mentioned);
    void rebuildList();
    void updateLabel();

    engine::TypedRoute<GlossarySearch> m_route;
    GlossaryMentions m_mentions;
    bool m_searchInArticle;
    bool m_searchCatalog;
    std::optional<GlossaryGroup> m_group;
    QList<const GlossaryTerm*> m_results;
    QLineEdit* m_field = nullptr;
    QWidget* m_clear = nullptr;
    QWidget* m_groupButton = nullptr;
    engine::Column* m_list = nullptr;
    engine::ScrollView* m_scroll = nullptr;
};

} // namespace veltram
