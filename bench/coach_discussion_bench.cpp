// The coach room's discussion over 100, 1,000 and 2,000 messages: from the first 15 shown,
// "Показать предыдущие" pressed until the oldest message can be reached at the end of the page
// (`everyEntry`). Each press waits for the event loop, so "stall" is the longest one press kept the
// main thread from its next frame; "rss" is the memory the page added meanwhile.

#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "coach/coach_discussion.h"
#include "engine/ui/buttons.h"
#include "engine/ui/lazy_list.h"
#include "widgets/page_layout.h"

#include <QApplication>

namespace veltram {
namespace {

CoachRoom roomOf(int messages) {
    CoachRoom room{.id = "room", .role = CoachRole::athlete, .name = "Ирина"};
    const Instant first = Instant::fromLocal(QDate(2021, 1, 4), QTime(9, 0));
    for (int n = 0; n < messages; ++n) {
        room.comments.push_back(
            {.id = QString("comment-%1").arg(n),
             .role = n % 3 == 0 ? CoachRole::athlete : CoachRole::coach,
             .text = QString("Сегодня присед 5×5, самочувствие хорошее, сон 7 часов. ")
                         .repeated(1 + n % 4),
             .created = first + std::chrono::hours(13 * n)});
    }
    return room;
}

void everyEntry(benchmark::State& state) {
    const int count = int(state.range(0));
    const CoachRoom room = roomOf(count);
    CoachComposer composer;
    std::unique_ptr<PageLayout> page;
    engine::LazyList* list = nullptr;
    timeScreen(
        state,
        [&] {
            page = std::make_unique<PageLayout>(new CoachDiscussion(
                room, &composer, [] {}, false));
            page->resize(1280, 900);
            page->show();
            list = page->findChild<engine::LazyList*>("coachComments");
            settle();
        },
        [] {},
        [&] {
            // One press a turn of the event loop, as a user would, until every message is listed.
            auto* more = page->findChild<engine::Button*>("coachEarlierComments");
            if (more && more->isVisible()) {
                more->click();
                return false;
            }
            QWidget* oldest = list->reveal(list->count() - 1);
            if (!oldest)
                return false;
            page->repaint();
            return list->count() == count;
        },
        [&] { page.reset(); });
}

BENCHMARK(everyEntry)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
