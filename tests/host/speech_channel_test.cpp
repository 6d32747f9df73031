/*
 * Drives the speech channel from the application's end of a messenger pair, while
 * InstallSpeechChannel answers at the host's end and gets its voice from a factory. The fixture's
 * factory hands out fake voices that share one record, which the tests use both to steer the voice
 * and to see what it was told. One utterance is current at a time, and its id links the calls
 * speak, finished and stop. The later tests replace the factory with one that blocks, or leave it
 * out and meet a silent socket or the desktop's own speech service.
 */
#include "host/speech_channel.h"

#include "engine/channels/messenger_pair.h"
#include "engine/runtime/async.h"
#include "host/system.h"
#include "platform/channels/news_speech_channel.h"
#include "tests/support/fake_voice.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#ifndef _WIN32
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <atomic>
#include <limits>
#include <semaphore>
#include <thread>
#include <tuple>

namespace veltram::host {
namespace {

using engine::Value;
using test::await;
using testing::ElementsAre;
using testing::IsEmpty;

// Text and rate are plain Values so that the tests can also pass a wrong type or nothing.
Value speakArguments(QString id, Value text = "Жим лёжа.", Value rate = 1.0) {
    return Value::Map{{"id", std::move(id)}, {"text", std::move(text)}, {"rate", std::move(rate)}};
}

class SpeechChannelTest : public testing::Test {
protected:
    SpeechChannelTest() {
        // Installing opens no voice: the factory runs when a speak call needs one. A voice it
        // returned is kept for later calls, while after a null the next speak asks again.
        InstallSpeechChannel(*ends.host, [this]() -> std::unique_ptr<Voice> {
            ++opened;
            if (!voiceInstalled)
                return nullptr;
            return std::make_unique<test::FakeVoice>(kept);
        });
    }

    Value call(const QString& method, const Value& argument) {
        return await(channel.invokeMethod(method, argument));
    }

    /// The code of the error that the call is answered with; the message is always empty.
    QString errorOf(const QString& method, const Value& argument) {
        // Folds each outcome into one string to compare: the error's code, "not implemented" for a
        // method without a handler, or "success", which makes a test that expected an error fail
        // with a readable text.
        try {
            call(method, argument);
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.message(), "") << "for " << error.code();
            return error.code();
        } catch (const MissingPluginError&) {
            return "not implemented";
        }
        return "success";
    }

