/*
 * Checks how applySynced replaces the journal's plans with the outcome of a sync. Each test stores
 * plans, passes the base that sync started from and the plans it ended with, and looks at the
 * returned plans, the file or both. The journal has to match the base, apart from reminder
 * settings, or the call is refused. Refusals are compared by their exact sentence, and the file's
 * bytes must stay the same.
 */
#include "tests/medications/peptide_journal_fixture.h"

namespace veltram::test {
namespace {

using PeptideJournalSyncTest = PeptideJournalTest;

/// The plans by their own ids, in their order.
PeptidePlansById byId(const QList<PeptidePlan>& plans) {
    PeptidePlansById entries;
    for (const PeptidePlan& plan : plans)
        entries.append({plan.id(), plan});
    return entries;
}

PeptidePlan named(qint64 id, const QString& name) {
    PeptidePlan::Fields fields = planFields(id);
    fields.name = name;
    return PeptidePlan(fields);
}

TEST_F(PeptideJournalSyncTest, PutsTheSyncedPlansInPlaceOfWhatSyncSaw) {
    put({plan(1), plan(2), plan(3)});
    const PeptidePlansById base = byId(await(journal->load()));
    const PeptidePlansById synced =
        byId({named(3, "Изменена"), plan(1), named(5, "Новая"), named(4, "Ещё одна")});

    const auto plans = await(journal->applySynced(base, synced));
    // Plans already in the journal keep its order, so 1 stays ahead of 3 although sync lists 3
    // first. Plan 2 is missing from the synced set and goes; the new 5 and 4 follow in the order
    // sync gave them.
    EXPECT_EQ(textOf(plans),
              textOf({plan(1), named(3, "Изменена"), named(5, "Новая"), named(4, "Ещё одна")}));
    EXPECT_EQ(stored(), textOf(plans));
}

TEST_F(PeptideJournalSyncTest, RefusesWhenTheJournalChangedSinceSyncSawIt) {
    PeptidePlan::Fields withReminders = planFields(2);
    withReminders.reminderDays = 3;
    put({plan(1), PeptidePlan(withReminders)});
    // The reminder settings stay on the device, so sync saw the same plans.
    const PeptidePlansById seen = byId({plan(1), plan(2)});
    const PeptidePlansById synced = byId({plan(1)});
    const QByteArray before = file().value();

    // Against the stored plans 1 and 2, these bases lack plan 2, give it another name, hold 3 in
    // its place, or hold 3 as well.
    const PeptidePlansById changed[] = {
        byId({plan(1)}),
        byId({plan(1), named(2, "Другая")}),
        byId({plan(1), plan(3)}),
        byId({plan(1), plan(2), plan(3)}),
    };
    for (const PeptidePlansById& base : changed) {
        EXPECT_EQ(failureOf<StateError>(journal->applySynced(base, synced)), "Журнал изменился");
        EXPECT_EQ(file(), before);
    }
    // The same synced plans pass with a matching base, so the refusals above came from the base
    // alone.
    EXPECT_EQ(textOf(await(journal->applySynced(seen, synced))), textOf(QList{plan(1)}));
}

TEST_F(PeptideJournalSyncTest, ChecksEverySyncedPlanBeforeItWritesAnything) {
    put({plan(1)});
    const PeptidePlansById base = byId({plan(1)});
    const QByteArray before = file().value();

    PeptidePlan::Fields sameMinute = planFields(2);
    // 08:00:00 and 08:00:30 fall in the same minute, for which a plan allows one record.
    sameMinute.records = {dose(local(2026, 3, 9, 8)), dose(local(2026, 3, 9, 8, 0, 30))};
    PeptidePlan::Fields disordered = planFields(3);
    disordered.plannedDates = QList{local(2026, 3, 8), local(2026, 3, 1)};
    // An entry's number has to equal its plan's id and may occur once: 7 with plan 1 fails, and so
    // does 1 given twice. Where a bad plan stands beside a good one, the good one must not reach
    // the file either.
    const std::pair<PeptidePlansById, QString> refused[] = {
        {byId({plan(1), named(2, "  ")}), "Укажите название"},
        {byId({named(1, ""), plan(2)}), "Укажите название"},
        {byId({plan(1), PeptidePlan(sameMinute)}), "На эту дату и время уже есть запись"},
        {byId({PeptidePlan(disordered)}), "В календаре схемы повторяются или перепутаны даты"},
        {{{7, plan(1)}}, "Схема из синхронизации не совпадает со своим номером"},
        {{{1, plan(1)}, {1, named(1, "Вторая")}},
         "Схема из синхронизации не совпадает со своим номером"},
    };
    for (const auto& [synced, message] : refused) {
        // Catches the common Error because the refusals differ in type: a repeated minute is a
        // StateError, a blank name an ArgumentError.
        try {
            await(journal->applySynced(base, synced));
            ADD_FAILURE() << "applied: " << message;
        } catch (const Error& failure) {
            EXPECT_EQ(failure.message(), message);
        }
        EXPECT_EQ(file(), before) << message;
    }
    // Nothing was left behind that would keep the journal from being read or synced again.
    EXPECT_EQ(textOf(await(journal->applySynced(base, byId({plan(2)})))), textOf(QList{plan(2)}));
}

TEST_F(PeptideJournalSyncTest, KeepsTheReminderSettingsOfThisDevice) {
    const QList<Instant> dates = {local(2026, 3, 1, 8), local(2026, 3, 8, 8)};
    PeptidePlan::Fields everyFewDays = planFields(1);
    everyFewDays.reminderDays = 2;
    everyFewDays.reminderStart = local(2026, 3, 2, 7);
    PeptidePlan::Fields fromStart = planFields(2);
    fromStart.reminderDays = 3;
    PeptidePlan::Fields onDates = schedule(3, dates).fields();
    onDates.remindOnPlannedDates = true;
    PeptidePlan::Fields onMovedDates = schedule(4, dates).fields();
    onMovedDates.remindOnPlannedDates = true;
    PeptidePlan::Fields onStoppedDates = schedule(5, dates).fields();
    onStoppedDates.remindOnPlannedDates = true;
    const QList<PeptidePlan> onDevice = {PeptidePlan(everyFewDays), PeptidePlan(fromStart),
                                         PeptidePlan(onDates), PeptidePlan(onMovedDates),
                                         PeptidePlan(onStoppedDates)};
    put(onDevice);

    PeptidePlan::Fields moved = schedule(4, dates).fields();
    // The second date moves from 08:00 to 09:00 on 8 March, so the calendar is no longer the one
    // this device's reminders were set for.
    moved.plannedDates =
        QList{dates[0], onDevice.at(3).plannedDates()->at(1) + std::chrono::hours(1)};
    PeptidePlan::Fields stopped = schedule(5, dates).fields();
    stopped.scheduleEnabled = false;
    const auto plans = await(
        journal->applySynced(byId(onDevice), byId({named(1, "Утро"), plan(2), schedule(3, dates),
                                                   PeptidePlan(moved), PeptidePlan(stopped)})));

    ASSERT_EQ(plans.size(), 5);
    EXPECT_EQ(plans[0].name(), "Утро");
    EXPECT_EQ(plans[0].reminderDays(), 2);
    EXPECT_EQ(plans[0].reminderStart(), local(2026, 3, 2, 7));
    EXPECT_EQ(plans[1].reminderDays(), 3);
    // The device had reminder days but no reminder start, so the start of the plan is filled in.
    EXPECT_EQ(plans[1].reminderStart(), plans[1].start());
    EXPECT_TRUE(plans[2].remindOnPlannedDates());
    // Reminders on planned dates are dropped when sync changes the dates or, as for the last plan,
    // switches the schedule off. The third plan, with both unchanged, keeps them.
    EXPECT_FALSE(plans[3].remindOnPlannedDates());
    EXPECT_FALSE(plans[3].reminderDays());
    EXPECT_FALSE(plans[4].remindOnPlannedDates());
    EXPECT_EQ(stored(), textOf(plans));

    // Without reminders of its own, the local plan leaves the synced one as it came.
    EXPECT_EQ(textOf(preserveReminders(plan(9), plan(9))), textOf(plan(9)));
}

} // namespace
} // namespace veltram::test
