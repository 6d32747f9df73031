/*
 * Shows the marks of one material in a bottom sheet and changes them through the store. The
 * widgets are never patched: a change of state sets the members and calls `rebuild()`, which makes
 * the whole content anew from them. Every store call goes through `update()`, which lets one run
 * at a time, keeps the marks of this material from the returned state and turns a failure into a
 * message. `m_writing` switches between the note editor and the list, and `m_edited` tells a
 * changed note from a new one. Picking a mark closes the route with it; the other ways out close
 * it without a value.
 */
#include "library/reading_marks.h"

#include "engine/runtime/errors.h"
#include "engine/runtime/text_checks.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/icons.h"
#include "engine/ui/plain_text_field.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "scopes/personal_sync_scope.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <cmath>

namespace veltram {
namespace {

using namespace engine;

const QString storeFailure = "Не удалось открыть или сохранить записи на устройстве";

/// The note's editor, which keeps the limit itself: 2 to 6 lines, with a counter below.
QWidget* noteField(QPlainTextEdit* editor, const QString& text,
                   const std::function<void(const QString&)>& changed) {
    editor->setObjectName("readingNoteInput");
    editor->setAccessibleName("Текст заметки");
    editor->setPlainText(text);
    // With a line of 20 px and a frame width of 1, the frame is 10, so the editor grows from 50 to
    // 130 px.
    const int line = editor->fontMetrics().lineSpacing();
    const int frame = 2 * editor->frameWidth() + 8;
    editor->setMinimumHeight(2 * line + frame);
    editor->setMaximumHeight(6 * line + frame);
    const auto counted = [](const QString& value) {
        return QStringLiteral("%1/%2").arg(characterCount(value)).arg(ReadingMarks::noteLimit);
    };
    auto* counter =
        new Text(counted(text), textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
    // Connected after `setPlainText`, so filling in the initial text does not report a change.
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor,
                     [editor, counter, changed, counted] {
                         const QString value = editor->toPlainText();
                         counter->setText(counted(value));
                         changed(value);
                     });
    return new Column(
        {new Text("Текст заметки", textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)),
         editor, new Row({expanded(new QWidget), counter})},
        {.spacing = 4});
}

} // namespace

ReadingMarks::ReadingMarks(TypedRoute<ReadingMark> route, ReadingPlaceStore store, ReadingMark here,
                           std::shared_ptr<ValueNotifier<bool>> alive, bool compose)
    : Column({}, {.spacing = 12, .padding = {20, 8, 20, 20}}), m_route(std::move(route)),
      m_store(std::move(store)), m_here(std::move(here)), m_alive(std::move(alive)),
      m_writing(compose) {
    // The route is the parent from the start, so that the sheet finds what stands above it.
    setParent(m_route.get());
    setObjectName("readingMarks");
    m_alive->addListener(this, [this] { hide(); });
    // Needed besides the rebuild in `update()`, which returns before reaching it when the reader
    // is gone already.
    rebuild();
    load();
    // A value that is false from the start brings no notification, so the sheet is closed here,
    // once control is back in the event loop rather than inside its own construction.
    if (m_alive->value() == false)
        QTimer::singleShot(0, this, [this] { hide(); });
}

ReadingMarks::~ReadingMarks() {
    // The notifier is shared and may live longer than the sheet, whose listener captures `this`.
    m_alive->removeListeners(this);
}

Task<std::optional<ReadingMark>> ReadingMarks::show(const QWidget* context, ReadingPlaceStore store,
                                                    ReadingMark here,
                                                    std::shared_ptr<ValueNotifier<bool>> alive,
                                                    bool compose) {
    // The builder copies the store, the place and the notifier, so it does not depend on the
    // caller's variables.
    const TypedRoute<ReadingMark> sheet = showBottomSheet<ReadingMark>(
        context,
        [store, here, alive, compose](TypedRoute<ReadingMark> route) -> QWidget* {
            return new ScrollView(new ReadingMarks(route, store, here, alive, compose), route);
        },
        {.maxWidth = 580, .maxHeightFactor = 0.9});
    return sheet.result();
}

