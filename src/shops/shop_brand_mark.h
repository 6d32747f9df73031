#pragma once

#include "engine/runtime/task.h"
#include "shops/shop_rules.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace veltram {

class AppBackend;

/// A shop's cover: its built-in picture, the one the service names (its client's one decoded copy,
/// `CoverImages`), or its initials in a circle while there is none or it fails to arrive.
class ShopBrandMark : public QWidget {
    Q_OBJECT

public:
    /// Own-media addresses are resolved against the service origin of `backend`, which downloads.
    ShopBrandMark(const Shop& shop, bool banner, AppBackend& backend);

    /// The built-in picture drawn, or none.
    const std::optional<QString>& picture() const { return m_picture; }
    /// What arrived from the address, or none.
    const QImage& image() const { return m_image; }
    /// The initials in the circle; empty when a storefront stands in for them.
    const QString& initials() const { return m_initials; }
    bool showsMonogram() const { return !m_picture && m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Task<> load(QUrl url);
    void paintMonogram(QPainter& painter) const;

    AppBackend& m_backend;
    bool m_banner;
    QString m_initials;
    std::optional<QString> m_picture;
    QImage m_image;
};

/// Draws a built-in shop picture into the rectangle; false for a name it does not know.
bool paintShopPicture(QPainter& painter, const QRectF& area, const QString& picture);

} // namespace veltram
