#pragma once

#include <QString>

#include <optional>

namespace veltram {

/// The places inside the application that a destination link can lead to.
enum class NewsDestination {
    workout,
    energy,
    measurements,
    nutrition,
    labs,
    library,
    programs,
    news
};

/// The name that stands in a link.
QString nameOf(NewsDestination destination);
/// The label of the button with which a publication leads there.
QString captionOf(NewsDestination destination);

/// A valid destination link.
class NewsLink {
public:
    /// Reads "<origin>/go/<name>" or "veltram://go/<name>", either with an optional "?id=<uuid>".
    static std::optional<NewsLink> parse(const std::optional<QString>& text);
    /// None for an unknown name, and for an id that is no UUID or that the destination cannot take.
    static std::optional<NewsLink> create(const QString& name,
                                          const std::optional<QString>& id = std::nullopt);

    NewsDestination destination() const { return m_destination; }
    /// The publication or library material, as a lower-case UUID.
    const std::optional<QString>& id() const { return m_id; }
    /// The link in the origin form.
    QString url() const;

    bool operator==(const NewsLink&) const = default;

private:
    NewsLink(NewsDestination destination, std::optional<QString> id)
        : m_destination(destination), m_id(std::move(id)) {}

    NewsDestination m_destination;
    std::optional<QString> m_id;
};

} // namespace veltram
