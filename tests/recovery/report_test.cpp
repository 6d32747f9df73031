#include "body/measurement_journal.h"
#include "energy/daily_energy_journal.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "recovery/recovery_journal.h"
#include "recovery/report_document.h"
#include "tests/recovery/report_samples.h"
#include "tests/support/await.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/time_zone.h"
#include "workouts/workout_journal.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <tuple>

namespace veltram::test {
namespace {

TEST(PdfNumber, RoundsToTenthsWithTheSignAfterRounding) {
    const std::pair<double, QString> cases[] = {
        {0.25, "0,3"}, {2.75, "2,8"},         {-0.25, "-0,3"},
        {0.04, "0"},   {-0.04, "0"},          {0.05, "0,1"},
        {0.15, "0,1"}, {1234.56, "1 234,6"},  {2500, "2 500"},
        {72.0, "72"},  {-1234.5, "-1 234,5"}, {1234567, "1 234 567"},
        {-0.96, "-1"}, {999.96, "1 000"},     {0, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(pdfNumber(value), text) << value;
    EXPECT_THROW(pdfNumber(std::nan("")), FormatError);
    EXPECT_THROW(pdfNumber(INFINITY), FormatError);
}

TEST(PdfNumber, ChangesAndSleep) {
    EXPECT_EQ(pdfChange(0.04), "0");
    EXPECT_EQ(pdfChange(-0.04), "0");
    EXPECT_EQ(pdfChange(1.5), "+1,5");
    EXPECT_EQ(pdfChange(-0.8), "-0,8");
    EXPECT_EQ(pdfSleep(445), "7 ч 25 мин");
    EXPECT_EQ(pdfSleep(60), "1 ч 00 мин");
    EXPECT_EQ(pdfSleep(5), "0 ч 05 мин");
}

TEST(ReportOptions, NormalisesAndRefuses) {
    const QDate end(2025, 3, 7);
    const ReportOptions week(end.addDays(-6), end, ReportReader::doctor, "  Анна   Петрова ",
                             {ReportPart::body});
    EXPECT_EQ(week.name(), "Анна Петрова");
    EXPECT_EQ(week.fileName(), "veltram-01.03.2025-07.03.2025.pdf");
    EXPECT_EQ(week.period(), "01.03.2025 - 07.03.2025");
    EXPECT_EQ(ReportOptions(end, end, ReportReader::self, "   ", {ReportPart::food}).period(),
              "07.03.2025");
    EXPECT_NO_THROW(
        ReportOptions(end.addDays(-365), end, ReportReader::self, "", {ReportPart::food}));
    const auto refused = [&](QDate start, QDate last, const QString& name, ReportParts parts) {
        try {
            ReportOptions(start, last, ReportReader::self, name, std::move(parts));
        } catch (const FormatError& error) {
            return error.message() == ReportOptions::refused;
        }
        return false;
    };
    EXPECT_TRUE(refused(end.addDays(-366), end, "", {ReportPart::food}));
    EXPECT_TRUE(refused(end, end.addDays(-1), "", {ReportPart::food}));
    EXPECT_TRUE(refused(end, end, "", {}));
    EXPECT_TRUE(refused(end, end, QString(49, QChar(u'Ж')), {ReportPart::food}));
    EXPECT_FALSE(refused(end, end, QString(48, QChar(u'Ж')), {ReportPart::food}));
    EXPECT_EQ(defaultParts(ReportReader::trainer),
              (ReportParts{ReportPart::training, ReportPart::food, ReportPart::recovery}));
}

TEST(AthleteReportData, GathersTheDaysOfThePeriod) {
    const ScopedTimeZone zone("Europe/Berlin");
    const ReportOptions april(QDate(2025, 4, 1), QDate(2025, 4, 7), ReportReader::self, "",
                              defaultParts(ReportReader::self));
    const WorkoutSession late = finishedOn("2025-03-31T23:30:00", {lift("Жим", sets(3))}, 70min);
    const WorkoutSession counted =
        finishedOn("2025-04-02T10:00:00", {lift("Жим", sets(2, 50, 10))});
    const WorkoutSession warmups = finishedOn("2025-04-03T10:00:00", {lift("Жим", {})});
    const WorkoutSession future = finishedOn("2025-04-07T11:30:00", {lift("Жим", sets(1))});
    const WorkoutSession own = finishedOn(
        "2025-04-04T10:00:00", {lift("Отжимания", sets(2, 0, 20), LoadKind::bodyweight)});
    const QList<BodyMeasurement> body{
        measurement(2, QDate(2025, 4, 5), {{BodyMetric::weight, 80.5}, {BodyMetric::height, 180}},
                    2000),
        measurement(1, QDate(2025, 4, 5),
                    {{BodyMetric::weight, 81}, {BodyMetric::height, 180}, {BodyMetric::waist, 80}},
                    1000),
    };
    const QList<EnergyDay> energy{
        diaryDay(QDate(2025, 4, 1), 2000, false),
        diaryDay(QDate(2025, 4, 2), std::nullopt, true),
        diaryDay(QDate(2025, 4, 6), 2300, true,
                 {EnergyActivity({.kind = EnergyActivityKind::sleep, .minutes = 420})}),
    };
    const AthleteReportData data = AthleteReportData::from(
        april, energy, body, instant("2025-04-07T12:00:00"), {RecoveryEntry(QDate(2025, 4, 3), 4)},
        {counted, late, counted, warmups, future, own});

    QList<QDate> dates;
    for (const ReportDay& day : data.days())
        dates.append(day.date);
    EXPECT_EQ(dates, (QList<QDate>{QDate(2025, 4, 2), QDate(2025, 4, 3), QDate(2025, 4, 4),
                                   QDate(2025, 4, 5), QDate(2025, 4, 6)}));
    const ReportDay& second = data.days()[0];
    EXPECT_EQ(second.workouts, 1);
    EXPECT_EQ(second.sets, 2);
    EXPECT_EQ(second.reps, 20);
    EXPECT_DOUBLE_EQ(second.tonnage, 1000);
    EXPECT_FALSE(second.kcal);
    EXPECT_EQ(data.days()[1].wellbeing, 4);
    EXPECT_EQ(data.days()[1].workouts, 0);
    EXPECT_TRUE(data.days()[2].missingWeight);
    EXPECT_EQ(data.days()[2].sets, 2);
    EXPECT_EQ(data.days()[3].body,
              (std::map<BodyMetric, double>{
                  {BodyMetric::weight, 80.5}, {BodyMetric::height, 180}, {BodyMetric::waist, 80}}));
    EXPECT_EQ(data.days()[4].kcal, 2300);
    EXPECT_EQ(data.days()[4].sleep, 420);
    EXPECT_FALSE(data.days()[4].wellbeing);
    EXPECT_EQ(data.coverage(), "Дней с записями · 5 из 7");
    EXPECT_TRUE(data.missingWeight());
    EXPECT_EQ(data.parts(), (QList<ReportPart>{ReportPart::training, ReportPart::body,
                                               ReportPart::food, ReportPart::recovery}));

    try {
        AthleteReportData::from(april, {}, {}, instant("2025-04-06T12:00:00"), {}, {});
        ADD_FAILURE() << "a period that ends tomorrow";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message(), AthleteReportData::futurePeriod);
    }
    const AthleteReportData empty =
        AthleteReportData::from(ReportOptions(april.start(), april.end(), ReportReader::doctor, "",
                                              defaultParts(ReportReader::doctor)),
                                {}, {}, instant("2025-04-07T12:00:00"), {}, {counted});
    EXPECT_TRUE(empty.days().isEmpty());
    EXPECT_EQ(empty.missing(), (QList<ReportPart>{ReportPart::body, ReportPart::recovery}));
}

class ReadAthleteReportTest : public testing::Test {
protected:
    ReadAthleteReportTest() { clock->set(instant("2025-03-10T20:00:00")); }

    ReportSources sources() { return {*workouts, *measurements, *energy, *recovery}; }
    static ReportOptions week(ReportParts parts = defaultParts(ReportReader::self)) {
        return ReportOptions(QDate(2025, 3, 4), QDate(2025, 3, 10), ReportReader::self, "",
                             std::move(parts));
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeClock clock;
    ScopedFakeSecureStore store;
    platform::ScopedService<RecoveryJournal> recovery;
    platform::ScopedService<WorkoutJournal> workouts;
    platform::ScopedService<MeasurementJournal> measurements;
    platform::ScopedService<DailyEnergyJournal> energy;
};

TEST_F(ReadAthleteReportTest, ReadsTheJournalsOfTheProfileActiveAtTheCall) {
    storeWorkouts(paths->applicationSupport,
                  {finishedOn("2025-03-09T10:00:00", {lift("Жим", sets(3, 100, 5))})});
    await(recovery->replace(std::nullopt, RecoveryEntry(QDate(2025, 3, 8), 4, 450)));
    await(measurements->add({.values = {{BodyMetric::weight, 81}, {BodyMetric::height, 180}},
                             .date = QDate(2025, 3, 7)}));
    const EnergyDay eaten = diaryDay(QDate(2025, 3, 6), 2200, true);
    await(energy->replaceDay(EnergyDay(eaten.date()), eaten));

    Task<AthleteReportData> reading = readAthleteReport(week(), sources());
    // Another profile becomes active while the journals are read.
    setActiveRecordScope("b7c1");
    const AthleteReportData data = await(reading);
    ASSERT_EQ(data.days().size(), 4);
    EXPECT_EQ(data.days()[0].kcal, 2200);
    EXPECT_EQ(data.days()[1].weight(), 81);
    EXPECT_EQ(data.days()[2].sleep, 450);
    EXPECT_EQ(data.days()[2].wellbeing, 4);
    EXPECT_EQ(data.days()[3].sets, 3);
    EXPECT_DOUBLE_EQ(data.days()[3].tonnage, 1500);
    EXPECT_TRUE(data.missing().isEmpty());

    // Under the other profile nothing of it is found.
    EXPECT_TRUE(await(readAthleteReport(week(), sources())).days().isEmpty());
}

TEST_F(ReadAthleteReportTest, AHistoryWithUnreadableWorkoutsIsRefusedOnlyForTraining) {
    storeUnreadableWorkout(paths->applicationSupport);
    await(recovery->replace(std::nullopt, RecoveryEntry(QDate(2025, 3, 8), 4)));
    try {
        await(readAthleteReport(week(), sources()));
        ADD_FAILURE() << "an unreadable workout";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message(), "Не все тренировки удалось прочитать");
    }
    EXPECT_EQ(await(readAthleteReport(week({ReportPart::recovery}), sources())).days().size(), 1);
}

TEST_F(ReadAthleteReportTest, OnlyThePeriodsWorkoutsCanRefuseTheReport) {
    // A record that names its start plainly but is cut short further on: only a whole read of it
    // finds it damaged.
    const auto storeCutShort = [&](const QString& start) {
        const WorkoutSession workout = finishedOn(start, {lift("Жим", sets(3, 100, 5))});
        QByteArray text = textOf(workout).toUtf8();
        text.chop(1);
        const QString folder = paths->applicationSupport + '/' + browserRecordKey("workouts-v1");
        platform::writeFileAtomically(folder + "/session-" + contentKey(workout.id()) + ".json",
                                      text);
    };
    storeWorkouts(paths->applicationSupport,
                  {finishedOn("2025-03-09T10:00:00", {lift("Жим", sets(3, 100, 5))})});
    storeCutShort("2025-02-09T10:00:00");
    const AthleteReportData data = await(readAthleteReport(week(), sources()));
    ASSERT_EQ(data.days().size(), 1);
    EXPECT_EQ(data.days()[0].sets, 3);

    storeCutShort("2025-03-05T10:00:00");
    try {
        await(readAthleteReport(week(), sources()));
        ADD_FAILURE() << "an unreadable workout of the period";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message(), "Не все тренировки удалось прочитать");
    }
}

/// A diary kept in memory that counts how often it was asked for anything.
class CountedEnergyStorage final : public EnergyJournalStorage {
public:
    Task<std::optional<QString>> read(QString) override {
        ++asked;
        co_return std::nullopt;
    }
    Task<> write(QString, QString) override { co_return; }
    Task<> remove(QString) override { co_return; }
    Task<> rename(QString, QString) override { co_return; }
    Task<Listing> list() override {
        ++asked;
        co_return Listing{};
    }

