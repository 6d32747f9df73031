/*
 * Shows the offered release in a dialog and formats its notes and size. showUpdateDetails() claims
 * the details from the controller, opens the route and waits for it to close, then gives the claim
 * back. Meanwhile the panel listens to the controller and rebuilds itself from its state, so a new
 * check or a failed launch appears in place. ReleaseNotes keeps its own expanded flag, which
 * starts collapsed again whenever the panel is rebuilt.
 */
#include "updates/update_details.h"

#include "data/numbers.h"
#include "engine/runtime/async.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/navigator.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"

#include <QShortcut>
#include <QTextBoundaryFinder>

namespace veltram {

using namespace engine;

namespace {

constexpr int maxDialogWidth = 480;
// Counted in whole characters as the reader sees them. With the ellipsis a cut item has 158, which
// stays under longItem.
constexpr int shortenedLength = 157;

/// The dialog's panel, built anew at every change of the controller. It closes its route itself
/// once a newer check has found nothing to offer.
class UpdateDetails : public Column {
public:
    UpdateDetails(AppUpdates& updates, Route* route) : m_updates(updates), m_route(route) {
        setObjectName("updateDetails");
        m_updates.addListener(this, [this] { rebuild(); });
        route->addPopGuard(this, [this] { return m_updates.busy(); });
        // Not dismissed by a click beside it, but Esc closes it unless a download is under way.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), route, [this] {
            if (!m_updates.busy() && m_route)
                m_route->close();
        });
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        rebuild();
    }

private:
    // Handles a missing release too, because a check made while the dialog is open may withdraw
    // it: the title changes, the notes and the download button go, and the remaining button reads
    // as a plain close.
    void rebuild() {
        const auto& release = m_updates.release();
        const bool busy = m_updates.busy();
        const TextStyle muted = textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant);

        auto* content = new Column({}, {.spacing = 12});
        if (release) {
            content->add(new ReleaseNotes(release->noteItems()));
            auto* size = new Text("Размер: " + releaseSizeText(release->size()) + " МБ", muted);
            size->setObjectName("updateSize");
            content->add(size);
            content->add(new Text(release->isMsi()
                                      ? "Закройте «Велтрам» и откройте скачанный установщик. "
                                        "После установки запускайте приложение из меню «Пуск»"
                                      : "Скачайте ZIP, закройте приложение и распакуйте всю папку "
                                        "в выбранное место",
                                  muted));
        }
        if (const auto& error = m_updates.error()) {
            auto* line = new Text(*error, textTheme().bodyMedium.withColor(colorScheme().error));
            line->setObjectName("updateDetailsError");
            content->add(line);
        }

        std::vector<QWidget*> actions;
        auto* later = new TextButton(release ? "Позже" : "Закрыть", [route = m_route] {
            if (route)
                route->close();
        });
        later->setObjectName("updateLater");
        later->setEnabled(!busy);
        actions.push_back(later);
        if (release) {
            auto* confirm =
                new FilledButton(Icons::systemUpdate, busy ? "Подождите" : "Скачать для Windows",
                                 [this] { spawn(download()); });
            confirm->setObjectName("updateDownloadNow");
            // The controller refuses a download during a check, so the button is off then as well.
            confirm->setEnabled(!busy && !m_updates.checking());
            actions.push_back(confirm);
        }

        auto* dialog = new AlertDialog({
            .title = release ? "Доступна новая версия " + release->version()
                             : "Предложение обновления недоступно",
            .content = content,
            .actions = actions,
            .maxWidth = maxDialogWidth,
        });
        clear();
        add(dialog);

        // A failed check clears hasResult(), so only a check that succeeded and found nothing
        // closes the dialog. The flag keeps further rebuilds from scheduling the closing twice.
        if (!release && m_updates.hasResult() && !m_closingScheduled) {
            m_closingScheduled = true;
            // Closing waits for a frame because rebuild() also runs inside the constructor and
            // inside the controller's notification. The conditions are tested again, as the route
            // or the release may have changed by then.
            afterNextFrame(this, [this] {
                if (m_route && m_route->isActive() && !m_updates.release())
                    m_route->close();
            });
        }
    }

    Task<> download() {
        // The result is false when the launch failed or was refused; the dialog then stays open,
        // and a failure's text reaches it through the rebuild.
        const bool opened = co_await guarded(this, m_updates.download());
        if (opened && m_route)
            m_route->close();
    }

    AppUpdates& m_updates;
    /// The route may go by other ways before an action that closes it runs.
    QPointer<Route> m_route;
    bool m_closingScheduled = false;
};

} // namespace

