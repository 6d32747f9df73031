/*
 * Drives the article reader, its sheet of places and notes, and the glossary sheet through their
 * visible widgets, in a window with a fake store and, for the reader, fake timers. A reading
 * position travels as a fraction of the scroll bar's range: scrolling starts a pause, the pause
 * ends in a write to the store, and the next opening restores it. Marks go through the same store,
 * which works off the UI thread, so the tests settle the window and await the store before they
 * check. The glossary tests need no store and look at which callback a chosen term reaches.
 */
#include "data/browser_records.h"
#include "engine/ui/buttons.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "library/article_reading_place.h"
#include "library/library_glossary_sheet.h"
#include "library/reading_marks.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_timers.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

/// Sixty paragraphs; three of them speak of ferritin.
QString longBody() {
    QStringList paragraphs;
    // The remainder is 5 for paragraphs 5, 25 and 45, which gives the three matches the search
    // test counts. Sixty paragraphs are more than the window can show, so there is something to
    // scroll.
    for (int number = 0; number < 60; ++number)
        paragraphs.append(QStringLiteral("Абзац %1 с достаточно длинным текстом, чтобы окно "
                                         "чтения прокручивалось%2.")
                              .arg(number)
                              .arg(number % 20 == 5 ? " и говорило о ферритине" : ""));
    return paragraphs.join('\n');
}

// What a test may vary when it opens the reader. The defaults give material "m1" with no search
// and no mark, so a test names just the field it is about.
struct Opening {
    QString id = "m1";
    QString query;
    std::optional<ReadingMark> mark;
};

/// The visible buttons of the window with that label.
QList<engine::Button*> buttons(const QWidget& root, const QString& label) {
    // Hidden buttons are left out, so a page that lies covered or a part that is closed does not
    // add to the count. The tests pick from the list by index, in the order of the widget tree.
    QList<engine::Button*> found;
    for (auto* button : root.findChildren<engine::Button*>())
        if (button->isVisible() && button->label() == label)
            found.append(button);
    return found;
}

/// Types the text into the widget a key at a time, as a keyboard of any layout would.
void typeInto(QWidget* widget, const QString& text) {
    for (const QChar letter : text) {
        // The key code is unknown and the letter travels as the event's text, which is what the
        // text fields insert. This lets Cyrillic be typed, for which Qt::Key has no codes.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &release);
    }
}

class ArticleReaderTest : public WindowFixture {
protected:
    void SetUp() override {
        // An empty page lies at the bottom so that the reader is pushed on top of it and can be
        // left again with maybePop().
        openPage([](QWidget*) { return new QWidget; }, {900, 700});
    }
    /// The reader saves its place as it goes; that write ends before the store does.
    void TearDown() override {
        // The order matters: the window is torn down first, the events left over are handled next,
        // and awaiting load() then lets a write that was started on the way finish.
        WindowFixture::TearDown();
        drainEvents();
        await(places.load());
    }

    // Returns the reader when it is ready to be checked. The first settle() builds the page,
    // visited() waits for the visit to be recorded, and the second lets the result reach the
    // widgets, such as the restored position.
    ArticleReadingPlace* openReader(const Opening& opening = {}) {
        const ArticleReadingPlace::Options options{.store = places,
                                                   .visit = &visit,
                                                   .id = opening.id,
                                                   .body = longBody(),
                                                   .query = opening.query,
                                                   .mark = opening.mark};
        ArticleReadingPlace* made = nullptr;
        // The builder hands the new reader out through a reference to a local, so it has to run
        // before this function returns; the settle() that follows sees to that.
        pushPage([&made, options](QWidget*) { return made = new ArticleReadingPlace(options); });
        settle();
        await(made->visited());
        settle();
        return made;
    }
    // Closes the reader as the user would and waits for the store, so that stored() afterwards
    // sees what was saved on leaving.
    void leave() {
        navigator().maybePop();
        settle();
        await(places.load());
    }
    QScrollBar* bar(const ArticleReadingPlace* reader) const {
        return reader->scrollArea()->verticalScrollBar();
    }
    // Gives an empty string when nothing visible has that key or when it is not a text, so a
    // missing counter shows up as a failed comparison and not as a crash.
    QString text(const QString& key) const {
        auto* shown = qobject_cast<engine::Text*>(visible(key));
        return shown ? shown->text() : QString();
    }
    // The saved position as a fraction from 0 to 1. It is 0.0 too when nothing has been saved yet,
    // which the first test uses to see that no write has happened.
    double stored(const QString& id = "m1") { return await(places.load()).position(id); }