    int asked = 0;
};

TEST_F(ReadAthleteReportTest, TheJournalsAreReadSideBySide) {
    await(measurements->add({.values = {{BodyMetric::weight, 81}, {BodyMetric::height, 180}},
                             .date = QDate(2025, 3, 7)}));
    // The measurements wait in the store; the diary, kept elsewhere, is asked meanwhile.
    const Completer<> release = store->hold();
    const auto counted = std::make_shared<CountedEnergyStorage>();
    DailyEnergyJournal diary(counted);
    Task<AthleteReportData> reading = readAthleteReport(
        week({ReportPart::body, ReportPart::food}), {*workouts, *measurements, diary, *recovery});
    EXPECT_TRUE(QTest::qWaitFor([&] { return counted->asked > 0; }, 2000));
    EXPECT_FALSE(reading.isDone());
    release.complete();
    const AthleteReportData data = await(reading);
    ASSERT_EQ(data.days().size(), 1);
    EXPECT_EQ(data.days()[0].weight(), 81);
}

/// The output of a poppler tool, or none when it is not installed.
std::optional<QByteArray> poppler(const QString& tool, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QByteArray("(failed) ") + process.readAllStandardError();
    return process.readAllStandardOutput();
}

class ReportDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        file = folder.filePath("report.pdf");
    }
    void write(const ReportDocument& document) const {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(document.bytes());
    }

