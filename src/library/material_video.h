#pragma once

#include "backend/app_backend.h"
#include "engine/ui/tappable.h"
#include "library/article_engagement.h"
#include "library/article_playback.h"

#include <functional>

namespace veltram {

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

/// What the video block of a news publication shows and does.
struct PublicationVideoOptions {
    QString image;
    /// Runs before the video plays or its address opens.
    std::function<void()> starting;
    /// Opens the video's address in the browser.
    std::function<void()> openAddress;
};

/// The card that stands for a video until the reader starts it: the cover with a badge, or a
/// button alone when there is no cover.
QWidget* articleVideoCard(AppBackend& backend, const QString& image, bool isPrivate,
                          engine::Action action);

/// The video block of a library material: the player behind the video card, or the notice that
/// its address plays nowhere here; none when the material has no video.
QWidget* libraryVideoBlock(AppBackend& backend, const MaterialVideo& video,
                           const LibraryVideoOptions& options);

/// The video block of a publication: the outside player behind the video card, or the card that
/// opens the address; none when it has no video.
QWidget* publicationVideoBlock(AppBackend& backend, const MaterialVideo& video,
                               PublicationVideoOptions options);

} // namespace veltram
