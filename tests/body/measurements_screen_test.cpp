/*
 * Drives the measurements screen in a window, finding widgets by object name, and checks both what
 * the user sees and what the journal then holds. The fixture puts fakes in place of the secure
 * store, the clock and the two file dialogs, and hands the screen the same journal that the tests
 * fill and read. A typical test stores its records first, because the screen loads them as it
 * opens, then acts through taps and typing. Saving is asynchronous, so a test lets it end with
 * waitIdle() before it looks at the snack bar or the stored records.
 */
#include "body/measurements_screen.h"

#include "body/body_feature.h"

#include "body/measurement_backup.h"
#include "body/measurement_chart.h"
#include "body/measurement_progress.h"
#include "engine/runtime/async.h"
#include "engine/ui/buttons.h"
#include "engine/ui/text.h"
#include "platform/open_file.h"
#include "platform/save_file.h"
#include "platform/service.h"
#include "tests/body/body_samples.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/themed.h"
#include "widgets/tool_opening.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace veltram::test {
namespace {

// Plays the user in the open dialog: an unset answer is a cancelled choice, a set one is the
// chosen path. The answer stays until it is replaced, so each import step assigns its own.
class FakeOpenFile : public platform::OpenFile {
public:
    Task<std::optional<QString>> choose(QString, QStringList) override {
        // The answer comes after a suspension, as from a real dialog, so the screen has to cope
        // with a result that is not there at once.
        co_await engine::nextTurn();
        co_return answer;
    }
    std::optional<QString> answer;
};

class FakeSaveFile : public platform::SaveFile {
public:
    Task<bool> save(QByteArray content, QString, QString) override {
        // Recorded before the suspension, so the content is in the list even while the caller
        // still waits for the result.
        saved.push_back(std::move(content));
        co_await engine::nextTurn();
        co_return true;
    }
    std::vector<QByteArray> saved;
};

class MeasurementsScreenTest : public FormFixture {
protected:
    // Noon on 30 March 2024 is "today" for the screen: it is the date the form shows when no
    // initial date is passed. The records the tests add are dated no later than that.
    MeasurementsScreenTest() { clock->set(instant("2024-03-30T12:00:00")); }

    void openScreen(MeasurementsScreen::Options options = {}) {
        openPage(keyed("home"), {1200, 900});
        // The screen goes on top of a home page. The options are captured by value, so the builder
        // does not depend on the lifetime of the argument.
        pushPage(
            [this, options](QWidget*) {
                return new MeasurementsScreen(journal, MeasurementBackupFiles{}, options);
            },
            "/measurements");
        // The screen is tested for null first, since the page may not stand yet when the polling
        // begins. GoogleTest's ASSERT macros need a function that returns void, so this helper
        // cannot hand back the screen; tests take it from screen().
        ASSERT_TRUE(QTest::qWaitFor([this] { return screen() && !screen()->loading(); }));
        settle();
    }

    // Looked up afresh on every call, so tests that pop and push pages do not keep a pointer to an
    // earlier screen. Null when there is no window or no such screen in it.
    MeasurementsScreen* screen() const {
        return window ? window->findChild<MeasurementsScreen*>() : nullptr;
    }

    // A missing field gives a text of its own, so it cannot be mistaken for a field without an
    // error.
    QString errorOf(const QString& key) const {
        auto* field = window->findChild<engine::FormField*>(key);
        return field ? field->errorText() : "(no field)";
    }

    // Adds the records one by one in list order, waiting for each. Only the values, date, body
    // fat, its method and the sex are handed on, so a test that needs a record's identity reads it
    // back from the journal.
    void fill(const QList<BodyMeasurement>& records) {
        for (const BodyMeasurement& record : records)
            await(journal.add({.values = record.values(),
                               .date = record.date(),
                               .bodyFat = record.bodyFat(),
                               .bodyFatMethod = record.bodyFatMethod(),
                               .sex = record.sex()}));
    }

    QList<BodyMeasurement> stored() { return await(journal.load()); }

