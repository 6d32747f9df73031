/*
 * Checks the news card from the fitting of its text up to the dialog that hands it out. The first
 * tests call the fitting, painting and naming functions directly and compare sizes, pixels and a
 * file name. The dialog tests open the card over a home page, with fakes for the clipboard, system
 * sharing and file saving, then click buttons and read the message shown. Each of them holds the
 * task from show until its end, because its result tells whether sharing succeeded.
 */
#include "news/news_share_card.h"

#include "engine/runtime/async.h"
#include "engine/ui/buttons.h"
#include "engine/ui/text.h"
#include "platform/save_file.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/fake_share.h"
#include "tests/support/window_fixture.h"

#include <QLabel>

namespace veltram::test {
namespace {

const QString url = "https://veltram.app/news?id=0f8fad5b-d9cb-469f-a165-70867728950e";
const QString longTitle =
    "Сколько спать спортсмену перед стартом, чтобы восстановиться после тяжёлой недели "
    "тренировок и не потерять силу в жиме, приседе и становой тяге на соревнованиях";

// With a summary the title starts at 76 and has four lines instead of 88 and five. Either way it
// may shrink no further than 54.
NewsCardTextStyle titleStyle(bool withSummary) {
    return {.top = 310,
            .size = withSummary ? 76 : 88,
            .lineHeight = 1.13,
            .maxLines = withSummary ? 4 : 5,
            .smallestSize = 54,
            .weight = 800};
}

TEST(NewsCardText, ShrinksInStepsOfTwoAndThenCutsShort) {
    const NewsCardText shortTitle = fitNewsCardText("Сон", titleStyle(true));
    EXPECT_EQ(shortTitle.size, 76);
    EXPECT_EQ(shortTitle.lines, 1);
    // One line at 76 ends at 310 + 85.88 = 395.88.
    EXPECT_NEAR(shortTitle.bottom, 310 + 76 * 1.13, 0.01);

    const QString title = longTitle.left(100);
    // With no smallest size the title comes back elided, which proves that it overflows four lines
    // at 76 and that the next call really has to shrink it.
    NewsCardTextStyle unshrunk = titleStyle(true);
    unshrunk.smallestSize = 0;
    ASSERT_TRUE(fitNewsCardText(title, unshrunk).elided);
    const NewsCardText shrunk = fitNewsCardText(title, titleStyle(true));
    EXPECT_LT(shrunk.size, 76);
    EXPECT_GE(shrunk.size, 54);
    // Steps of two from 76 land exactly on 54 after eleven steps, so the lower limit itself can be
    // reached.
    EXPECT_EQ((76 - shrunk.size) % 2, 0);
    EXPECT_LE(shrunk.lines, 4);
    EXPECT_FALSE(shrunk.elided);

    const NewsCardText cut = fitNewsCardText(longTitle.repeated(4), titleStyle(true));
    EXPECT_EQ(cut.size, 54);
    EXPECT_EQ(cut.lines, 4);
    EXPECT_TRUE(cut.elided);

    // Four lines at 76 end at 654, which leaves four lines for the summary.
    EXPECT_NEAR(310 + 4 * 76 * 1.13, 653.5, 0.1);
    // 206.48 / 50 is 4.13, cut to 4, and within the limits of two and five. A title cut short at
    // 54 ends near 554, where the same sum gives 6 and the clamp brings it to 5.
    EXPECT_EQ(std::clamp(int((860 - 653.52) / 50), 2, 5), 4);
}

TEST(NewsCard, IsPaintedAsDesigned) {
    const QImage card = paintNewsCard("Что говорят исследования", "Сон", url);
    // The size is asserted because the pixel reads below go as far as 1075 and need a card that
    // large.
    ASSERT_EQ(card.size(), QSize(1080, 1080));
    // Each channel may differ by at most 11, so an expected red of 255 accepts 244 and up. Alpha
    // is not compared, which lets the expected colours be written without it.
    const auto near = [](QRgb pixel, QRgb expected) {
        return std::abs(qRed(pixel) - qRed(expected)) < 12
               && std::abs(qGreen(pixel) - qGreen(expected)) < 12
               && std::abs(qBlue(pixel) - qBlue(expected)) < 12;
    };
    // The dark ground, lit from the top right.
    EXPECT_TRUE(near(card.pixel(2, 2), 0x252F3B)) << std::hex << card.pixel(2, 2);
    EXPECT_GT(qRed(card.pixel(1075, 5)), qRed(card.pixel(5, 1075)));
    // The orange rim of the portrait, the brightest bar and the two rules.
    EXPECT_TRUE(near(card.pixel(135, 64 - 3), 0xFF9855)) << std::hex << card.pixel(135, 61);
    EXPECT_TRUE(near(card.pixel(961 + 30, 130), 0xFF9855));
    EXPECT_TRUE(near(card.pixel(100, 250), 0xFF9855));
    EXPECT_TRUE(near(card.pixel(600, 250), 0x424B53));
    EXPECT_TRUE(near(card.pixel(600, 905), 0x424B53));
    // The title's letters in the band below the rule.
    int light = 0;
    // The band holds 230 by 90 pixels, and each one close to the title's colour adds one to the
    // count.
    for (int x = 70; x < 300; ++x)
        for (int y = 310; y < 400; ++y)
            light += near(card.pixel(x, y), 0xF5F7FA);
    EXPECT_GT(light, 200);
}

TEST(NewsCard, FileNameTakesTheId) {
    // Only the value of the id parameter enters the name, not the rest of the link.
    EXPECT_EQ(newsCardFileName(url), "veltram-0f8fad5b-d9cb-469f-a165-70867728950e.png");
}

// Records the request before it pauses, so a test can look at it while the save is pending. The 50
// ms keep the dialog busy long enough to click another button, and answer is read only after them.
class FakeSaveFile : public platform::SaveFile {
public:
    Task<bool> save(QByteArray content, QString title, QString name) override {
        saved.push_back({std::move(content), std::move(title), std::move(name)});
        co_await engine::delay(std::chrono::milliseconds(50));
        co_return answer;
    }

