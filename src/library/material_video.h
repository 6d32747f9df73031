#pragma once

#include "backend/app_backend.h"
#include "engine/ui/tappable.h"

#include <QUrl>

#include <optional>

namespace veltram {

class ArticleVisit;

/// What a material's record says of its video.
struct MaterialVideo {
    /// The record's `url`, trimmed.
    QString address;
    /// A library material whose video the service hosts.
    bool hosted = false;
    /// The outside player's page for an address that is not hosted.
    std::optional<QUrl> outside;

    static MaterialVideo of(const Json& record, bool library);
    /// Whether the page has a video block.
    bool shown() const { return hosted || !address.isEmpty(); }
};

/// The card that stands for a video until the reader starts it: the cover with a badge, or a
/// button alone when there is no cover.
QWidget* articleVideoCard(AppBackend& backend, const QString& image, bool isPrivate,
                          engine::Action action);

/// What the video block of a library material plays.
struct LibraryVideoOptions {
    QString materialId;
    QString accountId;
    QString image;
    /// The material's plain text, from which the chapters come.
    QString chapterText;
    /// Owned by the screen; must outlive the block.
    ArticleVisit* visit = nullptr;
};

/// The video block of a library material: the player behind the video card, or the notice that
/// its address plays nowhere here; none when the material has no video.
QWidget* libraryVideoBlock(AppBackend& backend, const MaterialVideo& video,
                           const LibraryVideoOptions& options);

} // namespace veltram
