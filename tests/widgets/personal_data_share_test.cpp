#include "widgets/personal_data_share.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

TEST(PersonalDataShare, PacksWholeBlocksUnderTheTitle) {
    EXPECT_EQ(personalDataMessages("Итоги", {" первый \n", "", "второй"}),
              QStringList{"Итоги\n\nпервый\n\nвторой"});
    EXPECT_TRUE(personalDataMessages("Итоги", {"", " \n "}).isEmpty());

    // Two blocks that do not fit one part together go to two, each named.
    const QString half(2000, u'а');
    EXPECT_EQ(personalDataMessages("Итоги", {half, half}),
              (QStringList{"Итоги · часть 1 из 2\n\n" + half, "Итоги · часть 2 из 2\n\n" + half}));
    // With the blank line between them, 3,900 characters exactly still make one part.
    const QString fits(1949, u'б');
    EXPECT_EQ(personalDataMessages("И", {fits, fits}).size(), 1);
    EXPECT_EQ(personalDataMessages("И", {fits, fits + u'б'}).size(), 2);
}

TEST(PersonalDataShare, CutsALongBlockAtALineBreakOrASpace) {
    const QString line(3000, u'в');
    const QString rest(1500, u'г');
    EXPECT_EQ(personalDataMessages("T", {line + '\n' + rest}),
              (QStringList{"T · часть 1 из 2\n\n" + line, "T · часть 2 из 2\n\n" + rest}));

    // Without either in the second half the cut falls at 3,900, never inside a surrogate pair.
    const QString emoji = QString::fromUcs4(U"\U0001F4AA");
    const QString word = QString(3899, u'д') + emoji + "е";
    const QStringList parts = personalDataMessages("T", {word});
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], "T · часть 1 из 2\n\n" + QString(3899, u'д'));
    EXPECT_EQ(parts[1], "T · часть 2 из 2\n\n" + emoji + "е");
}

} // namespace
} // namespace veltram::test
