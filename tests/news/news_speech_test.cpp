/*
 * Checks how news text is cut into fragments for reading aloud, how the rate is written, and how
 * the controller plays the fragments. In the controller tests a request goes from
 * NewsSpeechController through the application's channel voice and a pair of messengers to the
 * host's end, where a fake voice records it. Replies come back later, so the tests wait on a
 * condition before they check the state. The active controller is shared by the whole program, so
 * starting one reader stops another.
 */
#include "news/news_speech.h"

#include "engine/channels/messenger_pair.h"
#include "host/speech_channel.h"
#include "platform/channels/news_speech_channel.h"
#include "platform/service.h"
#include "tests/support/await.h"
#include "tests/support/fake_voice.h"
#include "tests/support/testing.h"

#include <QTest>

#include <atomic>
#include <semaphore>

namespace veltram {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(NewsSpeechFragments, CutsTheTextAsItIsRead) {
    const QString word400 = QString(400, u'ж');
    const QString longSentence = QStringList(80, "слово").join(' ') + ".";
    const QString emoji = QString::fromUtf8("😀");
    struct Case {
        const char* what;
        QString title;
        QString body;
        QStringList fragments;
    };
    // A title repeated at the head of the body is read once. A line with only spaces and tabs
    // still parts paragraphs, and the sources heading drops everything after it. A link in
    // brackets leaves its label, while bare addresses vanish along with the brackets and spaces
    // around them.
    const std::vector<Case> cases = {
        {"title once",
         "Жим лёжа",
         "Жим лёжа\n\nТекст. Второе!  Третье?",
         {"Жим лёжа", "Текст.", "Второе!", "Третье?"}},
        {"sources end", "", "Первый.\n \t\nИсточники\n\nПосле.", {"Первый."}},
        {"links",
         "",
         "Смотри [тут](https://a.ru/x) и (https://b.ru/y) www.c.ru конец",
         {"Смотри тут и конец"}},
        {"signatures", "", "Текст\r\n\r\nНовости Велтрам\n\nРазбор Divarivu", {"Текст"}},
        {"ellipsis", "", "Ну… да", {"Ну…", "да"}},
        {"nothing", "", " \n\nИсточники", {}},
    };
    for (const Case& item : cases)
        EXPECT_EQ(newsSpeechFragments(item.title, item.body), item.fragments) << item.what;

    const QStringList word = newsSpeechFragments("", word400);
    // A word without spaces has to be cut inside: 169 + 169 + 62 = 400.
    ASSERT_EQ(word.size(), 3);
    EXPECT_EQ(word[0].size(), 169);
    EXPECT_EQ(word[1].size(), 169);
    EXPECT_EQ(word[2].size(), 62);

    // The sentence has 480 characters. It is cut only at spaces, so joining the fragments with
    // spaces gives it back. A fragment holds at most 28 whole words, as 28 * 6 - 1 = 167 and one
    // more word would make 173.
    const QStringList sentence = newsSpeechFragments("", longSentence);
    EXPECT_EQ(sentence.join(' '), longSentence);
    for (const QString& fragment : sentence) {
        EXPECT_LE(fragment.size(), 170);
        EXPECT_FALSE(fragment.startsWith(' ') || fragment.endsWith(' '));
        EXPECT_TRUE(fragment.startsWith("слово")) << fragment.toStdString();
    }

    // A pair of surrogates is never cut in two.
    const QStringList pairs = newsSpeechFragments("", "а" + emoji.repeated(120));
    ASSERT_EQ(pairs.size(), 2);
    // The text has 241 units: one letter and 120 pairs. The first fragment takes the letter and 84
    // whole pairs, and the other 72 units are 36 pairs. A cut at 170 would split a pair.
    EXPECT_EQ(pairs[0].size(), 169);
    EXPECT_EQ(pairs.join(QString()), "а" + emoji.repeated(120));
    for (const QString& fragment : pairs)
        EXPECT_FALSE(fragment.back().isHighSurrogate() || fragment.front().isLowSurrogate());
}

// Zeros at the end are dropped along with a comma that would stand last, so 1.0 becomes 1.
TEST(NewsSpeechRate, IsWrittenWithAComma) {
    EXPECT_EQ(newsSpeechRateLabel(1.0), "1");
    EXPECT_EQ(newsSpeechRateLabel(1.25), "1,25");
    EXPECT_EQ(newsSpeechRateLabel(1.5), "1,5");
    EXPECT_EQ(newsSpeechRateLabel(0.8), "0,8");
}

/// The application's voice talks over the channel to the program's end, whose voice is a fake.
class NewsSpeechControllerTest : public testing::Test {
protected:
    // The host calls this again for a new opening after a failed one, so a test can change
    // voiceInstalled between two tries. A null voice means that none is installed.
    NewsSpeechControllerTest() {
        host::InstallSpeechChannel(*ends.host, [this]() -> std::unique_ptr<host::Voice> {
            if (!voiceInstalled)
                return nullptr;
            return std::make_unique<test::FakeVoice>(kept);
        });
    }

