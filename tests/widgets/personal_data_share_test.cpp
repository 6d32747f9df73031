/*
 * Covers personal records on their way to a chat: `personalDataMessages()` packs blocks of text
 * into messages of limited length, and a dialog shows them part by part and copies them. The
 * packing is checked against a table of complete expected messages. The dialog tests click through
 * the parts with a fake clipboard, and hold back the clipboard or the optional extra data to look
 * at the states in between.
 */
#include "widgets/personal_data_share.h"

#include "engine/ui/dialog_route.h"
#include "engine/ui/page_route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"

namespace veltram::test {
namespace {

using namespace engine;

// Counts UTF-16 code units, as `QString::size()` does, so an emoji outside the basic plane takes
// two.
QString units(int count, QChar fill = 'a') {
    return QString(count, fill);
}

// The heading a message gets when the text needs more than one. The body is put in last, so a "%1"
// inside it would stay as it is.
QString numbered(const QString& heading, int number, int count, const QString& body) {
    return QString("%1 · часть %2 из %3\n\n%4").arg(heading).arg(number).arg(count).arg(body);
}

struct PackingCase {
    const char* name;
    QString title;
    std::vector<QString> blocks;
    std::vector<QString> messages;
};

std::vector<PackingCase> packingCases() {
    // Together `a` and `b` take 1000 + 2 + 2000 = 3002 units and fit into a body of 3900; `c`
    // would bring them to 4504 and so opens the second message.
    const QString a = units(1000, 'a'), b = units(2000, 'b'), c = units(1500, 'c');
    const QString longLine = units(10000, 'x');
    // The one line break at 1,000 lies too early; the last space before the cut decides.
    const QString lateSpace = units(1000) + "\n" + units(1000) + " " + units(2998);
    // The space has index 1900 here and 2001 in `lateSpace`. Only the later one is accepted as a
    // cut; this text is cut hard at 3900 instead.
    const QString earlySpace = units(1000) + "\n" + units(899) + " " + units(3099);
    // The emoji takes the units 3899 and 3900, so a cut at 3900 would split it. The first part
    // ends one unit earlier.
    const QString pairAtCut = units(3899) + QString::fromUtf8("😀") + units(1000);
    QString longTitle;
    // Emoji and letters alternate, so 80 code points are 40 * 2 + 40 = 120 units. That is why the
    // expected title is `left(120)`: counting units instead of code points would give another
    // length.
    for (int point = 0; point < 100; ++point)
        longTitle += QString::fromUtf8(point % 2 ? "ж" : "😀");
    // The limit of 3900 applies to the body without its title: 1949 + 2 + 1949 fills it exactly,
    // and one more unit splits the blocks. The long line becomes 3900 + 3900 + 2200. Blocks are
    // trimmed, and those left empty vanish, so a list of nothing else gives no message at all.
    return {
        {"blocks are kept whole while they fit",
         "Замер тела",
         {"  " + a + "\n", b, c},
         {numbered("Замер тела", 1, 2, a + "\n\n" + b), numbered("Замер тела", 2, 2, c)}},
        {"two blocks that fill a message exactly",
         "T",
         {units(1949), units(1949, 'b')},
         {"T\n\n" + units(1949) + "\n\n" + units(1949, 'b')}},
        {"one unit more than a message",
         "T",
         {units(1950), units(1949, 'b')},
         {numbered("T", 1, 2, units(1950)), numbered("T", 2, 2, units(1949, 'b'))}},
        {"a line without breaks is cut hard",
         "T",
         {longLine},
         {numbered("T", 1, 3, units(3900, 'x')), numbered("T", 2, 3, units(3900, 'x')),
          numbered("T", 3, 3, units(2200, 'x'))}},
        {"a late space is a cut",
         "T",
         {lateSpace},
         {numbered("T", 1, 2, lateSpace.left(2001).trimmed()),
          numbered("T", 2, 2, lateSpace.mid(2002))}},
        {"an early space is not",
         "T",
         {earlySpace},
         {numbered("T", 1, 2, earlySpace.left(3900)), numbered("T", 2, 2, earlySpace.mid(3900))}},
        {"a surrogate pair stays whole",
         "T",
         {pairAtCut},
         {numbered("T", 1, 2, units(3899)),
          numbered("T", 2, 2, QString::fromUtf8("😀") + units(1000))}},
        {"a long title is cut to 80 code points",
         longTitle,
         {"тело"},
         {longTitle.left(120) + "\n\nтело"}},
        {"an empty title still leaves the blank line", " ", {"тело"}, {"\n\nтело"}},
        {"empty blocks give nothing", "T", {"", "  \n "}, {}},
    };
}

TEST(PersonalDataMessagesTest, PacksAndCutsAsChatsTakeThem) {
    for (const auto& [name, title, blocks, expected] : packingCases()) {
        SCOPED_TRACE(name);
        const std::vector<QString> messages = personalDataMessages(title, blocks);
        // Stops the test on a different count, since the loop indexes both lists.
        ASSERT_EQ(messages.size(), expected.size());
        for (std::size_t index = 0; index < messages.size(); ++index) {
            EXPECT_EQ(messages[index].size(), expected[index].size()) << index;
            // Compared inside `EXPECT_TRUE` so that a failure does not print thousands of
            // characters; the sizes above give the first hint.
            EXPECT_TRUE(messages[index] == expected[index]) << index;
        }
    }
}

TEST(PersonalDataMessagesTest, TheWholeTextKeepsTheWholeTitle) {
    const QString title = units(100, 'T');
    // The text as a whole has no limit, so neither a cut title nor part numbers appear, but blocks
    // are still trimmed and empty ones dropped.
    EXPECT_EQ(personalDataWholeText(title, {" один ", "", "два"}), title + "\n\nодин\n\nдва");
    EXPECT_TRUE(personalDataMessages(title, {"один"}).front().startsWith(units(80, 'T') + "\n\n"));
}

class ShareDialogTest : public WindowFixture {
protected:
    void SetUp() override { openPage(keyed("home")); }

