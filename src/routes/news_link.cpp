#include "routes/news_link.h"

#include "backend/service_origin.h"
#include "engine/runtime/text_checks.h"

#include <algorithm>
#include <array>

namespace veltram {
namespace {

constexpr qsizetype maxLinkLength = 128;
constexpr QLatin1String schemePrefix("veltram://go/");
constexpr QLatin1String idMarker("?id=");

struct DestinationInfo {
    const char* name;
    const char* caption;
    bool takesId = false;
};

/// In the order of NewsDestination.
constexpr auto destinationInfo = std::to_array<DestinationInfo>({
    {"workout", "Дневник тренировок"},
    {"energy", "Энергия за день"},
    {"measurements", "Журнал замеров"},
    {"nutrition", "Питание"},
    {"labs", "Справочник анализов"},
    {"library", "Библиотека", true},
    {"programs", "Программы тренировок"},
    {"news", "Новости", true},
});

QString originPrefix() {
    return serviceOrigin() + "/go/";
}

bool isUuid(const QString& text) {
    static const engine::WholeTextPattern pattern(
        "[0-9a-fA-F]{8}(?:-[0-9a-fA-F]{4}){3}-[0-9a-fA-F]{12}");
    return pattern.matches(text);
}

} // namespace

QString nameOf(NewsDestination destination) {
    return destinationInfo[static_cast<size_t>(destination)].name;
}

QString captionOf(NewsDestination destination) {
    return destinationInfo[static_cast<size_t>(destination)].caption;
}

std::optional<NewsLink> NewsLink::parse(const std::optional<QString>& text) {
    if (!text || text->size() > maxLinkLength)
        return std::nullopt;
    const QString prefix = text->startsWith(originPrefix()) ? originPrefix() : schemePrefix;
    if (!text->startsWith(prefix))
        return std::nullopt;
    const QStringList parts = text->mid(prefix.size()).split(idMarker);
    if (parts.size() > 2)
        return std::nullopt;
    return parts.size() == 2 ? create(parts[0], parts[1]) : create(parts[0]);
}

std::optional<NewsLink> NewsLink::create(const QString& name, const std::optional<QString>& id) {
    const auto info = std::ranges::find_if(
        destinationInfo, [&](const auto& candidate) { return name == candidate.name; });
    if (info == destinationInfo.end())
        return std::nullopt;
    const auto destination = static_cast<NewsDestination>(info - destinationInfo.begin());
    if (!id)
        return NewsLink(destination, std::nullopt);
    if (!info->takesId || !isUuid(*id))
        return std::nullopt;
    return NewsLink(destination, id->toLower());
}

QString NewsLink::url() const {
    return originPrefix() + nameOf(m_destination) + (m_id ? idMarker + *m_id : QString());
}

} // namespace veltram
