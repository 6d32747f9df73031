/*
 * Drives the athlete report screen through a real widget tree and checks what a user would see,
 * from choosing dates and parts to previewing pages and saving a PDF. The fixture opens the screen
 * with a loader that records the options it is given, then either throws a prepared failure or
 * builds report data from lists the test fills. A fake clock fixes today, and a fake save dialog
 * keeps what it was handed. Loading and saving run across event loop turns, so tests wait for a
 * visible result or for the screen to stop being busy before they check. Two tests work more
 * closely: one compares a page view with the page's own painting pixel by pixel, another builds
 * its own tree with a sync scope above the navigator.
 */
#include "recovery/athlete_report_screen.h"

#include "data/json_members.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "platform/save_file.h"
#include "scopes/personal_sync_scope.h"
#include "tests/recovery/report_samples.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "widgets/tick_box.h"
#include "workspace/personal_workspace.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace veltram::test {
namespace {

// Today for these tests: the fixture sets the clock to noon of this date, and expected periods are
// counted back from it.
const QDate march10(2025, 3, 10);

/// Answers the save dialog as the test says, keeping what it was asked to write.
class FakeSaveFile : public platform::SaveFile {
public:
    // The request is recorded before the first suspension, so the lists grow even when the save is
    // then declined or fails. The wait for the next turn makes the caller really suspend, and the
    // error reaches it through the awaited task rather than from the call itself.
    Task<bool> save(QByteArray content, QString title, QString name) override {
        contents.append(content);
        titles.append(title);
        names.append(name);
        co_await engine::nextTurn();
        if (failing)
            throw PlatformError("io", "Нет доступа к папке");
        co_return answer;
    }

    QList<QByteArray> contents;
    QStringList titles;
    QStringList names;
    // The result a save gives when it does not fail; false stands for a dialog closed without
    // saving.
    bool answer = true;
    bool failing = false;
};

// The loader captures the fixture, not copies of its lists. A test may therefore add entries or
// set a failure after the screen is open, and the next preview sees the change.
class AthleteReportScreenTest : public FormFixture {
protected:
    AthleteReportScreenTest() { clock->set(instant("2025-03-10T12:00:00")); }

    // The report is pushed over a home page, as in normal navigation, and the default period end
    // is today. Passing a later date lets a test see how the screen limits it.
    void openScreen(QDate through = march10) {
        openPage(keyed("home"), {1100, 900});
        pushPage(
            [this, through](QWidget*) {
                return new AthleteReportScreen(
                    through,
                    [this](ReportOptions options) -> Task<AthleteReportData> {
                        // Recorded before any failure is thrown, so a test can tell a load that
                        // failed from one that was never asked for.
                        asked.append(options);
                        co_await engine::nextTurn();
                        if (failure)
                            std::rethrow_exception(failure);
                        co_return AthleteReportData::from(options, energy, {}, clock->now(),
                                                          checkins, {});
                    },
                    AthleteReportScreen::saveDocument);
            },
            "/report");
        settle();
    }
    AthleteReportScreen* screen() const {
        return window ? window->findChild<AthleteReportScreen*>() : nullptr;
    }
    // A missing widget, or one that is not a text, gives "(none)", which keeps it distinct from a
    // text that is present but empty.
    QString textOf(const QString& key) const {
        auto* text = qobject_cast<engine::Text*>(visible(key));
        return text ? text->text() : "(none)";
    }
    // False covers both a disabled widget and one that is not visible, so a test that needs the
    // difference has to check visible() too.
    bool enabled(const QString& key) const {
        QWidget* widget = visible(key);
        return widget && widget->isEnabled();
    }
    // Ends on either outcome: the preview appears, or the screen stops being busy because it was
    // refused or failed. Waiting for the preview alone would time out in the failure tests. A
    // failed assertion here returns from this helper, while the calling test goes on.
    void previewAndWait() {
        tap("preview-report");
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return visible("reportPreview") || !screen()->busy(); }));
        settle();
    }

    ScopedFakeClock clock;
    platform::ScopedService<platform::SaveFile, FakeSaveFile> saveFile;
    QList<ReportOptions> asked;
    QList<EnergyDay> energy;
    QList<RecoveryEntry> checkins;
    // Null means the load succeeds. Once set it stays, so later previews fail the same way until
    // the test replaces it.
    std::exception_ptr failure;
};

