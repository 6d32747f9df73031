/*
 * Checks how chapters are read from text, how times are written, and how ArticleVideoNotes keeps a
 * position and marks in a record. The notes tests feed playback reports, jumps and marks to one
 * object and compare the exact JSON left in a fake store. Writes finish asynchronously, so each
 * look at a written record follows drainEvents(). A duration must be reported before marks and
 * jumps are accepted.
 */
#include "backend/service_origin.h"
#include "library/article_video_notes.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

#include <QCryptographicHash>

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// List numbers, bullets, brackets and separators around the time are dropped, and LF, CRLF and a
// lone CR all end a line. Minutes may pass 59 when there is no hour part: 123:45 is 123 * 60 + 45
// = 7425. With an hour part, 60 minutes are refused. Lines sharing a second give one chapter,
// titled by the first line whose title is neither empty nor a link.
TEST(VideoChapters, ReadTimedLinesFirstTitleFirst) {
    const struct {
        const char* text;
        QList<VideoChapter> chapters;
    } cases[] = {
        {"1. [12:05] — Разминка", {{725, "Разминка"}}},
        {"1:02:03:04 Четыре группы", {}},
        {"12:05Склеено", {}},
        {"1:60:00 Шестьдесят", {}},
        {"123:45 Долго", {{7425, "Долго"}}},
        {"05:00 https://example.org\n05:00 Ссылка ниже", {{300, "Ссылка ниже"}}},
        {"05:00 Первое\n05:00 Второе", {{300, "Первое"}}},
        {"05:00\n05:00 | Позже", {{300, "Позже"}}},
        {"- 0:30 - Вступление\r\n• (1:00) Основное\r* 10:00: Итог",
         {{30, "Вступление"}, {60, "Основное"}, {600, "Итог"}}},
        {"  02:03:04  ", {{7384, ""}}},
        {"Нет времени\n3:5 мало цифр", {}},
        {"١٢:٠٥ Арабские цифры", {}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(videoChapters(QString::fromUtf8(entry.text)), entry.chapters) << entry.text;

    QStringList lines;
    // The lines run from minute 200 down to 1. The 150 kept are the first in the text, minutes 200
    // to 51, and they come back in rising order.
    for (int minute = 200; minute > 0; --minute)
        lines.append(QStringLiteral("%1:00 Глава").arg(minute));
    const QList<VideoChapter> many = videoChapters(lines.join(u'\n'));
    ASSERT_EQ(many.size(), 150);
    EXPECT_EQ(many.first().second, 51 * 60);
    EXPECT_EQ(many.last().second, 200 * 60);

    // Each emoji takes two UTF-16 units in a QString. The limit of 120 counts whole characters, so
    // 240 units remain and no surrogate pair is split.
    const QString longTitle = QStringLiteral("😀").repeated(130);
    EXPECT_EQ(videoChapters("0:10 " + longTitle).first().title, QStringLiteral("😀").repeated(120));
}

// Minutes are padded to two digits at all times, hours are not: 3661 seconds is 1:01:01.
TEST(VideoTime, WritesHoursOnlyFromAnHourOn) {
    for (const auto& [seconds, text] : {std::pair(0, "00:00"),
                                        {59, "00:59"},
                                        {65, "01:05"},
                                        {3599, "59:59"},
                                        {3600, "1:00:00"},
                                        {3661, "1:01:01"}})
        EXPECT_EQ(videoTime(seconds), text) << seconds;
}

class VideoNotesTest : public testing::Test {
protected:
    // Returns the raw text, and nullopt when there is no record, so tests can tell a deleted
    // record from one with empty fields.
    std::optional<QString> stored() const {
        const auto found = store->records.find(video.key());
        return found == store->records.end() ? std::nullopt : std::optional(found->second);
    }

    std::shared_ptr<ArticleVideoNotes> open(const QString& text = {}) {
        return await(ArticleVideoNotes::load(video, text));
    }

    ScopedRecordScope scope{"scope-a"};
    ScopedFakeSecureStore store;
    // Must come before video, whose initialiser uses it.
    const QUrl media = QUrl(serviceOrigin() + "/v1/player/video/abc/stream");
    ArticleVideoStore video{"acc", "m-1", media};
};

// The new key hashes origin and account apart from material and video, and drops the query and the
// /stream ending. A link with another expiry therefore finds the same record, while another origin
// does not. The old key was one hash over everything, /stream included.
TEST_F(VideoNotesTest, KeysTheRecordByAccountAndVideoWithoutTheStream) {
    const auto sha = [](const QString& text) {
        return QString::fromLatin1(
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
    };
    const QString origin = serviceOrigin();
    EXPECT_EQ(video.key(),
              "veltram.video.v2." + sha(QStringLiteral(R"(["%1","acc"])").arg(origin)) + "."
                  + sha(QStringLiteral(R"(["m-1","%1","/v1/player/video/abc"])").arg(origin)));
    EXPECT_EQ(video.oldKey(),
              "veltram.video.v1."
                  + sha(QStringLiteral(R"(["%1","acc","m-1","%1","/v1/player/video/abc/stream"])")
                            .arg(origin)));
    EXPECT_EQ(ArticleVideoStore("acc", "m-1", QUrl(origin + "/v1/player/video/abc?exp=2")).key(),
              video.key());
    EXPECT_NE(
        ArticleVideoStore("acc", "m-1", QUrl("https://example.org:8443/v1/player/video/abc")).key(),
        video.key());
}

TEST_F(VideoNotesTest, MovesAnOldRecordAtItsFirstReading) {
    store->records[video.oldKey()] = R"({"second":125,"marks":[3,604800,604801,-1,"7",2.0]})";
    const auto notes = open();
    EXPECT_EQ(store->records.count(video.oldKey()), 0u);
    EXPECT_EQ(stored(), R"({"second":125,"marks":[3,604800,604801,-1,"7",2.0]})");
    EXPECT_EQ(notes->resumeAt(), 125);
    EXPECT_THAT(notes->marks(), ElementsAre(3, 604800));
    EXPECT_FALSE(notes->unsaved());
    notes->report(0, 1000, false, false);
    EXPECT_THAT(notes->marks(), ElementsAre(3));
}

TEST_F(VideoNotesTest, UnreadableRecordsLeaveTheNotesInMemory) {
    for (const char* text : {"not json", "[1]", R"({"second":"125"})"}) {
        store->records[video.key()] = text;
        const auto notes = open();
        // Text that is not a JSON object switches saving off. An object with a wrongly typed
        // second is still usable: it just yields no resume offer.
        EXPECT_EQ(notes->unsaved(), std::string(text) != R"({"second":"125"})") << text;
        EXPECT_EQ(notes->resumeAt(), std::nullopt);
    }
    // The comma expression stores the record before open() reads it. Zero, negative and fractional
    // forms give no offer.
    for (const char* text : {R"({"second":0})", R"({"second":-4})", R"({"second":12.0})"})
        EXPECT_EQ((store->records[video.key()] = text, open()->resumeAt()), std::nullopt) << text;
    store->records.erase(video.key());
    // When reading fails, the notes still take marks and show chapters, but write nothing, since a
    // write could replace a record that was never read.
    store->failReads = true;
    const auto failed = open("0:10 Глава");
    EXPECT_TRUE(failed->unsaved());
    failed->report(1, 100, false, false);
    EXPECT_TRUE(failed->add(5));
    EXPECT_THAT(failed->chapters(), ElementsAre(VideoChapter{10, "Глава"}));
    drainEvents();
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(VideoNotesTest, KeepsTheResumeOfferUntilPlayingMovesOn) {
    store->records[video.key()] = R"({"second":125,"marks":[]})";
    const auto notes = open();
    int changes = 0;
    notes->addListener(notes.get(), [&changes] { ++changes; });
    // Positions 0 and 0.5 keep both the offer and the stored 125, even with the last flag set.
    // Otherwise merely opening the video would overwrite the saved place. At 3.4 playing has moved
    // on: the offer ends and 3 is stored, rounded down.
    notes->report(0, 600, false, false);
    notes->report(0.5, 600, false, true);
    drainEvents();
    EXPECT_EQ(notes->resumeAt(), 125);
    EXPECT_EQ(stored(), R"({"second":125,"marks":[]})");
    notes->report(3.4, 600, false, false);
    drainEvents();
    EXPECT_EQ(notes->resumeAt(), std::nullopt);
    EXPECT_EQ(stored(), R"({"second":3,"marks":[]})");
    // Three reports but two notifications, so a report that alters nothing visible stays silent.
    EXPECT_EQ(changes, 2);

    // Regular reports are saved sparingly: 6.9 is too close to the stored 3, while 8 is five
    // seconds on and gets written. The last flag saves at once, even one second later.
    notes->report(6.9, 600, false, false);
    drainEvents();
    EXPECT_EQ(stored(), R"({"second":3,"marks":[]})");
    notes->report(8.0, 600, false, false);
    drainEvents();
    EXPECT_EQ(stored(), R"({"second":8,"marks":[]})");
    notes->report(9, 600, false, true);
    drainEvents();
    EXPECT_EQ(stored(), R"({"second":9,"marks":[]})");
    // A position past the end, a zero duration, an excessive duration and a negative position must
    // all leave the known duration at 600.
    for (const auto& [position, duration] :
         {std::pair(700.0, 600.0), {1.0, 0.0}, {1.0, 700000.0}, {-1.0, 600.0}})
        notes->report(position, duration, false, true);
    EXPECT_EQ(notes->duration(), 600);

    // Reaching the end forgets the position. With no marks either, the record is deleted instead
    // of being stored empty.
    notes->report(600, 600, true, false);
    drainEvents();
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(VideoNotesTest, MarksAreBoundedAndSavedAtOnce) {
    const auto notes = open();
    // Refused because no duration is known yet. Afterwards the valid range is 0 to duration - 1,
    // so 200 is refused for a video of 200 seconds.
    EXPECT_FALSE(notes->add(5));
    notes->report(1, 200, false, false);
    EXPECT_FALSE(notes->add(200));
    EXPECT_FALSE(notes->add(-1));
    for (int second = 0; second < 100; ++second)
        EXPECT_TRUE(notes->add(second));
    // With 100 marks the list is full. Removing 99 frees a place; removing 150, which is not
    // there, changes nothing.
    EXPECT_FALSE(notes->add(150));
    EXPECT_FALSE(notes->add(3));
    EXPECT_TRUE(notes->hasMark(99));
    notes->remove(99);
    notes->remove(150);
    EXPECT_TRUE(notes->add(150));
    drainEvents();
    ASSERT_TRUE(stored());
    EXPECT_TRUE(stored()->startsWith(R"({"second":1,"marks":[0,1,2,)"));
    EXPECT_TRUE(stored()->endsWith(R"(97,98,150]})"));

    // Marks keep the record alive at the end of the video, so the position becomes null and the
    // record stays.
    notes->report(200, 200, true, false);
    drainEvents();
    EXPECT_TRUE(stored()->startsWith(R"({"second":null,"marks":[0,)"));
}

TEST_F(VideoNotesTest, JumpingSavesAtOnceAndToZeroForgetsThePosition) {
    store->records[video.key()] = R"({"second":50,"marks":[]})";
    const auto notes = open();
    // Before the duration is known a jump is ignored and the offer of 50 survives.
    notes->jumped(10);
    EXPECT_EQ(notes->resumeAt(), 50);
    notes->report(0, 300, false, false);
    notes->jumped(100);
    drainEvents();
    EXPECT_EQ(notes->resumeAt(), std::nullopt);
    EXPECT_EQ(stored(), R"({"second":100,"marks":[]})");
    // A jump to 0 leaves neither position nor marks, so the record goes. A jump to 300, the very
    // end, stores nothing.
    notes->jumped(0);
    drainEvents();
    EXPECT_EQ(stored(), std::nullopt);
    notes->jumped(300);
    drainEvents();
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(VideoNotesTest, TheLatestFailedSaveSwitchesSavingOff) {
    const auto notes = open();
    notes->report(1, 300, false, false);
    int changes = 0;
    notes->addListener(notes.get(), [&changes] { ++changes; });
    // add() succeeds because the mark lives in memory; the failure shows only after the write has
    // run, as unsaved().
    store->failWrites = true;
    EXPECT_TRUE(notes->add(7));
    drainEvents();
    EXPECT_TRUE(notes->unsaved());
    EXPECT_EQ(changes, 2);
    // Saving stays off for this object even when the store works again: neither a new mark nor
    // dispose() writes. After disposal add() refuses as well.
    store->failWrites = false;
    EXPECT_TRUE(notes->add(8));
    notes->dispose();
    drainEvents();
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_FALSE(notes->add(9));
}

TEST_F(VideoNotesTest, DisposingSavesWhatIsPending) {
    const auto notes = open();
    notes->report(12, 300, false, false);
    // The first report is stored at once. This one is only a second later and stays pending until
    // dispose() writes it.
    notes->report(13, 300, false, false);
    drainEvents();
    EXPECT_EQ(stored(), R"({"second":12,"marks":[]})");
    notes->dispose();
    drainEvents();
    EXPECT_EQ(stored(), R"({"second":13,"marks":[]})");
    // A disposed object ignores reports, even with the flag that would otherwise save at once.
    notes->report(40, 300, false, true);
    drainEvents();
    EXPECT_EQ(stored(), R"({"second":13,"marks":[]})");
}

} // namespace
} // namespace veltram::test
