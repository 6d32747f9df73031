/*
 * Exercises the measurement journal against a fake secure store whose text the tests read and
 * write directly. The journal keeps one JSON document per record scope, and the tests compare that
 * text exactly, so they fix the stored format as well as the results. They cover derived
 * identities, long and damaged documents, edits guarded by the record last seen, deletion and
 * restoring, import, sync, and operations that overlap. A recurring check is that a refused or
 * failed operation leaves the stored text as it was.
 */
#include "body/measurement_journal.h"

#include "data/browser_records.h"
#include "tests/body/body_samples.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

#include <QRegularExpression>

namespace veltram::test {
namespace {

constexpr auto damaged = "Не удалось прочитать журнал замеров";
constexpr auto changed = "Замер изменился";
constexpr auto exists = "Замер уже существует";

/// The clock's now in microseconds: 2025-03-01T12:00:00Z.
constexpr qint64 now = 1740830400000000;

// The letters a to f give a well-formed identity of 64 lowercase hex digits; 'A' gives one of the
// right length that is refused.
QString identity(char digit) {
    return QString(64, QChar::fromLatin1(digit));
}

// Joins the parts without checking them, so a test can give a next id that is too low or records
// that clash.
QString document(qint64 nextId, const QStringList& records) {
    return QString(R"({"version":1,"nextId":%1,"records":[%2]})")
        .arg(nextId)
        .arg(records.join(u','));
}

/// A stored record of 2024-03-<day> with a weight and a height of 180, and `tail` at its end.
QString stored(qint64 id, int day, const QString& weight, const QString& tail = {}) {
    // The weight is passed as text to let a test choose how the number is written, such as
    // 1.005e2. The day is padded to two digits: 5 gives 05.
    return QString(R"({"id":%1,"date":"2024-03-%2T00:00:00.000Z","values":{"weight":%3,)"
                   R"("height":180.0},"bodyFat":null,"bodyFatMethod":null%4})")
        .arg(id)
        .arg(day, 2, 10, QChar(u'0'))
        .arg(weight, tail);
}

// Begins with a comma because it is meant as the tail of a stored record, behind the last key.
QString withIdentity(char digit) {
    return R"(,"syncId":")" + identity(digit) + u'"';
}

QList<qint64> ids(const QList<BodyMeasurement>& records) {
    QList<qint64> found;
    for (const BodyMeasurement& record : records)
        found.append(record.id());
    return found;
}

class MeasurementJournalTest : public testing::Test {
protected:
    static QString key(const QString& scope) {
        return "veltram.profile." + scope + "." + MeasurementJournal::recordKey;
    }

    // Reads the store past the journal, so a check does not depend on the code under test. No
    // value means that nothing is stored, which is not the same as an empty document.
    std::optional<QString> text(const QString& scope = "scope-a") const {
        const auto found = secure->records.find(key(scope));
        return found == secure->records.end() ? std::nullopt : std::optional(found->second);
    }

    // Writes past the journal, as another writer would: no lock is taken and the journal is not
    // told of the change.
    void put(const QString& document, const QString& scope = "scope-a") {
        secure->records[key(scope)] = document;
    }

    ScopedRecordScope scope{"scope-a"};
    ScopedFakeSecureStore secure;
    ScopedFakeClock clock;
    MeasurementJournal journal;
};

TEST_F(MeasurementJournalTest, TheFirstRecordStartsTheDocument) {
    EXPECT_TRUE(await(journal.load()).isEmpty());
    // Loading from an empty store gives an empty list and must not create a document.
    EXPECT_EQ(text(), std::nullopt);

    const auto records = await(journal.add(given({2024, 3, 5}, 80, {{BodyMetric::height, 180.5}})));

    // A new record's identity is the SHA-256 of its creation time, its content as a JSON array and
    // a counter, joined by colons. The array starts with the date and has null wherever the record
    // has no value. Numbers are written in their shortest form here, 80, while the document below
    // writes 80.0; mixing up the two would change every derived identity.
    const QString base = QString::number(now)
                         + R"(:["2024-03-05T00:00:00.000Z",null,null,null,80,180.5,)"
                           R"(null,null,null,null,null]:0)";
    EXPECT_EQ(text(), R"({"version":1,"nextId":2,"records":[{"id":1,)"
                      R"("date":"2024-03-05T00:00:00.000Z","createdMicros":)"
                          + QString::number(now)
                          + R"(,"values":{"weight":80.0,"height":180.5},"bodyFat":null,)"
                            R"("bodyFatMethod":null,"syncId":")"
                          + sha256(base) + R"("}]})");
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].syncId(), sha256(base));
    EXPECT_EQ(await(journal.load()), records);
}

TEST_F(MeasurementJournalTest, RewritesAStoredDocumentByteForByte) {
    // Holds what a rewrite could lose: values in an unusual order, a creation time, a body fat
    // with three decimals, a sex, and a number in exponent form. Records 3 and 1 share a day, and
    // the higher id comes first.
    const QString whole = document(
        12, {R"({"id":11,"date":"2024-03-20T00:00:00.000Z","createdMicros":1710000000000001,)"
             R"("values":{"waist":80.5,"weight":72.25,"height":181.0},"bodyFat":23.456,)"
             R"("bodyFatMethod":"rfm","sex":"female","syncId":")"
                 + identity('c') + R"("})",
             stored(3, 5, "80.0", R"(,"sex":"male")" + withIdentity('b')),
             stored(1, 5, "1.005e2", withIdentity('a'))});
    put(whole);

    const auto records = await(journal.load());
    EXPECT_EQ(ids(records), (QList<qint64>{11, 3, 1}));
    // An edit that changes nothing writes the same document again.
    const BodyMeasurement& middle = records[1];
    await(journal.replace(middle,
                          {.values = middle.values(), .date = middle.date(), .sex = middle.sex()}));
    // The number in exponent form is the one thing written differently afterwards. The order of
    // the values, waist before weight, survives.
    EXPECT_EQ(text(), QString(whole).replace("1.005e2", "100.5"));
}