    // Declared ahead of the messenger pair because members are destroyed in reverse order: the
    // record, the flag and the counter that the factory uses outlive the channel. Sharing the
    // record also lets a test read it after the voice itself is gone.
    const std::shared_ptr<test::FakeVoice::Record> kept =
        std::make_shared<test::FakeVoice::Record>();
    test::FakeVoice::Record& voice = *kept;
    bool voiceInstalled = true;
    int opened = 0;
    engine::MessengerPair ends;
    engine::MethodChannel channel{*ends.app, "veltram/news_speech"};
};

TEST_F(SpeechChannelTest, SpeaksOneUtteranceUntilTheVoiceIsDone) {
    // The answer tells whether the utterance is already over, as with finished; false means that
    // it has started and the caller has to keep asking.
    EXPECT_EQ(call("speak", speakArguments("A", "Жим лёжа.")), Value(false));
    EXPECT_THAT(voice.texts, ElementsAre(u"Жим лёжа."));
    EXPECT_EQ(call("finished", "A"), Value(false));
    // An id that is not the current one counts as finished, so nobody waits for an utterance that
    // was replaced or never began.
    EXPECT_EQ(call("finished", "другой"), Value(true));

    voice.speaking = false;
    EXPECT_EQ(call("finished", "A"), Value(true));
    // The id is forgotten: stopping it now silences nothing.
    EXPECT_EQ(call("stop", "A"), Value());
    EXPECT_EQ(voice.silenced, 0);
    EXPECT_EQ(opened, 1);
}

TEST_F(SpeechChannelTest, MapsEveryRateWithinTheBoundsAndRefusesTheRest) {
    // Rates fall into steps: 0.8 and 0.99 both give -2, 1.0 gives 0, 1.2 and 1.49 both give 2, and
    // only the upper bound 1.5 is seen to give 4.
    const std::pair<double, int> spoken[] = {{0.8, -2}, {0.99, -2}, {1.0, 0},
                                             {1.2, 2},  {1.49, 2},  {1.5, 4}};
    for (const auto& [rate, setting] : spoken) {
        voice.rates.clear();
        EXPECT_EQ(call("speak", speakArguments("A", "Текст", rate)), Value(false)) << rate;
        EXPECT_THAT(voice.rates, ElementsAre(setting)) << rate;
    }
    // The rate has to be a double: the integer 1 is refused although its value lies within the
    // bounds. NaN needs care because every ordered comparison with it is false.
    const Value refused[] = {0.79,  1.51,   qint32(1), std::numeric_limits<double>::quiet_NaN(),
                             "1.0", Value()};
    voice.rates.clear();
    for (const Value& rate : refused)
        EXPECT_EQ(errorOf("speak", speakArguments("B", "Текст", rate)), "invalid");
    EXPECT_THAT(voice.rates, IsEmpty());
}

TEST_F(SpeechChannelTest, RefusesWrongArgumentsWithoutStoppingWhatIsSpoken) {
    ASSERT_EQ(call("speak", speakArguments("A")), Value(false));
    // 2048 letters of two UTF-8 bytes each, 4096 bytes in all. This length is still spoken further
    // down, while one more letter is refused.
    const QString longest(2048, u'ж');
    const Value refused[] = {
        "A",
        Value::List{"A", "Текст", 1.0},
        Value::Map{{"text", "Текст"}, {"rate", 1.0}},
        speakArguments(""),
        Value::Map{{"id", qint32(7)}, {"text", "Текст"}, {"rate", 1.0}},
        Value::Map{{"id", "B"}, {"rate", 1.0}},
        speakArguments("B", ""),
        speakArguments("B", QByteArray("Текст")),
        speakArguments("B", longest + "a"),
        Value::Map{{"id", "B"}, {"text", "Текст"}},
    };
    for (const Value& argument : refused)
        EXPECT_EQ(errorOf("speak", argument), "invalid");
    // Arguments are checked before the current utterance is touched, so after all these refusals A
    // is still being spoken.
    EXPECT_EQ(voice.silenced, 0);
    EXPECT_EQ(call("finished", "A"), Value(false));

    EXPECT_EQ(call("speak", speakArguments("B", longest)), Value(false));
    EXPECT_EQ(voice.texts.back(), longest.toStdU16String());
}

TEST_F(SpeechChannelTest, RefusesTextThatIsNotUtf8) {
    QByteArray message =
        engine::StandardMethodCodec::encodeMethodCall({"speak", speakArguments("B", "жим")});
    // D0 B6 is the letter ж. 41 cannot follow D0 in UTF-8, which spoils the text, and as two bytes
    // replace two, the length written ahead of the string still holds.
    message.replace("\xD0\xB6", "\xD0\x41");
    const engine::Completer<QByteArray> answered;
    // Sent as raw bytes because a MethodChannel would encode the call itself from a valid string.
    ends.app->send("veltram/news_speech", message,
                   [answered](const QByteArray& bytes) { answered.complete(bytes); });
    const QByteArray bytes = await(answered.task());
    const engine::Envelope expected = engine::MethodError{"invalid"};
    EXPECT_EQ(engine::StandardMethodCodec::decodeEnvelope(bytes), expected);
    EXPECT_THAT(voice.texts, IsEmpty());
}

TEST_F(SpeechChannelTest, WithoutARussianVoiceSpeakingFailsAndIsTriedAgain) {
    voiceInstalled = false;
    EXPECT_EQ(errorOf("speak", speakArguments("A")), "no_voice");
    EXPECT_EQ(errorOf("speak", speakArguments("A")), "no_voice");
    // A failed opening is not remembered: two speak calls open twice, and the third, after a voice
    // has appeared, succeeds without a restart.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(call("finished", "A"), Value(true));

    voiceInstalled = true;
    EXPECT_EQ(call("speak", speakArguments("A")), Value(false));
    EXPECT_EQ(opened, 3);
}

TEST_F(SpeechChannelTest, ANewUtteranceOrStopSilencesTheCurrentOneOnly) {
    ASSERT_EQ(call("speak", speakArguments("A")), Value(false));
    EXPECT_EQ(call("speak", speakArguments("B")), Value(false));
    EXPECT_EQ(voice.silenced, 1);
    // A was replaced by B and so counts as finished, although the voice is still speaking.
    EXPECT_EQ(call("finished", "A"), Value(true));

    EXPECT_EQ(call("stop", "A"), Value());
    // stop answers an argument of the wrong type like an id that is not current: no error, and
    // nothing is silenced.
    EXPECT_EQ(call("stop", qint32(1)), Value());
    EXPECT_EQ(voice.silenced, 1);
    EXPECT_EQ(call("finished", "B"), Value(false));
    EXPECT_EQ(call("stop", "B"), Value());
    EXPECT_EQ(voice.silenced, 2);
    EXPECT_EQ(call("finished", "B"), Value(true));
}

TEST_F(SpeechChannelTest, StopAndFinishedBeforeAnySpeechNeedNoVoice) {
    EXPECT_EQ(call("stop", "A"), Value());
    EXPECT_EQ(call("finished", "A"), Value(true));
    EXPECT_EQ(call("finished", ""), Value(true));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(voice.silenced, 0);
}

TEST_F(SpeechChannelTest, AnswersCallsWithoutArgumentAndUnknownMethods) {
    // A missing argument is refused before the method's name is looked at, so even the unknown
    // "pause" answers "invalid" here and "not implemented" only once it has an argument.
    for (const char* method : {"speak", "stop", "finished", "pause"})
        EXPECT_EQ(errorOf(method, Value()), "invalid") << method;
    EXPECT_EQ(errorOf("pause", "A"), "not implemented");
    EXPECT_EQ(errorOf("Speak", speakArguments("A")), "not implemented");
}

TEST_F(SpeechChannelTest, AFailingVoiceAnswersSpeechAndLeavesNothingCurrent) {
    // The two failures are switched on one after the other, so that setting the rate and starting
    // the speech are each shown to answer "speech" by themselves.
    voice.failRate = true;
    EXPECT_EQ(errorOf("speak", speakArguments("A")), "speech");
    voice.failRate = false;
    voice.failSpeak = true;
    EXPECT_EQ(errorOf("speak", speakArguments("A")), "speech");
    EXPECT_EQ(call("finished", "A"), Value(true));
    voice.failSpeak = false;

    ASSERT_EQ(call("speak", speakArguments("A")), Value(false));
    // When the voice cannot tell its state, the utterance is silenced and forgotten. The next
    // finished call therefore answers true without asking the voice, although failStatus is still
    // set.
    voice.failStatus = true;
    EXPECT_EQ(errorOf("finished", "A"), "speech");
    EXPECT_EQ(voice.silenced, 1);
    EXPECT_EQ(call("finished", "A"), Value(true));
    voice.failStatus = false;

    ASSERT_EQ(call("speak", speakArguments("B")), Value(false));
    // An utterance that ended in a failure reports it once; after that its id is no longer
    // current.
    voice.lastFailed = true;
    EXPECT_EQ(errorOf("finished", "B"), "speech");
    EXPECT_EQ(call("finished", "B"), Value(true));
}

TEST_F(SpeechChannelTest, TheEndOfTheChannelSilencesTheVoice) {
    ASSERT_EQ(call("speak", speakArguments("A")), Value(false));
    // Destroying the host's messenger takes the channel and its voice along. The count can still
    // be read, since the fixture shares the record.
    ends.host.reset();
    EXPECT_EQ(voice.silenced, 1);
}

TEST_F(SpeechChannelTest, TheApplicationsVoiceWaitsOnlyForAnUtteranceThatStarted) {
    platform::ChannelSpeechVoice application(*ends.app);
    voiceInstalled = false;
    try {
        // The error of the channel has to come out of the task as an exception; reaching the next
        // line means that it was lost.
        await(application.speak("A", "Жим лёжа.", 1.0));
        ADD_FAILURE() << "no failure";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.code(), "no_voice");
    }