// False until the marks are loaded. Notes at the same place do not count. The tolerance absorbs
// small differences: 0.50005 matches 0.5, while 0.5002 does not.
bool ReadingMarks::alreadyMarked() const {
    if (!m_marks)
        return false;
    return std::ranges::any_of(*m_marks, [this](const ReadingMark& mark) {
        return !mark.isNote() && std::abs(mark.at() - m_here.at()) < 0.0001;
    });
}

Task<> ReadingMarks::update(Operation operation, bool close) {
    // A second tap while a change runs is dropped, not queued.
    if (m_busy || !m_alive->value())
        co_return;
    m_busy = true;
    m_error.reset();
    // Buttons take their enabled state when they are built, so both the start and the end of
    // `m_busy` need a rebuild.
    rebuild();
    const QString id = m_here.id();
    try {
        // `operation` is a parameter and stays in the coroutine's frame, which keeps the store it
        // captured in existence across the wait.
        const Task<ReadingPlaces> running = operation();
        const ReadingPlaces state = co_await guarded(this, running);
        if (m_alive->value()) {
            // The store answers with the marks of all materials; the sheet shows those of its own.
            QList<ReadingMark> shown;
            for (const ReadingMark& mark : state.marks)
                if (mark.id() == id)
                    shown.append(mark);
            m_marks = shown;
            m_deleting.reset();
            // The sheet goes away, so this path skips the final rebuild and has to clear `m_busy`
            // itself.
            if (close) {
                m_busy = false;
                if (m_route.get())
                    m_route->close();
                co_return;
            }
        }
    } catch (const Error&) {
        // The marks, the draft and a pending deletion stay as they were, so the user can try
        // again.
        m_error = storeFailure;
    }
    m_busy = false;
    rebuild();
}

void ReadingMarks::load() {
    spawn(update([store = m_store] { return store.load(); }));
}

void ReadingMarks::write(std::optional<ReadingMark> note) {
    m_noteText = note ? note->note() : QString();
    m_writing = true;
    m_edited = std::move(note);
    m_deleting.reset();
    rebuild();
}

// Serves both modes. While writing, it stores the note at the edited mark's place, or at `m_here`
// for a new one. Otherwise `m_edited` is empty and `m_here` is stored with an empty note, as a
// plain place.
void ReadingMarks::save() {
    const ReadingMark& target = m_edited ? *m_edited : m_here;
    const QString text = (m_editor ? m_editor->toPlainText() : m_noteText).trimmed();
    // Checked after trimming, so a note of spaces alone is refused; a plain place needs no text.
    if (m_writing && text.isEmpty()) {
        m_error = "Введите текст заметки";
        rebuild();
        return;
    }
    // Key and place come from the target: editing changes the text and leaves the note where it
    // was made.
    ReadingMark mark({.key = target.key(),
                      .id = target.id(),
                      .note = m_writing ? text : QString(),
                      .at = target.at(),
                      .block = target.block(),
                      .offset = target.offset()});
    spawn(update([store = m_store, mark] { return store.putMark(mark); }, true));
}

void ReadingMarks::hide() {
    // The notifier and the timer can both lead here, so a route that is already closing or gone is
    // left alone.
    if (m_route.get() && m_route->isActive())
        m_route->close();
}

