/*
 * Checks how lab check marks are kept in the secure store: one record per account, scenario and
 * check, holding the mark's name. Calls to LabCheckMarks are awaited, so the fake store is
 * inspected only after a write has finished. Having no mark is the absence of a record, not a
 * stored value.
 */
#include "references/lab_check_marks.h"

#include "data/browser_records.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using testing::IsEmpty;

class LabCheckMarksTest : public testing::Test {
protected:
    ScopedFakeSecureStore store;
    ScopedRecordScope scope;
};

TEST_F(LabCheckMarksTest, NothingStoredReadsAsNoMark) {
    for (const LabScenario& scenario : labScenarios())
        for (const LabSection& section : scenario.sections)
            for (const LabCheck& check : section.checks)
                EXPECT_EQ(await(LabCheckMarks::read(scenario.id, check.id)), LabMark::none);
}

TEST_F(LabCheckMarksTest, KeepsOneMarkPerScenarioAndCheck) {
    // Writing a mark has to raise this counter; the test checks only that it rises, not by how
    // much.
    const int writesBefore = personalWrites().value();
    await(LabCheckMarks::write("before", "cbc", LabMark::done));

    EXPECT_EQ(store->records.at("veltram.lab_check.v1.before.cbc"), "done");
    EXPECT_EQ(await(LabCheckMarks::read("before", "cbc")), LabMark::done);
    EXPECT_EQ(await(LabCheckMarks::read("during", "cbc")), LabMark::none);
    EXPECT_GT(personalWrites().value(), writesBefore);

    // Writing `none` deletes the record, which leaves the store empty.
    await(LabCheckMarks::write("before", "cbc", LabMark::none));
    EXPECT_THAT(store->records, IsEmpty());
}

TEST_F(LabCheckMarksTest, AnythingButAMarkNameReadsAsNoMark) {
    // Stored text is matched exactly: another case or a leading space gives no mark instead of an
    // error.
    for (const QString text : {"Готово", "DONE", "", "none", " done"}) {
        store->records["veltram.lab_check.v1.trt.initialTestosterone"] = text;
        EXPECT_EQ(await(LabCheckMarks::read("trt", "initialTestosterone")), LabMark::none)
            << text.toStdString();
    }
}

TEST_F(LabCheckMarksTest, EachAccountHasItsOwnMarks) {
    await(LabCheckMarks::write("trt", "followupCbc", LabMark::planned));
    {
        // Inside the block the keys gain the prefix "veltram.profile.a1b2."; once it ends, the
        // outer account's mark is read back unchanged.
        const ScopedRecordScope other("a1b2");
        EXPECT_EQ(await(LabCheckMarks::read("trt", "followupCbc")), LabMark::none);
        await(LabCheckMarks::write("trt", "followupCbc", LabMark::discuss));
        EXPECT_EQ(store->records.at("veltram.profile.a1b2.veltram.lab_check.v1.trt.followupCbc"),
                  "discuss");
    }
    EXPECT_EQ(await(LabCheckMarks::read("trt", "followupCbc")), LabMark::planned);
}

TEST_F(LabCheckMarksTest, FailuresOfTheStoreReachTheCaller) {
    store->failReads = true;
    EXPECT_THROW(await(LabCheckMarks::read("before", "cbc")), PlatformError);
    store->failWrites = true;
    EXPECT_THROW(await(LabCheckMarks::write("before", "cbc", LabMark::done)), PlatformError);
    // Clearing a mark is a removal, so it has a failure switch of its own beside the one for
    // writes.
    store->failRemovals = true;
    EXPECT_THROW(await(LabCheckMarks::write("before", "cbc", LabMark::none)), PlatformError);
}

} // namespace
} // namespace veltram::test