    QTemporaryDir folder;
    QString file;
};

TEST_F(ReportDocumentTest, AYearOnTwelvePagesWithEmbeddedFontsAndRussianTexts) {
    const ReportDocument document = await(ReportDocument::create(yearReport()));
    ASSERT_EQ(document.pages().size(), 12u);
    write(document);
    const std::optional<QByteArray> fonts = poppler("pdffonts", {file});
    const std::optional<QByteArray> text = poppler("pdftotext", {"-enc", "UTF-8", file, "-"});
    const std::optional<QByteArray> info = poppler("pdfinfo", {file});
    if (!fonts || !text || !info)
        GTEST_SKIP() << "poppler-utils (pdffonts, pdftotext, pdfinfo) is not installed";
    const QStringList lines = QString::fromUtf8(*fonts).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << fonts->constData(); // the heading, its rule and two fonts
    for (const QString& line : lines.mid(2)) {
        EXPECT_TRUE(line.startsWith("Roboto")) << line.toStdString();
        EXPECT_EQ(line.split(' ', Qt::SkipEmptyParts).value(4), "yes") << line.toStdString();
    }
    const QString pages = QString::number(document.pages().size());
    const QString content = QString::fromUtf8(*text);
    for (const QString& expected :
         {QString("ВЕЛТРАМ"), QString("ДНЕВНИК СПОРТСМЕНА"), QString("Для себя"),
          QString("01.01.2024 - 31.12.2024"), QString("Анна Петрова"), QString("Итоги периода"),
          QString("Дней с записями · 220 из 366"),
          QString("Тоннаж неполный · не везде указан вес тела"), QString("Дневник по дням"),
          QString("Замеры тела"), QString("Макс. "), QString("1 - "),
          QString("Личные данные / Велтрам"), "Страница " + pages + " из " + pages})
        EXPECT_TRUE(content.contains(expected)) << expected.toStdString();
    EXPECT_TRUE(
        QString::fromUtf8(*info).contains(QRegularExpression("Pages:\\s+" + pages + "\\n")));
    EXPECT_TRUE(QString::fromUtf8(*info).contains("Отчёт спортсмена"));
    EXPECT_TRUE(QString::fromUtf8(*info).contains("Велтрам"));
}