TEST_F(AthleteReportScreenTest, StartsWithTheWeekUpToTodayAndFollowsTheChoices) {
    // Asks for a period through 15 March while the clock says 10 March. The end is pulled back to
    // today, and the week becomes 4 to 10 March, both days included.
    openScreen(march10.addDays(5));
    EXPECT_EQ(screen()->end(), march10);
    EXPECT_EQ(screen()->start(), march10.addDays(-6));
    EXPECT_TRUE(qobject_cast<engine::Tappable*>(visible("report-days-7"))->isSelected());

    tap("report-days-30");
    EXPECT_EQ(screen()->start(), march10.addDays(-29));
    EXPECT_EQ(screen()->end(), march10);
    EXPECT_TRUE(qobject_cast<engine::Tappable*>(visible("report-days-30"))->isSelected());

    tap("report-reader-2"); // "Для врача"
    EXPECT_TRUE(qobject_cast<engine::Tappable*>(visible("report-reader-2"))->isSelected());
    // Taps toggle a part. Switching off these two leaves nothing chosen for this reader, which
    // must block the preview and give the reason.
    tap("report-body");
    tap("report-recovery");
    EXPECT_FALSE(enabled("preview-report"));
    EXPECT_EQ(textOf("report-no-part"), "Выберите хотя бы один раздел");
    tap("report-food");
    EXPECT_TRUE(enabled("preview-report"));
    EXPECT_FALSE(visible("report-no-part"));
}

TEST_F(AthleteReportScreenTest, EachPartIsOneCheckBoxForTheKeyboardAndScreenReaders) {
    openScreen();
    QWidget* row = visible("report-food");
    ASSERT_NE(row, nullptr);
    QAccessibleInterface* part = QAccessible::queryAccessibleInterface(row);
    EXPECT_EQ(part->role(), QAccessible::CheckBox);
    EXPECT_FALSE(part->text(QAccessible::Name).isEmpty());
    const bool before = part->state().checked;
    // The box drawn in the row is no stop or node of its own.
    int stops = 0;
    // The row itself is not among its children, so this counts extra Tab stops inside it. The mask
    // matches any policy that includes Tab focus, such as strong focus.
    for (QWidget* inside : row->findChildren<QWidget*>())
        stops += inside->isVisible() && (inside->focusPolicy() & Qt::TabFocus) ? 1 : 0;
    EXPECT_EQ(stops, 0);
    auto* box = row->findChild<TickBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(engine::isAccessibilityHidden(box));
    tap("report-food");
    // The row is looked up afresh after the tap, so the check does not rely on the earlier widget
    // or its interface surviving a rebuild. The old state was kept as a plain bool for the same
    // reason.
    QAccessibleInterface* toggled = QAccessible::queryAccessibleInterface(visible("report-food"));
    EXPECT_NE(toggled->state().checked, before);
}

TEST_F(AthleteReportScreenTest, APickedPeriodIsTakenUpTo366Days) {
    openScreen();
    // Emits the calendar's signal directly, the first click for one end and the second for the
    // other, which avoids paging through months with the mouse. A failed assertion leaves the
    // lambda, not the test.
    const auto pick = [this](QDate first, QDate last) {
        tap("report-period");
        auto* calendar = qobject_cast<QCalendarWidget*>(visible("report-range-calendar"));
        ASSERT_TRUE(calendar);
        emit calendar->clicked(first);
        emit calendar->clicked(last);
        settle();
        tap("report-range-choose");
    };
    // Both ends count, so this is 367 days, one too many. The refusal must leave the earlier week
    // in place.
    pick(march10.addDays(-366), march10);
    EXPECT_EQ(textOf("report-message"), "Выберите период не длиннее 366 дней");
    EXPECT_EQ(screen()->start(), march10.addDays(-6));
    // From 10 March 2024 to 9 March 2025 is 365 days with both ends counted. Accepting it also
    // clears the earlier message.
    pick(march10.addDays(-365), march10.addDays(-1));
    EXPECT_FALSE(visible("report-message"));
    EXPECT_EQ(screen()->start(), march10.addDays(-365));
    EXPECT_EQ(screen()->end(), march10.addDays(-1));
    EXPECT_EQ(qobject_cast<engine::Button*>(visible("report-period"))->label(),
              "10.03.2024 – 09.03.2025");

    tap("report-period");
    auto* calendar = qobject_cast<QCalendarWidget*>(visible("report-range-calendar"));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->maximumDate(), march10);
    EXPECT_EQ(calendar->minimumDate(), QDate(1900, 1, 1));
}

