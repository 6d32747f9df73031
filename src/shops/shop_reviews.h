#pragma once

#include "backend/app_backend.h"
#include "engine/ui/flex.h"
#include "shops/shop_records.h"

#include <functional>

namespace veltram {

namespace engine {
class AppBar;
class Tappable;
class FilledButton;
class IconButton;
class PlainTextField;
class Text;
class TextButton;
} // namespace engine

/// The reviews of one shop: their average and count, the published ones page by page, and the
/// user's own review with its editor. Every summary it receives goes to `onSummary`.
class ShopReviewsPage : public engine::Column {
    Q_OBJECT

public:
    struct Options {
        QString id;
        /// "Магазин" when the record has none.
        QString title;
        std::function<void(const ShopReviewSummary& summary)> onSummary;
    };

    ShopReviewsPage(AppBackend& backend, Options options);

    Task<> load(bool more = false);
    void edit();
    Task<> save();

    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    bool editing() const { return m_editing; }
    const std::vector<ShopReview>& reviews() const { return m_reviews; }
    int count() const { return m_count; }

private:
    void rebuild();
    QWidget* ownCard();
    QWidget* editorCard();
    void updateEditor();
    void closeEditor();
    void share();

    AppBackend& m_backend;
    Options m_options;

    std::vector<ShopReview> m_reviews;
    std::optional<ShopReview> m_mine;
    std::optional<QString> m_nextAfter;
    std::optional<double> m_average;
    int m_count = 0;
    std::optional<QString> m_loadFailure;
    std::optional<QString> m_saveFailure;
    int m_chosen = 0;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_canReview = false;
    bool m_saving = false;
    bool m_editing = false;

    engine::IconButton* m_refresh;
    engine::Column* m_progress;
    engine::Column* m_failure;
    engine::Text* m_summary;
    engine::Column* m_own;
    engine::Column* m_list;
    engine::Column* m_more;

    /// The editor while it is open; it stays across rebuilds so typing keeps its place.
    QPointer<QWidget> m_editor;
    std::vector<engine::Tappable*> m_starButtons;
    engine::PlainTextField* m_comment = nullptr;
    engine::Text* m_saveError = nullptr;
    engine::FilledButton* m_send = nullptr;
    engine::TextButton* m_cancel = nullptr;
};

/// Pushes the reviews page of a shop that has a text id; `onSummary` gets its summaries.
void showShopReviews(QWidget* context, AppBackend& backend, const Shop& shop,
                     std::function<void(const ShopReviewSummary& summary)> onSummary);

} // namespace veltram