    ScopedFakeSecureStore store;
    // Time stands still unless a test advances it, so the pause before saving can be checked to
    // the millisecond.
    ScopedFakeTimers timers;
    ReadingPlaceStore places{"acc-1"};
    ArticleVisit visit;
};

TEST_F(ArticleReaderTest, SavesWhereTheUserStoppedAndReopensThere) {
    ArticleReadingPlace* reader = openReader();
    ASSERT_GT(bar(reader)->maximum(), 0);
    EXPECT_EQ(bar(reader)->value(), 0);
    saveScreenshot("article_reader", *window);

    // The second scroll comes 150 ms after the first and starts the pause anew. One millisecond
    // before its end nothing is stored, not even the 35%; the last millisecond writes 0.4.
    bar(reader)->setValue(bar(reader)->maximum() * 35 / 100);
    timers->advance(150ms);
    bar(reader)->setValue(bar(reader)->maximum() * 40 / 100);
    timers->advance(ArticleReadingPlace::savePause - 1ms);
    EXPECT_EQ(stored(), 0.0); // the pause after the last scroll has not passed
    timers->advance(1ms);
    await(places.load());
    EXPECT_NEAR(stored(), 0.4, 0.01);

    // Leaving within the pause still saves.
    bar(reader)->setValue(bar(reader)->maximum() / 2);
    // No time is advanced between the scroll and the leaving, so the pause cannot have run out and
    // the 0.5 must come from closing the reader.
    leave();
    EXPECT_NEAR(stored(), 0.5, 0.01);

    // A programmatic restore writes nothing of its own.
    const int writes = personalWrites().value();
    reader = openReader();
    EXPECT_NEAR(double(bar(reader)->value()) / bar(reader)->maximum(), 0.5, 0.01);
    // The restore moves the scroll bar just as a user would, yet it must not start the pause;
    // otherwise opening an article would write its position back each time.
    EXPECT_TRUE(timers->pending().empty());
    timers->advance(ArticleReadingPlace::savePause);
    await(places.load());
    // Nothing is left to restore. A fraction still pending here could move the text later, after
    // the user had begun to scroll.
    EXPECT_EQ(reader->pendingFraction(), std::nullopt);
    EXPECT_EQ(personalWrites().value(), writes); // the same material again: no visit either
}

TEST_F(ArticleReaderTest, ANarrowWindowHidesTheTitleAndTheMenuGoesToTheStart) {
    ArticleReadingPlace* reader = openReader();
    EXPECT_NE(findVisible(*reader, "articleSearch"), nullptr);
    engine::Text* title = findText(*reader, "Материал");
    ASSERT_NE(title, nullptr);
    // 362 is the widest window without the title and 363 the narrowest with it. The tests on both
    // sides of the step pin down the exact limit.
    resize(362, 700);
    settle();
    EXPECT_FALSE(title->isVisible());
    resize(363, 700);
    settle();
    EXPECT_TRUE(title->isVisible());

    resize(900, 700);
    settle();
    bar(reader)->setValue(bar(reader)->maximum() / 2);
    click(visible("articleMenu"));
    settle();
    saveScreenshot("article_reader_menu", *window);
    ASSERT_NE(findText(*window, "В начало статьи"), nullptr);
    click(findText(*window, "В начало статьи"));
    settle();
    EXPECT_EQ(bar(reader)->value(), 0);
}