TEST_F(AthleteReportScreenTest, PreviewsThePagesAndSavesTheFile) {
    // Thirty days of entries with varied values: day 0 gets 1 and 420, day 29 gets 5 and 449. That
    // is enough to fill the two pages checked below.
    for (int day = 0; day < 30; ++day)
        checkins.append(RecoveryEntry(march10.addDays(-day), 1 + day % 5, 420 + day));
    openScreen();
    type("report-name", "анна петрова");
    tap("report-days-30");
    previewAndWait();
    ASSERT_TRUE(visible("reportPreview"));
    ASSERT_EQ(asked.size(), 1);
    // The name was typed in lower case; the options must carry it with capitals.
    EXPECT_EQ(asked[0].name(), "Анна Петрова");
    EXPECT_EQ(asked[0].start(), march10.addDays(-29));
    // The screen beneath stays busy for as long as the preview is open, which is why the end of
    // the test waits for it after the pop.
    EXPECT_TRUE(screen()->busy());
    EXPECT_EQ(textOf("report-position"), "1 из 2");
    EXPECT_FALSE(enabled("report-previous"));
    EXPECT_TRUE(visible("report-page")
                    ->accessibleName()
                    .startsWith("Страница 1 из 2. 09.02.2025 - 10.03.2025. Восстановление"));
    tap("report-next");
    EXPECT_EQ(textOf("report-position"), "2 из 2");
    EXPECT_FALSE(enabled("report-next"));
    EXPECT_TRUE(enabled("report-previous"));

    // A declined save must bring the button back without any message, neither success nor error.
    saveFile->answer = false;
    tap("save-report");
    ASSERT_TRUE(QTest::qWaitFor([this] { return enabled("save-report"); }));
    EXPECT_FALSE(visible("report-save-message"));
    saveFile->answer = true;
    tap("save-report");
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("report-save-message"); }));
    EXPECT_EQ(textOf("report-save-message"), "Отчёт сохранён");
    EXPECT_EQ(saveFile->titles.last(), "Сохранить отчёт");
    EXPECT_EQ(saveFile->names.last(), "veltram-09.02.2025-10.03.2025.pdf");
    // A PDF file begins with this marker, so the bytes handed over are at least a PDF and not some
    // other content.
    EXPECT_TRUE(saveFile->contents.last().startsWith("%PDF-"));
    saveFile->failing = true;
    tap("save-report");
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return textOf("report-save-message").startsWith("Не удалось сохранить PDF"); }));

    navigator().pop();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->busy(); }));
    settle();
    EXPECT_TRUE(enabled("preview-report"));
}

TEST_F(AthleteReportScreenTest, TheWheelKeepsThePageInReach) {
    checkins.append(RecoveryEntry(march10, 4, 420));
    openScreen();
    previewAndWait();
    QWidget* view = visible("report-page");
    ASSERT_TRUE(view);
    // How much of the view the page covers: what is not the background around it at first.
    const QRgb background = view->grab().toImage().pixel(1, 1);
    // Samples one pixel in four both ways and returns the share that differs from the background.
    // A view 400 pixels high gives 100 sampled rows. Page pixels of exactly the background colour
    // would count as uncovered.
    const auto covered = [view, background] {
        const QImage image = view->grab().toImage();
        qint64 page = 0;
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4)
                page += image.pixel(x, y) != background;
        }
        return double(page) / double((image.height() / 4) * (image.width() / 4));
    };
    const double whole = covered();
    ASSERT_GT(whole, 0.3);
    // One step is one wheel notch of 120 units. Positive steps send -120, which scrolls down, and
    // negative steps send +120. Events go straight to the view, and pending events are handled
    // once at the end.
    const auto wheel = [view](int steps, Qt::KeyboardModifiers modifiers) {
        for (int step = 0; step < std::abs(steps); ++step) {
            const QPointF centre = QRectF(view->rect()).center();
            QWheelEvent event(centre, view->mapToGlobal(centre), {}, {0, steps > 0 ? -120 : 120},
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &event);
        }
        QApplication::processEvents();
    };
    // Forty notches down, then eighty up: the second run undoes the first and pushes forty further
    // the other way, so both limits are tried. The 5% slack allows for small differences in
    // drawing.
    for (const int steps : {40, -80}) {
        wheel(steps, Qt::NoModifier);
        EXPECT_GE(covered(), whole * 0.95) << steps;
    }
    // Zoomed in, the page still fills as much of the view however far it is moved.
    wheel(-6, Qt::ControlModifier);
    // A new baseline, since the zoomed page covers a different share of the view than the fitted
    // one.
    const double zoomed = covered();
    EXPECT_GE(zoomed, whole);
    for (const int steps : {60, -120}) {
        wheel(steps, Qt::NoModifier);
        EXPECT_GE(covered(), zoomed * 0.95) << "zoomed, " << steps;
    }
}