    voiceInstalled = true;
    EXPECT_FALSE(await(application.speak("A", "Жим лёжа.", 1.2)));
    EXPECT_THAT(voice.rates, ElementsAre(2));
    EXPECT_FALSE(await(application.finished("A")));
    await(application.stop("A"));
    EXPECT_TRUE(await(application.finished("A")));
}

TEST(SpeechChannel, AVoiceThatIsStillOpeningHoldsUpNoOtherCall) {
    // As a speech service that took the connection and says nothing: the opening returns only
    // once the test lets it, or after ten seconds.
    std::binary_semaphore released(0);
    // Atomic because the factory runs on a thread other than the test's.
    std::atomic<bool> gaveUp = false;
    const auto record = std::make_shared<test::FakeVoice::Record>();
    const engine::MessengerPair ends;
    // The factory captures by reference, so the semaphore, the flag and the record are declared
    // before the messenger pair and outlive it.
    InstallSpeechChannel(*ends.host, [&]() -> std::unique_ptr<Voice> {
        if (!released.try_acquire_for(std::chrono::seconds(10)))
            gaveUp = true;
        return std::make_unique<test::FakeVoice>(record);
    });
    platform::ChannelSpeechVoice application(*ends.app);

    const engine::Task<bool> first = application.speak("A", "Жим лёжа.", 1.0);
    const engine::Task<bool> second = application.speak("B", "Тяга.", 1.0);
    // 200 ms without an answer show that the second call waits for the voice as well.
    EXPECT_THROW(await(engine::withTimeout(second, std::chrono::milliseconds(200))), TimeoutError);
    // A call that needs no voice is answered meanwhile.
    EXPECT_EQ(
        await(
            engine::MethodChannel(*ends.app, "veltram/news_speech").invokeMethod("finished", "A")),
        Value(true));
    EXPECT_FALSE(gaveUp);

    // Once the voice is there, only the newest utterance is spoken.
    released.release();
    // The first utterance was replaced while it waited, so it is answered as over and never
    // reaches the voice; the second is answered as started.
    EXPECT_TRUE(await(first));
    EXPECT_FALSE(await(second));
    EXPECT_THAT(record->texts, ElementsAre(u"Тяга."));
}