TEST_F(ArticleReaderTest, AMarkOfThisMaterialWinsOverTheStoredPosition) {
    // A position that differs clearly from the mark's 0.25, so that the check tells which of the
    // two was used.
    await(places.savePosition("m1", 0.8));
    ArticleReadingPlace* reader =
        openReader({.mark = ReadingMark({.key = "1", .id = "m1", .at = 0.25})});
    EXPECT_NEAR(double(bar(reader)->value()) / bar(reader)->maximum(), 0.25, 0.01);
    leave();

    // A mark of another material is not applied, and the position saved for "m1" is not used in
    // its place: the reader opens at the start.
    reader = openReader({.mark = ReadingMark({.key = "1", .id = "other", .at = 0.25})});
    EXPECT_EQ(bar(reader)->value(), 0);
}

TEST_F(ArticleReaderTest, SearchWrapsAroundWithItsCounterAndClosesWithoutHighlights) {
    // Stored so that the test can show it is passed over. The first match is in paragraph 5 of 60,
    // near the top, hence the limit of 0.3 below.
    await(places.savePosition("m1", 0.6));
    ArticleReadingPlace* reader = openReader({.query = "ферритин"});
    EXPECT_TRUE(reader->searching());
    EXPECT_EQ(reader->matches().size(), 3);
    EXPECT_EQ(text("articleMatchCounter"), "1/3");
    // The search was opened by the query and not by the user, so the field does not take the
    // focus.
    EXPECT_NE(focused(), "articleQuery");
    // The first match is shown instead of the stored position.
    EXPECT_LT(double(bar(reader)->value()) / bar(reader)->maximum(), 0.3);
    saveScreenshot("article_reader_search", *window);

    // Three matches with a step past each end: forward from 3/3 comes 1/3, and back from 1/3 comes
    // 3/3.
    const struct {
        const char* button;
        const char* counter;
    } steps[] = {{"nextArticleMatch", "2/3"},
                 {"nextArticleMatch", "3/3"},
                 {"nextArticleMatch", "1/3"},
                 {"previousArticleMatch", "3/3"}};
    for (const auto& step : steps) {
        click(visible(step.button));
        settle();
        EXPECT_EQ(text("articleMatchCounter"), step.counter) << step.button;
    }

    auto* field = qobject_cast<QLineEdit*>(visible("articleQuery"));
    // With the old query selected, the first typed letter replaces it. Without this the new word
    // would be added to "ферритин".
    field->selectAll();
    typeInto(field, "нечто");
    settle();
    // With no match there is no current one, so the counter is a bare "0" instead of "0/0", and
    // the words for it go to the accessible name.
    EXPECT_EQ(text("articleMatchCounter"), "0");
    EXPECT_EQ(visible("articleMatchCounter")->accessibleName(), "Ничего не найдено");
    EXPECT_FALSE(visible("nextArticleMatch")->isEnabled());
    EXPECT_FALSE(visible("previousArticleMatch")->isEnabled());
    field->selectAll();
    // A query of blanks counts as no query: the counter disappears and does not say that nothing
    // was found.
    QTest::keyClick(field, Qt::Key_Space);
    settle();
    EXPECT_EQ(visible("articleMatchCounter"), nullptr);

    click(visible("closeArticleSearch"));
    settle();
    EXPECT_FALSE(reader->searching());
    EXPECT_TRUE(reader->matches().isEmpty());
    EXPECT_NE(visible("articleSearch"), nullptr);
}

TEST_F(ArticleReaderTest, AQueryWithoutMatchesStillRestoresThePosition) {
    // The counterpart of the search test above: with no match to show, the stored 0.6 is used
    // although the search is open.
    await(places.savePosition("m1", 0.6));
    ArticleReadingPlace* reader = openReader({.query = "нечто"});
    EXPECT_TRUE(reader->searching());
    EXPECT_EQ(text("articleMatchCounter"), "0");
    EXPECT_NEAR(double(bar(reader)->value()) / bar(reader)->maximum(), 0.6, 0.01);
}