    // Needs an open screen, as it is dereferenced unchecked. When nothing is being saved the wait
    // ends at once and only the settling remains.
    void waitIdle() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->saving(); }));
        settle();
    }

    QString label(const QString& key) const {
        auto* button = qobject_cast<engine::Button*>(visible(key));
        return button ? button->label() : "(none)";
    }

    // Every call writes the same path, and opening for writing truncates it, so a new file
    // replaces the one before. An import must therefore have finished before the next file is
    // made. The name is not ASCII, so the imports cover such paths too.
    QString file(const QByteArray& content) const {
        const QString path = folder.filePath("копия.json");
        QFile out(path);
        // Throws because a function that returns a value cannot use the ASSERT macros.
        if (!out.open(QFile::WriteOnly) || out.write(content) != content.size())
            throw std::runtime_error("The test file cannot be written");
        return path;
    }

    /// Opens the screen on a damaged journal, sets it aside there and checks what became of it.
    void setAsideFromTheScreen(bool sealed) {
        const QString key = browserRecordKey(MeasurementJournal::recordKey);
        // Assigning the whole map also drops what an earlier call set aside, so the count of one
        // record below holds for each run. It has to happen before the screen opens and loads.
        secure->records = {{key, sealed ? "sealed" : "не JSON {"}};
        // A sealed record is listed as damaged in the store itself; the other kind can be read but
        // does not parse as JSON.
        secure->damaged = sealed ? QStringList{key} : QStringList();
        openScreen();
        ASSERT_TRUE(screen()->loadFailed());
        auto* reason = qobject_cast<engine::Text*>(visible("measurement-load-reason"));
        ASSERT_TRUE(reason);
        EXPECT_EQ(reason->text(), "Не удалось прочитать журнал замеров");
        const QString kept = secure->records.at(key);

        tap("setDamagedAside");
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->loadFailed(); })) << sealed;
        settle();
        // The key it stays under is nothing a user can open.
        EXPECT_EQ(snackBar(), "Копия отложена в защищённом хранилище");
        // A single record with the old text shows that the damaged data survived and that no empty
        // journal was written beside it. It is reached through begin() because its key may have
        // changed.
        ASSERT_EQ(secure->records.size(), 1u);
        EXPECT_EQ(secure->records.begin()->second, kept);
        EXPECT_EQ(secure->damaged.size(), sealed ? 1 : 0);
        EXPECT_TRUE(screen()->records().isEmpty());
        // Closes this window so that the next call opens a new screen, which loads the journal
        // again.
        window.reset();
        settle();
    }

    // Members are built in this order and destroyed in reverse, so the record scope, the store and
    // the clock are in place before the journal is built and outlast it.
    ScopedRecordScope scope;
    ScopedFakeSecureStore secure;
    ScopedFakeClock clock;
    platform::ScopedService<platform::OpenFile, FakeOpenFile> openFile;
    platform::ScopedService<platform::SaveFile, FakeSaveFile> saveFile;
    QTemporaryDir folder;
    MeasurementJournal journal;
};