TEST_F(AthleteReportScreenTest, APageIsShownAsItsOwnPaintDrawsIt) {
    for (int day = 0; day < 30; ++day)
        checkins.append(RecoveryEntry(march10.addDays(-day), 1 + day % 5, 420 + day));
    const ReportOptions options(march10.addDays(-29), march10, ReportReader::self, "Анна",
                                defaultParts(ReportReader::self));
    const ReportDocument document = await(ReportDocument::layOut(
        AthleteReportData::from(options, {}, {}, clock->now(), checkins, {})));
    // The cases below index pages 0 and 1, so a layout of another length must stop the test here.
    ASSERT_EQ(document.pageCount(), 2);
    const auto wheel = [](QWidget& view, int steps, Qt::KeyboardModifiers modifiers) {
        for (int step = 0; step < std::abs(steps); ++step) {
            const QPointF centre = QRectF(view.rect()).center();
            QWheelEvent event(centre, view.mapToGlobal(centre), {}, {0, steps > 0 ? -120 : 120},
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &event);
        }
    };
    // The second page is laid out behind the first: its view waits for it.
    const std::tuple<int, int, int> cases[] = {{0, 0, 0}, {1, 0, 0}, {0, 5, 30}, {1, 3, -20}};
    for (const auto& [index, zoom, pan] : cases) {
        SCOPED_TRACE(testing::Message() << "page " << index + 1 << ", zoom " << zoom);
        ReportPageView view(document, index, {});
        view.resize(420, 520);
        view.show();
        // The sign is turned because a negative step sends +120, which zooms in with Control held.
        // Zooming comes first, so the pan then moves the enlarged page.
        wheel(view, -zoom, Qt::ControlModifier);
        wheel(view, pan, Qt::NoModifier);
        // Layout finishes asynchronously, so the view is repainted until it reports the page as
        // drawn. Grabbing earlier could catch a view still waiting for its page.
        ASSERT_TRUE(waitUntil([&] {
            view.repaint();
            return view.drawn();
        }));
        const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Read after zoom and pan, so the reference below is painted at the same place and size as
        // the page on screen.
        const QRectF place = view.pageRect();
        QImage painted(shown.size(), QImage::Format_RGB32);
        // Black makes any area the page leaves unpainted stand out as a difference, where white
        // would hide it.
        painted.fill(Qt::black);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&painted);
            painter.translate(place.topLeft());
            await(document.laidOut())[std::size_t(index)]->paint(painter, place.size());
        }
        // Two pixels are cut from each side, because edges at fractional positions blend with what
        // surrounds the page. The intersection matters when zoomed, as the page can reach beyond
        // the view.
        const QRect inside = place.toAlignedRect().adjusted(2, 2, -2, -2) & shown.rect();
        ASSERT_FALSE(inside.isEmpty());
        qint64 differing = 0;
        qint64 inked = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QColor a = shown.pixelColor(x, y);
                const QColor b = painted.pixelColor(x, y);
                inked += b != Qt::white;
                // Adds the differences of the three channels and counts the pixel when the sum
                // passes 24. Eight in each channel makes 24 and is let through; 9, 8 and 8 make 25
                // and count.
                differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                                 + std::abs(a.blue() - b.blue())
                             > 24;
            }
        }
        const qint64 all = qint64(inside.width()) * inside.height();
        // Over 2% of the reference must be other than white, or two blank pages would match and
        // prove nothing. Fewer than 0.1% may differ. For an area of 420 by 520 pixels that means
        // more than 4368 inked and under 218 differing.
        EXPECT_GT(inked, all / 50);
        EXPECT_LT(differing, all / 1000) << differing << " of " << all;
    }
}

