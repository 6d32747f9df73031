/*
 * Pins the backup format and the text for sharing a measurement. Expected bytes are put together
 * by hand from an envelope and record entries, then compared with what the encoder writes or fed
 * to the decoder, so a change in key order or number format shows at once. Other tests go through
 * a real file or a journal to show that an export comes back unchanged. The clock is set to 5
 * March 2024, on which the latest accepted date and the file name depend.
 */
#include "body/measurement_backup.h"

#include "body/measurement_journal.h"
#include "tests/body/body_samples.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

#include <QFile>
#include <QTemporaryDir>

namespace veltram::test {
namespace {

const QString tooLarge = "Файл превышает 8 МБ";
const QString notABackup = "Выберите действительный файл замеров Divarivu";

QString identity(char digit) {
    return QString(64, QChar::fromLatin1(digit));
}

// Wraps the text of the records in the envelope without checking it, so broken records can be
// passed on purpose. A null string adds nothing and gives an empty list.
QByteArray backup(const QString& records) {
    return (R"({"format":"veltram.body-measurements","version":1,"records":[)" + records + "]}")
        .toUtf8();
}

/// A record as a backup holds it, dated 2024-03-<day>.
QString entry(qint64 id, const QString& day, const QString& tail = {}) {
    // The tail goes in before the closing brace and has to bring its own leading comma. Day and
    // tail are filled in one call, so text inserted for one is not searched for the other's
    // marker.
    return QString(R"({"id":%1,"date":"%2","values":{"weight":80.0,"height":180.0},)"
                   R"("bodyFat":null,"bodyFatMethod":null%3})")
        .arg(id)
        .arg(day, tail);
}

class MeasurementBackupTest : public testing::Test {
protected:
    MeasurementBackupTest() {
        // Local today is 5 March 2024 in any zone.
        clock->set(instant("2024-03-05T12:00:00"));
    }

    QString write(const QByteArray& content) const {
        const QString path = folder.filePath("backup.json");
        QFile file(path);
        if (!file.open(QFile::WriteOnly) || file.write(content) != content.size())
            throw std::runtime_error("The test file cannot be written");
        return path;
    }

    ScopedFakeClock clock;
    QTemporaryDir folder;
};

TEST_F(MeasurementBackupTest, WritesTheRecordsInTheirOrderWithTheirIdentities) {
    const QList<BodyMeasurement> records = {
        measured(2, {2024, 3, 1}, 80, {.syncId = identity('a'), .createdMicros = 3}),
        measured(1, {2024, 3, 4}, 72.5,
                 {.values = {{BodyMetric::waist, 81}},
                  .bodyFat = 17.5,
                  .bodyFatMethod = BodyFatMethod::entered,
                  .sex = RfmSex::male}),
    };
    // The encoder keeps the given order, here the older record first, and does not sort. Creation
    // time, sex and identity are left out when absent, while a missing body fat and its method are
    // written as null. Whole numbers keep a decimal, as in 80.0. The second record names only its
    // waist among the values, yet gets the helper's weight and height as well.
    EXPECT_EQ(encodeMeasurementBackup(records),
              backup(R"({"id":2,"date":"2024-03-01T00:00:00.000Z","createdMicros":3,)"
                     R"("values":{"weight":80.0,"height":180.0},"bodyFat":null,)"
                     R"("bodyFatMethod":null,"syncId":")"
                     + identity('a')
                     + R"("},{"id":1,"date":"2024-03-04T00:00:00.000Z","values":{"weight":72.5,)"
                       R"("height":180.0,"waist":81.0},"bodyFat":17.5,"bodyFatMethod":"entered",)"
                       R"("sex":"male"})"));
    EXPECT_EQ(encodeMeasurementBackup({}), backup({}));
}

TEST_F(MeasurementBackupTest, ReadsItsOwnFilesBackByteForByte) {
    // The entries already run from newest to oldest, so the decoder's sorting leaves them in place
    // and the bytes can match. 1900-01-01 is the earliest date accepted: the day before it is
    // refused further down.
    const QByteArray bytes = backup(
        entry(3, "2024-03-05T00:00:00.000Z", R"(,"sex":"female","syncId":")" + identity('c') + "\"")
        + u',' + entry(7, "2024-03-02T00:00:00.000Z") + u','
        + entry(1, "1900-01-01T00:00:00.000Z", R"(,"syncId":")" + identity('a') + "\""));
    const QList<BodyMeasurement> records = decodeMeasurementBackup(bytes);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].syncId(), identity('c'));
    EXPECT_EQ(records[1].syncId(), std::nullopt);
    EXPECT_EQ(encodeMeasurementBackup(records), bytes);
    // Decoding sorts newest first, whatever the file's order.
    EXPECT_EQ(
        decodeMeasurementBackup(encodeMeasurementBackup({records[2], records[0], records[1]})),
        records);
}