    // The wait keeps the event loop running, which lets replies over the channel arrive. It gives
    // up after three seconds.
    static bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 3000);
    }

    /// The host's voice reaches the end of what it is reading.
    void finishUtterance() { voice.speaking = false; }

    // The record is shared with the voice that the host owns, so it stays readable however long
    // that voice lives. It must be declared before the reference to it below.
    const std::shared_ptr<test::FakeVoice::Record> kept =
        std::make_shared<test::FakeVoice::Record>();
    test::FakeVoice::Record& voice = *kept;
    bool voiceInstalled = true;
    // Declared before the channel, which is built from the application's end and is destroyed
    // first.
    engine::MessengerPair ends;
    platform::ScopedService<platform::SpeechVoice, platform::ChannelSpeechVoice> channel{
        std::make_shared<platform::ChannelSpeechVoice>(*ends.app)};
};

TEST_F(NewsSpeechControllerTest, ReadsEveryFragmentInTurn) {
    NewsSpeechController speech("Первое. Второе.", "");
    int notified = 0;
    QObject owner;
    speech.addListener(&owner, [&] { ++notified; });
    speech.toggle();
    ASSERT_TRUE(waitFor([&] { return voice.texts.size() == 1; }));
    EXPECT_TRUE(speech.speaking());
    EXPECT_EQ(NewsSpeechController::active(), &speech);
    finishUtterance();
    ASSERT_TRUE(waitFor([&] { return voice.texts.size() == 2; }));
    // One of two fragments is done, so progress is 1 / 2.
    EXPECT_DOUBLE_EQ(speech.progress(), 0.5);
    finishUtterance();
    ASSERT_TRUE(waitFor([&] { return !speech.speaking(); }));
    EXPECT_THAT(voice.texts, ElementsAre(u"Первое.", u"Второе."));
    // Reading to the end goes back to the first fragment and gives up the active place, so the
    // next toggle would start from the beginning.
    EXPECT_EQ(speech.index(), 0);
    EXPECT_FALSE(speech.paused());
    EXPECT_EQ(NewsSpeechController::active(), nullptr);
    EXPECT_GT(notified, 0);
}

TEST_F(NewsSpeechControllerTest, APausedFragmentIsReadAgainAndItsOldEndIsIgnored) {
    NewsSpeechController speech("Первое. Второе.", "");
    speech.toggle();
    ASSERT_TRUE(waitFor([&] { return voice.texts.size() == 1; }));
    // Reading a fragment again takes a new id. That is how the late end of the stopped utterance
    // is told from the end of the current one; without it, the place would move on to the second
    // fragment.
    const QString first = *speech.activeId();
    // Silencing may have happened before, so the test looks for a rise in the count, not for a
    // fixed number.
    const int silenced = voice.silenced;
    speech.toggle();
    EXPECT_TRUE(speech.paused());
    EXPECT_FALSE(speech.speaking());
    ASSERT_TRUE(waitFor([&] { return voice.silenced > silenced; }));
    // The stopped utterance's end arrives late: the place stays.
    QTest::qWait(250);
    EXPECT_EQ(speech.index(), 0);

    speech.toggle();
    ASSERT_TRUE(waitFor([&] { return voice.texts.size() == 2; }));
    EXPECT_NE(*speech.activeId(), first);
    EXPECT_EQ(voice.texts[1], u"Первое.");

    // A new rate reads the same fragment again, faster.
    speech.cycleRate();
    ASSERT_TRUE(waitFor([&] { return voice.texts.size() == 3; }));
    EXPECT_EQ(voice.texts[2], u"Первое.");
    // One rate is recorded for each utterance: 0 for the two at the starting rate, then 2 after
    // one step of cycleRate.
    EXPECT_THAT(voice.rates, ElementsAre(0, 0, 2));
    EXPECT_EQ(speech.index(), 0);

    // Unlike a pause, stopping leaves nothing to resume and clears the active reader.
    speech.stop();
    EXPECT_FALSE(speech.speaking());
    EXPECT_FALSE(speech.paused());
    EXPECT_EQ(NewsSpeechController::active(), nullptr);
}