TEST_F(ArticleReaderTest, TheBookmarkChangesOnceAndReportsAFailure) {
    ArticleReadingPlace* reader = openReader();
    // Holds the store's work back, so the bookmark is still being saved while the second click
    // comes.
    const Completer<> gate = store->hold();
    click(visible("articleBookmark"));
    EXPECT_FALSE(visible("articleBookmark")->isEnabled());
    // This click must do nothing. If it counted, the bookmark would be taken off again and the
    // list below would be empty.
    click(visible("articleBookmark"));
    // Holding ends first so that the calls after this one go straight through; completing the gate
    // then lets the held one finish.
    store->stopHolding();
    gate.complete();
    await(places.load());
    settle();
    EXPECT_TRUE(reader->bookmarked());
    EXPECT_EQ(await(places.load()).bookmarks, QStringList{"m1"});
    EXPECT_EQ(visible("articleBookmark")->toolTip(), "Убрать из закладок");

    // The bookmark stays set when its removal cannot be written, so the button goes on showing
    // what the store really holds.
    store->failWrites = true;
    click(visible("articleBookmark"));
    settle();
    // The timers are fake, so this waits in real time for the store's answer to come back to the
    // UI thread.
    QTest::qWait(50);
    settle();
    EXPECT_TRUE(reader->bookmarked());
    EXPECT_EQ(snackBar(), "Не удалось сохранить закладку на устройстве");
}

class ReadingMarksTest : public ArticleReaderTest {
protected:
    // The key names the button that opens the sheet. "articleMarks" shows the list, and
    // "articleNote" goes straight to writing a note.
    void openMarks(const char* key = "articleMarks") {
        click(visible(key));
        settleMarks();
    }
    // The sheet reads and writes the store off the UI thread: wait until it shows the outcome.
    void settleMarks() {
        settle();
        // There are two outcomes: the sheet has closed, or it is still there and shows no progress
        // bar. A failed ASSERT in a helper leaves just the helper, so the test itself goes on to
        // its next check.
        ASSERT_TRUE(waitUntil([this] {
            QWidget* sheet = visible("readingMarks");
            return !sheet || sheet->findChildren<engine::LinearProgressIndicator*>().isEmpty();
        }));
        settle();
    }
    QList<ReadingMark> marks() { return await(places.load()).marks; }
    // The first visible button with that label, or null. Tests that need a certain one among
    // several call buttons() and pick by index.
    engine::Button* button(const QString& label) const {
        const QList<engine::Button*> found = buttons(*window, label);
        return found.isEmpty() ? nullptr : found.first();
    }
    void typeNote(const QString& note) {
        auto* editor = qobject_cast<QPlainTextEdit*>(visible("readingNoteInput"));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        typeInto(editor, note);
    }
};