#ifndef _WIN32
/// A speech service that takes every connection and never says a word: a socket that listens
/// and accepts nothing, until it is let go of or ten seconds have passed.
class SilentSpeechService {
public:
    explicit SilentSpeechService(const QString& path)
        : m_socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // At most 100 bytes are copied, which leaves room in sun_path for the zero that address{}
        // put behind them.
        std::copy_n(name.constData(), std::min<qsizetype>(name.size(), 100), address.sun_path);
        // The chain stops at the first call that fails, so bind and listen never get a negative
        // descriptor.
        m_listening =
            m_socket >= 0
            && ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_socket, 8) == 0;
        // This thread alone closes the socket, either when letGo releases it or when the ten
        // seconds are over. The time limit ends a client that would otherwise block the test
        // forever, and gaveUp records that this happened.
        m_watch = std::thread([this] {
            if (!m_release.try_acquire_for(std::chrono::seconds(10)))
                gaveUp = true;
            ::close(m_socket);
        });
    }
    ~SilentSpeechService() { letGo(); }
    Q_DISABLE_COPY_MOVE(SilentSpeechService)

    bool listening() const { return m_listening; }
    /// Closes the socket, which ends every connection still waiting.
    void letGo() {
        // After the first join the thread is no longer joinable, so the destructor does nothing if
        // the test has already let go.
        if (m_watch.joinable()) {
            m_release.release();
            m_watch.join();
        }
    }
    /// Whether a client has connected and waits to be accepted.
    bool called() const {
        // A listening socket becomes readable when a connection waits in its queue. The timeout of
        // 0 makes this a look, not a wait.
        pollfd waiting{.fd = m_socket, .events = POLLIN, .revents = 0};
        return ::poll(&waiting, 1, 0) == 1;
    }

    std::atomic<bool> gaveUp = false;

private:
    const int m_socket;
    bool m_listening = false;
    std::binary_semaphore m_release{0};
    std::thread m_watch;
};

