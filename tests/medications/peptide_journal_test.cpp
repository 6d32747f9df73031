/*
 * Exercises the journal's operations against a document on disk, from the first save to setting a
 * damaged document aside. A test typically stores plans, keeps a copy of the file's bytes, tries
 * calls that must be refused, and compares the bytes to show that a refusal wrote nothing. Calls
 * that act on something seen earlier take that plan or moment and are refused if the journal has
 * moved on. Operations take effect in the order they were asked for, even when none has been
 * awaited yet.
 */
#include "tests/medications/peptide_journal_fixture.h"

#include "tests/support/damaged_files.h"

#include <functional>

namespace veltram::test {
namespace {

using namespace std::chrono;

// The same sentence stands for broken text, an unknown version and a stored plan that breaks a
// rule.
constexpr auto unreadable = "Не удалось прочитать журнал введений";

TEST_F(PeptideJournalTest, StartsEmptyAndCreatesTheDocumentWithTheFirstPlan) {
    // Loading without a document gives an empty list, and it must neither create the file nor
    // count as a change.
    EXPECT_EQ(stored(), "[]");
    EXPECT_FALSE(file());
    EXPECT_EQ(personalChanges(), 0);

    PeptidePlan::Fields fields = planFields(3);
    // The five microseconds must survive storage: "at" below counts microseconds since 1970 and
    // ends in 000005.
    fields.records = {dose(local(2026, 3, 9, 8, 30) + microseconds(5))};
    const PeptidePlan first(fields);
    EXPECT_EQ(textOf(await(journal->savePlan(first))), '[' + textOf(first) + ']');
    // The whole text is compared, so another key order or a number written differently fails here.
    // Unset values such as penUnits are written as null, while the planned dates, their label and
    // their reminder flag are left out.
    EXPECT_EQ(QString::fromUtf8(file().value()),
              R"({"version":1,"plans":[{"id":3,"name":"BPC-157","kind":"peptide",)"
              R"("profileId":"bpc-157","halfLifeHours":null,"dose":0.25,"unit":"mg",)"
              R"("penUnits":null,"start":"2026-03-01T09:00:00.000","intervalDays":1,)"
              R"("scheduleEnabled":true,"reminderDays":null,"reminderStart":null,)"
              R"("records":[{"at":1773041400000005,"amount":0.25,"unit":"mg",)"
              R"("penUnits":null}]}]})");
    EXPECT_EQ(personalChanges(), 1);

    // Read and written again, the document stays as it is to the byte.
    const QByteArray written = file().value();
    await(journal->savePlan(first));
    EXPECT_EQ(file(), written);
    EXPECT_EQ(stored(), '[' + textOf(first) + ']');
}

TEST_F(PeptideJournalTest, RefusesADamagedDocumentInEveryOperationAndNeverWritesOverIt) {
    const QString good = textOf(plan(1));
    PeptidePlan::Fields disordered = planFields(2);
    disordered.plannedDates = QList{local(2026, 3, 8), local(2026, 3, 1)};
    // The damage ranges from broken text to documents that decode but break a rule: a missing,
    // unknown or textual version, the same plan twice, dates out of order, an unknown unit, an id
    // of 0. Loading therefore has to check the plans as well as parse them.
    const QByteArray documents[] = {
        "",
        "{\"version\":1,\"plans\":[",
        "\xff\xfe{}",
        "[]",
        R"({"plans":[]})",
        R"({"version":2,"plans":[]})",
        R"({"version":"1","plans":[]})",
        R"({"version":1,"plans":{}})",
        R"({"version":1,"plans":[7]})",
        ("{\"version\":1,\"plans\":[" + good + ',' + good + "]}").toUtf8(),
        ("{\"version\":1,\"plans\":[" + textOf(PeptidePlan(disordered)) + "]}").toUtf8(),
        ("{\"version\":1,\"plans\":[" + QString(good).replace("\"mg\"", "\"g\"") + "]}").toUtf8(),
        ("{\"version\":1,\"plans\":[" + QString(good).replace("\"id\":1", "\"id\":0") + "]}")
            .toUtf8(),
    };
    // Wrapped in functions so that each call starts anew for every document. Replacing a dose that
    // is not there would otherwise be a StateError, and an empty sync has no plans to write, yet
    // both must report the damage.
    const std::function<Task<QList<PeptidePlan>>()> operations[] = {
        [&] { return journal->load(); },
        [&] { return journal->addDose(1, dose(local(2026, 3, 10, 8))); },
        [&] { return journal->replaceDose(1, local(2026, 3, 9), dose(local(2026, 3, 10, 8))); },
        [&] { return journal->changeEntry(plan(1), std::nullopt, false); },
        [&] { return journal->changeEntry(plan(5), std::nullopt, true); },
        [&] { return journal->savePlan(plan(5)); },
        [&] { return journal->importSchedules({schedule(6, {local(2026, 4, 1)})}); },
        [&] { return journal->applySynced({}, {}); },
    };
    for (const QByteArray& document : documents) {
        putFile(document);
        for (const auto& operation : operations)
            EXPECT_EQ(failureOf<FormatError>(operation()), unreadable) << document.toStdString();
        // Comparing the whole folder also catches a temporary or set-aside file left beside the
        // document.
        EXPECT_EQ(files(), (std::map<QString, QByteArray>{{"journal.json", document}}));
    }
    EXPECT_EQ(personalChanges(), 0);
}

TEST_F(PeptideJournalTest, SetsADamagedDocumentAsideOnlyWhenAskedAndOnlyWhileItIsDamaged) {
    // There is no document yet, so there is nothing to set aside and no name to return.
    EXPECT_FALSE(await(journal->setAsideDamaged()));
    await(journal->savePlan(plan(1)));
    const QByteArray readable = file().value();
    EXPECT_FALSE(await(journal->setAsideDamaged()));
    EXPECT_EQ(files(), (std::map<QString, QByteArray>{{"journal.json", readable}}));

    // Cutting the last byte removes the closing brace, so the text no longer decodes.
    const QByteArray damaged = readable.left(readable.size() - 1);
    putFile(damaged);
    EXPECT_TRUE(await(journal->setAsideDamaged()));
    const auto left = files();
    // A single file remains, so the document was moved to its new name and not copied.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.begin()->first.startsWith("journal.json."));
    EXPECT_TRUE(left.begin()->first.endsWith(".damaged"));
    EXPECT_EQ(left.begin()->second, damaged);

    EXPECT_EQ(stored(), "[]");
    await(journal->savePlan(plan(2)));
    EXPECT_EQ(stored(), '[' + textOf(plan(2)) + ']');
    // The new journal and the damaged document lie side by side; saving does not clear away what
    // was set aside.
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(PeptideJournalTest, EveryKindOfDamageIsSaidKeptAndSetAsideAsItStands) {
    await(journal->savePlan(plan(1)));
    const QByteArray good = file().value();
    const QString path = folder() + "/journal.json";
    for (const auto& [damage, name] : damageCases) {
        // Each round needs an empty folder, because the one before left a set-aside entry and a
        // new journal in it.
        QDir(folder()).removeRecursively();
        platform::createPrivateFolder(folder());
        putDamage(path, damage, good, R"({"version":1,"plans":{}})");
        // The damage may be a folder, a fifo or a link, so the comparison is of what stands at the
        // path and not just of a file's bytes.
        const QString before = standing(path);

        const QString failure = [&] {
            try {
                await(journal->load());
            } catch (const Error& error) {
                return error.message();
            }
            // This text matches none of the expected sentences, so a load that unexpectedly
            // succeeds fails the comparison below.
            return QString("(read)");
        }();
        // These three cannot be read as an ordinary file and get a sentence that names the cause.
        // The other kinds of damage get the journal's general one.
        const std::map<Damage, QString> sentences{
            {Damage::unreadable, "Не удалось прочитать файл: ссылка ведёт по кругу"},
            {Damage::folder, "Не удалось прочитать файл: на месте файла папка или другой объект"},
            {Damage::fifo, "Не удалось прочитать файл: на месте файла папка или другой объект"},
        };
        EXPECT_EQ(failure, sentences.contains(damage) ? sentences.at(damage) : unreadable) << name;
        EXPECT_EQ(standing(path), before) << name;

        const std::optional<QString> aside = await(journal->setAsideDamaged());
        ASSERT_TRUE(aside) << name;
        EXPECT_TRUE(aside->startsWith("journal.json.") && aside->endsWith(".damaged")) << name;
        // The returned name is relative to the journal's folder, so the folder has to be put in
        // front of it.
        EXPECT_EQ(standing(folder() + '/' + *aside), before) << name;
        EXPECT_EQ(standing(path), "(nothing)") << name;
        EXPECT_TRUE(await(journal->load()).isEmpty()) << name;
        await(journal->savePlan(plan(2)));
        EXPECT_EQ(stored(), '[' + textOf(plan(2)) + ']') << name;
    }
}

TEST_F(PeptideJournalTest, AddsADoseTakenUpToNow) {
    await(journal->savePlan(plan(1)));
    // The checks below rely on the journal's clock standing at this moment: a dose at 12:00 is
    // accepted and one at 12:01 is refused.
    const Instant now = local(2026, 3, 10, 12);
    const QList<PeptidePlan> plans = await(journal->addDose(1, dose(now - seconds(30))));
    ASSERT_EQ(plans.at(0).records().size(), 1);
    const QByteArray withDose = file().value();

    EXPECT_EQ(failureOf<ArgumentError>(journal->addDose(1, dose(now + minutes(1)))),
              "Дата введения ещё не наступила");
    // 11:59:10 shares its minute with the stored 11:59:30, so the 20 seconds between them do not
    // make it a separate record.
    EXPECT_EQ(failureOf<StateError>(journal->addDose(1, dose(now - seconds(50)))),
              "На эту дату и время уже есть запись");
    EXPECT_EQ(
        failureOf<ArgumentError>(journal->addDose(1, dose(now - hours(1), 4, PeptideUnit::pen))),
        "Для единиц ручки заведите отдельную схему");
    EXPECT_EQ(failureOf<StateError>(journal->addDose(2, dose(now - hours(1)))),
              "Схема уже удалена");
    // One comparison serves the four refusals above: a future dose, a taken minute, a pen dose in
    // a plan kept in mg, and a plan that does not exist.
    EXPECT_EQ(file(), withDose);

    // Two doses asked for at once both stay: each operation reads what the one before wrote.
    const auto first = journal->addDose(1, dose(now));
    const auto second = journal->addDose(1, dose(now - hours(3)));
    await(first);
    // The three are the doses at 09:00, 11:59:30 and 12:00. Had both operations read the same
    // document, one of the new doses would be missing.
    EXPECT_EQ(await(second).at(0).records().size(), 3);
}

TEST_F(PeptideJournalTest, ReplacesOnlyTheRecordTheCallerSaw) {
    PeptidePlan::Fields fields = planFields();
    fields.records = {dose(local(2026, 3, 9, 8)), dose(local(2026, 3, 8, 8))};
    await(journal->savePlan(PeptidePlan(fields)));

    const auto plans =
        await(journal->replaceDose(1, local(2026, 3, 9, 8), dose(local(2026, 3, 9, 9), 0.5)));
    ASSERT_EQ(plans.at(0).records().size(), 2);
    // Records are kept newest first, so the replaced one of 9 March stays ahead of 8 March.
    EXPECT_EQ(plans.at(0).records().at(0).at(), local(2026, 3, 9, 9));
    EXPECT_EQ(plans.at(0).records().at(0).amount(), 0.5);

    const QByteArray replaced = file().value();
    // The 08:00 record became 09:00 above, so a caller still holding the old moment is refused.
    EXPECT_EQ(failureOf<StateError>(
                  journal->replaceDose(1, local(2026, 3, 9, 8), dose(local(2026, 3, 9, 10)))),
              "Запись уже изменена или удалена");
    // 11 March lies after the clock's 10 March 12:00; replacing a dose is bound by the present
    // just as adding one is.
    EXPECT_EQ(failureOf<ArgumentError>(
                  journal->replaceDose(1, local(2026, 3, 9, 9), dose(local(2026, 3, 11)))),
              "Дата введения ещё не наступила");
    // 8 March 08:00 belongs to the other record, and moving this one there would put two in the
    // same minute.
    EXPECT_EQ(failureOf<StateError>(
                  journal->replaceDose(1, local(2026, 3, 9, 9), dose(local(2026, 3, 8, 8)))),
              "На эту дату и время уже есть запись");
    EXPECT_EQ(file(), replaced);
}

TEST_F(PeptideJournalTest, RemovesAndRestoresAWholePlanOnlyAsTheCallerSawIt) {
    await(journal->savePlan(plan(1)));
    await(journal->savePlan(plan(2)));
    const PeptidePlan seen = await(journal->load()).at(0);

    await(journal->addDose(1, dose(local(2026, 3, 10, 8))));
    // The plan's own fields are the same, but a dose was added after it was loaded. Removing the
    // whole plan now would delete a dose the caller has not seen.
    EXPECT_EQ(failureOf<StateError>(journal->changeEntry(seen, std::nullopt, false)),
              "Схема изменилась");

    const PeptidePlan current = await(journal->load()).at(0);
    EXPECT_EQ(textOf(await(journal->changeEntry(current, std::nullopt, false))),
              '[' + textOf(plan(2)) + ']');
    // A plan that is already gone gives the same refusal as one that has changed.
    EXPECT_EQ(failureOf<StateError>(journal->changeEntry(current, std::nullopt, false)),
              "Схема изменилась");

    // Put back, it comes last.
    EXPECT_EQ(textOf(await(journal->changeEntry(current, std::nullopt, true))),
              textOf(QList{plan(2), current}));
    EXPECT_EQ(failureOf<StateError>(journal->changeEntry(current, std::nullopt, true)),
              "Схема уже существует");

    // Restoring applies the plan's rules too, so a blank name cannot enter the journal by this
    // route.
    PeptidePlan::Fields invalid = planFields(3);
    invalid.name = " ";
    EXPECT_EQ(
        failureOf<ArgumentError>(journal->changeEntry(PeptidePlan(invalid), std::nullopt, true)),
        "Укажите название");
}

TEST_F(PeptideJournalTest, RemovesAndRestoresARecordOnlyWhileThePlanIsAsSeen) {
    const PeptideDose taken = dose(local(2026, 3, 9, 8));
    await(journal->savePlan(plan(1).withRecords({taken})));
    const PeptidePlan seen = await(journal->load()).at(0);

    // Records come and go meanwhile; the plan itself is unchanged.
    await(journal->addDose(1, dose(local(2026, 3, 10, 8))));
    // For a single record the plan is compared without its records: the copy seen holds one and
    // the journal two, and the removal still goes through.
    const auto removed = await(journal->changeEntry(seen, taken, false));
    ASSERT_EQ(removed.at(0).records().size(), 1);
    EXPECT_EQ(removed.at(0).records().at(0).at(), local(2026, 3, 10, 8));
    EXPECT_EQ(failureOf<StateError>(journal->changeEntry(seen, taken, false)),
              "Запись уже изменилась");

    // Another record was entered in the same minute before the undo.
    await(journal->addDose(1, dose(local(2026, 3, 9, 8) + seconds(20), 0.5)));
    EXPECT_EQ(failureOf<StateError>(journal->changeEntry(seen, taken, true)),
              "На эту дату и время уже есть запись");
    await(journal->changeEntry(seen, dose(local(2026, 3, 9, 8) + seconds(20), 0.5), false));
    // The two are the restored dose of 9 March and the one of 10 March.
    EXPECT_EQ(await(journal->changeEntry(seen, taken, true)).at(0).records().size(), 2);

    // The undo of a record does not ask whether its moment has come.
    EXPECT_EQ(
        await(journal->changeEntry(seen, dose(local(2026, 3, 12)), true)).at(0).records().size(),
        3);

    // This time the plan itself changes, its dose going from 0.25 to 0.5, so a record can no
    // longer be removed on the strength of the old view.
    PeptidePlan::Fields edited = planFields();
    edited.dose = 0.5;
    await(journal->savePlan(PeptidePlan(edited)));
    EXPECT_EQ(failureOf<StateError>(journal->changeEntry(seen, taken, false)), "Схема изменилась");
}

TEST_F(PeptideJournalTest, SavesAnEditedPlanInItsPlaceWithTheDosesRecordedMeanwhile) {
    await(journal->savePlan(plan(1)));
    await(journal->savePlan(plan(2)));
    const PeptidePlan opened = await(journal->load()).at(0);
    await(journal->addDose(1, dose(local(2026, 3, 10, 8))));

    // The edit starts from the plan as it was opened, without records. Saving takes the records
    // from the journal, so an old copy cannot erase a dose added meanwhile.
    PeptidePlan::Fields edited = opened.fields();
    edited.name = "BPC-157 · утро";
    edited.reminderDays = 2;
    const auto plans = await(journal->savePlan(PeptidePlan(edited)));
    ASSERT_EQ(plans.size(), 2);
    EXPECT_EQ(plans.at(0).name(), "BPC-157 · утро");
    EXPECT_EQ(plans.at(0).reminderDays(), 2);
    ASSERT_EQ(plans.at(0).records().size(), 1);
    EXPECT_EQ(plans.at(1).id(), 2);

    // An interval of 0 is refused before anything is written, and the earlier edit stays stored.
    edited.intervalDays = 0;
    EXPECT_EQ(failureOf<ArgumentError>(journal->savePlan(PeptidePlan(edited))),
              "Интервал должен быть не меньше одного дня");
    EXPECT_EQ(stored(), textOf(plans));
}

TEST_F(PeptideJournalTest, ImportsSchedulesAllOrNothing) {
    const QList<Instant> dates = {local(2026, 3, 1, 8), local(2026, 3, 8, 8)};
    PeptidePlan::Fields kept = schedule(10, dates).fields();
    // The record and the reminder flag are what a later import of schedule 10 must leave alone.
    kept.records = {dose(local(2026, 3, 1, 8), 125)};
    kept.remindOnPlannedDates = true;
    await(journal->savePlan(PeptidePlan(kept)));
    await(journal->savePlan(plan(11)));
    const QByteArray before = file().value();

    PeptidePlan::Fields disordered = schedule(14, dates).fields();
    disordered.plannedDates = QList{dates[1], dates[0]};
    PeptidePlan::Fields peptide = schedule(12, dates).fields();
    peptide.kind = TrackerKind::peptide;
    PeptidePlan::Fields undated = schedule(13, dates).fields();
    undated.plannedDates.reset();
    // Refused in turn are the same number twice, a schedule without dates, one of the peptide
    // kind, a number taken by a different schedule, a number held by an ordinary plan, and dates
    // out of order. Apart from the peptide one, each group begins with a valid schedule 12, which
    // must not be stored either.
    const std::pair<QList<PeptidePlan>, QString> refused[] = {
        {{schedule(12, dates), schedule(12, dates)}, "Проверьте схемы для сохранения"},
        {{schedule(12, dates), PeptidePlan(undated)}, "Проверьте схемы для сохранения"},
        {{PeptidePlan(peptide)}, "Проверьте схемы для сохранения"},
        {{schedule(12, dates), schedule(10, dates, "medication:Тестостерон/Деканоат")},
         "В журнале уже есть другая схема с этим номером"},
        {{schedule(12, dates), schedule(11, dates)},
         "В журнале уже есть другая схема с этим номером"},
        {{schedule(12, dates), schedule(13, dates), PeptidePlan(disordered)},
         "В календаре схемы повторяются или перепутаны даты"},
    };
    for (const auto& [plans, message] : refused) {
        try {
            await(journal->importSchedules(plans));
            ADD_FAILURE() << "imported: " << message;
        } catch (const Error& failure) {
            EXPECT_EQ(failure.message(), message);
        }
        EXPECT_EQ(file(), before) << message;
    }

    PeptidePlan::Fields update =
        schedule(10, {local(2026, 3, 15, 8), local(2026, 3, 22, 8)}).fields();
    // The import brings a new dose and a reminder interval of its own; the first must be taken
    // over and the second must not.
    update.dose = 250;
    update.reminderDays = 4;
    const auto plans = await(journal->importSchedules({schedule(12, dates), PeptidePlan(update)}));
    ASSERT_EQ(plans.size(), 3);
    const PeptidePlan& updated = plans.at(0);
    EXPECT_EQ(updated.plannedDates(), update.plannedDates);
    EXPECT_EQ(updated.dose(), 250);
    // Dates and dose come from the import, while records and reminder settings stay as the journal
    // had them. Taking the imported 4 days as well would give the plan two reminder modes, which
    // its rules forbid.
    EXPECT_TRUE(updated.remindOnPlannedDates());
    EXPECT_FALSE(updated.reminderDays());
    ASSERT_EQ(updated.records().size(), 1);
    EXPECT_EQ(plans.at(1).id(), 11);
    EXPECT_EQ(textOf(plans.at(2)), textOf(schedule(12, dates)));
    EXPECT_EQ(stored(), textOf(plans));
}

TEST_F(PeptideJournalTest, GoesOnAfterAFailedOperation) {
    // Both operations are asked for before either is awaited. The dose comes first and finds no
    // plan 1; the other way round it would be accepted.
    const auto failing = journal->addDose(1, dose(local(2026, 3, 10, 8)));
    const auto saving = journal->savePlan(plan(1));
    EXPECT_EQ(failureOf<StateError>(failing), "Схема уже удалена");
    EXPECT_EQ(await(saving).size(), 1);
    // The dose that failed before now succeeds, so an earlier error does not cling to later
    // operations.
    EXPECT_EQ(await(journal->addDose(1, dose(local(2026, 3, 10, 8)))).at(0).records().size(), 1);
}

TEST_F(PeptideJournalTest, KeepsEachProfileInAFolderOfItsOwnChosenWhenAskedFor) {
    // Declared outside the block so that a save asked for under one profile can be awaited under
    // another.
    std::optional<Task<QList<PeptidePlan>>> saving;
    {
        const ScopedRecordScope first("profile-one");
        saving = journal->savePlan(plan(1));
    }
    const ScopedRecordScope second("profile-two");
    await(*saving);
    // The save finished while profile-two was current, yet its plan is not here. The folder is
    // settled when the operation is asked for, not when its work completes.
    EXPECT_EQ(stored(), "[]");
    EXPECT_TRUE(platform::fileExists(paths->applicationSupport
                                     + "/veltram.profile.profile-one.peptides-v1/journal.json"));
    {
        const ScopedRecordScope owner("");
        EXPECT_EQ(stored(), "[]");
    }
    const ScopedRecordScope first("profile-one");
    EXPECT_EQ(stored(), '[' + textOf(plan(1)) + ']');
}

} // namespace
} // namespace veltram::test
