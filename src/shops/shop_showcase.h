#pragma once

#include "engine/ui/box.h"
#include "shops/shop_rules.h"

#include <QPointer>

#include <functional>

namespace veltram {

class AppBackend;

/// The shops of the list: the featured ones first as advertising banners, the others as tiles
/// in one or two columns. Builds its cards again when the width calls for another form.
class ShopShowcase : public engine::Box {
    Q_OBJECT

public:
    struct Options {
        std::vector<Shop> shops;
        QStringList featuredIds;
        std::function<void(const QString& url)> onOpen;
        std::function<void(const Shop& shop)> onReviews;
        /// The client that downloads the covers, resolving own media against its service origin.
        AppBackend* backend = nullptr;
    };

    explicit ShopShowcase(Options options);

    /// The shops shown as banners, in order.
    const std::vector<Shop>& featured() const { return m_featured; }
    const std::vector<Shop>& regular() const { return m_regular; }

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
    std::vector<Shop> m_featured;
    std::vector<Shop> m_regular;
    Form m_form;
    std::vector<QPointer<QWidget>> m_banners;
    std::vector<QPointer<QWidget>> m_tiles;
};

} // namespace veltram