TEST_F(MeasurementBackupTest, AJournalsExportImportsBackAsIt) {
    const ScopedRecordScope scope;
    const ScopedFakeSecureStore secure;
    MeasurementJournal journal;
    await(journal.add(given({2024, 3, 1}, 80)));
    await(journal.add(given({2024, 3, 5}, 79, {{BodyMetric::chest, 101.5}})));
    const QList<BodyMeasurement> records = await(journal.load());
    const QString stored = secure->records.begin()->second;

    // Takes the way a user's export takes: encode, write to disk, read from disk, import. The
    // journal already holds both identities, so the import has nothing to add and the stored text
    // must stay the same to the letter.
    const QList<BodyMeasurement> read =
        await(readMeasurementBackup(write(encodeMeasurementBackup(records))));
    EXPECT_EQ(read, records);
    EXPECT_EQ(await(journal.importRecords(read)), records);
    EXPECT_EQ(secure->records.begin()->second, stored);
}

TEST_F(MeasurementBackupTest, RefusesTheWholeFileForAnyFault) {
    const QString good = entry(1, "2024-03-01T00:00:00.000Z");
    // The faults run from the outside in: bytes that are not JSON or not UTF-8, a wrong envelope,
    // a record that is no object, dates not written as midnight UTC with three decimals, dates
    // before 1900 or after today, a repeated id, a repeated identity, a record with nothing but a
    // weight, an unknown sex. Where a sound entry comes first, it must not be returned on its own.
    const QByteArray files[] = {
        QByteArray("не JSON"),
        QByteArray("\xff\xfe{}"),
        backup(good).replace("\"bodyFat\"", "\"note\":\"\xc3\x28\",\"bodyFat\""),
        QByteArray("[]"),
        QByteArray(R"({"format":"veltram.body-measurements","version":1})"),
        QByteArray(R"({"format":"veltram.body-measurements","version":2,"records":[]})"),
        QByteArray(R"({"format":"veltram.measurements","version":1,"records":[]})"),
        QByteArray(R"({"version":1,"records":[]})"),
        QByteArray(R"({"format":"veltram.body-measurements","version":1,"records":{}})"),
        backup("1"),
        backup(entry(1, "2024-03-01")),
        backup(entry(1, "2024-03-01T10:00:00.000Z")),
        backup(entry(1, "2024-03-01T00:00:00Z")),
        backup(entry(1, "2024-03-01T03:00:00.000+03:00")),
        backup(entry(1, "1899-12-31T00:00:00.000Z")),
        backup(entry(1, "2024-03-06T00:00:00.000Z")),
        backup(good + u',' + entry(1, "2024-03-02T00:00:00.000Z")),
        backup(entry(1, "2024-03-01T00:00:00.000Z", R"(,"syncId":")" + identity('a') + "\"") + u','
               + entry(2, "2024-03-02T00:00:00.000Z", R"(,"syncId":")" + identity('a') + "\"")),
        backup(good + u','
               + R"({"id":2,"date":"2024-03-02T00:00:00.000Z","values":{"weight":80.0}})"),
        backup(good + u',' + entry(2, "2024-03-02T00:00:00.000Z", R"(,"sex":"unknown")")),
    };
    for (const QByteArray& file : files)
        EXPECT_EQ(failureOf<FormatError>([&] { decodeMeasurementBackup(file); }), notABackup)
            << file.left(300).toStdString();

    // Today, distinct ids without identities and an empty list are all fine.
    EXPECT_EQ(decodeMeasurementBackup(backup(entry(1, "2024-03-05T00:00:00.000Z") + u','
                                             + entry(2, "2024-03-05T00:00:00.000Z")))
                  .size(),
              2);
    // No records is a valid backup, unlike an envelope without the list, which is refused above.
    EXPECT_TRUE(decodeMeasurementBackup(backup({})).isEmpty());
}