TEST_F(NewsSpeechControllerTest, OneReaderAtATime) {
    NewsSpeechController first("Первая новость. Дальше.", "");
    NewsSpeechController second("Вторая новость.", "");
    first.toggle();
    ASSERT_TRUE(waitFor([&] { return voice.texts.size() == 1; }));
    finishUtterance();
    ASSERT_TRUE(waitFor([&] { return first.index() == 1; }));
    // The voice answers from its own thread: the second fragment has started once it has it.
    ASSERT_TRUE(waitFor([&] { return voice.texts.size() == 2; }));
    second.toggle();
    EXPECT_FALSE(first.speaking());
    // The first reader loses its place when another takes over: it had reached index 1 and returns
    // to 0.
    EXPECT_EQ(first.index(), 0);
    EXPECT_EQ(NewsSpeechController::active(), &second);
    // Two utterances came from the first reader, so the third is the second reader's.
    ASSERT_TRUE(waitFor([&] { return voice.texts.size() == 3; }));
    EXPECT_EQ(voice.texts.back(), u"Вторая новость.");
    NewsSpeechController::stopActive();
    EXPECT_FALSE(second.speaking());
}

TEST_F(NewsSpeechControllerTest, FailuresSayWhatToDoAndKeepThePlace) {
    voiceInstalled = false;
    NewsSpeechController speech("Первое. Второе.", "");
    speech.toggle();
    ASSERT_TRUE(waitFor([&] { return speech.error().has_value(); }));
    EXPECT_EQ(*speech.error(), "Установите русский голос для чтения вслух на устройстве");
    EXPECT_FALSE(speech.speaking());

    // An utterance that never ends.
    voiceInstalled = true;
    // The limit is well below the three seconds of waitFor, so the failure arrives while the test
    // still waits.
    speech.setUtteranceLimit(std::chrono::milliseconds(400));
    speech.toggle();
    ASSERT_TRUE(waitFor([&] { return voice.texts.size() == 1; }));
    const int silenced = voice.silenced;
    // Starting again clears the earlier error, so the wait below can only end on a new one.
    EXPECT_FALSE(speech.error().has_value());
    ASSERT_TRUE(waitFor([&] { return speech.error().has_value(); }));
    EXPECT_EQ(*speech.error(), "Не удалось прочитать новость. Проверьте настройки синтеза речи");
    // Running into the limit also silences the voice, which the fake would otherwise leave
    // speaking.
    EXPECT_TRUE(waitFor([&] { return voice.silenced > silenced; }));
    EXPECT_EQ(speech.index(), 0);
}

TEST(NewsSpeechController, AVoiceThatNeverOpensEndsWithTheLimitsMessage) {
    // As a speech service that took the connection and says nothing: the first opening returns
    // only once the test lets it, or after ten seconds; then the service is gone.
    std::binary_semaphore released(0);
    std::atomic<bool> gaveUp = false;
    std::atomic<int> openings = 0;
    engine::MessengerPair ends;
    host::InstallSpeechChannel(*ends.host, [&]() -> std::unique_ptr<host::Voice> {
        // Only the first opening waits. The second skips the semaphore and returns no voice at
        // once.
        if (openings++ == 0 && !released.try_acquire_for(std::chrono::seconds(10)))
            gaveUp = true;
        return nullptr;
    });
    const platform::ScopedService<platform::SpeechVoice, platform::ChannelSpeechVoice> channel{
        std::make_shared<platform::ChannelSpeechVoice>(*ends.app)};

    NewsSpeechController speech("Первое. Второе.", "");
    // The limit covers the opening of the voice too, not just the reading.
    speech.setUtteranceLimit(std::chrono::milliseconds(300));
    speech.toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return speech.error().has_value(); }, 3000));
    EXPECT_EQ(*speech.error(), "Не удалось прочитать новость. Проверьте настройки синтеза речи");
    EXPECT_FALSE(speech.speaking());
    EXPECT_EQ(speech.index(), 0);
    // The limit ended the wait while the voice was still opening.
    EXPECT_FALSE(gaveUp);

    // Once the service has given up, trying again says so.
    released.release();
    speech.toggle();
    // An error was already set before this toggle, so the wait compares the text instead of asking
    // whether there is one.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return speech.error() == "Установите русский голос для чтения вслух на устройстве"; },
        3000));
    EXPECT_EQ(openings, 2);
}

TEST_F(NewsSpeechControllerTest, AProgramWithoutTheChannelIsAFailure) {
    // With the host's end gone nobody answers the request. This gives the general message, not the
    // advice to install a voice.
    ends.host.reset();
    NewsSpeechController speech("Первое.", "");
    speech.toggle();
    ASSERT_TRUE(waitFor([&] { return speech.error().has_value(); }));
    EXPECT_EQ(*speech.error(), "Не удалось прочитать новость. Проверьте настройки синтеза речи");
}

TEST_F(NewsSpeechControllerTest, NothingToReadNeverStarts) {
    // The heading drops all that follows it, so no fragment is left. Toggle then does nothing, and
    // progress is 0 instead of a division by zero.
    NewsSpeechController speech("Источники\n\nhttps://a.ru", "");
    EXPECT_FALSE(speech.available());
    speech.toggle();
    EXPECT_FALSE(speech.speaking());
    EXPECT_EQ(speech.progress(), 0.0);
}

} // namespace
} // namespace veltram
