#pragma once

#include "data/json.h"
#include "engine/ui/box.h"

#include <QPointer>

#include <functional>

namespace veltram {

/// The ids of the shops to show first: for each featured slug the record with that id, else the
/// first one not taken whose title spells the slug; the fallback shop when none matched.
QStringList featuredShopIds(const std::vector<Json>& records);

/// The category and the summary of a shop that are texts with more than blanks, in that order.
QStringList shopDetails(const Json& record);

/// The reviews row's figures: "4,2 · 3" when rated, else empty.
QString shopReviewFigures(const Json& summary);

/// The shops of the list: the featured ones first as advertising banners, the others as tiles
/// in one or two columns. Builds its cards again when the width calls for another form.
class ShopShowcase : public engine::Box {
    Q_OBJECT

public:
    struct Options {
        std::vector<Json> shops;
        QStringList featuredIds;
        std::function<void(const QString& url)> onOpen;
        std::function<void(const Json& record)> onReviews;
        /// The service's origin, for the covers.
        QString origin;
    };

    explicit ShopShowcase(Options options);

    /// The records shown as banners, in order.
    const std::vector<Json>& featured() const { return m_featured; }
    const std::vector<Json>& regular() const { return m_regular; }

protected:
    int naturalWidth() const override { return 1000; }
    int arrange(const engine::LayoutPass& pass) const override;

private:
    struct Form {
        bool compact = false;
        bool twoColumns = true;
        bool largeText = false;
        bool operator==(const Form&) const = default;
    };
    static Form formFor(int width);
    void build();

    Options m_options;
    std::vector<Json> m_featured;
    std::vector<Json> m_regular;
    Form m_form;
    std::vector<QPointer<QWidget>> m_banners;
    std::vector<QPointer<QWidget>> m_tiles;
};

} // namespace veltram
