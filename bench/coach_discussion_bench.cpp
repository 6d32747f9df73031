// The coach room's discussion over 100, 1,000, 2,000 and 5,000 messages: from making the tab until
// its newest message is drawn (`firstRows`); from the first 15 shown, "Показать предыдущие"
// pressed until the oldest message can be reached at the end of the page (`everyEntry`); and, with
// every message shown and the page at its end, the room read again with one message more, as a
// refresh brings it, until the oldest shows again (`refresh`); and with every message shown, the
// page scrolled a page down a turn of the event loop from its start to its end (`scrolling`). Each
// press and each step waits for the event loop, so "stall" is the longest one of them kept the main
// thread from its next frame; "rss" is the memory the page added meanwhile. Last, the reports tab
// over that many weekly reports until its newest and their trend are drawn (`reportsFirstRows`).

#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "coach/coach_discussion.h"
#include "coach/coach_reports.h"
#include "engine/ui/buttons.h"
#include "engine/ui/lazy_list.h"
#include "widgets/page_layout.h"

#include <QApplication>
#include <QScrollBar>

namespace veltram {
namespace {

const Instant firstMessage = Instant::fromLocal(QDate(2021, 1, 4), QTime(9, 0));

CoachComment messageOf(int n) {
    return {
        .id = QString("comment-%1").arg(n),
        .role = n % 3 == 0 ? CoachRole::athlete : CoachRole::coach,
        .text =
            QString("Сегодня присед 5×5, самочувствие хорошее, сон 7 часов. ").repeated(1 + n % 4),
        .created = firstMessage + std::chrono::hours(13 * n)};
}

CoachRoom roomOf(int messages) {
    CoachRoom room{.id = "room", .role = CoachRole::athlete, .name = "Ирина"};
    for (int n = 0; n < messages; ++n)
        room.comments.push_back(messageOf(n));
    return room;
}

/// The discussion of a room on a page of its own, as the room page shows it.
struct OpenDiscussion {
    explicit OpenDiscussion(const CoachRoom& room) {
        discussion = new CoachDiscussion(
            room, &composer, [] {}, false);
        page = std::make_unique<PageLayout>(discussion);
        page->resize(1280, 900);
        page->show();
        list = page->findChild<engine::LazyList*>("coachComments");
    }

    /// One press a turn of the event loop, as a user would, until every message is listed and
    /// the oldest shows at the end of the page.
    bool oldestReached(int count) {
        auto* more = page->findChild<engine::Button*>("coachEarlierComments");
        if (more && more->isVisible()) {
            more->click();
            return false;
        }
        if (list->count() != count || !list->reveal(count - 1))
            return false;
        page->repaint();
        return true;
    }

    CoachComposer composer;
    CoachDiscussion* discussion;
    std::unique_ptr<PageLayout> page;
    engine::LazyList* list;
};

void firstRows(benchmark::State& state) {
    const CoachRoom room = roomOf(int(state.range(0)));
    std::unique_ptr<OpenDiscussion> open;
    timeScreen(
        state, [] {}, [&] { open = std::make_unique<OpenDiscussion>(room); },
        [&] {
            QWidget* newest = open->list->row(0);
            if (!newest || !newest->isVisible())
                return false;
            open->page->repaint();
            return true;
        },
        [&] { open.reset(); });
}

void everyEntry(benchmark::State& state) {
    const int count = int(state.range(0));
    const CoachRoom room = roomOf(count);
    std::unique_ptr<OpenDiscussion> open;
    timeScreen(
        state,
        [&] {
            open = std::make_unique<OpenDiscussion>(room);
            settle();
        },
        [] {}, [&] { return open->oldestReached(count); }, [&] { open.reset(); });
}

/// With every message listed and the page at its start, a page down a turn of the event loop until
/// the end of the page shows. Each step comes through the event loop, as a key or the wheel does,
/// so that the rows it lets go of are deleted as they are in the program.
void scrolling(benchmark::State& state) {
    const int count = int(state.range(0));
    const CoachRoom room = roomOf(count);
    std::unique_ptr<OpenDiscussion> open;
    QScrollBar* bar = nullptr;
    bool stepping = false;
    timeScreen(
        state,
        [&] {
            open = std::make_unique<OpenDiscussion>(room);
            while (!open->oldestReached(count))
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            bar = open->page->verticalScrollBar();
            bar->setValue(0);
            settle();
        },
        [] {},
        [&] {
            if (stepping)
                return false;
            if (bar->value() < bar->maximum()) {
                stepping = true;
                QMetaObject::invokeMethod(
                    bar,
                    [&] {
                        bar->setValue(bar->value() + bar->pageStep());
                        stepping = false;
                    },
                    Qt::QueuedConnection);
                return false;
            }
            QWidget* oldest = open->list->row(count - 1);
            if (!oldest || !oldest->isVisible())
                return false;
            open->page->repaint();
            return true;
        },
        [&] { open.reset(); });
}

void refresh(benchmark::State& state) {
    const int count = int(state.range(0));
    const CoachRoom room = roomOf(count);
    CoachRoom later = room;
    later.comments.push_back(messageOf(count));
    // Every message is shown once, before the first run.
    OpenDiscussion open(room);
    while (!open.oldestReached(count))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    timeScreen(
        state,
        [&] {
            open.list->reveal(count - 1);
            settle();
        },
        [&] { open.discussion->setRoom(later); },
        [&] {
            QWidget* oldest = open.list->row(count);
            if (open.list->count() != count + 1 || !oldest || !oldest->isVisible())
                return false;
            open.page->repaint();
            return true;
        },
        // The room as it was, for the next run.
        [&] { open.discussion->setRoom(room); });
}

/// A room of that many weekly reports, as its coach reads it: the tab until its newest report and
/// the four weeks' trend are drawn. The service keeps 104 of them; the larger sizes show the cost
/// per report.
void reportsFirstRows(benchmark::State& state) {
    const int count = int(state.range(0));
    CoachRoom room{.id = "room", .role = CoachRole::coach, .name = "Ирина"};
    for (int week = 0; week < count; ++week) {
        const QDate start = QDate(2021, 1, 4).addDays(7 * week);
        room.reports.push_back(
            {.start = start,
             .end = start.addDays(6),
             .training =
                 CoachTraining{.sessions = 3, .sets = 40 + week % 7, .reps = 300, .kg = 8e3},
             .body = CoachBody{.weightKg = 80.0 - week % 5 * 0.1}});
    }
    std::unique_ptr<PageLayout> page;
    timeScreen(
        state, [] {},
        [&] {
            page = std::make_unique<PageLayout>(new CoachReports(
                room, [](QString, Json) -> Task<bool> { co_return false; }, false));
            page->resize(1280, 900);
            page->show();
        },
        [&] {
            QWidget* trend = page->findChild<QWidget*>("coachReportDynamics");
            if (!trend || !trend->isVisible())
                return false;
            page->repaint();
            return true;
        },
        [&] { page.reset(); });
}

BENCHMARK(firstRows)->Apply(overSizesTo5000);
BENCHMARK(everyEntry)->Apply(overSizesTo5000);
BENCHMARK(scrolling)->Apply(overSizesTo5000);
BENCHMARK(refresh)->Apply(overSizesTo5000);
BENCHMARK(reportsFirstRows)->Apply(overSizesTo5000);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