TEST_F(ReportDocumentTest, ThePreviewDrawsWhatTheFileHolds) {
    const ReportDocument document = await(ReportDocument::create(yearReport()));
    write(document);
    const QString prefix = folder.filePath("page");
    if (!poppler("pdftoppm", {"-r", "144", "-f", "1", "-l", "2", "-png", file, prefix}))
        GTEST_SKIP() << "poppler-utils (pdftoppm) is not installed";
    for (int page = 0; page < 2; ++page) {
        const QImage printed =
            QImage(prefix + "-" + QString::number(page + 1).rightJustified(2, '0') + ".png")
                .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(printed.isNull());
        ASSERT_FALSE(printed.isNull());
        QImage shown(printed.size(), QImage::Format_RGB32);
        shown.fill(Qt::black);
        {
            QPainter painter(&shown);
            document.pages()[std::size_t(page)]->paint(painter, shown.size());
        }
        // Blocks of 4 × 4 pixels, so that edges antialiased a little apart do not count.
        const QSize blocks = shown.size() / 4;
        const QImage coarsePrinted =
            printed.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage coarseShown =
            shown.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 differing = 0;
        qint64 inked = 0;
        for (int y = 0; y < blocks.height(); ++y) {
            for (int x = 0; x < blocks.width(); ++x) {
                const QColor a = coarsePrinted.pixelColor(x, y);
                const QColor b = coarseShown.pixelColor(x, y);
                if (b != Qt::white)
                    ++inked;
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                        + std::abs(a.blue() - b.blue())
                    > 90)
                    ++differing;
            }
        }
        const qint64 all = qint64(blocks.width()) * blocks.height();
        if (qEnvironmentVariableIsSet("VELTRAM_SCREENSHOT_DIR")) {
            const QString dir = qEnvironmentVariable("VELTRAM_SCREENSHOT_DIR");
            printed.save(dir + "/report-printed-" + QString::number(page + 1) + ".png");
            shown.save(dir + "/report-shown-" + QString::number(page + 1) + ".png");
        }
        EXPECT_GT(inked, all / 20) << "page " << page + 1;
        EXPECT_LT(differing, all / 500) << "page " << page + 1 << ": " << differing;
    }
}

