#include "engine/channels/method_channel.h"

#include "engine/channels/messenger_pair.h"
#include "tests/support/testing.h"

namespace veltram::engine {
namespace {

using test::await;
using test::drainEvents;
using testing::ElementsAre;

class MethodChannelTest : public testing::Test {
protected:
    MessengerPair ends;
    MethodChannel host{*ends.host, "veltram/test"};
    MethodChannel app{*ends.app, "veltram/test"};
};

QString errorOf(const Task<Value>& call) {
    try {
        await(call);
    } catch (const PlatformError& error) {
        return error.code() + ':' + error.message();
    }
    return {};
}

TEST_F(MethodChannelTest, CallsArriveInOrderAtAHandlerInstalledLaterInTheSameTurn) {
    const auto first = app.invokeMethod("first", 1);
    const auto second = app.invokeMethod("second", 2);
    std::vector<QString> methods;
    host.setMethodCallHandler([&](const MethodCall& call) {
        methods.push_back(call.method);
        return call.arguments.as<qint32>() * 10;
    });
    EXPECT_EQ(await(second).as<qint32>(), 20);
    EXPECT_EQ(await(first).as<qint32>(), 10);
    EXPECT_THAT(methods, ElementsAre("first", "second"));
}

TEST_F(MethodChannelTest, FailuresOfAHandlerReachTheCaller) {
    const test::ReportedFailures reported;
    host.setMethodCallHandler([](const MethodCall& call) -> Value {
        if (call.method == "refuse")
            throw PlatformError("busy", "Занято");
        if (call.method == "break")
            throw std::logic_error("bug");
        if (call.method == "echo")
            return call.arguments.as<QString>();
        throw MissingPluginError();
    });
    EXPECT_EQ(errorOf(app.invokeMethod("refuse")), "busy:Занято");
    EXPECT_EQ(errorOf(app.invokeMethod("echo", 1)), "invalid:");
    EXPECT_TRUE(errorOf(app.invokeMethod("break")).startsWith("internal:"));
    EXPECT_EQ(reported.messages.size(), 1u);
    EXPECT_THROW(await(app.invokeMethod("other")), MissingPluginError);
    EXPECT_THROW(await(host.invokeMethod("nobody listens at this end")), MissingPluginError);
}

TEST_F(MethodChannelTest, BytesArriveInPlaceAndEveryOtherAnswerAsInvokeMethodGivesIt) {
    host.setMethodCallHandler([](const MethodCall& call) -> Value {
        if (call.method == "bytes")
            return QByteArray(100'000, 'b') + "end"; // long enough for the longest size field
        if (call.method == "short")
            return QByteArray("");
        if (call.method == "refuse")
            throw PlatformError("busy", "Занято");
        if (call.method == "text")
            return QString("bytes");
        throw MissingPluginError();
    });
    const MethodChannel::BytesResult bytes = await(app.invokeMethodForBytes("bytes"));
    EXPECT_EQ(bytes.bytes, QByteArray(100'000, 'b') + "end");
    // Where the answer holds them, not in a copy.
    EXPECT_GE(bytes.bytes.data(), bytes.answer.constData());
    EXPECT_EQ(bytes.bytes.end(), bytes.answer.constEnd());
    EXPECT_TRUE(await(app.invokeMethodForBytes("short")).bytes.isEmpty());
    try {
        await(app.invokeMethodForBytes("refuse"));
        ADD_FAILURE() << "the error was not raised";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.code(), "busy");
    }
    EXPECT_THROW(await(app.invokeMethodForBytes("text")), FormatError);
    EXPECT_THROW(await(app.invokeMethodForBytes("other")), MissingPluginError);
}

TEST_F(MethodChannelTest, LongTextCrossesWholeAndALongMalformedAnswerFails) {
    const QString text = QString(QChar(0xfeff)) + QChar(0) + QString(100'000, u'ж') + "💪";
    host.setMethodCallHandler([&text](const MethodCall& call) -> Value {
        if (call.method == "echo")
            return call.arguments;
        if (call.method == "text")
            return text;
        throw PlatformError("busy", QString(100'000, u'з'));
    });
    EXPECT_EQ(await(app.invokeMethod("text")).as<QString>(), text);
    EXPECT_EQ(await(app.invokeMethod("echo", text)).as<QString>(), text);
    EXPECT_EQ(errorOf(app.invokeMethod("refuse")), "busy:" + QString(100'000, u'з'));

    // A successful answer of a text whose 100,000 bytes are no UTF-8.
    QByteArray malformed("\x00\x07\xff", 3);
    malformed.append("\xa0\x86\x01\x00", 4).append(100'000, '\xff');
    ends.host->setHandler(
        "raw", [&](const QByteArray&, const BinaryMessenger::Reply& reply) { reply(malformed); });
    EXPECT_THROW(await(MethodChannel(*ends.app, "raw").invokeMethod("any")), FormatError);
}

TEST_F(MethodChannelTest, ValueNestedTooDeeplyIsRefusedAtTheEndThatWouldSendIt) {
    const test::ReportedFailures reported;
    Value deep;
    for (int level = 0; level <= StandardMethodCodec::maxDepth; ++level)
        deep = Value::List{std::move(deep)};
    host.setMethodCallHandler([deep](const MethodCall& call) {
        return call.method == "deep" ? deep : Value(call.arguments.isNull());
    });
    EXPECT_THROW(await(app.invokeMethod("shallow", deep)), ArgumentError);
    EXPECT_TRUE(errorOf(app.invokeMethod("deep")).startsWith("internal:"));
    EXPECT_EQ(reported.messages.size(), 1u);
    EXPECT_TRUE(await(app.invokeMethod("shallow")).as<bool>());
}

TEST_F(MethodChannelTest, SlowAnswerOutlivesItsHandlerAndHoldsNoOtherCallUp) {
    const Completer<> gate;
    host.setMethodCallHandler([gate, suffix = QString("!")](MethodCall call) -> Task<Value> {
        if (call.method == "slow")
            co_await gate.task();
        co_return call.method + suffix;
    });
    const auto slow = app.invokeMethod("slow");
    EXPECT_EQ(await(app.invokeMethod("quick")).as<QString>(), "quick!");
    EXPECT_FALSE(slow.isDone());
    ends.host->setHandler("veltram/test", {});
    gate.complete();
    EXPECT_EQ(await(slow).as<QString>(), "slow!");
}

TEST_F(MethodChannelTest, EveryMessageIsAnsweredExactlyOnce) {
    ends.host->setHandler("raw",
                          [](const QByteArray& message, const BinaryMessenger::Reply& reply) {
                              if (message == "twice") {
                                  reply("one");
                                  reply("two");
                              }
                          });
    std::vector<QByteArray> answers;
    for (const char* message : {"twice", "never"})
        ends.app->send("raw", message, [&](const QByteArray& bytes) { answers.push_back(bytes); });
    drainEvents();
    EXPECT_THAT(answers, ElementsAre("one", ""));
}

TEST_F(MethodChannelTest, CallsToAnEndThatIsGoneFail) {
    host.setMethodCallHandler([](const MethodCall&) { return true; });
    const auto inFlight = app.invokeMethod("ask");
    ends.host.reset();
    EXPECT_THROW(await(inFlight), MissingPluginError);
    EXPECT_THROW(await(app.invokeMethod("ask")), MissingPluginError);
    EXPECT_THROW(await(host.invokeMethod("ask")), MissingPluginError);
}

TEST_F(MethodChannelTest, MessageOfAnEndThatIsGoneArrivesAndItsAnswerIsDropped) {
    bool arrived = false;
    ends.host->setHandler("raw", [&](const QByteArray&, const BinaryMessenger::Reply& reply) {
        arrived = true;
        reply("late");
    });
    ends.app->send("raw", "last words", [](const QByteArray&) { ADD_FAILURE(); });
    ends.app.reset();
    drainEvents();
    EXPECT_TRUE(arrived);
}

} // namespace
} // namespace veltram::engine
