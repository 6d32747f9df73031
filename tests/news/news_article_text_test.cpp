/*
 * Checks how a publication's text is prepared and shown: which summary is worth showing, how tall
 * lines of selectable text are, and how NewsArticleText splits a body into text, a signature
 * button and source buttons. The window tests open a page through show(), read back the visible
 * widgets and collect clicked links in one list. The drawing tests need no page: they grab widgets
 * as images and compare them, so that widths asked earlier, or a second widget with the same text,
 * cannot alter what is painted.
 */
#include "news/news_article_text.h"

#include "backend/service_origin.h"
#include "engine/ui/buttons.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "widgets/page_layout.h"
#include "widgets/selectable_text.h"

#include <QTest>

namespace veltram::test {
namespace {

TEST(DistinctNewsSummary, ASummaryThatRepeatsTheTitleOrTheTextIsLeftOut) {
    struct Case {
        const char* summary;
        const char* title;
        const char* body;
        const char* shown;
    };
    // Runs of white space are collapsed before comparing and in the result. A closing ellipsis is
    // ignored when the summary is matched against the start of the body, but kept when the summary
    // is shown; an ellipsis alone counts as empty.
    for (const Case& example : {
             Case{"Сон важнее  всего", "Заголовок", "Текст", "Сон важнее всего"},
             Case{" Заголовок\n", "Заголовок", "Текст", ""},
             Case{"Первая фраза текста…", "Заголовок", "Первая  фраза текста и дальше", ""},
             Case{"Первая фраза...", "Заголовок", "Другая фраза", "Первая фраза..."},
             Case{"...", "Заголовок", "Текст", ""},
             Case{"", "Заголовок", "Текст", ""},
         }) {
        EXPECT_EQ(distinctNewsSummary(example.summary, example.title, example.body), example.shown)
            << example.summary;
    }
}

TEST(SelectableTextTest, ALineIsTheStylesShareOfTheScaledFontSize) {
    const struct {
        qreal size;
        qreal height;
        qreal scale;
        // Size * height * scale, rounded once at the end: 17 * 1.55 * 2 = 52.7 gives 53, while
        // doubling the already rounded 26 would give 52.
        int line;
    } cases[] = {
        {18, 1.45, 1, 26}, // a publication's summary
        {17, 1.55, 1, 26}, // its text
        {18, 1.45, 1.5, 39},
        {17, 1.55, 2, 53},
    };
    for (const auto& [size, height, scale, line] : cases) {
        const ScopedTextScale text(scale);
        const SelectableText shown("Первая строка\nвторая\nтретья",
                                   engine::textTheme().bodyLarge.withSize(size).withHeight(height));
        // The width leaves each of the three short lines unwrapped, so the total is three line
        // heights.
        EXPECT_EQ(shown.heightForWidth(600), 3 * line) << size << " at " << scale;
    }
    // One made before the scale changes follows it.
    SelectableText early("Первая строка\nвторая", engine::textTheme().bodyLarge.withHeight(1.5));
    // A 16 pixel font at 1.5 gives 24 per line, and 48 once the scale is 2. The scales set in the
    // loop above have ended with their rounds.
    EXPECT_EQ(early.heightForWidth(600), 2 * 24);
    const ScopedTextScale larger(2);
    EXPECT_EQ(early.heightForWidth(600), 2 * 48);
}

class NewsArticleTextTest : public WindowFixture {
protected:
    void show(const QString& text) {
        // The text is captured by copy, so the builder does not depend on the caller's string;
        // links outlives the page as a member of the fixture.
        openPage([=, this](QWidget*) {
            return new PageLayout(
                new NewsArticleText(text, [this](const QString& link) { links.push_back(link); }),
                1000);
        });
        settle();
    }
    // Visible selectable texts in child order. Text that became a button or a heading is not among
    // them, so the list shows where the body was split.
    QStringList texts() const {
        QStringList shown;
        for (auto* text : window->findChildren<SelectableText*>()) {
            if (text->isVisible())
                shown += text->text();
        }
        return shown;
    }
    QStringList headings() const {
        QStringList shown;
        for (auto* text : window->findChildren<engine::Text*>()) {
            if (text->isVisible() && text->text() == "Источники")
                shown += text->text();
        }
        return shown;
    }

