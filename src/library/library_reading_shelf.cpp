/*
 * Builds a reader's personal card from two inputs: the stored reading places, loaded
 * asynchronously, and the catalog's materials, which can be replaced at any moment. Taps and
 * finished loads change the member state and then call `rebuild`, which discards the whole content
 * and derives it again, so no widget is updated in place. Stored entries hold ids, and each is
 * resolved against the current materials before it is shown. A failed load leaves a retry button,
 * and a load still running leaves the card empty.
 */
#include "library/library_reading_shelf.h"

#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"

#include <cmath>

namespace veltram {
namespace {

using namespace engine;

// Multiplied by the text scale before use: at a factor of 1.2 the narrow form, which drops the
// icons of several rows, begins below 420.
constexpr int narrowBelow = 350;

/// The material of that id; a later duplicate wins.
const CatalogMaterial* findMaterial(const QList<CatalogMaterial>& materials, const QString& id) {
    // Walking from the end makes the first match the last duplicate. The returned pointer goes
    // into the given list and is valid only as long as that list is unchanged.
    for (qsizetype i = materials.size() - 1; i >= 0; --i)
        if (materials[i].id == id)
            return &materials[i];
    return nullptr;
}

} // namespace

QString readingProgressLabel(double at) {
    if (at >= 1)
        return QStringLiteral("100%");
    // Rounding alone would turn 0.996 into 100 and 0.004 into 0; the clamp makes them 99 and 1. An
    // exact 0 also gives 1 %, so callers test for an unstarted material before asking for a label.
    const long percent = std::clamp(std::lround(at * 100), 1L, 99L);
    return QString::number(percent) + u'%';
}

LibraryReadingShelf::LibraryReadingShelf(ReadingPlaceStore store, QList<CatalogMaterial> materials,
                                         Open onOpen)
    : m_store(std::move(store)), m_materials(std::move(materials)), m_onOpen(std::move(onOpen)) {
    setObjectName("libraryReadingShelf");
    watchWindowWidth(this, [this](int width) {
        // The width callback may run often, but the content is rebuilt only when the threshold is
        // crossed.
        const bool narrow = width < narrowBelow * textScaler().factor();
        if (narrow != m_narrow) {
            m_narrow = narrow;
            rebuild();
        }
    });
    spawn(load());
}

void LibraryReadingShelf::setMaterials(QList<CatalogMaterial> materials) {
    // An equal list returns early, which spares a rebuild of every widget.
    if (materials == m_materials)
        return;
    m_materials = std::move(materials);
    rebuild();
}

// Used for the first load and for the retry button. The old failure and places are dropped and the
// card is redrawn before the wait, so the retry button disappears while the new attempt runs.
// After a failure `m_places` is still empty and `m_failed` selects the retry view.
Task<> LibraryReadingShelf::load() {
    m_failed = false;
    m_places.reset();
    rebuild();
    try {
        auto loading = m_store.load();
        m_places = co_await guarded(this, std::move(loading));
    } catch (const Error&) {
        m_failed = true;
    }
    rebuild();
}

const CatalogMaterial* LibraryReadingShelf::find(const QString& id) const {
    return findMaterial(m_materials, id);
}

std::vector<QString> LibraryReadingShelf::shareLines(const ReadingPlaces& places,
                                                     const QList<CatalogMaterial>& materials) {
    std::vector<QString> lines;
    // The history is read as newest first, so the first id the catalog still holds is the latest
    // material; ids it lacks are passed over.
    for (const QString& id : places.history)
        if (const CatalogMaterial* latest = findMaterial(materials, id)) {
            lines.push_back("Последний материал — " + latest->title);
            break;
        }
    // These lines follow the catalog's order, not the history's. A bookmarked material at 0.4
    // gives "Title · Закладка · Позиция в статье — 40%"; one with neither a bookmark nor a
    // position gives no line.
    for (const CatalogMaterial& material : materials) {
        const bool bookmarked = places.bookmarks.contains(material.id);
        const double at = places.position(material.id);
        if (!bookmarked && at <= 0)
            continue;
        QStringList parts{material.title};
        if (bookmarked)
            parts.append("Закладка");
        if (at > 0)
            parts.append("Позиция в статье — " + readingProgressLabel(at));
        lines.push_back(parts.join(" · "));
    }
    return lines;
}

void LibraryReadingShelf::select(Shelf shelf) {
    // Choosing the open shelf again closes it. Either way a pending question about clearing the
    // history is withdrawn, so it does not reappear when the shelf is opened later.
    m_shelf = m_shelf == shelf ? std::nullopt : std::optional(shelf);
    m_confirmClear = false;
    rebuild();
}

Task<> LibraryReadingShelf::clearHistory() {
    try {
        auto clearing = m_store.clearHistory();
        ReadingPlaces places = co_await guarded(this, std::move(clearing));
        // The places returned by the store replace the shown ones, so no second load is needed.
        // The state changes only after the wait has succeeded: on an error the old places, the
        // open shelf and the question all stay, and the user can try again.
        m_places = std::move(places);
        m_shelf.reset();
        m_confirmClear = false;
    } catch (const Error&) {
        showSnackBar(this, "Не удалось очистить историю");
    }
    rebuild();
}

// Call only while `m_places` holds a value, since the position is read from it. A mark decides the
// subtitle when given; otherwise the progress does, and a position of 0 leaves the subtitle empty.
QWidget* LibraryReadingShelf::tile(const CatalogMaterial& material,
                                   const std::optional<ReadingMark>& mark) const {
    QString subtitle;
    if (mark)
        subtitle =
            mark->isNote() ? mark->label() + " · " + mark->note() : "Место · " + mark->label();
    else if (const double at = m_places->position(material.id); at != 0)
        subtitle = "Прочитано " + readingProgressLabel(at);
    // The tap handler keeps its own copies of the material and the mark, so a later `setMaterials`
    // cannot leave it with a dangling pointer.
    auto* row = new ListTile({.title = material.title,
                              .subtitle = subtitle,
                              .trailing = m_narrow ? AnyIcon() : AnyIcon(Icons::chevronRight),
                              .onTap = [this, material, mark] { m_onOpen(material, mark); }});
    row->setObjectName("shelfMaterial");
    return row;
}

void LibraryReadingShelf::rebuild() {
    Column::clear();
    if (m_failed) {
        auto* retry = new TextButton(Icons::refresh, "Загрузить личные записи ещё раз",
                                     [this] { spawn(load()); });
        retry->setObjectName("shelfReload");
        add(retry);
        return;
    }
    if (!m_places)
        return;

    QList<CatalogMaterial> history;
    for (const QString& id : m_places->history)
        if (const CatalogMaterial* material = find(id))
            history.append(*material);
    QList<CatalogMaterial> bookmarks;
    // Bookmarks are walked backwards, so the last one stored is listed first.
    for (auto id = m_places->bookmarks.crbegin(); id != m_places->bookmarks.crend(); ++id)
        if (const CatalogMaterial* material = find(*id))
            bookmarks.append(*material);
    QList<ReadingMark> notes;
    QList<ReadingMark> places;
    // Marks whose material is not found are dropped here. The tiles below rely on this when they
    // dereference `find` without a check.
    for (const ReadingMark& mark : m_places->marks)
        if (find(mark.id()))
            (mark.isNote() ? notes : places).append(mark);
    // Points into the local `history` and is null exactly when that list is empty. If nothing at
    // all could be resolved, the column stays empty and no blank card is drawn.
    const CatalogMaterial* latest = history.isEmpty() ? nullptr : &history.first();
    if (!latest && bookmarks.isEmpty() && notes.isEmpty() && places.isEmpty())
        return;

    auto* body = new Column;
    // Picks the most recent material that is begun but not finished: with history positions 1, 0,
    // 0.4 and 0.7 the third is offered. If none qualifies, the resume block is omitted.
    const auto next = std::ranges::find_if(history, [this](const CatalogMaterial& material) {
        const double at = m_places->position(material.id);
        return at > 0 && at < 1;
    });
    if (next != history.end()) {
        // A copy, because `history` ends with this call while the tap handler lives on.
        const CatalogMaterial material = *next;
        const double at = m_places->position(material.id);
        const QColor accent = colorScheme().primary;
        auto* bar = new LinearProgressIndicator(at, 5);
        bar->setAccessibleDescription(readingProgressLabel(at));
        auto* content = new Column(
            {new Row(
                 {new IllustratedIcon(Glyph::book, 20, accent),
                  expanded(new Text("Продолжить чтение", textTheme().labelLarge.withColor(accent))),
                  new Text(readingProgressLabel(at), textTheme().labelLarge)},
                 {.spacing = 8}),
             new Row({expanded(new Text(material.title, textTheme().titleMedium, {.maxLines = 2})),
                      new Icon(Icons::arrowForward, 20)},
                     {.spacing = 8}),
             bar},
            {.spacing = 8, .padding = {16, 14, 16, 14}});
        auto* resume =
            new Tappable([this, material] { m_onOpen(material, std::nullopt); }, content);
        resume->setSurface({.radius = 16});
        resume->setObjectName("shelfContinue");
        resume->setAccessibleName("Продолжить чтение " + material.title);
        body->add(resume);
    }

    if (!history.isEmpty() || !notes.isEmpty() || !places.isEmpty()) {
        auto* chips = new Wrap({}, {.spacing = 8, .padding = {16, 8, 16, 8}});
        // Capturing by reference is fine for this helper, which is used only within this call. The
        // inner tap handler outlives it and so takes `shelf` by value.
        const auto chip = [&](Shelf shelf, const QString& label, Glyph glyph, const char* key) {
            auto* item = new Chip({.label = label,
                                   .onTap = [this, shelf] { select(shelf); },
                                   .selected = m_shelf == shelf,
                                   .showCheckmark = false,
                                   .icon = new IllustratedIcon(glyph, 18)});
            item->setObjectName(key);
            chips->add(item);
        };
        if (!history.isEmpty())
            chip(Shelf::history, "История", Glyph::clock, "shelf-history");
        if (!notes.isEmpty())
            chip(Shelf::notes, "Заметки", Glyph::note, "shelf-notes");
        if (!places.isEmpty())
            chip(Shelf::places, "Места", Glyph::bookmark, "shelf-places");
        body->add(chips);
    }

    // The selection can outlast its list, for instance after the materials change. The emptiness
    // test then hides the history tiles and the clear button along with the chip.
    if (m_shelf == Shelf::history && !history.isEmpty()) {
        for (const CatalogMaterial& material : history)
            body->add(tile(material, std::nullopt));
        // Clearing takes two taps: the first only sets the flag and redraws with the question, and
        // the store is touched once the answer is yes.
        if (m_confirmClear) {
            auto* yes = new TextButton("Да, очистить", [this] { spawn(clearHistory()); });
            yes->setObjectName("shelfClearConfirm");
            auto* no = new TextButton("Отмена", [this] {
                m_confirmClear = false;
                rebuild();
            });
            body->add(new Column(
                {new Text("Удалить историю и прогресс чтения? При синхронизации они исчезнут и на "
                          "других устройствах. Избранное, места и заметки сохранятся."),
                 new Row({yes, no}, {.spacing = 8})},
                {.spacing = 8, .padding = {16, 8, 16, 8}}));
        } else {
            auto* ask = new TextButton("Очистить историю", [this] {
                m_confirmClear = true;
                rebuild();
            });
            ask->setObjectName("shelfClear");
            body->add(padded(ask, {8, 0, 8, 8}));
        }
    } else if (m_shelf == Shelf::notes || m_shelf == Shelf::places) {
        for (const ReadingMark& mark : m_shelf == Shelf::notes ? notes : places)
            body->add(tile(*find(mark.id()), mark));
    }

    if (!bookmarks.isEmpty()) {
        body->add(new Divider);
        const QString title = "Закладки (" + QString::number(bookmarks.size()) + ")";
        auto* header =
            new ListTile({.leading = m_narrow ? AnyIcon()
                                              : AnyIcon(new IllustratedIcon(Glyph::bookmark, 24,
                                                                            colorScheme().primary)),
                          .title = title,
                          .subtitle = "Избранное",
                          .trailing = m_bookmarksOpen ? Icons::chevronUp : Icons::chevronDown,
                          .onTap = [this] {
                              m_bookmarksOpen = !m_bookmarksOpen;
                              rebuild();
                          }});
        header->setObjectName("shelfBookmarks");
        body->add(header);
        if (m_bookmarksOpen)
            for (const CatalogMaterial& material : bookmarks)
                body->add(tile(material, std::nullopt));
    }

    // Notes and places alone do not bring up the share row, as `shareLines` draws only on the
    // history, bookmarks and positions.
    if (latest || !bookmarks.isEmpty()) {
        body->add(new Divider);
        // The handler shares the places as they were at this rebuild, but reads `m_materials` at
        // the time of the tap.
        const ReadingPlaces shown = *m_places;
        auto* share = new ListTile(
            {.leading = m_narrow ? AnyIcon() : AnyIcon(Icons::share),
             .title = "Поделиться закладками и прогрессом",
             .onTap = [this, shown] {
                 spawn(showPersonalDataShare(this, shareLines(shown, m_materials), "Моё чтение"));
             }});
        share->setObjectName("shelfShare");
        body->add(share);
    }
    add(new SurfaceCard(body, QMargins()));
}

} // namespace veltram