TEST_F(ReadingMarksTest, MarksAPlaceOnceAndTakesNotesAtTheSamePlaceApart) {
    ArticleReadingPlace* reader = openReader();
    // At 30% of the range, so the new mark is expected at 0.3.
    bar(reader)->setValue(bar(reader)->maximum() * 3 / 10);
    openMarks();
    EXPECT_NE(findText(*window, "Места и заметки"), nullptr);
    EXPECT_NE(findText(*window, "Отметьте место в статье, чтобы вернуться к нему из библиотеки. "
                                "К одному материалу можно добавить несколько заметок."),
              nullptr);
    saveScreenshot("reading_marks", *window);
    // Marking a place closes the sheet at once. The mark has no text, so isNote() is false.
    click(visible("placeMark"));
    settleMarks();
    EXPECT_EQ(visible("readingMarks"), nullptr);
    ASSERT_EQ(marks().size(), 1);
    EXPECT_FALSE(marks()[0].isNote());
    EXPECT_NEAR(marks()[0].at(), 0.3, 0.01);

    openMarks();
    // The same button now says that the place is marked and cannot be pressed, so one place cannot
    // be marked twice.
    EXPECT_EQ(button("Место отмечено"), visible("placeMark"));
    EXPECT_FALSE(visible("placeMark")->isEnabled());
    EXPECT_NE(findText(*window, "Перейти · " + marks()[0].label()), nullptr);

    // A note at the same place is no plain place.
    click(visible("writeReadingNote"));
    settle();
    // Blanks are not a note: the sheet stays open with its message and the number of marks does
    // not change.
    typeNote("   ");
    click(visible("saveReadingNote"));
    settle();
    EXPECT_NE(findText(*window, "Введите текст заметки"), nullptr);
    EXPECT_EQ(marks().size(), 1);
    typeNote("Вернуться к ферритину");
    click(visible("saveReadingNote"));
    settleMarks();
    // The plain mark at the same place did not stand in the way of the note. The newest comes
    // first, so the note is at index 0.
    ASSERT_EQ(marks().size(), 2);
    EXPECT_EQ(marks()[0].note(), "Вернуться к ферритину");
}

TEST_F(ReadingMarksTest, EditsKeepTheKeyAndDeletionsAskFirst) {
    // Two notes of this material and one of another. They are listed newest first, so key 11 comes
    // before key 10, and the index used below depends on that.
    await(places.putMark(ReadingMark({.key = "10", .id = "m1", .note = "Первая", .at = 0.426})));
    await(places.putMark(ReadingMark({.key = "11", .id = "m1", .note = "Вторая", .at = 0.0})));
    await(places.putMark(ReadingMark({.key = "12", .id = "other", .note = "Чужая", .at = 0.5})));
    ArticleReadingPlace* reader = openReader();
    openMarks();
    EXPECT_EQ(findText(*window, "Чужая"), nullptr);
    EXPECT_NE(findText(*window, "Перейти · Начало"), nullptr);
    // The label rounds the fraction to whole percent: 0.426 becomes 43%. A mark at 0.0 is called
    // the start and not 0%.
    EXPECT_NE(findText(*window, "Перейти · 43%"), nullptr);
    saveScreenshot("reading_marks_list", *window);

    // Edit the older note: it keeps its key and place and comes first.
    const QList<engine::Button*> edits = buttons(*window, "Изменить");
    ASSERT_EQ(edits.size(), 2);
    // The second button belongs to key 10, the older note. Once changed, it moves to the front
    // while its key and its place at 0.426 remain.
    click(edits[1]);
    settle();
    EXPECT_NE(findText(*window, "Личная заметка"), nullptr);
    typeNote("Первая, исправленная");
    click(visible("saveReadingNote"));
    settleMarks();
    EXPECT_EQ(visible("readingMarks"), nullptr);
    EXPECT_EQ(marks()[0],
              ReadingMark({.key = "10", .id = "m1", .note = "Первая, исправленная", .at = 0.426}));

    // Another sheet removed a mark meanwhile: removing it here is no failure.
    openMarks();
    // Removed in the store behind the open sheet, which still lists both notes. Key 11 is now the
    // second row, as the edit put key 10 first.
    await(places.removeMark(ReadingMark({.key = "11", .id = "m1", .at = 0.0})));
    const QList<engine::Button*> removes = buttons(*window, "Удалить");
    ASSERT_EQ(removes.size(), 2);
    click(removes[1]);
    settle();
    ASSERT_NE(button("Да, удалить"), nullptr);
    // Cancelling withdraws the question and leaves both rows, so the next click finds the same
    // button at index 1 again.
    click(button("Отмена"));
    settle();
    EXPECT_EQ(button("Да, удалить"), nullptr);
    click(buttons(*window, "Удалить")[1]);
    settle();
    click(button("Да, удалить"));
    settleMarks();
    // The sheet stays open after a removal and shows no error, although the mark was already gone
    // from the store.
    EXPECT_NE(visible("readingMarks"), nullptr);
    EXPECT_EQ(findText(*window, "Не удалось открыть или сохранить записи на устройстве"), nullptr);
    ASSERT_EQ(buttons(*window, "Удалить").size(), 1);

    click(buttons(*window, "Удалить")[0]);
    settle();
    click(button("Да, удалить"));
    settleMarks();
    ASSERT_EQ(marks().size(), 1);
    // Removing both notes of "m1" leaves the other material's mark alone, and the sheet shows its
    // hint for an empty list again.
    EXPECT_EQ(marks()[0].id(), "other");
    EXPECT_NE(findText(*window, "Отметьте место в статье, чтобы вернуться к нему из библиотеки. "
                                "К одному материалу можно добавить несколько заметок."),
              nullptr);
    (void)reader;
}