TEST(SpeechChannel, ASpeechServiceThatNeverAnswersHoldsUpOnlyTheVoicesThread) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("speechd.sock");
    SilentSpeechService service(path);
    ASSERT_TRUE(service.listening());
    const QByteArray saved = qgetenv("SPEECHD_ADDRESS");
    // Set before the first speak call, since the address has to be in place when the voice
    // connects. The guard tells a variable that was unset, a null array, from one that was empty.
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + QFile::encodeName(path));
    const auto restore = qScopeGuard([&saved] {
        if (saved.isNull())
            qunsetenv("SPEECHD_ADDRESS");
        else
            qputenv("SPEECHD_ADDRESS", saved);
    });

    const engine::MessengerPair ends;
    // Without a factory the channel opens the system's own voice.
    InstallSpeechChannel(*ends.host);
    platform::ChannelSpeechVoice application(*ends.app);
    const engine::Task<bool> spoken = application.speak("A", "Жим лёжа.", 1.0);
    // Three ways out: a timeout is the case under test, an answer or error with no connection on
    // the socket skips the test, and an answer or error despite a connection is a failure.
    try {
        await(engine::withTimeout(spoken, std::chrono::seconds(2)));
    } catch (const TimeoutError&) {
        // The event loop ran on while the voice waited for the service.
        EXPECT_TRUE(service.called());
        EXPECT_FALSE(service.gaveUp);
        // Once the service is gone, the voice's thread learns that there is no voice.
        service.letGo();
        try {
            await(engine::withTimeout(spoken, std::chrono::seconds(10)));
            ADD_FAILURE() << "spoken without a service";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.code(), "no_voice");
        }
        return;
    } catch (const Error&) {
        // Answered at once: see below.
    }
    if (!service.called())
        GTEST_SKIP() << "The desktop's voices do not go through speech-dispatcher here";
    ADD_FAILURE() << "answered only once the service gave up: " << service.gaveUp;
}
#endif

/// Keeps the desktop's speech service of this test to itself: it plays to no sound device, so
/// that utterances end without one, and it ends a second after its last client.
class SystemVoice : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath("speech-dispatcher"));
        write("speech-dispatcher/speechd.conf", "AudioOutputMethod \"libao\"\nTimeout 1\n");
        write(".libao", "default_driver=null\n");
        // libao looks for .libao in HOME and speech-dispatcher for its folder in XDG_CONFIG_HOME,
        // so both point to the temporary folder. The old values are saved first for TearDown.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            saved.emplace_back(name, qgetenv(name));
            qputenv(name, folder.path().toLocal8Bit());
        }
    }

    void TearDown() override {
        for (const auto& [name, value] : saved)
            qputenv(name, value);
    }

    void write(const QString& name, const QByteArray& content) {
        QFile file(folder.filePath(name));
        // Comparing the size makes a partly written file fail as well.
        ASSERT_TRUE(file.open(QFile::WriteOnly) && file.write(content) == content.size());
    }

    QTemporaryDir folder;
    std::vector<std::pair<const char*, QByteArray>> saved;
};

TEST_F(SystemVoice, SpeaksRussianToTheEndOrStopsAtOnce) {
#ifdef __SANITIZE_ADDRESS__
    // The service lists thousands of voices, which its client library reads in quadratic time:
    // minutes under the sanitizers.
    GTEST_SKIP() << "Too slow under the sanitizers";
#endif
    // The system's voice, opened on the voice's own thread as in the program.
    const engine::MessengerPair ends;
    InstallSpeechChannel(*ends.host);
    platform::ChannelSpeechVoice application(*ends.app);
    bool started = true;
    try {
        started = await(application.speak("A", "Жим лёжа.", 1.5));
    } catch (const PlatformError& error) {
        // Only a missing voice skips the test; any other error is thrown on and fails it.
        if (error.code() == "no_voice")
            GTEST_SKIP() << "The system has no Russian voice";
        throw;
    }

    // As the application asks: every 100 ms.
    const auto waitForTheEnd = [&](const QString& id) {
        // 200 attempts with pauses of 100 ms allow about 20 seconds.
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (await(application.finished(id)))
                return true;
            // The condition never holds, so this is simply a pause of 100 ms and its result means
            // nothing.
            std::ignore = test::waitUntil([] { return false; }, std::chrono::milliseconds(100));
        }
        return false;
    };
    EXPECT_FALSE(started);
    EXPECT_FALSE(await(application.finished("A")));
    EXPECT_TRUE(waitForTheEnd("A"));

    // 40 letters at the lowest accepted rate would take a while to speak, so finished answering
    // true right after stop shows that the speech was cut short.
    EXPECT_FALSE(await(application.speak("B", QString(40, u'ж'), 0.8)));
    await(application.stop("B"));
    EXPECT_TRUE(await(application.finished("B")));
}

} // namespace
} // namespace veltram::host