TEST_F(MeasurementsScreenTest, AnEmptyWeightIsRequiredAndNothingIsSaved) {
    openScreen();
    type("measurement-field-height", "180");
    tap("measurement-save");
    EXPECT_EQ(errorOf("measurement-field-weight"), "Заполните поле");
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(MeasurementsScreenTest, AWrongWaistOpensTheDetails) {
    openScreen();
    type("measurement-field-weight", "80");
    type("measurement-field-height", "180");
    // The details are still closed, so the field is found as a child and set directly. 300 lies
    // above the upper limit of 250.
    screen()->findChild<engine::TextField*>("measurement-field-waist")->setText("300");
    EXPECT_FALSE(screen()->detailsOpen());
    tap("measurement-save");
    // Saving has to open the details, or the error would sit on a field the user cannot see.
    EXPECT_TRUE(screen()->detailsOpen());
    EXPECT_EQ(errorOf("measurement-field-waist"), "От 35 до 250 см");
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(MeasurementsScreenTest, EstimatesBodyFatByRfmAndSavesIt) {
    openScreen();
    type("measurement-field-weight", "80");
    type("measurement-field-height", "180");
    tap("measurement-details");
    type("measurement-field-waist", "90");
    choose("measurement-sex", "Мужской");
    choose("measurement-fat-mode", "Оценить по талии");
    // The pointer is used again after the next tap, so the screen must change this text in place
    // and not build a new widget.
    auto* result = static_cast<engine::Text*>(visible("measurement-rfm-result"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text(), "Для оценки укажите рост и талию, пол и возраст 20+");
    EXPECT_TRUE(visible("measurement-rfm-missing"));
    tap("measurement-adult");
    // The relative fat mass formula for men is 64 − 20 × height / waist, here 64 − 20 × 180 / 90 =
    // 24. The age tick was the last input it waited for.
    EXPECT_EQ(result->text(), "Оценка RFM ≈ 24,0%");
    EXPECT_FALSE(visible("measurement-rfm-missing"));
    saveScreenshot("measurements-rfm", *window);
    tap("measurement-save");
    waitIdle();
    EXPECT_EQ(snackBar(), "Замер сохранён");
    const QList<BodyMeasurement> records = stored();
    ASSERT_EQ(records.size(), 1);
    EXPECT_DOUBLE_EQ(records[0].bodyFat().value_or(0), 24);
    EXPECT_EQ(records[0].bodyFatMethod(), BodyFatMethod::rfm);
    EXPECT_EQ(records[0].sex(), RfmSex::male);
    // The form keeps what was typed.
    EXPECT_EQ(screen()->findChild<engine::TextField*>("measurement-field-weight")->text(), "80");
}

TEST_F(MeasurementsScreenTest, EditingASavedEstimateKeepsItUntilItsDataChange) {
    fill({measured(1, QDate(2024, 3, 20), 80,
                   {.values = {{BodyMetric::waist, 90}},
                    .bodyFat = 24,
                    .bodyFatMethod = BodyFatMethod::rfm,
                    .sex = RfmSex::male})});
    openScreen();
    tap("measurement-entry-20.03.2024");
    tap("measurement-entry-edit");
    // The stored method, not just the number, decides the mode: an RFM value opens as a saved
    // estimate.
    EXPECT_EQ(screen()->fatMode(), MeasurementFatMode::savedEstimate);
    EXPECT_TRUE(screen()->detailsOpen());
    auto* saved = static_cast<engine::Text*>(visible("measurement-saved-estimate"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text(), "Сохранённая оценка RFM ≈ 24%");
    // A loaded weight is shown with one decimal and a comma, unlike typed text, which stays as it
    // was entered.
    EXPECT_EQ(screen()->findChild<engine::TextField*>("measurement-field-weight")->text(), "80,0");
    EXPECT_EQ(label("measurement-save"), "Сохранить изменения");
    // The 24% belonged to a waist of 90, so 95 makes the estimate stale, and saving is refused
    // until another way is chosen.
    type("measurement-field-waist", "95");
    EXPECT_EQ(saved->text(), "Чтобы обновить оценку, выберите «Оценить по талии»");
    tap("measurement-save");
    EXPECT_EQ(errorOf("measurement-fat-mode"),
              "Данные для оценки изменились. Выберите другой способ");
    // No value of one's own is typed afterwards, so the record is saved without body fat; the old
    // 24 does not carry over.
    choose("measurement-fat-mode", "Указать своё значение");
    tap("measurement-save");
    waitIdle();
    EXPECT_EQ(snackBar(), "Изменения сохранены");
    const QList<BodyMeasurement> records = stored();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].values().value(BodyMetric::waist), 95);
    EXPECT_FALSE(records[0].bodyFat());
    EXPECT_FALSE(screen()->editing());
}

TEST_F(MeasurementsScreenTest, AManualBodyFatMustBeBelowAHundred) {
    openScreen();
    type("measurement-field-weight", "80");
    type("measurement-field-height", "180");
    tap("measurement-details");
    // Exactly 100 is the first value out of range. The error shows while typing, before any
    // attempt to save.
    type("measurement-field-fat", "100");
    EXPECT_EQ(errorOf("measurement-field-fat"), "Введите число больше 0 и меньше 100");
    tap("measurement-save");
    EXPECT_TRUE(stored().isEmpty());
    // Body fat is optional: an empty field clears the way for saving and is stored as no value,
    // not as zero.
    type("measurement-field-fat", "");
    tap("measurement-save");
    waitIdle();
    ASSERT_EQ(stored().size(), 1);
    EXPECT_FALSE(stored()[0].bodyFat());
}

TEST_F(MeasurementsScreenTest, PagesTheHistoryByTwelve) {
    QList<BodyMeasurement> records;
    for (int day = 1; day <= 25; ++day)
        records.append(measured(day, QDate(2024, 3, day), 70 + day));
    fill(records);
    openScreen();
    const auto pageLabel = [this] {
        auto* text = static_cast<engine::Text*>(visible("measurement-page-label"));
        return text ? text->text() : QString("(none)");
    };
    // Twenty-five records in twelves make pages of 12, 12 and 1. The newest come first, so 25
    // March is on page one and 1 March stands alone on page three.
    EXPECT_EQ(pageLabel(), "1 из 3");
    EXPECT_FALSE(visible("measurement-page-newer")->isEnabled());
    EXPECT_TRUE(visible("measurement-entry-25.03.2024"));
    tap("measurement-page-older");
    tap("measurement-page-older");
    EXPECT_EQ(pageLabel(), "3 из 3");
    EXPECT_FALSE(visible("measurement-page-older")->isEnabled());
    EXPECT_TRUE(visible("measurement-entry-01.03.2024"));
    EXPECT_TRUE(visible("measurement-progress"));
}

TEST_F(MeasurementsScreenTest, DeletesWithAnUndo) {
    fill({measured(1, QDate(2024, 3, 20), 80), measured(2, QDate(2024, 3, 21), 79.5)});
    openScreen();
    // The journal loads newest first, so index 1 is the record of 20 March, although it was added
    // first. Its identity is kept to show that the undo brings back the same record and not a new
    // one.
    const QString identity = *stored()[1].syncId();
    tap("measurement-entry-20.03.2024");
    tap("measurement-entry-delete");
    tap("measurement-delete-confirm");
    waitIdle();
    EXPECT_EQ(snackBar(), "Запись удалена");
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(screen()->records().size(), 1);
    auto* undo = qobject_cast<engine::Button*>(visible("snackBarAction"));
    ASSERT_TRUE(undo);
    click(undo);
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen()->records().size() == 2; }));
    const QList<BodyMeasurement> back = stored();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1].date(), QDate(2024, 3, 20));
    EXPECT_EQ(back[1].syncId(), identity);
}