TEST_F(MeasurementBackupTest, TakesUpToEightMebibytes) {
    const QByteArray empty = backup({});
    // Spaces after the closing brace are legal JSON, so the file can be filled to exactly 8 × 1024
    // × 1024 = 8,388,608 bytes and still decode. One more space then tips it over, both in memory
    // and from disk.
    const QByteArray full = empty + QByteArray(measurementBackupLimit - empty.size(), ' ');
    ASSERT_EQ(full.size(), 8388608);
    EXPECT_TRUE(decodeMeasurementBackup(full).isEmpty());
    EXPECT_TRUE(await(readMeasurementBackup(write(full))).isEmpty());

    const QByteArray over = full + ' ';
    EXPECT_EQ(failureOf<FormatError>([&] { decodeMeasurementBackup(over); }), tooLarge);
    EXPECT_EQ(failureOf<FormatError>(readMeasurementBackup(write(over))), tooLarge);
    // Far too large a file is refused all the same, and not for its content.
    EXPECT_EQ(failureOf<FormatError>(readMeasurementBackup(write(QByteArray(20'000'000, 'x')))),
              tooLarge);
}

TEST_F(MeasurementBackupTest, RefusesToWriteAFileAboveTheLimit) {
    QList<BodyMeasurement> records;
    for (qint64 id = 1; id <= 50'000; ++id)
        records.append(measured(id, QDate(1990, 1, 1).addDays(id), 80,
                                {.syncId = QString::number(id).rightJustified(64, u'0')}));
    EXPECT_EQ(failureOf<FormatError>([&] { encodeMeasurementBackup(records); }), tooLarge);
    // The first 30,000 records come to about 6 million bytes and fit, which shows that the refusal
    // above was for size and not for the records, many of which are dated after the clock's today.
    records = records.mid(0, 30'000);
    EXPECT_LE(encodeMeasurementBackup(records).size(), measurementBackupLimit);
}

TEST_F(MeasurementBackupTest, AFileThatCannotBeReadFailsWithTheSystemsSentence) {
    // A file that is not there is a PlatformError, not a FormatError. Only the start of the
    // message is compared, as the test does not fix what follows it.
    EXPECT_TRUE(failureOf<PlatformError>(readMeasurementBackup(folder.filePath("нет.json")))
                    .startsWith("Не удалось прочитать файл"));
}

TEST_F(MeasurementBackupTest, NamesTheFileAfterToday) {
    EXPECT_EQ(measurementBackupName(), "veltram-measurements-2024-03-05.json");
}

TEST(MeasurementShareText, ListsTheDayTheMetricsTheSexAndTheBodyFat) {
    const QDate day(2024, 3, 5);
    // Metrics come out in a fixed order whatever order they are listed in: thigh, height, weight,
    // waist turns into weight, height, waist, thigh. Numbers use a decimal comma and drop needless
    // zeros, so 80.5 gives 80,5. An entered body fat is shown as it is, while an estimated one
    // gets ≈ and exactly one decimal: 24 gives 24,0 and 23.456 gives 23,5. Sex and body fat have
    // no line when unset.
    const struct {
        MeasurementInput measurement;
        const char* text;
    } cases[] = {
        {given(day, 80), "05.03.2024\nВес · 80 кг\nРост · 180 см"},
        {{.values = {{BodyMetric::thigh, 55.25},
                     {BodyMetric::height, 180},
                     {BodyMetric::weight, 80.5},
                     {BodyMetric::waist, 90}},
          .date = day,
          .bodyFat = 18,
          .bodyFatMethod = BodyFatMethod::entered,
          .sex = RfmSex::female},
         "05.03.2024\nВес · 80,5 кг\nРост · 180 см\nТалия · 90 см\nБедро · 55,25 см\n"
         "Пол · Женский\nЖир · 18 % (введено вручную)"},
        {{.values = given(day, 80).values,
          .date = day,
          .bodyFat = 24,
          .bodyFatMethod = BodyFatMethod::rfm,
          .sex = RfmSex::male},
         "05.03.2024\nВес · 80 кг\nРост · 180 см\nПол · Мужской\n"
         "Жир · ≈ 24,0 % (оценка RFM по талии)"},
        {{.values = given(day, 80).values,
          .date = day,
          .bodyFat = 23.456,
          .bodyFatMethod = BodyFatMethod::rfm},
         "05.03.2024\nВес · 80 кг\nРост · 180 см\nЖир · ≈ 23,5 % (оценка RFM по талии)"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(measurementShareText(test.measurement), QString::fromUtf8(test.text));
    // A saved record gives the same text as an input with its content; its id does not appear.
    EXPECT_EQ(savedMeasurementShareText(measured(1, day, 80, {.sex = RfmSex::male})),
              "05.03.2024\nВес · 80 кг\nРост · 180 см\nПол · Мужской");
}

} // namespace
} // namespace veltram::test