    // The returned task ends when the dialog closes. A test keeps it to ask whether the dialog is
    // still open.
    Task<> show(std::vector<QString> messages, std::optional<QString> wholeText = {},
                std::optional<PendingShareOption> option = {}) {
        auto shown = showPersonalDataMessages(&navigator(), std::move(messages), "Замер тела",
                                              std::move(wholeText), std::move(option));
        settle();
        return shown;
    }

    // These three readers need their text to be on the screen; its absence has to be checked
    // through `visible()` itself.
    QString shownText() const { return static_cast<Text*>(visible("shareMessage"))->text(); }
    QString shownPart() const { return static_cast<Text*>(visible("sharePart"))->text(); }
    QString status() const { return static_cast<Text*>(visible("shareStatus"))->text(); }

    ScopedFakeClipboard clipboard;
};

TEST_F(ShareDialogTest, CopiesTheShownPartOrEverything) {
    // 3000 + 2 + 3000 exceeds a body of 3900, so there are two parts.
    const auto messages = personalDataMessages("Замер тела", {units(3000), units(3000, 'b')});
    const auto shown = show(messages);
    saveScreenshot("personal_data_share", *window);
    EXPECT_EQ(shownPart(), "Часть 1 из 2");
    EXPECT_FALSE(visible("previousPart")->isEnabled());
    click(visible("nextPart"));
    EXPECT_EQ(shownPart(), "Часть 2 из 2");
    EXPECT_EQ(shownText(), messages[1]);
    EXPECT_FALSE(visible("nextPart")->isEnabled());

    click(visible("copyForTelegram"));
    settle();
    EXPECT_EQ(clipboard->text, messages[1]);
    EXPECT_EQ(status(), "Текст скопирован. Вставьте его в чат Telegram сочетанием Ctrl+V");
    EXPECT_TRUE(visible("copyAll")->isEnabled());

    click(visible("copyAll"));
    settle();
    // No whole text was passed, so the messages are joined by a blank line, with their part
    // headings still in them.
    EXPECT_EQ(clipboard->text, messages[0] + "\n\n" + messages[1]);
    EXPECT_EQ(status(), "Весь текст скопирован");
    click(visible("previousPart"));
    // The status belongs to the part that was copied and goes away when another part is shown.
    EXPECT_FALSE(visible("shareStatus"));
    EXPECT_FALSE(shown.isDone());
    click(visible("closeShare"));
    EXPECT_TRUE(shown.isDone());
}

TEST_F(ShareDialogTest, AFailedCopyLeavesItUsable) {
    const auto shown = show({"Замер тела\n\nобхват"}, "Замер тела\n\nвсё");
    // With a single message there is nothing to page through or to collect, so both controls are
    // missing even though a whole text was given.
    EXPECT_FALSE(visible("copyAll"));
    EXPECT_FALSE(visible("sharePart"));
    clipboard->fails = true;
    click(visible("copyForTelegram"));
    settle();
    EXPECT_EQ(status(), "Не удалось скопировать текст");
    clipboard->fails = false;
    click(visible("copyForTelegram"));
    settle();
    EXPECT_EQ(clipboard->text, "Замер тела\n\nобхват");
}

/// A clipboard that takes its time until it is let go.
class HeldClipboard : public platform::Clipboard {
public:
    Task<> setText(QString text) override {
        // Noted before the wait, so `texts` counts the copies that were started, finished or not.
        texts.push_back(text);
        co_await release.task();
    }