TEST_F(MeasurementsScreenTest, DeletingAnEntryOfTheViewLeavesTheOthersWhereTheyStand) {
    QList<BodyMeasurement> records;
    // More than the chart shows at once, before and after, so that it pages through them both.
    for (int day = 1; day <= 40; ++day)
        records.append(measured(day, QDate(2024, 3, 25).addDays(day - 40), 70 + day % 7));
    fill(records);
    openScreen();
    // Low enough for the page to go on below the view by more than the entry that goes.
    resize(1200, 520);
    settle();
    tap("measurement-entry-21.03.2024");
    // Puts 23 March at the top of the view, two entries above the one to be deleted, so the list
    // changes below the point being measured.
    QWidget* top = scrollToTop(*scrollAreaAbove(visible("measurement-history")),
                               [this] { return visible("measurement-entry-23.03.2024"); });
    ASSERT_TRUE(top);
    settle();
    const int before = topInView(visible("measurement-entry-23.03.2024"));
    ASSERT_GE(before, 0);
    QWidget* remove = visible("measurement-entry-delete");
    // The button has to be in view already, since scrolling to reach it would shift the offset
    // just taken.
    ASSERT_TRUE(wholeInView(remove));

    click(remove);
    settle();
    tap("measurement-delete-confirm");
    waitIdle();
    ASSERT_EQ(stored().size(), 39);
    EXPECT_EQ(topInView(visible("measurement-entry-23.03.2024")), before)
        << "the entry at the top of the view stays there";
    QWidget* focused = window->focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_TRUE(wholeInView(focused)) << focused->objectName().toStdString();
    // The list runs from newest to oldest, so after 21 March goes, the next entry down is 20
    // March.
    EXPECT_EQ(focused->objectName(), "measurement-entry-20.03.2024") << "the next entry's";

    click(visible("snackBarAction"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen()->records().size() == 40; }));
    settle();
    EXPECT_EQ(topInView(visible("measurement-entry-23.03.2024")), before)
        << "the entry that comes back leaves the top where it is";
    ASSERT_TRUE(window->focusWidget());
    EXPECT_EQ(window->focusWidget()->objectName(), "measurement-entry-20.03.2024")
        << "the focus stays with its entry";
}