TEST_F(MeasurementJournalTest, GivesAnOldDocumentTheSameIdentitiesAtEveryRead) {
    // Written before records had identities; the reader minds no order of keys.
    const QString old = document(9, {stored(2, 5, "80.0"), stored(1, 5, "80.0"),
                                     stored(5, 6, "79.5", R"(,"createdMicros":77)")});
    // Records 2 and 1 have the same content, so a hash of the content alone would give both the
    // same identity.
    put(old);

    const auto first = await(journal.load());
    // A second journal has nothing in memory from the first, so equal results mean that the
    // identities follow from the text alone.
    const auto second = await(MeasurementJournal().load());
    EXPECT_EQ(first, second);
    EXPECT_EQ(text(), old) << "reading writes nothing";

    const QString signature5 =
        R"(["2024-03-05T00:00:00.000Z",null,null,null,80,180,null,null,null,null,null])";
    const QString signature6 =
        R"(["2024-03-06T00:00:00.000Z",null,null,null,79.5,180,null,null,null,null,null])";
    ASSERT_EQ(ids(first), (QList<qint64>{5, 2, 1}));
    EXPECT_EQ(first[0].syncId(), sha256("77:" + signature6 + ":0"));
    // The counter at the end tells equal records apart: the lower id gets 0 and the higher one 1,
    // although id 2 stands first in the document. A creation time goes in front, as 77 does for
    // record 5, and without one the hash starts at the array.
    EXPECT_EQ(first[1].syncId(), sha256(signature5 + ":1"));
    EXPECT_EQ(first[2].syncId(), sha256(signature5 + ":0"));

    // The next write keeps them.
    await(journal.add(given({2024, 3, 7}, 79)));
    const auto after = await(MeasurementJournal().load());
    // Past the new record of 7 March, the list must equal the earlier read. Another identity here
    // would make an old record look like a new one to import and sync.
    EXPECT_EQ(after.mid(1), first);
    EXPECT_TRUE(text()->contains(sha256(signature5 + ":1")));
}

TEST_F(MeasurementJournalTest, RefusesADamagedDocumentAndLeavesItAsItIs) {
    const QString record = stored(1, 5, "80.0");
    // After text that is no JSON object come faults in the envelope: another or no version,
    // records that are no list, a next id that is missing, written as 2.0, or 0. Then come faults
    // between records: an id that is not below the next id, the same id twice, a malformed
    // identity, the same identity twice. The last record has a date without a time and no height.
    const QString documents[] = {
        "не JSON",
        "[]",
        R"({"version":2,"nextId":2,"records":[]})",
        R"({"nextId":2,"records":[]})",
        R"({"version":1,"nextId":2,"records":{}})",
        R"({"version":1,"nextId":2,"records":[1]})",
        R"({"version":1,"records":[]})",
        R"({"version":1,"nextId":2.0,"records":[]})",
        R"({"version":1,"nextId":0,"records":[]})",
        document(1, {record}),
        document(3, {record, record}),
        document(3, {record, stored(2, 6, "80.0", R"(,"syncId":"zz")")}),
        document(
            3, {stored(1, 5, "80.0", withIdentity('a')), stored(2, 6, "80.0", withIdentity('a'))}),
        document(2, {R"({"id":1,"date":"2024-03-05","values":{"weight":80.0}})"}),
    };
    for (const QString& broken : documents) {
        // Reading, adding, looking up a weight and importing must all refuse the document. Writing
        // to it would replace data that someone may still want to recover, so the text is compared
        // after each round.
        put(broken);
        EXPECT_EQ(failureOf<FormatError>(journal.load()), damaged) << broken;
        EXPECT_EQ(failureOf<FormatError>(journal.add(given({2024, 3, 6}, 80))), damaged);
        EXPECT_EQ(failureOf<FormatError>(journal.weightOn(instant("2024-03-10T12:00:00Z"))),
                  damaged);
        EXPECT_EQ(failureOf<FormatError>(journal.importRecords({measured(1, {2024, 3, 1}, 70)})),
                  damaged);
        EXPECT_EQ(text(), broken);
    }
}