TEST_F(ReadingMarksTest, OpensInWritingModeAndClosesWithItsReader) {
    openReader();
    openMarks("articleNote");
    EXPECT_NE(findText(*window, "Личная заметка"), nullptr);
    EXPECT_EQ(focused(), "readingNoteInput");
    // Cancel goes back from writing to the list and does not close the sheet, even though it was
    // opened for writing.
    click(button("Отмена"));
    settle();
    EXPECT_NE(findText(*window, "Места и заметки"), nullptr);

    // The reader goes: its sheet goes with it.
    navigator().maybePop(); // the sheet is on top: this closes it
    settle();
    openMarks();
    ASSERT_NE(visible("readingMarks"), nullptr);
    QWidget* page = visible("articleReadingPlace");
    // Deletes the reader directly, without the navigator, while its sheet is open. The sheet must
    // not outlive the reader whose place it would read or move.
    delete page;
    settle();
    EXPECT_EQ(visible("readingMarks"), nullptr);
}

TEST_F(ReadingMarksTest, APickedMarkMovesTheReader) {
    await(places.putMark(ReadingMark({.key = "13", .id = "m1", .note = "Там", .at = 0.7})));
    ArticleReadingPlace* reader = openReader();
    openMarks();
    // The row's key is "mark-" followed by the mark's own key.
    click(visible("mark-13"));
    settle();
    EXPECT_EQ(visible("readingMarks"), nullptr);
    EXPECT_NEAR(double(bar(reader)->value()) / bar(reader)->maximum(), 0.7, 0.01);
    // Unlike the restore on opening, a jump the user chose counts as reading there, so it is saved
    // once the pause has passed.
    timers->advance(ArticleReadingPlace::savePause);
    await(places.load());
    EXPECT_NEAR(stored(), 0.7, 0.01); // a jump to a mark is saved
}

class GlossarySheetTest : public WindowFixture {
protected:
    void SetUp() override { openPage(keyed("home"), {900, 800}); }
    QWidget* home() const { return visible("home"); }
    // Null once the sheet has closed, which the tests use to check that it is gone. It must be
    // asked for again after each showing.
    LibraryGlossarySheet* sheet() const {
        return window->findChild<LibraryGlossarySheet*>("libraryGlossary");
    }
    void type(const QString& text) {
        // Replaces the whole text at once; single key presses are not what these tests are about.
        sheet()->searchField()->setText(text);
        settle();
    }
};