TEST_F(MeasurementsScreenTest, ADamagedJournalIsSetAsideFromTheScreenAndStartsAfresh) {
    // A text that is no journal, and a record the store can no longer open.
    setAsideFromTheScreen(false);
    setAsideFromTheScreen(true);
}

TEST_F(MeasurementsScreenTest, ImportsAndExportsBackups) {
    openScreen();
    // A cancelled dialog says nothing; an empty file says so.
    tap("measurement-import");
    waitIdle();
    EXPECT_EQ(snackBar(), "");
    openFile->answer = file(R"({"format":"veltram.body-measurements","version":1,"records":[]})");
    tap("measurement-import");
    waitIdle();
    EXPECT_EQ(snackBar(), "В файле нет замеров");
    // Nine megabytes of spaces are no valid backup either, so this message shows that the size is
    // judged before the content.
    openFile->answer = file(QByteArray(9 * 1024 * 1024, ' '));
    tap("measurement-import");
    waitIdle();
    EXPECT_EQ(snackBar(), "Файл превышает 8 МБ");
    openFile->answer = file(encodeMeasurementBackup(
        {measured(1, QDate(2024, 3, 1), 81), measured(2, QDate(2024, 3, 2), 80.5)}));
    tap("measurement-import");
    // A file with records raises a question first, so the wait is for its confirm button and not
    // for the end of saving.
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("measurement-import-confirm"); }));
    settle();
    EXPECT_TRUE(findText(*window, "Записей в файле — 2. Совпадающие замеры будут пропущены. "
                                  "Ваши текущие записи сохранятся."));
    tap("measurement-import-confirm");
    waitIdle();
    EXPECT_EQ(snackBar(), "Импорт завершён");
    EXPECT_EQ(screen()->records().size(), 2);
    EXPECT_EQ(stored().size(), 2);
    tap("measurement-export");
    waitIdle();
    EXPECT_EQ(snackBar(), "Файл замеров сохранён");
    ASSERT_EQ(saveFile->saved.size(), 1u);
    EXPECT_EQ(decodeMeasurementBackup(saveFile->saved[0]).size(), 2);
}

TEST_F(MeasurementsScreenTest, OpensOnTheCalendarsDayWithoutAnalytics) {
    // The day differs from the clock's 30 March, so it can only have come from the options. No
    // analytics builder is passed, and so the analytics button is absent.
    openScreen({.initialDate = QDate(2024, 3, 12)});
    EXPECT_EQ(screen()->date(), QDate(2024, 3, 12));
    EXPECT_EQ(label("measurement-date"), "Дата · 12.03.2024");
    EXPECT_FALSE(visible("measurement-analytics"));
    EXPECT_TRUE(visible("measurement-history-empty"));
}

TEST_F(MeasurementsScreenTest, TheFigureFollowsTheForm) {
    openScreen({.analyticsBuilder = [] { return new QWidget; }});
    EXPECT_TRUE(visible("measurement-analytics"));
    EXPECT_TRUE(findText(*window, "Выберите пол для схемы"));
    // The sex is picked on the figure, yet the form's own value must follow. The weight below goes
    // the other way, from the form to the figure's text, without a save.
    tap("silhouette-sex-female");
    EXPECT_EQ(screen()->sex(), RfmSex::female);
    EXPECT_TRUE(visible("bodySilhouette"));
    type("measurement-field-weight", "62");
    EXPECT_TRUE(findText(*window, "Вес 62 кг"));
    saveScreenshot("measurements-screen", *window);
}