/// Years of daily records, as long a document as they make: the record of `number` days after
/// 2020-01-01, written in one of a few ways of writing the same, each with its identity.
QString yearsRecord(int number) {
    const QString date = QDate(2020, 1, 1).addDays(number).toString(Qt::ISODate);
    const QString weight = QString::number(70 + number % 30) + ".5";
    // The number in hex, padded with zeros to 64 digits, gives each record an identity of its own.
    // Ids are the number plus one, so they start at 1 and stay below the next id of 1601 that goes
    // with 1600 records.
    QString id = QString::number(number, 16);
    id = QString(64 - id.size(), u'0') + id;
    // Neighbouring records take turns in form, so each form occurs throughout a long document,
    // wherever a reader may divide it.
    switch (number % 4) {
    case 0:
        // Compact, with the keys in the order the journal writes.
        return QString(
                   R"({"id":%1,"date":"%2T00:00:00.000Z","values":{"weight":%3,"height":180.0},)"
                   R"("bodyFat":null,"bodyFatMethod":null,"syncId":"%4"})")
            .arg(number + 1)
            .arg(date, weight, id);
    case 1:
        // Spaces, tabs and line breaks between the tokens, the height as 1.8e2, and no body fat
        // keys at all.
        return QString("\n  { \"id\" : %1 ,\r\n\t\"date\":\"%2T00:00:00.000Z\", \"values\": "
                       "{ \"weight\" : %3 , \"height\" : 1.8e2 } , \"syncId\" : \"%4\" }  ")
            .arg(number + 1)
            .arg(date, weight, id);
    case 2:
        // Escapes the parser turns into the same characters.
        return QString(R"({"id":%1,"date":"\u0032%2T00:00:00.000Z","createdMicros":%3,)"
                       R"("values":{"weight":%4,"height":180.0},"sex":"\u006dale","syncId":"%5"})")
            .arg(number + 1)
            .arg(date.mid(1))
            .arg(1'600'000'000'000'000 + qint64(number))
            .arg(weight, id);
    default:
        // The identity comes first and the id last, so a reader that expects the id at the front
        // would go wrong here.
        return QString(R"({"syncId":"%4","values":{"waist":8.05e1,"weight":%3,"height":180.0},)"
                       R"("date":"%2T00:00:00.000Z","id":%1})")
            .arg(number + 1)
            .arg(date, weight, id);
    }
}

QStringList yearsRecords(int first, int count) {
    QStringList records;
    for (int number = first; number < first + count; ++number)
        records.append(yearsRecord(number));
    return records;
}

// Sixteen parts of a hundred. Counted from 1 January 2020, the last record falls on 18 May 2024.
constexpr int yearsOfDays = 1600;

TEST_F(MeasurementJournalTest, AYearsLongDocumentReadsAsItsPartsDo) {
    // Each part short, each record with its identity: what a record reads as is its own.
    QList<BodyMeasurement> parts;
    for (int first = 0; first < yearsOfDays; first += 100) {
        // Every part has the next id of the whole document, since the ids of the later parts would
        // otherwise be too high and the part would be refused.
        put(document(yearsOfDays + 1, yearsRecords(first, 100)));
        parts.append(await(MeasurementJournal().load()));
    }
    // Each part comes back newest first, but the parts were added from oldest to newest, so the
    // joined list has to be sorted again before it can match.
    sortNewestFirst(parts);
    const QString whole = document(yearsOfDays + 1, yearsRecords(0, yearsOfDays));
    put(whole);

    const QList<BodyMeasurement> records = await(journal.load());
    EXPECT_EQ(records, parts);
    EXPECT_EQ(records.size(), yearsOfDays);
    EXPECT_EQ(text(), whole) << "reading writes nothing";
}

TEST_F(MeasurementJournalTest, ARangeOfDaysGivesWhatTheWholeReadGivesForThem) {
    put(document(yearsOfDays + 1, yearsRecords(0, yearsOfDays)));
    const QList<BodyMeasurement> all = await(MeasurementJournal().load());
    const QDate start(2020, 1, 1);
    // A stretch in the middle, the first day alone, one range reaching past each end, one whose
    // last day lies before its first and must give nothing, and one that takes in everything.
    const std::pair<QDate, QDate> ranges[] = {
        {start.addDays(400), start.addDays(441)},
        {start, start},
        {start.addDays(-10), start.addDays(2)},
        {start.addDays(yearsOfDays - 3), start.addDays(yearsOfDays + 40)},
        {start.addDays(500), start.addDays(499)},
        {QDate(1990, 1, 1), QDate(2099, 1, 1)},
    };
    for (const auto& [first, last] : ranges) {
        QList<BodyMeasurement> expected;
        // The expected list is filtered from the whole read, with both end days counted, so the
        // reading of days is checked for order and identities as well as for which records it
        // finds.
        for (const BodyMeasurement& record : all)
            if (record.date() >= first && record.date() <= last)
                expected.append(record);
        EXPECT_EQ(await(journal.readDays(first, last)), expected) << first.toString(Qt::ISODate);
    }
    // Two records on one day, neither with an identity and only one with a creation time. A
    // reading of days has to derive the same identities and keep the same order as a full load.
    put(document(3, {stored(1, 5, "80.0"), stored(2, 5, "81.0", R"(,"createdMicros":5)")}));
    const QList<BodyMeasurement> old = await(journal.readDays({2024, 3, 5}, {2024, 3, 5}));
    EXPECT_EQ(old, await(MeasurementJournal().load())) << "old records get their identities";
    EXPECT_TRUE(await(journal.readDays({2024, 3, 6}, {2024, 3, 31})).isEmpty());
}

TEST_F(MeasurementJournalTest, ADamagedYearsLongDocumentFailsAsAShortOneDoes) {
    const QStringList before = yearsRecords(0, yearsOfDays / 2);
    const QStringList after = yearsRecords(yearsOfDays / 2 + 1, yearsOfDays / 2 - 1);
    // Puts one record between 800 sound ones and 799 more. The fault therefore lies far from both
    // ends, where a reader that checks only the start and the end of a long document would miss
    // it.
    const auto around = [&](const QString& middle, qint64 nextId = yearsOfDays + 1) {
        return document(nextId, before + QStringList{middle} + after);
    };
    const QString good = yearsRecord(yearsOfDays / 2);
    QString withNul = good;
    // Position 10 is just behind the comma after the id, so the null character stands between two
    // tokens and not inside a string.
    withNul.insert(10, QChar(0));
    // Some faults are in the middle record: brackets that do not match, a string left open, a
    // stray comma or bracket, a bare number, an id used twice, nesting 600 deep. Others are in the
    // envelope: a next id of 1600 although that id is taken, a misspelt key, a second list of
    // records, once with its key written with an escape, and text after the end.
    const QString documents[] = {
        around(R"({"id":801,"date":"2022-03-11T00:00:00.000Z","values":{"weight":80.0})"),
        around(R"({"id":801,"date":"2022-03-11T00:00:00.000Z","values":[80.0}})"),
        around(R"({"id":801,"date":"2022-03-11T00:00:00.000Z\"})"),
        around(good + ","),
        around("1"),
        around(R"({"id":1,"date":"2022-03-11T00:00:00.000Z","values":{"weight":80.0}})"),
        around(good, yearsOfDays),
        around(good + "]"),
        around(withNul),
        around(QString(600, u'[') + QString(600, u']')),
        QString(around(good)).replace("\"nextId\"", "\"nextld\""),
        QString(around(good)).chopped(1) + R"(,"records":[1]})",
        QString(around(good)).chopped(1) + R"(,"rec\u006frds":[1]})",
        around(good) + " x",
        QString(around(good)).replace("\"records\":[", "\"records\":[,"),
        // No comma between two records, wherever the document is cut into parts.
        QString(R"({"version":1,"nextId":%1,"records":[%2 %3]})")
            .arg(yearsOfDays + 1)
            .arg(before.join(u','), QStringList(QStringList{good} + after).join(u',')),
    };
    for (const QString& broken : documents) {
        put(broken);
        EXPECT_EQ(failureOf<FormatError>(MeasurementJournal().load()), damaged)
            << broken.size() << broken.right(200);
        // Reading a few days must fail as well, even where the fault lies outside them, as with
        // the text after the closing brace.
        EXPECT_EQ(failureOf<FormatError>(journal.readDays({2022, 1, 1}, {2022, 12, 31})), damaged);
        EXPECT_EQ(failureOf<FormatError>(journal.add(given({2024, 3, 6}, 80))), damaged);
        EXPECT_EQ(text(), broken);
    }
    // The same surroundings with a sound record in the middle do load, so the refusals above come
    // from the faults and not from the frame.
    put(around(good));
    EXPECT_EQ(await(journal.load()).size(), yearsOfDays);
}

/// The record of `number` days after 2020-01-01 as the journal writes it, some with a creation
/// time, a sex, a body fat or a third value.
QString writtenRecord(int number, const QString& weight = {}) {
    // Keys stand in the journal's own order and optional parts come at different intervals: a
    // creation time every third record, a waist every fifth, a body fat every seventh, a sex every
    // second. Number 800, which the next test alters, has a waist and a sex but neither a creation
    // time nor a body fat.
    const QString date = QDate(2020, 1, 1).addDays(number).toString(Qt::ISODate);
    QString id = QString::number(number, 16);
    id = QString(64 - id.size(), u'0') + id;
    const QString created =
        number % 3 == 0 ? ",\"createdMicros\":" + QString::number(1'600'000'000'000'000 + number)
                        : QString();
    const QString waist = number % 5 == 0 ? R"(,"waist":81.25)" : "";
    const QString fat = number % 7 == 0 ? R"("bodyFat":18.5,"bodyFatMethod":"entered")"
                                        : R"("bodyFat":null,"bodyFatMethod":null)";
    const QString sex = number % 2 == 0 ? R"(,"sex":"female")" : "";
    // The id is filled in first and the other seven in a single call, where each text goes to its
    // own marker. The optional ones bring their own comma or are empty.
    return QString(
               R"({"id":%1,"date":"%2T00:00:00.000Z"%3,"values":{"weight":%4,"height":180.0%5},)"
               R"(%6%7,"syncId":"%8"})")
        .arg(number + 1)
        .arg(date, created, weight.isEmpty() ? QString::number(70 + number % 30) + ".5" : weight,
             waist, fat, sex, id);
}

/// What a read gave: its records, or the message it failed with.
std::pair<QList<BodyMeasurement>, QString> outcome(Task<QList<BodyMeasurement>> reading) {
    // Turns a failure into a value, so that two readings can be compared whether they succeed or
    // not. An exception that is not an `Error` still passes through and fails the test.
    try {
        return {await(std::move(reading)), {}};
    } catch (const Error& error) {
        return {{}, error.message()};
    }
}

TEST_F(MeasurementJournalTest, AWrittenDocumentReadsAsTheSameDocumentWrittenOtherwise) {
    QStringList before;
    for (int number = 0; number < yearsOfDays / 2; ++number)
        before.append(writtenRecord(number));
    QStringList after;
    for (int number = yearsOfDays / 2 + 1; number < yearsOfDays; ++number)
        after.append(writtenRecord(number));
    const QString middle = writtenRecord(yearsOfDays / 2);
    const auto around = [&](const QString& record, qint64 nextId = yearsOfDays + 1) {
        return document(nextId, before + QStringList{record} + after);
    };
    // Each document is read as written and again with spaces added, and both must agree. The
    // refused ones have a weight of 19.5, an id used twice, the identity of 64 zeros that record
    // number 0 already has, a next id that is not above the highest id, or a body fat without a
    // method. Records out of order, a height given twice and a date with an offset are readable.
    const struct {
        QString document;
        bool readable;
    } cases[] = {
        {around(middle), true},
        {document(5, {writtenRecord(3), writtenRecord(1), writtenRecord(2)}), true},
        {around(writtenRecord(yearsOfDays / 2, "19.5")), false},
        {around(QString(middle).replace(R"("id":801)", R"("id":1)")), false},
        {around(QString(middle).replace(QRegularExpression("\"syncId\":\"[0-9a-f]+\""),
                                        "\"syncId\":\"" + QString(64, u'0') + '"')),
         false},
        {around(middle, yearsOfDays), false},
        {around(QString(middle).replace(R"("bodyFat":null)", R"("bodyFat":20.0)")), false},
        {around(QString(middle).replace(R"("height":180.0)", R"("height":180.0,"height":181.0)")),
         true},
        {around(QString(middle).replace("T00:00:00.000Z", "T00:00:00.000+03:00")), true},
    };
    // The altered record dates from 11 March 2022, just after this range. A fault in it must still
    // spoil the reading of these days.
    const QDate first(2021, 3, 1);
    const QDate last(2022, 2, 28);
    for (const auto& [written, readable] : cases) {
        // Spaces after every comma leave no record in the writer's form.
        const QString spaced = QString(written).replace(u',', ", ");
        put(written);
        const auto [records, failure] = outcome(MeasurementJournal().load());
        const auto days = outcome(MeasurementJournal().readDays(first, last));
        put(spaced);
        EXPECT_EQ(outcome(MeasurementJournal().load()), std::pair(records, failure))
            << written.right(300);
        EXPECT_EQ(outcome(MeasurementJournal().readDays(first, last)), days);
        EXPECT_EQ(failure, readable ? QString() : QString(damaged)) << written.right(300);
        QList<BodyMeasurement> inRange;
        for (const BodyMeasurement& record : records)
            if (record.date() >= first && record.date() <= last)
                inRange.append(record);
        // After a failure `records` is empty, and so is the expected list. As the range covers a
        // year of records, an empty result then means that this read failed too.
        EXPECT_EQ(days.first, inRange);
        EXPECT_EQ(text(), spaced) << "reading writes nothing";
    }
}

TEST_F(MeasurementJournalTest, SetsADamagedDocumentAsideOnlyAtTheUsersWish) {
    // Neither a missing nor a readable document may be moved. Both give no value, and the readable
    // one stays where it is.
    EXPECT_FALSE(await(journal.setAsideDamaged()));
    const QString readable = document(2, {stored(1, 5, "80.0")});
    put(readable);
    EXPECT_FALSE(await(journal.setAsideDamaged()));
    EXPECT_EQ(text(), readable);

    // The next id is 1 although record 1 exists, which makes the document damaged.
    const QString broken = document(1, {stored(1, 5, "80.0")});
    put(broken);
    const int writes = journal.changed().value();
    EXPECT_TRUE(await(journal.setAsideDamaged()));
    EXPECT_EQ(text(), std::nullopt);
    // The name is the journal's key, `.aside.` and the first 16 hex digits of the SHA-256 of the
    // text.
    const QString aside =
        "veltram.profile.scope-a.veltram.body_measurements.v1.aside." + sha256(broken).first(16);
    EXPECT_EQ(secure->records[aside], broken);
    EXPECT_EQ(journal.changed().value(), writes + 1);
    EXPECT_TRUE(await(journal.load()).isEmpty());
    // The journal starts over at id 1 after the move, and this write must leave the copy that was
    // set aside alone.
    EXPECT_EQ(ids(await(journal.add(given({2024, 3, 6}, 80)))), QList<qint64>{1});
    EXPECT_EQ(secure->records[aside], broken);
}

TEST_F(MeasurementJournalTest, ARecordTheStoreCannotOpenIsDamagedAndMovesAsideUnopened) {
    const QString sealed = "sealed bytes that no key opens";
    put(sealed);
    // Marks the stored value as one the store cannot open. The journal reports this with the same
    // message as unreadable JSON.
    secure->damaged.append(key("scope-a"));

    EXPECT_EQ(failureOf<FormatError>(journal.load()), damaged);
    EXPECT_EQ(failureOf<FormatError>(journal.add(given({2024, 3, 6}, 80))), damaged);
    EXPECT_EQ(text(), sealed);

    const std::optional<QString> aside = await(journal.setAsideDamaged());
    ASSERT_TRUE(aside);
    // The returned key has no profile prefix; the scope's part is added below to find it in the
    // store.
    EXPECT_TRUE(aside->startsWith("veltram.body_measurements.v1.aside.")) << *aside;
    EXPECT_EQ(secure->records["veltram.profile.scope-a." + *aside], sealed);
    // The mark has moved along with the value, so the value was moved as it is, without being
    // opened.
    EXPECT_TRUE(secure->damaged.contains("veltram.profile.scope-a." + *aside));
    EXPECT_EQ(text(), std::nullopt);
    EXPECT_TRUE(await(journal.load()).isEmpty());
    EXPECT_EQ(ids(await(journal.add(given({2024, 3, 6}, 80)))), QList<qint64>{1});

    // A store that cannot be reached at all is no damage: nothing is moved.
    secure->failReads = true;
    EXPECT_THROW(await(journal.setAsideDamaged()), PlatformError);
    secure->failReads = false;
    // The document set aside and the new journal, which the failed attempt left in place.
    EXPECT_EQ(secure->records.size(), 2u);
}

TEST_F(MeasurementJournalTest, AnEditKeepsTheIdentityAndCreationTime) {
    put(document(2, {stored(1, 5, "80.0")}));
    const BodyMeasurement old = await(journal.load())[0];
    // Moves the clock so that the new record's creation time can be told from the start time. One
    // hour is 3,600,000,000 microseconds.
    clock->advance(std::chrono::hours(1));
    const BodyMeasurement added = await(journal.add(given({2024, 3, 6}, 81)))[0];

    const auto records =
        await(journal.replace(old, {.values = {{BodyMetric::weight, 79}, {BodyMetric::height, 180}},
                                    .date = {2024, 3, 7},
                                    .bodyFat = 18,
                                    .bodyFatMethod = BodyFatMethod::entered,
                                    .sex = RfmSex::male}));
    ASSERT_EQ(records.size(), 2);
    const BodyMeasurement& edited = records[0];
    EXPECT_EQ(edited.id(), 1);
    // The identity was first derived from the content, yet it stays when the content changes.
    // Deriving it anew would make the edited record look like another one to sync.
    EXPECT_EQ(edited.syncId(), old.syncId());
    // The old record had no creation time, and an edit does not invent one.
    EXPECT_EQ(edited.createdMicros(), std::nullopt);
    EXPECT_EQ(edited.date(), QDate(2024, 3, 7));
    EXPECT_EQ(edited.bodyFat(), 18);
    EXPECT_EQ(records[1], added);
    EXPECT_EQ(added.createdMicros(), now + 3600000000);
    // Only the addition used up an id; the edit kept its own.
    EXPECT_TRUE(text()->contains(R"("nextId":3)"));
}

TEST_F(MeasurementJournalTest, AnEditRefusesARecordThatChangedOrWent) {
    const BodyMeasurement seen = await(journal.add(given({2024, 3, 5}, 80)))[0];
    const QString before = *text();
    const struct {
        BodyMeasurement seen;
        MeasurementInput input;
        QString message;
    } cases[] = {
        {measured(1, {2024, 3, 5}, 80.5, {.createdMicros = now}), given({2024, 3, 5}, 79), changed},
        {measured(1, {2024, 3, 5}, 80), given({2024, 3, 5}, 79), changed},
        {seen.copyWith({.syncId = identity('e')}), given({2024, 3, 5}, 79), changed},
        {seen.copyWith({.id = 2}), given({2024, 3, 5}, 79), "Запись больше не существует"},
        {seen, given({2024, 3, 5}, 19), "Некорректная запись замеров"},
        {seen,
         {.values = {{BodyMetric::weight, 80}, {BodyMetric::height, 180}},
          .date = {2024, 3, 5},
          .bodyFat = 12},
         "Некорректная запись замеров"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(failureOf<Error>(journal.replace(test.seen, test.input)), test.message);
        EXPECT_EQ(text(), before);
    }
}

TEST_F(MeasurementJournalTest, ADeletedRecordComesBackWithItsIdAndIdentityOnce) {
    await(journal.add(given({2024, 3, 5}, 80)));
    const BodyMeasurement newest = await(journal.add(given({2024, 3, 6}, 81)))[0];

    const MeasurementDeletion deletion = await(journal.deleteEntry(newest));
    EXPECT_EQ(deletion.identity, newest.syncId());
    EXPECT_EQ(ids(deletion.records), QList<qint64>{1});
    // Ids are never handed out again, but for the same record.
    EXPECT_EQ(ids(await(journal.add(given({2024, 3, 7}, 82)))), (QList<qint64>{3, 1}));

    const auto restored =
        await(journal.restoreEntry(newest.copyWith({.clearSyncId = true}), deletion.identity));
    // Id 2 was free again but the addition took 3, which is why the restored record can have its
    // old id back. Its identity was cleared from the record and comes from the deletion instead,
    // and the result equals the record as it was before.
    EXPECT_EQ(ids(restored), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(restored[1], newest);
    EXPECT_EQ(failureOf<StateError>(journal.restoreEntry(newest, deletion.identity)), exists);
    // Another id does not help while the identity is still in the journal.
    EXPECT_EQ(
        failureOf<StateError>(journal.restoreEntry(newest.copyWith({.id = 4}), deletion.identity)),
        exists);
    const MeasurementDeletion again = await(journal.deleteEntry(restored[1]));
    // With the record deleted once more, other reasons for a refusal remain: an identity that is
    // not well formed, and one that belongs to another record, here the one of 7 March.
    EXPECT_EQ(failureOf<StateError>(journal.restoreEntry(newest, "ABC")), exists);
    EXPECT_EQ(failureOf<StateError>(journal.restoreEntry(newest, restored[0].syncId().value())),
              exists);
    // The identity is free this time, but the journal has handed out ids only up to 3, so a record
    // with id 9 cannot be one of its own.
    EXPECT_EQ(
        failureOf<StateError>(journal.restoreEntry(newest.copyWith({.id = 9}), again.identity)),
        exists);
}

TEST_F(MeasurementJournalTest, ADeletionRefusesARecordThatSyncChanged) {
    put(document(2, {stored(1, 5, "80.0", withIdentity('a'))}));
    const BodyMeasurement seen = await(journal.load())[0];
    const QString synced = document(2, {stored(1, 5, "80.5", withIdentity('a'))});
    // Changes the stored weight behind the back of whoever holds `seen`. Deleting now would remove
    // a value the user has not been shown.
    put(synced);

    EXPECT_EQ(failureOf<StateError>(journal.deleteEntry(seen)), changed);
    // An id that is not there gives the same message here, while an edit has a separate one for
    // it.
    EXPECT_EQ(failureOf<StateError>(journal.deleteEntry(seen.copyWith({.id = 5}))), changed);
    EXPECT_EQ(text(), synced);
}

TEST_F(MeasurementJournalTest, AnImportAddsOnlyWhatTheJournalLacks) {
    await(journal.add(given({2024, 3, 5}, 80)));
    const auto own = await(journal.add(given({2024, 3, 6}, 81)));
    const QString before = *text();
    const int writes = journal.changed().value();

    // Its own backup: every identity is there already.
    EXPECT_EQ(await(journal.importRecords(own)), own);
    EXPECT_EQ(text(), before);
    EXPECT_EQ(journal.changed().value(), writes);

    // Without identities, each stored record absorbs one incoming record of its content,
    // whatever its creation time and id.
    const BodyMeasurement copy = measured(40, {2024, 3, 5}, 80);
    const BodyMeasurement other = measured(41, {2024, 3, 4}, 70, {.createdMicros = 5});
    // The first copy is absorbed by stored record 1. That record is then used up, so the second
    // copy is added, although its content is the same. The incoming ids 40 to 42 are dropped and
    // new ones given.
    const auto merged = await(journal.importRecords({copy, other, copy.copyWith({.id = 42})}));
    // On 5 March, record 1 comes before record 4 because it has a creation time and record 4 has
    // none. Record 3 is the one of 4 March.
    EXPECT_EQ(ids(merged), (QList<qint64>{2, 1, 4, 3}));
    EXPECT_EQ(merged[2].values(), copy.values());
    EXPECT_EQ(merged[3].createdMicros(), 5);
    // Two records were added in a single write.
    EXPECT_EQ(journal.changed().value(), writes + 1);

    // An identity that is stored is skipped whatever the content; a new one is kept.
    const BodyMeasurement known = measured(7, {2024, 3, 1}, 99, {.syncId = own[0].syncId()});
    const BodyMeasurement fresh = measured(8, {2024, 3, 5}, 80, {.syncId = identity('d')});
    const auto after = await(journal.importRecords({known, fresh}));
    // `known` is skipped although its weight of 99 differs from the stored one, as its identity
    // decides. `fresh` is added as 5 although its content matches a stored record.
    EXPECT_EQ(ids(after), (QList<qint64>{2, 1, 5, 4, 3}));
    EXPECT_EQ(after[2].syncId(), identity('d'));
    EXPECT_EQ(await(MeasurementJournal().load()), after);
}

TEST_F(MeasurementJournalTest, AnImportWithOneIdentityTwiceChangesNothing) {
    await(journal.add(given({2024, 3, 5}, 80)));
    const QString before = *text();
    // Each record would do on its own. The import is refused as a whole, so not even the first of
    // the two is stored.
    const auto twice = QList{measured(1, {2024, 3, 1}, 70, {.syncId = identity('c')}),
                             measured(2, {2024, 3, 2}, 71, {.syncId = identity('c')})};
    EXPECT_EQ(failureOf<FormatError>(journal.importRecords(twice)),
              "В копии повторяется один и тот же замер");
    EXPECT_EQ(text(), before);
}

TEST_F(MeasurementJournalTest, SyncReadsByIdentityOldestFirstAndAppliesTheMergedState) {
    // Added out of the order of their days, so that ids and dates disagree: 1 is of 6 March, 2 of
    // 5 March and 3 of 7 March. Sorted by day, oldest first, that makes 2, 1, 3.
    await(journal.add(given({2024, 3, 6}, 81)));
    await(journal.add(given({2024, 3, 5}, 80)));
    await(journal.add(given({2024, 3, 7}, 82)));
    const MeasurementsByIdentity previous = await(journal.syncRecords());
    QList<qint64> order;
    for (const auto& [identity, record] : previous) {
        EXPECT_EQ(record.syncId(), identity);
        order.append(record.id());
    }
    EXPECT_EQ(order, (QList<qint64>{2, 1, 3}));

    // The newest is gone on another device, the oldest changed there, and one came from there.
    const BodyMeasurement received = measured(90, {2024, 3, 8}, 83, {.createdMicros = 9});
    // Record 3 is missing from the new state and is therefore deleted. The identity in each pair
    // decides which stored record is meant, so the record with id 70 replaces record 2 and keeps
    // that id. The received one has an identity not seen before and gets the next free id, 4, in
    // place of 90.
    const MeasurementsByIdentity next = {
        {previous[0].first, measured(70, {2024, 3, 5}, 79.5, {.createdMicros = now})},
        {previous[1].first, previous[1].second},
        {identity('f'), received},
    };
    await(journal.applySynced(previous, next));
    const auto records = await(journal.load());
    EXPECT_EQ(ids(records), (QList<qint64>{4, 1, 2}));
    EXPECT_EQ(records[0].syncId(), identity('f'));
    EXPECT_EQ(records[0].createdMicros(), 9);
    EXPECT_EQ(records[2].values().value(BodyMetric::weight), 79.5);
    EXPECT_TRUE(text()->contains(R"("nextId":5)"));
}

TEST_F(MeasurementJournalTest, SyncRefusesAChangedJournalOrAForeignIdentity) {
    await(journal.add(given({2024, 3, 5}, 80)));
    const MeasurementsByIdentity previous = await(journal.syncRecords());
    await(journal.add(given({2024, 3, 6}, 81)));
    const QString before = *text();
    const BodyMeasurement record = previous[0].second;

    // States that do not match a journal of two records: the one read before the second was added,
    // an empty one, and one that has the right length but names a single record twice.
    const MeasurementsByIdentity stale[] = {
        previous,
        {},
        {{previous[0].first, record}, {previous[0].first, record}},
    };
    for (const MeasurementsByIdentity& expected : stale)
        EXPECT_EQ(failureOf<StateError>(journal.applySynced(expected, {})),
                  "Журнал замеров изменился");

    const MeasurementsByIdentity current = await(journal.syncRecords());
    // Here the number of records and both identities are right and only one weight differs, so the
    // content has to be compared as well.
    const MeasurementsByIdentity edited = {
        {current[0].first, measured(1, {2024, 3, 5}, 80.5, {.createdMicros = now})},
        {current[1].first, current[1].second}};
    EXPECT_EQ(failureOf<StateError>(journal.applySynced(edited, current)),
              "Журнал замеров изменился");
    // The expected state is correct now and the new one is at fault: too short an identity, one in
    // capitals, and one that already occurs in the same list.
    for (const QString& key : {QString("ABC"), identity('A'), current[0].first}) {
        const MeasurementsByIdentity next = {{current[0].first, record}, {key, record}};
        EXPECT_EQ(failureOf<FormatError>(journal.applySynced(current, next)),
                  "Синхронизация передала замер с недопустимым идентификатором");
    }
    EXPECT_EQ(text(), before);
}

TEST_F(MeasurementJournalTest, TheWeightOfADayIsTheNewestOnOrBeforeIt) {
    // Three records share 5 March. The one with the latest creation time counts, 81.5 from record
    // 2, and not the one with the highest id: record 5 has no creation time and ranks last.
    put(document(9, {stored(4, 10, "79.0"), stored(2, 5, "81.5", R"(,"createdMicros":5)"),
                     stored(3, 5, "82.0", R"(,"createdMicros":4)"), stored(5, 5, "83.0"),
                     stored(1, 1, "80.0")}));
    // A record counts from the first moment of its day, whatever the time asked about, and holds
    // until the day of the next one. Before the first record there is no weight.
    const struct {
        const char* at;
        std::optional<double> weight;
    } cases[] = {
        {"2024-02-29T23:59:59", std::nullopt}, {"2024-03-01T00:00:00", 80.0},
        {"2024-03-04T23:00:00", 80.0},         {"2024-03-05T08:00:00", 81.5},
        {"2024-03-09T12:00:00", 81.5},         {"2024-03-10T00:00:00", 79.0},
        {"2025-01-01T00:00:00", 79.0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(await(journal.weightOn(instant(test.at))), test.weight) << test.at;
}

TEST_F(MeasurementJournalTest, AnOperationKeepsTheScopeItWasAskedInAcrossAChangeOfAccount) {
    put(document(2, {stored(1, 1, "70.0")}), "scope-b");
    // From here on the store holds its calls back, so the operations below are all asked for
    // before the first one can finish.
    const Completer<> gate = secure->hold();
    // A load has started and waits for the store, with an addition behind it, when the account
    // changes.
    const Task<QList<BodyMeasurement>> running = journal.load();
    const Task<QList<BodyMeasurement>> inA = journal.add(given({2024, 3, 5}, 80));
    setActiveRecordScope("scope-b");
    // Asked for after the change of account, so it belongs to scope-b, although it waits behind
    // work for scope-a in the same journal.
    const Task<QList<BodyMeasurement>> inB = journal.add(given({2024, 3, 6}, 81));
    const Task<QList<BodyMeasurement>> loadB = journal.load();
    drainEvents();
    EXPECT_FALSE(inA.isDone());
    // Holding ends before the gate opens, so that the operations queued behind the first read are
    // not held in turn.
    secure->stopHolding();
    gate.complete();

    EXPECT_TRUE(await(running).isEmpty());
    // Had the scope been looked up when the addition ran, the record would have gone to scope-b,
    // which was active by then.
    EXPECT_EQ(ids(await(inA)), QList<qint64>{1});
    EXPECT_EQ(ids(await(inB)), (QList<qint64>{2, 1}));
    // The load was asked for after the addition, so it sees both records.
    EXPECT_EQ(await(loadB), await(inB));
    EXPECT_TRUE(text("scope-a")->contains(R"("nextId":2)"));
    EXPECT_TRUE(text("scope-b")->contains(R"("nextId":3)"));
    EXPECT_EQ(ids(await(journal.load())), (QList<qint64>{2, 1}));
}

TEST_F(MeasurementJournalTest, OperationsWaitForTheScopedLockThatSyncTakes) {
    // Stands for a sync that has taken the journal's lock and has not finished; completing it lets
    // the lock go.
    Completer<> syncing;
    const Task<> locked = withBrowserRecordLock(MeasurementJournal::lockName,
                                                [&]() -> Task<> { co_await syncing.task(); });
    const Task<QList<BodyMeasurement>> adding = journal.add(given({2024, 3, 5}, 80));
    // Another account's lock is another lock.
    const ScopedRecordScope other("scope-c");
    const Task<QList<BodyMeasurement>> elsewhere = journal.load();
    drainEvents();
    EXPECT_FALSE(adding.isDone());
    EXPECT_FALSE(elsewhere.isDone()) << "the instance's chain keeps the order of requests";
    syncing.complete();
    // Waits for the lock's holder first; then the addition and, behind it in the same journal, the
    // load can finish.
    await(locked);
    EXPECT_EQ(await(adding).size(), 1);
    EXPECT_TRUE(await(elsewhere).isEmpty());
}

TEST_F(MeasurementJournalTest, RequestsInARowAllStay) {
    // None of the three is awaited before the next is asked for. If two of them read the same
    // document before either wrote, the later write would drop the earlier record and both would
    // use the same id.
    const Task<QList<BodyMeasurement>> first = journal.add(given({2024, 3, 5}, 80));
    const Task<QList<BodyMeasurement>> second = journal.add(given({2024, 3, 5}, 81));
    MeasurementJournal another;
    const Task<QList<BodyMeasurement>> third = another.add(given({2024, 3, 5}, 82));
    await(first);
    await(second);
    await(third);
    // The order is left open, as the records share a day and the second journal's turn is not
    // fixed.
    EXPECT_THAT(ids(await(journal.load())), testing::UnorderedElementsAre(1, 2, 3));
}

TEST_F(MeasurementJournalTest, ReadsWhatOthersWroteMeanwhile) {
    await(journal.add(given({2024, 3, 5}, 80)));
    EXPECT_EQ(await(journal.load()).size(), 1);
    // Written by another journal after the first has loaded. The first must read the store again
    // and not answer from its earlier result.
    await(MeasurementJournal().add(given({2024, 3, 6}, 81)));
    EXPECT_EQ(await(journal.load()).size(), 2);
    // Valid JSON, but without a version. The good read before it must not hide the damage.
    put("{}");
    EXPECT_EQ(failureOf<FormatError>(journal.load()), damaged);
}

TEST_F(MeasurementJournalTest, StoreFailuresPassThroughAndTheNextOperationRuns) {
    await(journal.add(given({2024, 3, 5}, 80)));
    const QString before = *text();
    secure->failWrites = true;
    // The store's own error comes through unchanged, not as a damaged journal, since a user told
    // of damage might set a sound document aside.
    EXPECT_EQ(failureOf<PlatformError>(journal.add(given({2024, 3, 6}, 81))),
              "Хранилище недоступно");
    secure->failWrites = false;
    secure->failReads = true;
    EXPECT_EQ(failureOf<PlatformError>(journal.load()), "Хранилище недоступно");
    secure->failReads = false;
    EXPECT_EQ(text(), before);
    // The failed addition used up no id, so this one gets 2. It also shows that a failure does not
    // block the operations that follow in the same journal.
    EXPECT_EQ(ids(await(journal.add(given({2024, 3, 6}, 81)))), (QList<qint64>{2, 1}));
}

TEST_F(MeasurementJournalTest, TellsOfEveryWriteAndOfNothingElse) {
    EXPECT_EQ(journal.changed().value(), 0);
    // This counter is shared beyond one journal and other tests may have raised it, so only the
    // difference is checked. The journal's own counter starts at 0.
    const int personal = personalWrites().value();
    await(journal.add(given({2024, 3, 5}, 80)));
    await(journal.load());
    await(journal.syncRecords());
    // Of the three calls, only the addition wrote; neither the load nor the read for sync counts.
    EXPECT_EQ(journal.changed().value(), 1);
    EXPECT_EQ(personalWrites().value(), personal + 1);
    const BodyMeasurement record = await(journal.load())[0];
    await(journal.deleteEntry(record));
    EXPECT_EQ(journal.changed().value(), 2);
}

} // namespace
} // namespace veltram::test
