/*
 * Keeps the catalog screen's data: load() and reread() fetch the catalog and hand it to apply(),
 * filter() narrows it locally, and searchArticles() adds what the service finds inside the texts.
 * The queries, such as results() and publishedSections(), work their lists out from those fields
 * on each call. Two counters guard the awaits: a task notes the number it started with and drops
 * its answer if the number has moved since. A dropped task leaves the flags as they are.
 */
#include "library/library_catalog_state.h"

#include "data/browser_records.h"
#include "engine/runtime/text_checks.h"

#include <QSet>

#include <algorithm>

namespace veltram {

const QString librarySearchLengthNote = QStringLiteral("Введите от 2 до 120 символов");

namespace {

// Both ends are allowed: a trimmed query of 2 or of 120 characters is sent, one of 1 or 121 gets
// the note above instead, whose text repeats these numbers.
constexpr qsizetype shortestQuery = 2;
constexpr qsizetype longestQuery = 120;

// Any status but 400 and 429 gets the general sentence, including the -1 that searchArticles()
// uses for a failure without a status.
QString searchFailureNote(int status) {
    if (status == 400)
        return QStringLiteral("Введите от 1 до 12 слов для поиска");
    if (status == 429)
        return QStringLiteral("Слишком много запросов. Повторите поиск через минуту");
    return QStringLiteral("Поиск по текстам недоступен. Показываем совпадения в оглавлении");
}

// The spaces keep the last word of one field from running into the first word of the next.
QString searchableText(const CatalogMaterial& material) {
    return QStringList{material.title, material.summary, material.topic, material.category}.join(
        u' ');
}

/// What the user reads of a catalog that could not be read: the service's own sentence, or that
/// its answer could not be read.
QString catalogFailure(const Error& failure) {
    if (const auto* answer = dynamic_cast<const ApiException*>(&failure))
        return answer->error();
    return unreadableLibraryAnswer;
}

} // namespace

LibraryCatalogState::LibraryCatalogState(AppBackend& backend, LibrarySelectionHandle selection,
                                         bool active)
    : m_backend(backend), m_active(active), m_sections(librarySections()),
      m_recordScope(activeRecordScope()) {
    if (selection && m_backend.login()) {
        m_pending = selection->materialId;
        m_fieldText = selection->query;
        m_query = selection->query.trimmed();
        m_allTopics = selection->allTopics;
    }
    remember();
    m_backend.addListener(this, [this] { accountChanged(); });
    importedRecords().addListener(this, [this] { raiseShelfRevision(); });
    spawn(load());
}

LibraryCatalogState::~LibraryCatalogState() {
    m_backend.removeListeners(this);
    importedRecords().removeListeners(this);
}

void LibraryCatalogState::remember() {
    m_login = m_backend.login();
    m_accountId = m_backend.accountId();
}

// Raising the number first makes an earlier load stale: if load 1 is still waiting when a retry
// makes it 2, its answer meets 1 != 2 and is dropped.
Task<> LibraryCatalogState::load() {
    const int generation = ++m_loadGeneration;
    resetSearch();
    m_sections = librarySections();
    m_loading = true;
    // A reread that this load overtakes will not clear the flag itself.
    m_refreshing = false;
    m_loadError.reset();
    m_materials.clear();
    changed();

    std::optional<QString> failure;
    try {
        auto fetch = fetchLibraryCatalog(m_backend);
        LibraryContents contents = co_await guarded(this, std::move(fetch));
        if (generation != m_loadGeneration)
            co_return;
        apply(std::move(contents));
        co_return;
    } catch (const Error& error) {
        failure = catalogFailure(error);
    }
    if (generation != m_loadGeneration)
        co_return;
    // With an error set, ready() is false and allTopics() is true, so the screen falls back to the
    // plan.
    m_loadError = failure;
    m_loading = false;
    changed();
}

Task<> LibraryCatalogState::refresh() {
    if (!ready())
        return load();
    return reread();
}

Task<> LibraryCatalogState::reread() {
    // The number is shared with load(), so whichever of the two started last wins.
    const int generation = ++m_loadGeneration;
    m_refreshing = true;
    changed();

    QString failure;
    try {
        auto fetch = fetchLibraryCatalog(m_backend);
        LibraryContents contents = co_await guarded(this, std::move(fetch));
        if (generation != m_loadGeneration)
            co_return;
        // The matches belong to the old materials, so they go only once the new ones are here; a
        // failed reread keeps both.
        resetSearch();
        apply(std::move(contents));
        co_return;
    } catch (const Error& error) {
        failure = catalogFailure(error);
    }
    if (generation != m_loadGeneration)
        co_return;
    m_refreshing = false;
    changed();
    if (onRefreshFailed)
        onRefreshFailed(failure);
}

void LibraryCatalogState::apply(LibraryContents contents) {
    m_materials = std::move(contents.materials);
    m_sections = std::move(contents.sections);
    m_loading = false;
    m_refreshing = false;
    changed();
    // The flags are down before this call, and an unset callback is skipped because calling an
    // empty std::function throws.
    if (m_pending && onPendingReady)
        onPendingReady();
}

void LibraryCatalogState::accountChanged() {
    // While the active scope differs from the one noted at construction, nothing is read again;
    // the raised number discards an answer still on its way.
    if (activeRecordScope() != m_recordScope) {
        ++m_loadGeneration;
        m_refreshing = false;
        m_pending.reset();
        resetSearch();
        changed();
        return;
    }
    if (m_backend.login() == m_login && m_backend.accountId() == m_accountId)
        return;
    // Only a known login or id that changed or vanished counts. Signing in from nothing leaves
    // both tests false, so the typed query survives the reload; going from "a" to "b", or from "a"
    // to nothing, clears it.
    const bool otherAccount = (m_accountId && m_accountId != m_backend.accountId())
                              || (m_login && m_login != m_backend.login());
    if (otherAccount) {
        m_fieldText.clear();
        m_query.clear();
        m_allTopics = false;
        m_pending.reset();
    }
    remember();
    spawn(load());
}

void LibraryCatalogState::resetSearch() {
    // A search still waiting finds another number and leaves without clearing its flag, hence the
    // reset here.
    ++m_searchGeneration;
    m_searchRunning = false;
    m_searchNote.reset();
    m_textMatches.reset();
}

void LibraryCatalogState::filter(const QString& text) {
    m_fieldText = text;
    m_pending.reset();
    // The field keeps the text as typed, " a " with its spaces, while the query becomes "a"; blank
    // text therefore means no search.
    m_query = text.trimmed();
    resetSearch();
    changed();
}

Task<> LibraryCatalogState::searchArticles() {
    if (!signedIn() || m_searchRunning || m_query.isEmpty())
        co_return;
    const qsizetype length = engine::characterCount(m_query);
    if (length < shortestQuery || length > longestQuery) {
        m_searchNote = librarySearchLengthNote;
        changed();
        co_return;
    }
    // filter() raises this number too, so matches for an older query cannot land under a new one.
    const int generation = ++m_searchGeneration;
    m_searchRunning = true;
    m_textMatches.reset();
    m_searchNote.reset();
    changed();

    // No value means the search failed; a list without entries means the service answered and
    // found nothing.
    std::optional<QList<LibrarySearchMatch>> matches;
    int failedStatus = 0;
    try {
        auto search = searchLibrary(m_backend, m_query, m_materials);
        matches = co_await guarded(this, std::move(search));
    } catch (const ApiException& exception) {
        // ApiException is itself an Error, so its handler has to come first for the status to be
        // read.
        failedStatus = exception.statusCode();
    } catch (const Error&) {
        failedStatus = -1;
    }
    if (generation != m_searchGeneration)
        co_return;
    if (matches)
        m_textMatches = std::move(matches);
    else
        m_searchNote = searchFailureNote(failedStatus);
    m_searchRunning = false;
    changed();
}

void LibraryCatalogState::setAllTopics(bool allTopics) {
    if (m_allTopics == allTopics)
        return;
    m_allTopics = allTopics;
    changed();
}

void LibraryCatalogState::resetFilters() {
    m_fieldText.clear();
    m_query.clear();
    m_pending.reset();
    m_allTopics = false;
    resetSearch();
    changed();
}

void LibraryCatalogState::setActive(bool active) {
    m_active = active;
    if (!active)
        m_pending.reset();
}

void LibraryCatalogState::raiseShelfRevision() {
    ++m_shelfRevision;
    changed();
}

std::optional<CatalogMaterial> LibraryCatalogState::takePendingMaterial(bool& unavailable) {
    unavailable = false;
    // The id is taken out before the checks, so it is used up even when the screen is inactive or
    // nobody is signed in.
    const std::optional<QString> id = std::exchange(m_pending, std::nullopt);
    if (!id || !m_active || !signedIn())
        return std::nullopt;
    const auto found = std::ranges::find(m_materials, *id, &CatalogMaterial::id);
    if (found == m_materials.end()) {
        unavailable = true;
        return std::nullopt;
    }
    return *found;
}

bool LibraryCatalogState::matchedInText(const QString& id) const {
    if (!m_textMatches)
        return false;
    const auto match = std::ranges::find(*m_textMatches, id, &LibrarySearchMatch::id);
    return match != m_textMatches->end() && match->inText;
}

// If the service names b, a, b and the catalog holds a, b, c with c matching locally, the result
// is b, a, c. An id missing from the catalog is skipped.
QList<CatalogMaterial> LibraryCatalogState::results() const {
    QList<CatalogMaterial> found;
    QSet<QString> named;
    if (m_textMatches) {
        for (const LibrarySearchMatch& match : *m_textMatches) {
            const auto material = std::ranges::find(m_materials, match.id, &CatalogMaterial::id);
            if (material != m_materials.end() && !named.contains(match.id)) {
                named.insert(match.id);
                found.append(*material);
            }
        }
    }
    for (const CatalogMaterial& material : m_materials)
        if (!named.contains(material.id) && libraryTextMatches(searchableText(material), m_query))
            found.append(material);
    return found;
}

QList<PublishedSection> LibraryCatalogState::publishedSections() const {
    QList<PublishedSection> published;
    for (const LibrarySection& section : m_sections) {
        QList<CatalogMaterial> items = materialsInSection(m_materials, section);
        if (items.isEmpty())
            continue;
        const auto rank = [&section](const CatalogMaterial& material) {
            const qsizetype index = section.topics().indexOf(material.topic);
            // A topic outside the section's list ranks after the listed ones: with two topics,
            // indexOf gives -1 and the rank is 2.
            return index < 0 ? section.topics().size() : index;
        };
        std::ranges::stable_sort(items,
                                 [&rank](const CatalogMaterial& a, const CatalogMaterial& b) {
                                     const qsizetype left = rank(a);
                                     const qsizetype right = rank(b);
                                     return left != right ? left < right : a.title < b.title;
                                 });
        published.append({section, std::move(items)});
    }
    return published;
}

bool LibraryCatalogState::topicMatches(const LibrarySection& section, const QString& topic) const {
    if (!libraryTextMatches(section.title() + u' ' + topic, m_query))
        return false;
    const QList<CatalogMaterial> items = materialsInSection(m_materials, section);
    return std::ranges::none_of(
        items, [&topic](const CatalogMaterial& item) { return item.topic == topic; });
}

QStringList LibraryCatalogState::shownTopics(const LibrarySection& section) const {
    if (!searching())
        return section.topics();
    QStringList shown;
    for (const QString& topic : section.topics())
        if (topicMatches(section, topic))
            shown.append(topic);
    return shown;
}

QList<LibrarySection> LibraryCatalogState::planSections() const {
    if (!searching())
        return m_sections;
    QList<LibrarySection> plan;
    for (const LibrarySection& section : m_sections) {
        const bool titleMatches = materialsInSection(m_materials, section).isEmpty()
                                  && libraryTextMatches(section.title(), m_query);
        if (titleMatches || !shownTopics(section).isEmpty())
            plan.append(section);
    }
    return plan;
}

bool LibraryCatalogState::showsEmpty() const {
    if (!ready() || m_searchRunning)
        return false;
    // In the all-topics view the plan can still hold matching topics, so both lists must be empty
    // there.
    if (searching())
        return results().isEmpty() && (!allTopics() || planSections().isEmpty());
    return !allTopics() && publishedSections().isEmpty();
}

QString LibraryCatalogState::emptyText() const {
    if (!searching())
        return QStringLiteral("Велтрам ещё не опубликовал материалы");
    return allTopics() ? QStringLiteral("В библиотеке ничего не найдено")
                       : QStringLiteral("В опубликованных материалах ничего не найдено");
}

} // namespace veltram