TEST_F(MeasurementsScreenTest, TheFigureStandsBesideTheFormOnlyInAWideWindow) {
    fill({measured(1, QDate(2024, 3, 20), 80, {.sex = RfmSex::female})});
    openScreen();
    QWidget* form = visible("measurement-form");
    QWidget* figure = visible("measurement-silhouette");
    ASSERT_TRUE(form && figure);
    const QRect wideForm = rectIn(*window, form);
    const QRect wideFigure = rectIn(*window, figure);
    EXPECT_EQ(wideForm.top(), wideFigure.top());
    // The form and the figure share the width 3 to 2; the tolerance leaves room for whole pixels.
    EXPECT_NEAR(double(wideForm.width()) / wideFigure.width(), 1.5, 0.02);
    resize(700, 900);
    settle();
    const QRect narrowForm = rectIn(*window, form);
    const QRect narrowFigure = rectIn(*window, figure);
    // QRect::bottom() is the last row inside the rectangle, so the 1 steps past it and 16 is the
    // gap. A form with its top at 100 and a height of 200 has its bottom at 299, and the figure
    // starts at 316.
    EXPECT_EQ(narrowFigure.top(), narrowForm.bottom() + 1 + 16);
    EXPECT_EQ(narrowFigure.width(), narrowForm.width());
    // The newest record's sex is the form's.
    EXPECT_EQ(screen()->sex(), RfmSex::female);
    EXPECT_TRUE(findText(*window, "Женский образ"));
    saveScreenshot("measurements-screen-narrow", *window);
}

TEST_F(MeasurementsScreenTest, ACompactWindowShortensTheTexts) {
    // The doubled text scale lasts for the whole test, so the full texts that return at a width of
    // 1200 depend on the width and not on a smaller font.
    ScopedTextScale larger(2);
    openScreen({.initialDate = QDate(2024, 3, 12)});
    resize(470, 900);
    settle();
    EXPECT_EQ(label("measurement-date"), "12.03.2024");
    EXPECT_TRUE(findText(*window, "Вес и рост обязательны"));
    EXPECT_TRUE(findText(*window, "Ещё замеры"));
    EXPECT_FALSE(findText(*window, "Новый замер"));
    EXPECT_FALSE(findText(*window, "Записывайте вес и обхваты по датам"));
    // The accessible name keeps the full wording in the compact layout.
    EXPECT_EQ(visible("measurement-details")->accessibleName(), "Обхваты и процент жира");
    resize(1200, 900);
    settle();
    EXPECT_EQ(label("measurement-date"), "Дата · 12.03.2024");
    EXPECT_TRUE(findText(*window, "Новый замер"));
    EXPECT_TRUE(findText(*window, "Записывайте вес и обхваты по датам"));
}

TEST_F(MeasurementsScreenTest, TheToolOpensOnTheCalendarsDayOrWithTheAnalytics) {
    // The tool is opened by its path and not by openScreen(), so the registry and a journal are
    // provided as services; the fixture's own journal is not passed to it.
    platform::ScopedService<ToolRegistry> tools;
    registerBody(*tools);
    platform::ScopedService<MeasurementJournal> application;
    openPage(keyed("home"), {1200, 900});
    // The task stays unfinished while the tool is open and must be kept until the page is popped,
    // when it yields true.
    const Task<bool> opened = openTool(visible("home"), "/measurements", QDate(2024, 3, 12));
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen() && !screen()->loading(); }));
    settle();
    EXPECT_EQ(screen()->date(), QDate(2024, 3, 12));
    EXPECT_FALSE(visible("measurement-analytics"));
    navigator().pop();
    ASSERT_TRUE(QTest::qWaitFor([&opened] { return opened.isDone(); }));
    EXPECT_TRUE(opened.result());
    settle();
    ASSERT_TRUE(pushTool(visible("home"), "/measurements"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen() && !screen()->loading(); }));
    settle();
    // Without a date passed in, the form falls back to the clock's day.
    EXPECT_EQ(screen()->date(), QDate(2024, 3, 30));
    tap("measurement-analytics");
    EXPECT_TRUE(findText(*window, "Аналитика тела"));
    EXPECT_FALSE(visible("measurementsScreen"));
    // The journal lies beneath: the analytics offers no second one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("bodyMetricsCard") != nullptr; }));
    EXPECT_FALSE(visible("body-open-measurements"));

    // Opened as a tool of its own, it leads to the journal.
    ASSERT_TRUE(pushTool(visible("bodyMetricsCard"), "/analytics"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("body-open-measurements") != nullptr; }));
}

} // namespace
} // namespace veltram::test