QWidget* ReadingMarks::markEntry(const ReadingMark& mark) {
    const QColor primary = colorScheme().primary;
    auto* lines = new Column({}, {.spacing = 2});
    if (mark.isNote())
        lines->add(new Text(mark.note(), textTheme().bodyLarge));
    lines->add(new Text("Перейти · " + mark.label(), textTheme().labelLarge.withColor(primary)));
    auto* pick = new Tappable([route = m_route, mark] { route.close(mark); },
                              new Row({expanded(lines), new Icon(Icons::arrowForward, 17, primary)},
                                      {.spacing = 8, .padding = {0, 6, 0, 6}}));
    pick->setObjectName("mark-" + mark.key());
    pick->setEnabled(!m_busy);

    auto* actions = new Row({}, {.spacing = 4});
    // Deletion takes two taps: the first stores the key, and the rebuilt entry with that key asks
    // for confirmation. One key is held, so asking for another mark withdraws the earlier
    // question.
    if (m_deleting == mark.key()) {
        auto* confirm = new TextButton("Да, удалить", [this, mark] {
            spawn(update([store = m_store, mark] { return store.removeMark(mark); }));
        });
        confirm->setEnabled(!m_busy);
        actions->add(confirm);
        actions->add(new TextButton("Отмена", [this] {
            m_deleting.reset();
            rebuild();
        }));
    } else {
        if (mark.isNote()) {
            auto* edit = new TextButton("Изменить", [this, mark] { write(mark); });
            edit->setEnabled(!m_busy);
            actions->add(edit);
        }
        auto* remove = new TextButton("Удалить", [this, key = mark.key()] {
            m_deleting = key;
            rebuild();
        });
        remove->setEnabled(!m_busy);
        actions->add(remove);
    }
    return new Column({new Divider, pick, actions}, {.spacing = 2});
}

void ReadingMarks::rebuild() {
    // The draft has to be read before `clear()` takes the editor away; the next editor starts from
    // it, so a rebuild during saving or after a failure keeps what was typed.
    if (m_editor)
        m_noteText = m_editor->toPlainText();
    clear();
    m_editor = nullptr;

    auto* title =
        new Text(m_writing ? "Личная заметка" : "Места и заметки", textTheme().titleLarge);
    title->markAsHeading();
    auto* close = new IconButton(Icons::close, "Закрыть", [this] {
        if (m_route.get())
            m_route->close();
    });
    add(new Row({expanded(title), close}));

    // Looked up through the parents, which the constructor has set before its first rebuild.
    const SyncStatus* sync = PersonalSyncScope::maybeOf(this);
    const ReadingMark& place = m_edited ? *m_edited : m_here;
    add(new Text(place.label() + " · "
                     + (sync && sync->enabled() ? "Синхронизация включена" : "На этом устройстве"),
                 textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));

    if (m_writing) {
        m_editor = new CharacterLimitedEdit(ReadingMarks::noteLimit);
        add(noteField(m_editor, m_noteText, [this](const QString& text) { m_noteText = text; }));
        auto* store = new FilledButton("Сохранить заметку", [this] { save(); });
        store->setObjectName("saveReadingNote");
        store->setEnabled(!m_busy);
        auto* cancel = new TextButton("Отмена", [this] {
            m_writing = false;
            m_edited.reset();
            m_noteText.clear();
            m_error.reset();
            rebuild();
        });
        add(new Wrap({store, cancel}, {.spacing = 8}));
        // Focus waits for the event loop, when the new content is in place. The editor is the
        // timer's context, so a rebuild that deletes it first cancels the call.
        QTimer::singleShot(0, m_editor, [editor = m_editor] { editor->setFocus(); });
    } else if (m_marks) {
        const bool marked = alreadyMarked();
        auto* place = new FilledButton(
            Icons::bookmark, marked ? "Место отмечено" : "Отметить место", [this] { save(); });
        place->setObjectName("placeMark");
        place->setEnabled(!m_busy && !marked);
        auto* note =
            new OutlinedButton(Icons::edit, "Написать заметку", [this] { write(std::nullopt); });
        note->setObjectName("writeReadingNote");
        note->setEnabled(!m_busy);
        add(new Wrap({place, note}, {.spacing = 8}));
        if (m_marks->isEmpty())
            add(new Text("Отметьте место в статье, чтобы вернуться к нему из библиотеки. К одному "
                         "материалу можно добавить несколько заметок.",
                         textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)));
        for (const ReadingMark& mark : *m_marks)
            add(markEntry(mark));
    }
    if (m_busy)
        add(new LinearProgressIndicator);
    if (m_error) {
        add(new Text(*m_error, textTheme().bodyMedium.withColor(colorScheme().error)));
        // Retry belongs to a failed load. Once marks are there, the failed action's own button is
        // still on the sheet.
        if (!m_marks)
            add(new Row({new OutlinedButton("Повторить", [this] { load(); })}));
    }
}

} // namespace veltram
