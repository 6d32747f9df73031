/*
 * Checks the form of new record ids and the hash used as a content key.
 */
#include "data/identifiers.h"

#include "tests/support/fake_random_source.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

TEST(Identifiers, RecordIdIsSixteenBytesInHexadecimal) {
    // The fake hands out the bytes 0 to 15 in order, which makes the id predictable.
    const ScopedFakeRandomSource random;
    EXPECT_EQ(newRecordId(), "000102030405060708090a0b0c0d0e0f");
}

TEST(Identifiers, RecordIdsDiffer) {
    EXPECT_NE(newRecordId(), newRecordId());
}

TEST(Identifiers, ContentKeyIsTheSha256OfUtf8) {
    EXPECT_EQ(contentKey("жим"),
              "6b13b37f9e95abf9ac526867012b9b1c512c8e18b9d9e8b7959b7d03d49a8395");
}

} // namespace
} // namespace veltram::test