TEST_F(ReportDocumentTest, PagesAreExactlyA4AndPlacedFromTheirTop) {
    const std::shared_ptr<ReportPaper> paper = await(ReportPaper::create());
    for (int index = 0; index < 2; ++index)
        paper->add().box(0xFFFF0000, 0, 0, ReportPage::width, 100);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(await(paper->save()));
    out.close();
    const std::optional<QByteArray> info = poppler("pdfinfo", {"-box", "-f", "1", "-l", "2", file});
    const QString prefix = folder.filePath("top");
    // 720 dots per inch: ten pixels to a point, around the box's lower edge at 100 points.
    const std::optional<QByteArray> drawn =
        poppler("pdftoppm", {"-r", "720", "-f", "1", "-l", "1", "-x", "0", "-y", "990", "-W", "10",
                             "-H", "20", "-singlefile", "-png", file, prefix});
    if (!info || !drawn)
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is not installed";
    const QString boxes = QString::fromUtf8(*info);
    EXPECT_EQ(boxes.count(QRegularExpression(
                  "Page +\\d+ +MediaBox: +0\\.00 +0\\.00 +595\\.28 +841\\.89\\n")),
              2)
        << info->constData();
    const QImage edge = QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(edge.size(), QSize(10, 20));
    // Rows 990 to 1009: the box ends exactly between rows 999 and 1000.
    EXPECT_EQ(edge.pixelColor(5, 9), QColor(Qt::red));
    EXPECT_EQ(edge.pixelColor(5, 10), QColor(Qt::white));
}

/// The media box of every page, in the order of the file.
QStringList mediaBoxes(const QByteArray& pdf) {
    static const QRegularExpression box("/MediaBox \\[([^\\]]*)\\]");
    QStringList boxes;
    for (const QRegularExpressionMatch& match : box.globalMatch(QString::fromLatin1(pdf)))
        boxes << match.captured(1).simplified();
    return boxes;
}

