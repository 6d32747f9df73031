#pragma once

// The library's reading pieces that another feature's screen shows: the reading screen of a
// material hosts the article reader, the video block and the plain article through this
// interface, which the library's views implement and its registration installs.

#include "backend/app_backend.h"
#include "engine/runtime/task.h"
#include "library/article_engagement.h"
#include "library/library_catalog.h"
#include "library/reading_places.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace veltram {

/// The text of a library material as its reader shows it.
struct LibraryMaterialText {
    QString body;
    /// The formatted document, when the record has one.
    std::shared_ptr<const Json> wordDocument;
};

/// What the article reader of a material needs besides its text.
struct LibraryReaderSetup {
    QString id;
    QString accountId;
    /// The catalog's materials, from which the related ones are found.
    QList<CatalogMaterial> materials;
    std::optional<ReadingMark> mark;
    QString query;
    /// Owned by the screen; must outlive the reader.
    ArticleVisit* visit = nullptr;
    std::function<void(const CatalogMaterial&)> onRelated;
    std::function<void()> reload;
    /// The bar's way back, owned by the reader.
    QWidget* leading = nullptr;
    /// What stands over the text, owned by the reader.
    QWidget* heading = nullptr;
};

/// The article reader of a material whose text is laid out already.
struct PreparedLibraryReader {
    /// The plain text the reader shows, from which a hosted video's chapters come.
    QString text;
    /// Makes the reader, an `ArticleReadingPlace`; called once.
    std::function<QWidget*(LibraryReaderSetup setup)> build;
};

/// What a material's record says of its video.
struct MaterialVideo {
    /// The record's `url`, trimmed.
    QString address;
    /// A library material whose video the service hosts.
    bool hosted = false;
    /// The outside player's page for an address that is not hosted.
    std::optional<QUrl> outside;

    /// `hosted` only for a library material that says so.
    static MaterialVideo of(const QString& url, bool hosted);
    /// Whether the page has a video block.
    bool shown() const { return hosted || !address.isEmpty(); }
};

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

/// The library's pieces of the reading screen.
class LibraryViews {
public:
    virtual ~LibraryViews() = default;

    /// Indexes the text and lays it out, on workers, for the reader's page in a screen as wide as
    /// `screenWidth`.
    virtual Task<PreparedLibraryReader> prepareReader(LibraryMaterialText text,
                                                      int screenWidth) = 0;
    /// The body of a material shown without its reader: its formatted document, else its text.
    virtual QWidget* article(const LibraryMaterialText& text) = 0;
    /// The video block of a library material: the player behind the video card, or the notice
    /// that its address plays nowhere here; none when it has no video.
    virtual QWidget* materialVideo(AppBackend& backend, const MaterialVideo& video,
                                   const LibraryVideoOptions& options) = 0;
    /// The video block of a publication: the outside player behind the video card, or the card
    /// that opens the address; none when it has no video.
    virtual QWidget* publicationVideo(AppBackend& backend, const MaterialVideo& video,
                                      PublicationVideoOptions options) = 0;
};

} // namespace veltram