    struct Saved {
        QByteArray content;
        QString title;
        QString name;
    };
    std::vector<Saved> saved;
    bool answer = true;
};

class NewsShareDialogTest : public WindowFixture {
protected:
    NewsShareDialogTest() { openPage(keyed("home")); }

    // The picture comes as a task, so a test can pass one that renders or one that throws.
    Task<bool> show(Task<QByteArray> image) {
        return showNewsShareCard(visible("home"), std::move(image), "Сон", url);
    }

    // An absent message and an empty one both read as an empty string.
    QString message() const {
        QWidget* shown = visible("newsShareMessage");
        return shown ? static_cast<engine::Text*>(shown)->text() : QString();
    }

    ScopedFakeClipboard clipboard;
    ScopedFakeShare share;
    platform::ScopedService<platform::SaveFile, FakeSaveFile> saveFile;
};

TEST_F(NewsShareDialogTest, SavesTheCardAndCopiesTheLinkOneAtATime) {
    const Task<bool> shared = show(renderNewsCard("", "Сон", url));
    ASSERT_TRUE(waitUntil([&] { return visible("newsCard"); }));
    settle();
    EXPECT_EQ(visible("newsCard")->accessibleName(), "Сон");
    saveScreenshot("news_share_dialog_ready", *window);

    click(visible("saveNewsCard"));
    // The save is still in its 50 ms pause, so the click on the disabled button must leave the
    // clipboard empty.
    EXPECT_FALSE(visible("copyNewsLink")->isEnabled());
    click(visible("copyNewsLink"));
    EXPECT_TRUE(clipboard->text.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return message() == "Карточка сохранена"; }));
    ASSERT_EQ(saveFile->saved.size(), 1u);
    EXPECT_EQ(saveFile->saved[0].title, "Сохранить карточку новости");
    EXPECT_EQ(saveFile->saved[0].name, "veltram-0f8fad5b-d9cb-469f-a165-70867728950e.png");
    EXPECT_TRUE(QImage::fromData(saveFile->saved[0].content, "PNG").size() == QSize(1080, 1080));

    // A save that returns false shows no message and clears the earlier one, so the end is seen by
    // the copy button being enabled again.
    saveFile->answer = false;
    click(visible("saveNewsCard"));
    ASSERT_TRUE(waitUntil([&] { return visible("copyNewsLink")->isEnabled(); }));
    EXPECT_EQ(message(), "");

    click(visible("copyNewsLink"));
    ASSERT_TRUE(waitUntil([&] { return message() == "Ссылка скопирована"; }));
    EXPECT_EQ(clipboard->text, url);

    clipboard->fails = true;
    click(visible("copyNewsLink"));
    ASSERT_TRUE(waitUntil(
        [&] { return message() == "Не удалось выполнить действие. Попробуйте другой способ"; }));

    click(visible("closeNewsShare"));
    // Saving and copying do not count as sharing: closing afterwards still gives false.
    EXPECT_FALSE(await(shared));
}

TEST_F(NewsShareDialogTest, SharesThroughTheSystemOrSaysItCannot) {
    const Task<bool> shared = show(renderNewsCard("", "Сон", url));
    // The button is enabled once the picture is ready, so the first request can carry its file.
    ASSERT_TRUE(waitUntil([&] { return visible("shareNewsCard")->isEnabled(); }));
    share->result = platform::ShareResult::unavailable;
    click(visible("shareNewsCard"));
    ASSERT_TRUE(waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), "Сохраните PNG и скопируйте ссылку отдельно");
    ASSERT_EQ(share->requests.size(), 1u);
    EXPECT_EQ(share->requests[0].text, "Сон\n" + url);
    ASSERT_EQ(share->requests[0].files.size(), 1u);
    EXPECT_TRUE(share->requests[0].anchor.has_value());

    // The unavailable result left the dialog open for another try. Success ends it with true,
    // without a click on close.
    share->result = platform::ShareResult::success;
    click(visible("shareNewsCard"));
    EXPECT_TRUE(await(shared));
}

TEST_F(NewsShareDialogTest, AFailedPictureStillSendsTheLink) {
    const Task<bool> shared = show(engine::start([]() -> Task<QByteArray> {
        // Waiting one turn makes the failure arrive after the dialog has been given the task, not
        // before.
        co_await engine::nextTurn();
        throw StateError("Не удалось создать PNG");
    }));
    ASSERT_TRUE(waitUntil([&] { return visible("newsCardFailed"); }));
    settle();
    saveScreenshot("news_share_dialog_failed", *window);
    EXPECT_EQ(visible("saveNewsCard"), nullptr);
    auto* button = static_cast<engine::Button*>(visible("shareNewsCard"));
    EXPECT_EQ(button->label(), "Отправить ссылку");
    share->result = platform::ShareResult::dismissed;
    click(button);
    // Dismissing the system's sharing gives no message, so the enabled button marks the end of the
    // request.
    ASSERT_TRUE(waitUntil([&] { return visible("shareNewsCard")->isEnabled(); }));
    EXPECT_TRUE(share->requests.at(0).files.empty());
    EXPECT_EQ(message(), "");
    press(Qt::Key_Escape);
    EXPECT_FALSE(await(shared));
}

} // namespace
} // namespace veltram::test