    Completer<> release;
    QStringList texts;
};

TEST(ShareDialogBusyTest, OneCopyAtATimeAndNothingAfterTheDialogClosed) {
    // Declared first and therefore destroyed last, after the window whose dialog copies through
    // it.
    platform::ScopedService<platform::Clipboard, HeldClipboard> clipboard;
    const ScopedReducedAnimations stillness;
    auto* messenger = new SnackBarMessenger;
    auto* navigator = new Navigator(messenger);
    messenger->setChild(navigator);
    navigator->push(std::make_unique<PageRoute>(keyed("home")));
    TestWindow window(messenger, {1000, 700});
    const auto shown = showPersonalDataMessages(
        navigator, personalDataMessages("Замер тела", {units(3000), units(3000, 'b')}),
        "Замер тела");
    drainEvents();

    click(findVisible(window, "copyForTelegram"));
    for (const char* key : {"copyForTelegram", "copyAll", "nextPart"})
        EXPECT_FALSE(findVisible(window, key)->isEnabled()) << key;
    // A click on the disabled button must not start a second copy while the first is still held.
    click(findVisible(window, "copyAll"));
    EXPECT_EQ(clipboard->texts.size(), 1);
    clipboard->release.complete();
    drainEvents();
    EXPECT_TRUE(findVisible(window, "copyAll")->isEnabled());

    // A completed gate would let the next copy straight through, so it is replaced by a fresh one.
    clipboard->release = {};
    click(findVisible(window, "copyAll"));
    click(findVisible(window, "closeShare"));
    EXPECT_TRUE(shown.isDone());
    // The copy resumes after its dialog has closed and must then leave the dialog alone.
    clipboard->release.complete();
    drainEvents();
    EXPECT_EQ(clipboard->texts.size(), 2);
}

TEST_F(ShareDialogTest, TickingTheOptionStartsOnItsFirstMessage) {
    // Each block fills a body by itself, which gives five parts.
    const auto base = personalDataMessages(
        "Замер тела", {units(3900), units(3900), units(3900), units(3900), units(3900)});
    PreparedShareOption option{
        .label = "С питанием за день", .messages = {"first", "second"}, .wholeText = "whole"};
    Completer<std::optional<PreparedShareOption>> pending;
    const auto shown = show(base, {}, pending.task());
    // The option's data is still pending, so the dialog opens without the tick box and can already
    // be used.
    EXPECT_FALSE(visible("shareOption"));
    click(visible("nextPart"));
    click(visible("nextPart"));
    EXPECT_EQ(shownPart(), "Часть 3 из 5");
    pending.complete(option);
    settle();
    click(visible("shareOption"));
    // The dialog stood on part 3, which the option's two messages do not have. Ticking goes back
    // to the first part, and so does unticking below.
    EXPECT_EQ(shownPart(), "Часть 1 из 2");
    EXPECT_EQ(shownText(), "first");
    click(visible("copyAll"));
    settle();
    // A whole text that comes with the option is copied as it is, in place of the joined messages.
    EXPECT_EQ(clipboard->text, "whole");
    click(visible("shareOption"));
    EXPECT_EQ(shownText(), base[0]);
}

TEST_F(ShareDialogTest, AnOptionWithNothingIsNotOffered) {
    Completer<std::optional<PreparedShareOption>> pending;
    const auto shown = show({"Замер тела\n\nобхват"}, {}, pending.task());
    // Data that turns out to be missing adds no tick box, even after the wait is over.
    pending.complete(std::nullopt);
    settle();
    EXPECT_FALSE(visible("shareOption"));
    // Without messages no dialog opens, and the task is done at once.
    const auto nothing = showPersonalDataMessages(&navigator(), {}, "Замер тела");
    EXPECT_TRUE(nothing.isDone());
}

TEST_F(ShareDialogTest, AHeaderWithOneMessageHidesTheLeadingTitle) {
    const auto messages = personalDataMessages("Замер тела", {"обхват"});
    showDialog(&navigator(), [&messages](QWidget* parent) {
        return new PersonalDataShareDialog(
            {.header = new Text("Период"), .title = "Замер тела", .messages = messages}, parent);
    });
    settle();
    // The title is left out of the display alone; the copy checked below still starts with it.
    EXPECT_EQ(shownText(), "обхват");
    click(visible("copyForTelegram"));
    settle();
    EXPECT_EQ(clipboard->text, "Замер тела\n\nобхват");
}

TEST_F(ShareDialogTest, TheShareTakesTheBlocksAndTheOption) {
    Completer<std::optional<PersonalDataOption>> pending;
    const auto shown =
        showPersonalDataShare(&navigator(), {" обхват "}, "Замер тела", pending.task());
    settle();
    EXPECT_EQ(shownText(), "Замер тела\n\nобхват");
    // The option's records replace the blocks instead of adding to them, so "обхват" is given
    // again and appears once in the result.
    pending.complete(PersonalDataOption{.label = "С питанием", .records = {"обхват", "еда"}});
    settle();
    click(visible("shareOption"));
    EXPECT_EQ(shownText(), "Замер тела\n\nобхват\n\nеда");
}

} // namespace
} // namespace veltram::test