TEST_F(ReportDocumentTest, EveryPageOfAReportHasTheExactBox) {
    const ReportDocument document = await(ReportDocument::create(yearReport()));
    ASSERT_EQ(document.pages().size(), 12u);
    EXPECT_EQ(mediaBoxes(document.bytes()), QStringList(12, "0 0 595.275591 841.889764"));
}

TEST(ReportPaper, WritesTheExactBoxOverEveryPageWithoutMovingAByteOrFails) {
    const QByteArray a4 = "/MediaBox [0 0 595.000000 842.000000]";
    const std::tuple<QByteArray, QSizeF, qsizetype, QStringList> written[] = {
        {"1 0 obj " + a4 + " endobj 2 0 obj " + a4 + " endobj",
         {595, 842},
         2,
         QStringList(2, "0 0 595.275591 841.889764")},
        // A longer rounded box leaves blanks, a shorter one fewer decimals.
        {"/MediaBox [0 0 1000.000000 1000.000000]", {1000, 1000}, 1, {"0 0 595.275591 841.889764"}},
        {"/MediaBox [0 0 99.000000 99.000000]", {99, 99}, 1, {"0 0 595.27559 841.88976"}},
    };
    for (const auto& [pdf, size, pages, boxes] : written) {
        QByteArray exact = pdf;
        ReportPaper::writeExactPageBoxes(exact, size, pages);
        EXPECT_EQ(mediaBoxes(exact), boxes) << pdf.constData();
        EXPECT_EQ(exact.size(), pdf.size()) << pdf.constData();
    }

    const std::pair<QByteArray, qsizetype> refused[] = {
        {"/MediaBox [0 0 595 842]", 1},
        {a4, 2},
        {a4 + " /MediaBox [0 0 842.000000 595.000000]", 2},
        {a4 + " " + a4, 1},
    };
    for (const auto& [pdf, pages] : refused) {
        QByteArray bytes = pdf;
        EXPECT_THROW(ReportPaper::writeExactPageBoxes(bytes, QSizeF(595, 842), pages), StateError)
            << pdf.constData();
    }
}

TEST_F(ReportDocumentTest, AGlyphTheFontsLackIsRefused) {
    for (const QString& name : {QString("Анна 😀"), QString("李雷")}) {
        try {
            await(ReportDocument::create(yearReport(name)));
            ADD_FAILURE() << name.toStdString();
        } catch (const FormatError& error) {
            EXPECT_EQ(error.message(), ReportPage::unprintable);
        }
    }
    EXPECT_NO_THROW(await(ReportDocument::create(yearReport("Ёлкина-Щукина Ю. · №1"))));
}

/// The file without the moment it was written, the one part that differs between two writes.
QByteArray timeless(QByteArray pdf) {
    const QByteArray key = "/CreationDate (";
    const qsizetype from = pdf.indexOf(key);
    const qsizetype to = pdf.indexOf(')', from);
    if (from >= 0 && to > from)
        pdf.replace(from, to + 1 - from, key + QByteArray(to - from - key.size(), '0') + ')');
    return pdf;
}

TEST_F(ReportDocumentTest, AWorkerWritesTheFileTheUiThreadWould) {
    Task<ReportDocument> making = ReportDocument::create(yearReport());
    // Laid out and written on a worker: the call returns before the document is there.
    EXPECT_FALSE(making.isDone());
    const ReportDocument document = await(making);
    ASSERT_EQ(document.pages().size(), 12u);
    // The same pages written here with the UI thread's fonts: byte for byte the same file.
    const QByteArray here = ReportPaper::write(document.pages());
    EXPECT_EQ(timeless(document.bytes()), timeless(here));
    EXPECT_NE(document.bytes().indexOf("/CreationDate (D:"), -1);

    // And pages laid out here, saved on a worker.
    const std::shared_ptr<ReportPaper> paper = await(ReportPaper::create());
    paper->add().label("Дневник по дням", 0xFF16212C, 36, 100, 18, true);
    paper->add().label("Замеры тела", 0xFF4A5E70, 36, 100, 12);
    const QByteArray saved = await(paper->save());
    EXPECT_EQ(timeless(saved), timeless(ReportPaper::write(paper->pages())));
    EXPECT_NE(saved.indexOf("/Count 2"), -1);
}

