#pragma once

#include "data/identifiers.h"
#include "platform/files.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/workout_journal.h"

namespace veltram::test {

using namespace std::chrono_literals;

/// A journal in a real temporary folder, with a clock that stands still.
class WorkoutJournalTest : public testing::Test {
protected:
    static QString fileNameOf(const WorkoutSession& session) {
        return "session-" + contentKey(session.id()) + ".json";
    }

    /// A workout of one hour that has not been stored.
    static WorkoutSession finishedWorkout(const QString& start = "2025-02-01T10:00Z") {
        return workout().copyWith({.startedAt = instant(start), .finishedAt = instant(start) + 1h});
    }

    QString draftText() {
        const auto draft = await(journal->draft());
        return draft ? textOf(*draft) : "(none)";
    }

    QString historyText() { return textOf(await(journal->readHistory()).sessions); }

    WorkoutSession saveAndFinish(const WorkoutSession& draft) {
        await(journal->saveDraft(draft));
        return await(journal->finish(draft));
    }

    QString folder() const {
        return paths->applicationSupport + '/' + browserRecordKey("workouts-v1");
    }

    void putFile(const QString& name, const QByteArray& content) const {
        platform::createPrivateFolder(folder());
        platform::writeFileAtomically(folder() + '/' + name, content);
    }

    /// Stores a finished workout behind the journal's back.
    WorkoutSession put(const WorkoutSession& record) const {
        putFile(fileNameOf(record), textOf(record).toUtf8());
        return record;
    }

    /// The content of the folder by file name, without the lock file.
    std::map<QString, QString> files() const {
        std::map<QString, QString> all;
        for (const QString& name : platform::listFiles(folder()))
            all[name] = QString::fromUtf8(platform::readFile(folder() + '/' + name).value());
        all.erase("journal.lock");
        return all;
    }

    int draftChanges() const { return journal->draftChanged().value(); }
    int personalChanges() const { return personalWrites().value() - m_personalWritesBefore; }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeClock clock;
    /// The application's journal for this test alone: it sees no other test's operations.
    platform::ScopedService<WorkoutJournal> journal;

private:
    int m_personalWritesBefore = personalWrites().value();
};

} // namespace veltram::test