TEST_F(AthleteReportScreenTest, ALowWindowKeepsThePanelUnderThePage) {
    checkins.append(RecoveryEntry(march10, 4, 420));
    openScreen();
    previewAndWait();
    ASSERT_TRUE(visible("reportPreview"));
    for (const int height : {380, 200}) {
        resize(1000, height);
        settle();
        // Places are given in window coordinates so that page and panel can be compared. A missing
        // widget gives a null rectangle, which fails the validity check.
        const auto placed = [this](const QString& key) {
            QWidget* widget = visible(key);
            return widget ? QRect(widget->mapTo(window.get(), QPoint()), widget->size()) : QRect();
        };
        const QRect page = placed("report-page");
        const QRect panel = placed("report-panel");
        ASSERT_TRUE(page.isValid() && panel.isValid()) << height;
        EXPECT_LE(page.bottom(), panel.top()) << height;
        // The panel may take 42% of the window height, rounded down: 159 pixels of 380, and 84 of
        // 200.
        EXPECT_LE(panel.height(), int(height * 0.42)) << height;
        EXPECT_LE(panel.bottom(), height) << height;
        saveScreenshot(QString("report_preview_1000_%1").arg(height), *window);
    }
    // Too low for all of it: the panel scrolls to its button.
    auto* panel = qobject_cast<QScrollArea*>(visible("report-panel"));
    ASSERT_TRUE(panel);
    // The window is still 200 pixels high from the last pass. A maximum above zero means the
    // panel's content is taller than what it shows.
    EXPECT_GT(panel->verticalScrollBar()->maximum(), 0);
}

TEST_F(AthleteReportScreenTest, SaysWhyThereIsNoPreview) {
    openScreen();
    previewAndWait();
    EXPECT_EQ(textOf("report-message"),
              "Записей за этот период пока нет. Измените даты или выберите другие разделы");

    // Data now exists for the period, so the next refusal can come from the name instead of the
    // empty journal.
    checkins.append(RecoveryEntry(march10, 4));
    // Typed keys carry single UTF-16 units: an emoji goes in whole only as a paste does.
    qobject_cast<engine::TextField*>(visible("report-name"))->editor()->setText("Анна 😀");
    previewAndWait();
    EXPECT_EQ(textOf("report-message"), "Введите имя без эмодзи и специальных символов");

    // The emoji is still in the name field, yet the message must be about the failed load.
    failure = std::make_exception_ptr(FormatError("Не все тренировки удалось прочитать"));
    previewAndWait();
    EXPECT_EQ(textOf("report-message"),
              "Не удалось прочитать все записи. Проверьте разделы или измените период");
    failure = std::make_exception_ptr(StateError("Журнал занят"));
    previewAndWait();
    EXPECT_EQ(textOf("report-message"),
              "Не удалось подготовить отчёт. Попробуйте ещё раз или измените период");
    // Choosing another period clears a message that belonged to the previous attempt.
    tap("report-days-90");
    EXPECT_FALSE(visible("report-message"));
}

TEST_F(AthleteReportScreenTest, EachFailureIsToldByItsKindNotByItsText) {
    checkins.append(RecoveryEntry(march10, 4));
    openScreen();
    // Pairs what the loader throws with the message expected. Some texts deliberately begin like
    // the request for a name, so a screen that matched on wording instead of exception type would
    // pick the wrong message.
    const std::vector<std::pair<std::exception_ptr, QString>> cases = {
        {std::make_exception_ptr(UnprintableText()), ReportPage::unprintable},
        // A reader's sentence that happens to begin like the name's is still a reader's failure.
        {std::make_exception_ptr(FormatError("Введите имя журнала заново")),
         "Не удалось прочитать все записи. Проверьте разделы или измените период"},
        {std::make_exception_ptr(JsonTypeError("wellbeing")),
         "Не удалось прочитать все записи. Проверьте разделы или измените период"},
        {std::make_exception_ptr(StateError("Введите имя")),
         "Не удалось подготовить отчёт. Попробуйте ещё раз или измените период"},
    };
    for (const auto& [thrown, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        failure = thrown;
        previewAndWait();
        EXPECT_EQ(textOf("report-message"), message);
    }
}

// The scope in force when the screen opens is the one it belongs to. Inner blocks switch to
// another scope and return to the first at their closing brace.
TEST_F(AthleteReportScreenTest, BelongsToTheProfileItWasOpenedUnder) {
    checkins.append(RecoveryEntry(march10, 4));
    const ScopedRecordScope owner("");
    openScreen();
    {
        const ScopedRecordScope other("a1b2");
        tap("preview-report");
        // The refusal has to come before the loader runs, so no records are read under the other
        // profile.
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(textOf("report-profile-changed"), AthleteReportScreen::profileChanged);
        EXPECT_FALSE(visible("preview-report"));
    }
    // Back in its own profile, the report is made again.
    spawn(screen()->preview());
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("reportPreview"); }));
    {
        const ScopedRecordScope other("a1b2");
        tap("save-report");
        EXPECT_EQ(textOf("report-profile-changed"), AthleteReportScreen::profileChanged);
        EXPECT_FALSE(visible("save-report"));
        // The preview was made in its own profile, but saving it under another must stop before
        // the save dialog is asked.
        EXPECT_TRUE(saveFile->names.isEmpty());
    }
}