TEST_F(ReportDocumentTest, ThePagesComeFirstAndTheFileFollowsAsAWholeReportWritesIt) {
    const ReportDocument laidOut = await(ReportDocument::layOut(yearReport()));
    EXPECT_EQ(laidOut.pageCount(), 12);
    const ReportDocument::Pages pages = await(laidOut.laidOut());
    ASSERT_EQ(pages.size(), 12u);
    EXPECT_EQ(pages.front(), laidOut.firstPage());
    const QByteArray written = await(laidOut.written());
    const ReportDocument whole = await(ReportDocument::create(yearReport()));
    EXPECT_EQ(timeless(written), timeless(whole.bytes()));
    EXPECT_EQ(timeless(written), timeless(ReportPaper::write(laidOut.pages())));
    EXPECT_EQ(laidOut.bytes(), written);
}

TEST(ReportFonts, AWorkerMeasuresOnlyWithFontsOfItsOwn) {
    await(ReportPaper::create());
    const ReportFonts* ui = &ReportFonts::current();
    const auto [refused, own, restored] = await(engine::runInBackground([ui] {
        bool outside = false;
        try {
            ReportPage().label("Дневник", 0xFF000000, 0, 0, 10);
        } catch (const StateError&) {
            outside = true;
        }
        const ReportFontsScope fonts;
        const ReportFonts* mine = &ReportFonts::current();
        { const ReportFontsScope inner; }
        ReportPage page;
        page.label("Дневник", 0xFF000000, 0, 0, 10);
        return std::tuple(outside, mine != ui && page.steps().size() == 1,
                          &ReportFonts::current() == mine);
    }));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(own);
    EXPECT_TRUE(restored);
}

TEST(ReportFonts, TwoReportsAtOnceReadTheFilesOnce) {
    await(ReportPaper::create());
    const auto reads = std::make_shared<std::atomic<int>>(0);
    ReportPaper::setFontSource([reads](const QString& style) {
        ++*reads;
        QFile file(":/assets/report_fonts/roboto-" + style + ".ttf");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    });
    const Task<ReportDocument> first = ReportDocument::create(yearReport());
    const Task<ReportDocument> second = ReportDocument::create(yearReport("Иван Сидоров"));
    const QByteArray one = await(first).bytes();
    const QByteArray other = await(second).bytes();
    ReportPaper::setFontSource({});
    EXPECT_EQ(*reads, 2);
    EXPECT_GT(one.size(), 10000);
    EXPECT_NE(timeless(one), timeless(other));
}

TEST(ReportPaper, ShrinksToTheWidthAndEndsAtTheRight) {
    const std::shared_ptr<ReportPaper> paper = await(ReportPaper::create());
    ReportPage& page = paper->add();
    const double a = page.advance("Дневник", true);
    ASSERT_GT(a, 1);
    page.label("Дневник", 0xFF000000, 100, 100, 20, true, true, a * 10);
    page.label("Дневник", 0xFF000000, 100, 200, 20, true, false, a * 30);
    page.label("", 0xFF000000, 100, 300, 20, false, false, 10);
    QImage image(595, 842, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        page.paint(painter, image.size());
    }
    const auto inkedColumns = [&image](int top, int bottom) {
        int first = image.width();
        int last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair(first, last);
    };
    // Shrunk to 10 points, ending at x 100.
    const auto [shrunkFrom, shrunkTo] = inkedColumns(80, 105);
    EXPECT_NEAR(shrunkFrom, 100 - a * 10, 2);
    EXPECT_NEAR(shrunkTo, 100, 2);
    // Narrower than its width: keeps 20 points.
    const auto [keptFrom, keptTo] = inkedColumns(175, 205);
    EXPECT_NEAR(keptTo - keptFrom, a * 20, 3);
}

