/*
 * Builds the panel under a video from its notes and turns taps into seeks and new marks. When the
 * notes announce a change, rebuild() clears the panel and makes it again; m_busy and
 * m_chaptersOpen are members, so they live across rebuilds. jump() and mark() wait for the player
 * through the two given functions and share m_busy, so a tap on one is dropped while the other
 * runs.
 */
#include "library/article_video_navigation.h"

#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"

#include <QPointer>

namespace veltram {
namespace {

using engine::Icons;

// Drops the shown and the waiting messages first, so that repeated taps show the newest answer and
// don't queue up.
void tell(QWidget* context, const QString& message) {
    if (auto* messenger = engine::SnackBarMessenger::of(context)) {
        messenger->hideCurrentSnackBar();
        messenger->clearSnackBars();
    }
    engine::showSnackBar(context, message);
}

} // namespace

ArticleVideoNavigation::ArticleVideoNavigation(std::shared_ptr<ArticleVideoNotes> notes, Seek seek,
                                               ReadSecond readSecond)
    : Column({}, {.spacing = 8, .padding = {0, 8, 0, 0}}), m_notes(std::move(notes)),
      m_seek(std::move(seek)), m_readSecond(std::move(readSecond)) {
    setObjectName("videoNavigation");
    m_notes->addListener(this, [this] { rebuild(); });
    rebuild();
}

void ArticleVideoNavigation::rebuild() {
    clear();
    const bool known = m_notes->duration() > 0;
    setVisible(known);
    if (!known)
        return;
    if (const auto& resume = m_notes->resumeAt()) {
        // The second is copied into the callback: `resume` refers to the notes' own value, which
        // is reset once the offer ends.
        auto* resumeButton =
            new engine::TonalButton(Icons::playArrow, "Продолжить с " + videoTime(*resume),
                                    [this, second = *resume] { engine::spawn(jump(second)); });
        resumeButton->setObjectName("videoResume");
        auto* fromStart =
            new engine::TextButton({}, "С начала", [this] { engine::spawn(jump(0)); });
        fromStart->setObjectName("videoFromStart");
        // The offer at the start and its alternative at the end.
        add(new engine::Row({resumeButton, engine::expanded(new QWidget), fromStart},
                            {.spacing = 8}));
        // The row was added just above, so it is the last entry; the cast holds only while nothing
        // is added in between.
        static_cast<engine::Row*>(entries().back().widget.data())->setObjectName("videoResumeRow");
    }

    auto* addMark = new engine::TextButton(Icons::bookmarkAdd, "Поставить метку",
                                           [this] { engine::spawn(mark()); });
    addMark->setObjectName("videoAddMark");
    auto* actions = new engine::Row({addMark}, {.spacing = 8});
    // Holds only chapters that start before the video's end, so the count on the button matches
    // the list below.
    const QList<VideoChapter> chapters = m_notes->chapters();
    if (!chapters.isEmpty()) {
        auto* toggle =
            new engine::TextButton(m_chaptersOpen ? Icons::chevronUp : Icons::list,
                                   m_chaptersOpen ? QString("Свернуть главы")
                                                  : "Главы · " + QString::number(chapters.size()),
                                   [this] {
                                       m_chaptersOpen = !m_chaptersOpen;
                                       rebuild();
                                   });
        toggle->setObjectName("videoChapters");
        actions->add(toggle);
    }
    add(actions);

    if (m_notes->unsaved()) {
        auto* note = new engine::Text("Метки доступны до закрытия видео. Позиция не сохранится",
                                      engine::textTheme().bodySmall);
        note->setObjectName("videoUnsaved");
        add(note);
    }

    const std::vector<qint64> marks = m_notes->marks();
    if (!marks.empty()) {
        auto* chips = new engine::Wrap({}, {.spacing = 6});
        for (const qint64 second : marks) {
            auto* chip = new engine::Chip({.label = videoTime(second),
                                           .onTap = [this, second] { engine::spawn(jump(second)); },
                                           .showCheckmark = false,
                                           .icon = new engine::Icon(Icons::bookmark, 16)});
            chip->setObjectName("videoMark-" + QString::number(second));
            // remove() notifies the listeners, and the rebuild that follows takes the chip away.
            auto* remove =
                new engine::IconButton(Icons::close, "Удалить метку " + videoTime(second),
                                       [this, second] { m_notes->remove(second); });
            remove->setObjectName("videoMarkRemove-" + QString::number(second));
            chips->add(new engine::Row({chip, remove}));
        }
        add(chips);
    }

    if (m_chaptersOpen) {
        auto* list = new engine::Column({}, {.align = engine::Align::start});
        for (const VideoChapter& chapter : chapters) {
            QString label = videoTime(chapter.second);
            auto* button = new engine::TextButton(
                {}, chapter.title.isEmpty() ? label : label + "    " + chapter.title,
                [this, second = chapter.second] { engine::spawn(jump(second)); });
            button->setObjectName("videoChapter-" + QString::number(chapter.second));
            list->add(button);
        }
        add(list);
    }
}

// Seeks to the second and, when the player gets there, closes the chapter list and ends the resume
// offer. The panel can be destroyed while the seek is awaited, so `self` is checked before a
// member is touched again.
Task<> ArticleVideoNavigation::jump(qint64 second) {
    if (m_busy)
        co_return;
    m_busy = true;
    const QPointer<ArticleVideoNavigation> self(this);
    bool moved = false;
    try {
        Task<bool> seeking = m_seek(second);
        moved = co_await seeking;
    } catch (...) {
        // Whatever the failure, a cancellation too, the chapters answer again before it goes on.
        if (self)
            self->m_busy = false;
        throw;
    }
    if (!self)
        co_return;
    m_busy = false;
    if (!moved) {
        tell(this, "Не удалось перейти к выбранному времени");
        co_return;
    }
    // Set before jumped(), whose notification may already rebuild the panel from this flag. The
    // rebuild() after it covers a jump without an offer, when jumped() may notify nobody.
    m_chaptersOpen = false;
    m_notes->jumped(second); // tells the listeners when the offer goes
    rebuild();
}

// Puts a mark at the second the player reports. Success brings no message: add() notifies, and the
// rebuild shows the new chip.
Task<> ArticleVideoNavigation::mark() {
    if (m_busy)
        co_return;
    m_busy = true;
    const QPointer<ArticleVideoNavigation> self(this);
    Task<std::optional<qint64>> reading = m_readSecond();
    const std::optional<qint64> second = co_await reading;
    if (!self)
        co_return;
    m_busy = false;
    // add() only answers yes or no, so the duplicate and the full list are tested first to get
    // messages of their own. The last branch covers a second outside the video: with a duration of
    // 90, second 90 is refused and 89 is taken.
    if (!second)
        tell(this, "Не удалось определить время видео");
    else if (m_notes->hasMark(*second))
        tell(this, "Метка на это время уже есть");
    else if (int(m_notes->marks().size()) >= ArticleVideoNotes::markLimit)
        tell(this, "Чтобы добавить метку, удалите одну из старых");
    else if (!m_notes->add(*second))
        tell(this, "Выберите момент до конца видео");
}

} // namespace veltram
