#pragma once

#include "backend/app_backend.h"

#include <QList>
#include <QStringList>

namespace veltram {

/// One material of the library: an article or a video.
struct CatalogMaterial {
    /// What the reading screen loads the material by.
    QString id;
    QString title;
    QString summary;
    /// The title of the section the material belongs to; compared after trimming.
    QString category;
    /// The topic of its section that the material covers.
    QString topic;
    /// The cover reference.
    QString image;

    /// Fails with a FormatError when a member has the wrong type.
    static CatalogMaterial fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const CatalogMaterial&) const = default;
};

/// One section of the library's outline, with the topics it covers in order.
class LibrarySection {
public:
    /// The id of the section of the materials without a category.
    static const QString uncategorizedId;
    /// What a section made for a category that no outline section covers begins with.
    static const QString customPrefix;

    /// `topics` is split on "|"; the empty pieces are dropped and the others kept as they are.
    LibrarySection(QString id, QString title, QStringView topics = {});

    const QString& id() const { return m_id; }
    const QString& title() const { return m_title; }
    const QStringList& topics() const { return m_topics; }

    bool operator==(const LibrarySection&) const = default;

private:
    QString m_id;
    QString m_title;
    QStringList m_topics;
};

/// Sections shown under one heading.
struct LibraryGroup {
    QString title;
    QList<LibrarySection> sections;

    bool operator==(const LibraryGroup&) const = default;
};

/// The built-in outline, used when the service sends none.
const QList<LibrarySection>& librarySections();

/// The service's usable sections in their order, or the built-in outline when it sent none, then
/// one section for every category that no section title covers. Never fails.
QList<LibrarySection> catalogSections(const Json& sections,
                                      const QList<CatalogMaterial>& materials);

/// The materials of a section, in catalog order; they are matched by title, never by id.
QList<CatalogMaterial> materialsInSection(const QList<CatalogMaterial>& materials,
                                          const LibrarySection& section);

/// The sections under their headings; the groups without a section are left out.
QList<LibraryGroup> libraryGroups(const QList<LibrarySection>& sections);

/// Every word of the query is a part of some word of the text, whatever its case, with "ё" as
/// "е". A query without words matches everything.
bool libraryTextMatches(const QString& text, const QString& query);

/// At most three materials that share the topic, the category or words with the one of `id`,
/// best first.
QList<CatalogMaterial> relatedMaterials(const QString& id, const QList<CatalogMaterial>& materials);

/// The library as the service sent it.
struct LibraryContents {
    QList<CatalogMaterial> materials;
    QList<LibrarySection> sections;

    /// Reads an answer of `library`; any malformed material rejects it whole with a FormatError.
    static LibraryContents fromJson(const Json& answer);
};

/// A material found by the full-text search.
struct LibrarySearchMatch {
    QString id;
    /// Found inside the material's text, not only in its title or description.
    bool inText = false;

    bool operator==(const LibrarySearchMatch&) const = default;
};

/// The matches of a full-text answer in the service's order, only those of `materials`, each id
/// once: at the place of its first occurrence, with the value of its last.
QList<LibrarySearchMatch> librarySearchMatches(const Json& answer,
                                               const QList<CatalogMaterial>& materials);

/// The sentence shown when an answer of the library cannot be read.
extern const QString unreadableLibraryAnswer;

/// Reads the catalog; the token goes along when signed in.
Task<LibraryContents> fetchLibraryCatalog(AppBackend& backend);

/// Searches the texts of the library for the trimmed query; needs a signed-in account.
Task<QList<LibrarySearchMatch>> searchLibrary(AppBackend& backend, QString query,
                                              QList<CatalogMaterial> materials);

} // namespace veltram
