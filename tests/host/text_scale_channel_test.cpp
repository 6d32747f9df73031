/*
 * Joins a TextScaleChannel at the host's end of a messenger pair to the application's
 * SystemTextScale and checks what passes between them. The application asks for the factor once
 * and is told of changes after Refresh; messages travel through the event loop, so each step
 * drains it before looking. Other tests call the channel's method directly or leave the host's end
 * empty.
 */
#include "host/text_scale_channel.h"

#include "engine/channels/messenger_pair.h"
#include "platform/desktop/system_text_scale.h"
#include "tests/support/testing.h"

namespace veltram::host {
namespace {

using test::await;
using test::drainEvents;

/// The program's end with a system whose size the test sets, and the application's end.
class TextScaleChannelTest : public testing::Test {
protected:
    engine::MessengerPair ends;
    // The channel reads this through the captured pointer, so a test changes the system's size by
    // assigning here. It is declared before the channel and therefore outlives it.
    std::optional<double> system = 1.25;
    TextScaleChannel program{*ends.host, [this] { return system; }};
};

TEST_F(TextScaleChannelTest, TheApplicationTakesTheSystemsSizeAndItsChanges) {
    const std::shared_ptr<platform::SystemTextScale> scale = platform::channelTextScale(*ends.app);
    std::vector<qreal> told;
    scale->follow([&](qreal factor) { told.push_back(factor); });
    EXPECT_EQ(scale->factor(), 1) << "until the program has answered";
    drainEvents();
    EXPECT_EQ(scale->factor(), 1.25);

    system = 1.5;
    program.Refresh();
    drainEvents();
    EXPECT_EQ(scale->factor(), 1.5);
    program.Refresh();
    drainEvents();
    EXPECT_EQ(told, (std::vector<qreal>{1.25, 1.5})) << "the same size again tells nothing";

    // Nothing the program could not mean reaches the text.
    system = std::nullopt;
    program.Refresh();
    drainEvents();
    EXPECT_EQ(scale->factor(), 1.5);
    // Sent past TextScaleChannel to reach the application with a string, a factor far too large
    // and no value at all; each leaves 1.5 in place.
    const engine::MethodChannel toApplication(*ends.host, "veltram/text_scale");
    for (const engine::Value& odd : {engine::Value("1.75"), engine::Value(40.0), engine::Value()})
        await(toApplication.invokeMethod("changed", odd));
    EXPECT_EQ(scale->factor(), 1.5);
    EXPECT_EQ(told.size(), 2U);
}

TEST_F(TextScaleChannelTest, TheProgramAnswersWithTheSizeOfTheMomentOrNothing) {
    const engine::MethodChannel channel(*ends.app, "veltram/text_scale");
    EXPECT_EQ(await(channel.invokeMethod("factor")).getIf<double>() != nullptr, true);
    // The size is read anew for each call, so no Refresh is needed before asking.
    system = 2.25;
    EXPECT_EQ(*await(channel.invokeMethod("factor")).getIf<double>(), 2.25);
    system = std::nullopt;
    EXPECT_EQ(await(channel.invokeMethod("factor")).getIf<double>(), nullptr);
    EXPECT_THROW(await(channel.invokeMethod("other")), MissingPluginError);
}

TEST(TextScaleChannelWithoutProgram, LeavesTheTextAtItsSize) {
    engine::MessengerPair ends;
    const std::shared_ptr<platform::SystemTextScale> scale = platform::channelTextScale(*ends.app);
    drainEvents();
    EXPECT_EQ(scale->factor(), 1);
}

} // namespace
} // namespace veltram::host