    std::vector<QString> links;
};

TEST_F(NewsArticleTextTest, TheSignatureAndTheSourcesBecomeButtons) {
    const QString download = serviceOrigin() + "/download";
    // The blank line made of a space, a tab and CRLF still separates paragraphs, and both stay in
    // one text. The signature then cuts the text in two. Of the three sources only the one with a
    // title and an https address becomes a button; the bare address and the http one remain as
    // texts of their own.
    show("Первый абзац.\r\n \t\r\nВторой абзац.\n\n[Уникальное приложение Divarivu](" + download
         + ")\n\nПосле подписи.\n\nИсточники\n\nОбзор сна спортсменов\nhttps://example.org/"
           "sleep\n\nhttps://example.org/bare\n\nНенадёжный\nhttp://example.org/plain");
    EXPECT_EQ(texts(),
              QStringList({"Первый абзац.\n\nВторой абзац.", "После подписи.",
                           "https://example.org/bare", "Ненадёжный\nhttp://example.org/plain"}));
    auto* signature = qobject_cast<engine::Button*>(visible("newsSignature"));
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->label(), "Уникальное приложение Divarivu");
    EXPECT_EQ(headings().size(), 1);
    const auto references = window->findChildren<QWidget*>("newsReference");
    ASSERT_EQ(references.size(), 1);
    saveScreenshot("news_article_text", *window);
    click(signature);
    click(references[0]);
    settle();
    // The links arrive in the order of the clicks: the signature's address first, then the
    // source's.
    EXPECT_EQ(links, (std::vector<QString>{download, "https://example.org/sleep"}));
}

TEST_F(NewsArticleTextTest, OnlyTheLastSourcesHeadingCountsAndNotAtTheEnd) {
    // The last heading decides, and nothing follows it here, so the earlier heading with its valid
    // source stays plain text as well.
    show("Текст\n\nИсточники\n\nСайт\nhttps://example.org\n\nИсточники");
    EXPECT_FALSE(visible("newsReference"));
    EXPECT_EQ(texts(),
              QStringList({"Текст\n\nИсточники\n\nСайт\nhttps://example.org\n\nИсточники"}));

    // The leading space is enough to make this line no heading.
    show("Текст\n\n Источники\n\nСайт\nhttps://example.org");
    EXPECT_FALSE(visible("newsReference"));
    // The form of a signature is not sufficient: with the channel's address the paragraph gets no
    // button.
    show("Текст\n\n[Новости Велтрам](" + newsChannel() + ")");
    EXPECT_FALSE(visible("newsSignature"));
}

TEST_F(NewsArticleTextTest, TheReaderSelectsAndCopiesTheText) {
    ScopedFakeClipboard clipboard;
    show("Абзац для копирования.\n\nИ второй.");
    auto* text = window->findChild<SelectableText*>();
    ASSERT_TRUE(text);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    // Pending events run before the clipboard is read, so a copy that is finished later is seen
    // too.
    settle();
    drainEvents();
    EXPECT_EQ(clipboard->text, "Абзац для копирования.\n\nИ второй.");

    // A drag from the first letter selects what it passes.
    QTest::mousePress(text, Qt::LeftButton, {}, {1, 5});
    // Built by hand so that the move carries the left button as held while no button changes,
    // which is what makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 5), text->mapToGlobal(QPointF(60, 5)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(text, &move);
    // How many letters 60 pixels cover depends on the font, so only the start is compared.
    EXPECT_TRUE(text->selectedText().startsWith("Аб"));
}

TEST_F(NewsArticleTextTest, TheWidthsAskedBeforeDoNotChangeWhatIsDrawn) {
    QString body;
    for (int i = 0; i < 60; ++i)
        body += QString("Абзац %1: сон, питание и восстановление решают больше, чем кажется, "
                        "потому что мышцы растут между тренировками.\n\n")
                    .arg(i);
    body += "Новости Велтрам (" + newsChannel()
            + ")\n\nИсточники\n\nОбзор сна спортсменов\nhttps://example.org/sleep";
    // Draws a new widget at 552 pixels after asking it for the heights at other widths. With an
    // empty list nothing was asked before, which gives the image to compare with.
    const auto drawn = [&](std::initializer_list<int> askedBefore) {
        NewsArticleText text(body, {});
        for (const int width : askedBefore)
            text.heightForWidth(width);
        text.resize(552, text.heightForWidth(552));
        return text.grab().toImage();
    };
    const QImage fresh = drawn({});
    // Makes sure the reference holds the whole body, since two blank or cut images would also be
    // equal.
    EXPECT_GT(fresh.height(), 60 * 40);
    // As pages ask: the natural width, with and without the scroll bar, a narrow window.
    EXPECT_EQ(drawn({600, 660, 556, 552, 556}), fresh);
    EXPECT_EQ(drawn({552, 320}), fresh);
}

TEST_F(NewsArticleTextTest, APageMadeAgainKeepsTheLayoutOfItsLongTextApart) {
    QString body;
    while (body.size() < 30'000)
        body += "Абзац о восстановлении, сне и питании спортсмена.\n\n";
    const auto drawnAt = [](SelectableText& text, int width) {
        text.resize(width, text.heightForWidth(width));
        return text.grab().toImage();
    };
    const engine::TextStyle style = engine::textTheme().bodyLarge;
    QImage narrow;
    QImage wide;
    {
        SelectableText alone(body, style);
        narrow = drawnAt(alone, 500);
    }
    {
        SelectableText alone(body, style);
        wide = drawnAt(alone, 700);
    }
    // Held by pointer so that it can be destroyed while the second widget is still in use.
    auto first = std::make_unique<SelectableText>(body, style);
    SelectableText second(body, style);
    EXPECT_EQ(drawnAt(*first, 500), narrow);
    EXPECT_EQ(drawnAt(second, 700), wide);
    // Drawing the first again after the second took another width shows that the later layout did
    // not replace its own.
    EXPECT_EQ(drawnAt(*first, 500), narrow) << "each is drawn at its own width";
    first->selectAll();
    EXPECT_TRUE(second.selectedText().isEmpty()) << "selections are the widget's own";
    first.reset();
    // The second must not depend on anything that went away with the first.
    EXPECT_EQ(drawnAt(second, 700), wide);
    EXPECT_EQ(second.text(), body);
}

TEST_F(NewsArticleTextTest, ALongTextIsOneDocument) {
    QString body;
    for (int i = 0; i < 2000; ++i)
        body += QString("Абзац %1 о восстановлении, сне и питании спортсмена.\n\n").arg(i);
    show(body);
    EXPECT_EQ(window->findChildren<SelectableText*>().size(), 1);
    // At least 20 pixels for each of the 2000 paragraphs: the widget takes its full height and
    // does not cut the text.
    EXPECT_GT(window->findChild<SelectableText*>()->height(), 2000 * 20);
    saveScreenshot("news_article_text_long", *window);
}

} // namespace
} // namespace veltram::test
