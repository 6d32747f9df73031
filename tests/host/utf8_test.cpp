/*
 * Checks that ToUtf8 converts valid UTF-16 and answers broken text or null with an empty string.
 */
#include "host/utf8.h"

#include "tests/support/testing.h"

namespace veltram::host {
namespace {

TEST(ToUtf8, ConvertsValidTextAndRefusesTheRest) {
    const std::u16string longest(32'767, u'a');
    // In the last case 32,766 letters and a pair make 32,768 units; the cut at 32,767 leaves half
    // a pair.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"", ""},
        {u"жим лёжа 🏋", "жим лёжа 🏋"},
        {{u'a', 0xD83C}, ""},
        {{0xD83C, u'a'}, ""},
        {{u'a', 0xDFCB, u'b'}, ""},
        {longest + u"b", std::string(32'767, 'a')},
        {longest.substr(1) + u"🏋", ""}, // the limit cuts the pair in two
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ToUtf8(text.c_str()), expected) << "of length " << text.size();
    EXPECT_EQ(ToUtf8(static_cast<const char16_t*>(nullptr)), "");
}

} // namespace
} // namespace veltram::host
