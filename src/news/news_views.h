#pragma once

// The ways into the news's screens from another feature: the library opens its materials on the
// reading screen through this interface, which the news's views implement and its registration
// installs.

#include "backend/app_backend.h"
#include "library/library_catalog.h"
#include "library/reading_places.h"

#include <optional>

class QWidget;

namespace veltram {

/// A library material to read, with what the library knows around it.
struct LibraryMaterialReading {
    QString id;
    /// The catalog's materials, to find related ones.
    QList<CatalogMaterial> materials;
    /// Where the reader opens.
    std::optional<ReadingMark> mark;
    /// What the reader opens searching for.
    QString query;
};

/// The news's screens that other features open.
class NewsViews {
public:
    virtual ~NewsViews() = default;

    /// The reading screen of a library material, a `MaterialScreen` in library mode.
    virtual QWidget* libraryMaterial(AppBackend& backend, LibraryMaterialReading reading) = 0;
};

} // namespace veltram