/// A workspace whose first-sign-in choice may be left open.
class ChoosingWorkspace : public PersonalWorkspace {
public:
    std::optional<QString> pending() const override { return choice; }
    bool locked() const override { return unreadable; }

    std::optional<QString> choice;
    bool unreadable = false;
};

/// What a screen sees of personal sync, over the given client and workspace.
class SyncOver : public SyncStatus {
public:
    SyncOver(AppBackend& backend, PersonalWorkspace& workspace)
        : m_backend(backend), m_workspace(workspace) {}
    SyncPhase phase() const override { return SyncPhase::off; }
    std::optional<QString> message() const override { return std::nullopt; }
    std::optional<QDateTime> syncedAt() const override { return std::nullopt; }
    bool enabled() const override { return false; }
    bool athleteEnabled() const override { return false; }
    std::optional<QString> accountId() const override { return std::nullopt; }
    bool available() const override { return false; }
    AppBackend& backend() const override { return m_backend; }
    PersonalWorkspace& workspace() const override { return m_workspace; }

private:
    AppBackend& m_backend;
    PersonalWorkspace& m_workspace;
};

TEST_F(AthleteReportScreenTest, WaitsForTheWorkspaceToKeepTheJournalsApart) {
    checkins.append(RecoveryEntry(march10, 4));
    const ScopedFakeSecureStore store;
    FakeBackend backend;
    ChoosingWorkspace workspace;
    SyncOver sync(backend, workspace);
    // The tree is built by hand, because the screen has to find this scope above its navigator.
    // Each widget is created with its parent and then set as that parent's child, from the scope
    // down to the navigator.
    auto* scope = new PersonalSyncScope(sync, nullptr);
    auto* messenger = new engine::SnackBarMessenger(scope);
    scope->setChild(messenger);
    auto* root = new engine::Navigator(messenger);
    messenger->setChild(root);
    root->push(std::make_unique<engine::PageRoute>(
        [this](QWidget*) {
            return new AthleteReportScreen(
                march10,
                [this](ReportOptions options) -> Task<AthleteReportData> {
                    asked.append(options);
                    co_return AthleteReportData::from(options, {}, {}, clock->now(), checkins, {});
                },
                AthleteReportScreen::saveDocument);
        },
        "/"));
    open(scope, {1100, 900});

    const QString refused = "Проверьте вход в личный профиль и откройте отчёт заново";
    workspace.choice = "id-anna";
    tap("preview-report");
    EXPECT_EQ(textOf("report-message"), refused);
    // Cleared before the lock is set, so the second refusal can be caused by the lock alone.
    workspace.choice.reset();
    workspace.unreadable = true;
    tap("preview-report");
    EXPECT_EQ(textOf("report-message"), refused);
    workspace.unreadable = false;
    tap("preview-report");
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("reportPreview"); }));
    // One request after three taps shows that the two refused ones never reached the loader. The
    // list is then emptied so the last check speaks for the signed-in tap alone.
    ASSERT_EQ(asked.size(), 1);
    asked.clear();
    navigator().pop();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->busy(); }));
    settle();
    // A signed-in account whose journals are those of the device's owner.
    backend.signIn("anna");
    // Guards the case itself: with an isolated workspace the account would have journals of its
    // own, and the refusal below would test something else.
    ASSERT_FALSE(workspace.isolated());
    tap("preview-report");
    EXPECT_EQ(textOf("report-message"), refused);
    EXPECT_TRUE(asked.isEmpty());
}

} // namespace
} // namespace veltram::test
