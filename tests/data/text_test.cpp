/*
 * Checks trimming, collapsing and the blank test on runs that mix ASCII white space with the
 * no-break space, em space, line separator and U+FEFF.
 */
#include "data/text.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

TEST(Text, WhiteSpaceIncludesTheInvisibleKinds) {
    const QString space = " \t\r\n\u00a0\u2003\u2028\ufeff";
    const QString text = space + "жим" + space + "лёжа" + space;
    // Trimming leaves the run between the words untouched; only collapsing turns it into one
    // space.
    EXPECT_EQ(trim(text), "жим" + space + "лёжа");
    EXPECT_EQ(collapseWhiteSpace(text), "жим лёжа");
    EXPECT_FALSE(isBlank(text));

    EXPECT_EQ(trim(space), "");
    EXPECT_TRUE(isBlank(space));
    EXPECT_TRUE(isBlank({}));
}

} // namespace
} // namespace veltram::test