TEST_F(GlossarySheetTest, FromTheCatalogListsEveryTermAndSearchesTheCatalog) {
    std::optional<QString> searched;
    // The task lasts until the sheet closes, so it is started without being awaited. Awaiting it
    // here would block the clicks that are to close the sheet.
    spawn(showLibraryGlossary(
        home(), {.onSearchCatalog = [&searched](const QString& query) { searched = query; }}));
    settle();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_NE(findText(*window, "Термины · 70"), nullptr);
    EXPECT_EQ(findText(*window, "В этой статье · 0"), nullptr);
    saveScreenshot("glossary_sheet", *window);

    type("абвгдеёж");
    EXPECT_NE(findText(*window, "Термин не найден"), nullptr);
    // With a group set as well, the reset has two things to clear: the text and the group. All 70
    // terms come back only if both are gone.
    sheet()->setGroup(GlossaryGroup::training);
    click(visible("resetGlossarySearch"));
    settle();
    EXPECT_EQ(sheet()->searchField()->text(), "");
    EXPECT_EQ(sheet()->group(), std::nullopt);
    EXPECT_EQ(sheet()->results().size(), 70);

    // The clear button keeps the group.
    sheet()->setGroup(GlossaryGroup::labs);
    // A real term is typed so that the clear button is there to be clicked. It empties the text
    // alone, unlike the reset above.
    type(glossaryTerms()[0].term);
    click(visible("clearGlossarySearch"));
    settle();
    EXPECT_EQ(sheet()->group(), GlossaryGroup::labs);

    // The reference is still used after the sheet has closed. That works because the results point
    // into the glossary's own list and the sheet does not own the terms.
    const GlossaryTerm& first = *sheet()->results()[0];
    click(visible(first.term)->findChild<engine::Tappable*>());
    settle();
    // Without an article there is no text to search, so the opened term offers the catalog alone.
    EXPECT_TRUE(buttons(*window, "Найти в тексте").isEmpty());
    ASSERT_EQ(buttons(*window, "Найти статьи").size(), 1);
    click(buttons(*window, "Найти статьи")[0]);
    settle();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(searched, first.catalogQuery);
}

TEST_F(GlossarySheetTest, FromAnArticleItsTermsComeFirstAndSearchTheText) {
    // The text is put together from real terms, and the expected count comes from
    // glossaryMentions(). The test thus holds when the glossary changes or when one term's words
    // match another.
    const QString article =
        glossaryTerms()[0].term + " и " + glossaryTerms()[1].term + " и " + glossaryTerms()[2].term;
    const qsizetype mentioned = glossaryMentions(article).size();
    ASSERT_GT(mentioned, 0);
    std::optional<QString> searched;
    // Becomes true if the catalog's callback runs. Choosing to search the text must reach the
    // article's callback and leave this one alone.
    bool closedOtherwise = false;
    spawn(showLibraryGlossary(
        home(),
        {.articleText = article,
         .onSearchArticle = [&searched](const QString& query) { searched = query; },
         .onSearchCatalog = [&closedOtherwise](const QString&) { closedOtherwise = true; }}));
    settle();
    EXPECT_NE(findText(*window, "В этой статье · " + QString::number(mentioned)), nullptr);
    EXPECT_NE(findText(*window, "Другие термины"), nullptr);
    const GlossaryTerm& first = *sheet()->results()[0];
    click(visible(first.term)->findChild<engine::Tappable*>());
    settle();
    ASSERT_EQ(buttons(*window, "Найти в тексте").size(), 1);
    click(buttons(*window, "Найти в тексте")[0]);
    settle();
    // The query is the term as the article mentions it, not the catalog's query, since it has to
    // be found in this very text.
    EXPECT_EQ(searched, glossaryMention(glossaryMentions(article), first));
    EXPECT_FALSE(closedOtherwise);

    // Closing it any other way searches nothing.
    searched.reset();
    spawn(showLibraryGlossary(
        home(), {.articleText = article,
                 .onSearchArticle = [&searched](const QString& query) { searched = query; }}));
    settle();
    click(visible("closeGlossary"));
    settle();
    EXPECT_EQ(sheet(), nullptr);
    // The closing button calls no callback, so the value cleared above stays empty.
    EXPECT_EQ(searched, std::nullopt);
}

} // namespace
} // namespace veltram::test
