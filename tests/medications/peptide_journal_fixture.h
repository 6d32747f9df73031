#pragma once

#include "data/browser_records.h"
#include "medications/peptide_journal.h"
#include "platform/files.h"
#include "tests/medications/peptide_samples.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <map>

namespace veltram::test {

/// A journal in a real temporary folder, in a zone with summer time, at 12:00 on 10 March 2026.
class PeptideJournalTest : public testing::Test {
protected:
    PeptideJournalTest() { clock->set(local(2026, 3, 10, 12)); }

    QString folder() const {
        return paths->applicationSupport + '/' + browserRecordKey("peptides-v1");
    }

    void putFile(const QByteArray& content) const {
        platform::createPrivateFolder(folder());
        platform::writeFileAtomically(folder() + "/journal.json", content);
    }

    /// Stores the plans behind the journal's back.
    void put(const QList<PeptidePlan>& plans) const {
        putFile(("{\"version\":1,\"plans\":" + textOf(plans) + '}').toUtf8());
    }

    std::optional<QByteArray> file() const {
        return platform::readFile(folder() + "/journal.json");
    }

    /// The content of the folder by file name, without the lock file.
    std::map<QString, QByteArray> files() const {
        std::map<QString, QByteArray> all;
        for (const QString& name : platform::listFiles(folder()))
            all[name] = platform::readFile(folder() + '/' + name).value();
        all.erase("journal.lock");
        return all;
    }

    QString stored() { return textOf(await(journal->load())); }

    int personalChanges() const { return personalWrites().value() - m_personalWritesBefore; }

    ScopedTimeZone zone{"Europe/Berlin"};
    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeClock clock;
    /// The application's journal for this test alone.
    platform::ScopedService<PeptideJournal> journal;

private:
    int m_personalWritesBefore = personalWrites().value();
};

} // namespace veltram::test