TEST(ReportPaper, EveryThreadMeasuresWithTheAdvancesOfTheFilesInUse) {
    const auto fileOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const std::map<QString, QByteArray> roboto{
        {"regular", fileOf(":/assets/report_fonts/roboto-regular.ttf")},
        {"bold", fileOf(":/assets/report_fonts/roboto-bold.ttf")}};
    const std::map<QString, QByteArray> dejaVu{
        {"regular", fileOf("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")},
        {"bold", fileOf("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")}};
    // The advance the file itself gives, in ems, each glyph on its own.
    const auto ownAdvance = [](const QByteArray& bytes, const QString& text) {
        const QRawFont font(bytes, 64);
        double sum = 0;
        for (const QPointF& step : font.advancesForGlyphIndexes(font.glyphIndexesForString(text),
                                                                QRawFont::UseDesignMetrics))
            sum += step.x();
        return sum / 64;
    };
    const QStringList texts{"Дневник по дням", "1 - 28 из 365", "Итоги периода", "Ж·ВЕЛТРАМ"};
    for (const auto* files : {&roboto, &dejaVu, &roboto}) {
        ASSERT_FALSE(files->at("regular").isEmpty());
        ASSERT_FALSE(files->at("bold").isEmpty());
        ReportPaper::setFontSource([files](const QString& style) { return files->at(style); });
        await(ReportPaper::create());
        for (const bool bold : {false, true}) {
            const QByteArray& bytes = files->at(bold ? "bold" : "regular");
            for (const QString& text : texts) {
                SCOPED_TRACE(text.toStdString() + (bold ? " bold" : ""));
                const double expected = ownAdvance(bytes, text);
                // Measured twice on the UI thread, then by a worker's fonts of its own.
                EXPECT_NEAR(ReportPage().advance(text, bold), expected, 1e-9);
                EXPECT_NEAR(ReportPage().advance(text, bold), expected, 1e-9);
                const double onWorker = await(engine::runInBackground([text, bold] {
                    const ReportFontsScope fonts;
                    return ReportPage().advance(text, bold);
                }));
                EXPECT_NEAR(onWorker, expected, 1e-9);
            }
        }
    }
    ReportPaper::setFontSource({});
}

TEST(ReportPaper, AScreenDrawsACornerUnderHalfAPixelSquareAndTheFileKeepsIt) {
    const auto drawn = [](double radius, double pixelsPerPoint, bool pdf) {
        ReportPage page;
        page.box(0xFF000000, 100, 100, 200, 300, radius);
        QImage image(200, 260, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixelsPerPoint, pixelsPerPoint);
        page.replay(painter, pdf);
        return image;
    };
    // A corner of 1.5 points at 0.3 pixels a point: 0.45 pixels.
    EXPECT_EQ(drawn(1.5, 0.3, false), drawn(0, 0.3, false));
    EXPECT_NE(drawn(1.5, 0.3, true), drawn(0, 0.3, true));
    // At 0.34 pixels a point it is round on the screen too.
    EXPECT_NE(drawn(1.5, 0.34, false), drawn(0, 0.34, false));
}

TEST(ReportPaper, AFailedFontLoadIsTriedAgain) {
    ReportPaper::setFontSource([](const QString&) { return QByteArray(); });
    EXPECT_THROW(await(ReportPaper::create()), Error);
    EXPECT_THROW(await(ReportDocument::create(yearReport())), StateError);
    ReportPaper::setFontSource({});
    const std::shared_ptr<ReportPaper> paper = await(ReportPaper::create());
    EXPECT_TRUE(paper->fonts().regular.supportsCharacter(QChar(u'Ж')));
    EXPECT_TRUE(paper->fonts().bold.supportsCharacter(QChar(u'·')));
    EXPECT_GT(paper->fonts().bold.weight(), paper->fonts().regular.weight());
}

TEST(ReportDocument, NothingToReport) {
    const ReportOptions day(QDate(2025, 3, 1), QDate(2025, 3, 1), ReportReader::self, "",
                            {ReportPart::food});
    EXPECT_THROW(await(ReportDocument::create(
                     AthleteReportData::from(day, {}, {}, instant("2025-03-02T10:00:00"), {}, {}))),
                 StateError);
}

} // namespace
} // namespace veltram::test