Task<> showUpdateDetails(QWidget* context, AppUpdates& updates) {
    // The navigator is tested first because beginDetails() changes the controller; in the other
    // order a missing navigator would leave the details marked as open.
    if (!Navigator::rootOf(context) || !updates.beginDetails())
        co_return;
    // Gives the claim back from a destructor, so it happens however the coroutine ends, an
    // exception included. The controller must outlive the dialog, since only a reference is held.
    struct EndDetails {
        AppUpdates& updates;
        ~EndDetails() { updates.endDetails(); }
    } const ending{updates};
    Route& route = showDialog(
        context,
        [&updates](QWidget* parent) { return new UpdateDetails(updates, Route::of(parent)); },
        {.dismissible = false});
    // Keeps the coroutine, and with it the object that ends the details, alive until the dialog is
    // gone.
    co_await route.closed();
}

ReleaseNotes::ReleaseNotes(QStringList items)
    : Column({}, {.spacing = 6}), m_items(std::move(items)) {
    setObjectName("releaseNotes");
    rebuild();
}

// Cuts at grapheme boundaries, so an emoji or a letter with combining marks is never split. An
// item of 160 plain letters comes back whole; one of 161 becomes its first 157 and an ellipsis.
QString ReleaseNotes::shortened(const QString& item) {
    if (item.size() <= longItem)
        return item;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, item);
    int count = 0;
    qsizetype end = 0;
    while (count < shortenedLength) {
        const qsizetype next = graphemes.toNextBoundary();
        // The length test counts UTF-16 units while the loop counts graphemes, so the text can run
        // out first. For example, 100 emoji of two units each measure 200 units but only 100
        // graphemes, and are returned uncut.
        if (next < 0)
            return item;
        end = next;
        ++count;
    }
    return item.left(end) + "…";
}

void ReleaseNotes::rebuild() {
    clear();
    if (m_items.isEmpty()) {
        add(new Text("Описание изменений пока не добавлено"));
        return;
    }
    add(new Text("Что изменилось", textTheme().titleSmall));
    // The toggle appears only when collapsing hides something by count or length: five short items
    // or a single one over 160 units get it, four short ones do not.
    const bool expandable =
        m_items.size() > collapsedItems
        || std::ranges::any_of(m_items, [](const QString& item) { return item.size() > longItem; });
    const qsizetype shown =
        m_expanded ? m_items.size() : std::min<qsizetype>(m_items.size(), collapsedItems);
    for (qsizetype index = 0; index < shown; ++index) {
        auto* bullet = new Text("• ", textTheme().bodyMedium.withColor(colorScheme().primary));
        bullet->setAccessibleName({});
        bullet->setAccessibleDescription({});
        const QString text = m_expanded ? m_items[index] : shortened(m_items[index]);
        auto* item = new Text(text);
        item->setObjectName("releaseNote");
        add(new Row({bullet, expanded(item)}, {.align = Align::start}));
    }
    if (expandable) {
        auto* toggle = new TextButton(m_expanded ? "Свернуть" : "Все изменения", [this] {
            m_expanded = !m_expanded;
            rebuild();
        });
        toggle->setObjectName("releaseNotesToggle");
        add(new Row({toggle}));
    }
}

// Negative sizes count as zero. As an example of the rounding, 52428 bytes give 0 tenths and
// "0,0", while 52429 bytes give 1 tenth and "0,1"; 83886080 bytes give 800 tenths and "80,0".
QString releaseSizeText(qint64 bytes) {
    constexpr qint64 mebibyte = 1024 * 1024;
    // Tenths of a mebibyte, rounded half up on whole numbers: no error of binary fractions.
    const qint64 tenths = (std::max<qint64>(bytes, 0) * 10 + mebibyte / 2) / mebibyte;
    return formatDecimal(tenths / 10) + ',' + formatDecimal(tenths % 10);
}

} // namespace veltram
