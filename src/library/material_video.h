#pragma once

#include "backend/app_backend.h"
#include "engine/ui/tappable.h"
#include "library/library_views.h"

namespace veltram {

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
