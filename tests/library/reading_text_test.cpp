/*
 * Checks how a JSON document of paragraphs and tables becomes one painted text, and how a place in
 * it is found again. An index numbers the readable paragraphs, the view maps the address of a
 * paragraph's JSON node to a text block, and the reading object joins the two for highlighting,
 * scrolling and making marks. Positions on screen settle only after pending events have run, so
 * the tests drain them before measuring. Other tests count layouts, prepare them on a worker, and
 * feed in malformed or enormous values.
 */
#include "library/reading_text.h"
#include "tests/support/testing.h"
#include "tests/support/themed.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>

namespace veltram::test {
namespace {

using testing::ElementsAre;

// The view finds paragraphs by the address of their JSON node. A lookup must therefore use this
// same shared object; a second parse of equal text has other addresses.
std::shared_ptr<const Json> document(const std::string& json) {
    return std::make_shared<const Json>(Json::parse(json));
}

/// Thirty paragraphs, the last one far below the window.
std::string longDocument() {
    // The first word is split across two runs, the empty block still takes a line, and the string
    // size "12" makes its paragraph fail, while the string bold "true" is merely ignored. The
    // table's rows have one, three and two cells, one of them empty.
    std::string blocks =
        R"({"runs":[{"text":"Пер"},{"text":"вый","bold":true},{"text":" абзац о ферритине.","color":"C00000"}]},)"
        R"({"marker":"•","runs":[{"text":"Пункт списка"}]},)"
        R"({"marker":"•","left":36,"first":-18,"runs":[{"text":"Пункт с висячим отступом"}]},)"
        R"({},)"
        R"({"runs":[{"text":"m"},{"text":"2","script":"superscript"},{"text":" и H"},)"
        R"({"text":"2","script":"subscript"},{"text":"O","bold":"true","highlight":"FFFF00"}]},)"
        R"({"runs":[{"text":"Не отрисуется","size":"12"}]},)"
        R"({"rows":[[[{"runs":[{"text":"A1"}]}]],[[{"runs":[{"text":"B1"}]}],[],[{"runs":[{"text":"B3"}]}]],)"
        R"([[{"runs":[{"text":"C1"}]}],[{"runs":[{"text":"C2"}]}]]]},)";
    for (int number = 0; number < 30; ++number)
        blocks +=
            R"({"after":6,"runs":[{"text":"Абзац )" + QByteArray::number(number).toStdString()
            + R"( с достаточно длинным текстом, чтобы он переносился на несколько строк в узком окне чтения."}]},)";
    blocks += R"({"runs":[{"text":"Последний абзац с ферритином."}]})";
    return R"({"version":1,"blocks":[)" + blocks + "]}";
}

class ReadingTextTest : public testing::Test {
protected:
    ReadingTextTest() {
        area->setWidgetResizable(true);
        area->setWidget(reading.render());
        drainEvents();
    }

    const WordArticle& view() const { return *reading.view(); }
    // Takes a number in the index, which counts table paragraphs too, and dereferences the lookup
    // without a check: ask only for paragraphs the view shows.
    QTextBlock shown(qsizetype block) const {
        return *view().blockOf(reading.index().paragraphs()[block]);
    }

    ReadingText reading{"запасной текст", document(longDocument())};
    QScrollArea* area = new QScrollArea;
    TestWindow window{area, {420, 360}};
};

TEST_F(ReadingTextTest, ShowsEveryIndexedParagraphAsOneBlockOfOneDocument) {
    const ArticleIndex& index = reading.index();
    // Six paragraphs, five filled table cells and 31 closing paragraphs make 42 entries, 0 to 41.
    // The empty cell has none, so A1 is 6, B1 7, B3 8, C1 9 and C2 10.
    ASSERT_EQ(index.blockTexts().size(), 6 + 5 + 31);
    EXPECT_EQ(shown(0).text(), "Первый абзац о ферритине.");
    EXPECT_EQ(shown(1).text(), "• Пункт списка");
    // The shift is how many characters the view puts before the indexed text: two for the marker
    // and its space, one for the no-break space that stands in for an empty paragraph.
    EXPECT_EQ(view().shiftOf(index.paragraphs()[1]), 2);
    EXPECT_EQ(view().shiftOf(index.paragraphs()[3]), 1);
    EXPECT_EQ(shown(3).text(), QString(QChar(0x00A0)));
    EXPECT_TRUE(view().failed(index.paragraphs()[5]));
    EXPECT_FALSE(view().failed(index.paragraphs()[6]));
    EXPECT_EQ(shown(6).text(), "A1");
    EXPECT_EQ(shown(8).text(), "B3");
    EXPECT_EQ(shown(10).text(), "C2");
    EXPECT_EQ(view().findChildren<QWidget*>().size(), 0);

    // The hanging marker starts left of the lines that follow it.
    const QTextBlockFormat hanging = shown(2).blockFormat();
    // Points become pixels at 4/3: 36 gives 48 and -18 gives -24.
    EXPECT_DOUBLE_EQ(hanging.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(hanging.textIndent(), -24);
    EXPECT_DOUBLE_EQ(shown(1).blockFormat().textIndent(), 0);
    // The marker in its column of 24 pixels, the text at the indent of 48.
    const qreal page = view().blockRect(shown(2)).left();
    EXPECT_NEAR(view().rectOf(shown(2).position()).left() - page, 24, 0.5);
    EXPECT_NEAR(view().rectOf(shown(2).position() + 2).left() - page, 48, 0.5);

    // Searches by character offset, because neighbouring runs of equal format can merge into one
    // fragment. Fragment positions count from the start of the document, hence the subtraction.
    const auto formatAt = [&](qsizetype block, int offset) {
        const QTextBlock text = shown(block);
        for (auto fragment = text.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (offset >= piece.position() - text.position()
                && offset < piece.position() - text.position() + piece.length())
                return piece.charFormat();
        }
        return QTextCharFormat();
    };
    EXPECT_EQ(formatAt(0, 0).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt(0, 3).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(0, 8).foreground().color(), QColor(0xC0, 0, 0));
    EXPECT_EQ(formatAt(4, 1).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatAt(4, 6).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatAt(4, 7).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt(4, 7).background().color(), QColor(0xFF, 0xFF, 0));
    saveScreenshot("reading_text", window);
}

TEST_F(ReadingTextTest, PaintsAMatchAcrossRuns) {
    const QList<ArticleMatch> found = reading.index().find("первый");
    ASSERT_THAT(found, ElementsAre(ArticleMatch{0, 0, 6}));
    reading.render(found.first());
    EXPECT_EQ(view().highlight(), std::pair(shown(0).position(), shown(0).position() + 6));
    drainEvents();
    // Offset 4 lies in the bold run. The strip cut out below runs from the left edge to 20 pixels
    // past it, so it takes in both sides of the run boundary.
    const QRectF inBold = view().rectOf(shown(0).position() + 4);
    const QImage image = reading.view()->grab().toImage();
    EXPECT_TRUE(hasColor(
        image.copy(QRect(0, int(inBold.top()), int(inBold.left()) + 20, int(inBold.height()))),
        QColor::fromRgb(0xFFBB72)));
    saveScreenshot("reading_text_match", window);
    reading.render(std::nullopt);
    EXPECT_EQ(view().highlight(), std::nullopt);
}

TEST_F(ReadingTextTest, RevealsABlockFarDownAndFindsItAtTheViewportLine) {
    const ReadingMark top = reading.atViewport(*area, "m");
    EXPECT_EQ(top.at(), 0);
    EXPECT_EQ(top.block(), std::nullopt);

    const qsizetype last = reading.index().blockTexts().size() - 1;
    // An offset equal to the text's length is past its last character and is refused, as is a
    // paragraph that failed to render.
    EXPECT_FALSE(reading.reveal(last, reading.index().blockTexts()[last].size()));
    EXPECT_FALSE(reading.reveal(5, 0));
    // Ten paragraphs stay below the target: a scroll bar cannot go past its end, and nearer the
    // bottom the target might not reach its line.
    ASSERT_TRUE(reading.reveal(last - 10, 6));
    drainEvents();
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    const QPoint target = view().mapTo(
        area->viewport(), view().rectOf(shown(last - 10).position() + 6).topLeft().toPoint());
    EXPECT_NEAR(target.y(), 0.14 * area->viewport()->height(), 2);

    const ReadingMark place = reading.atViewport(*area, "m");
    EXPECT_GT(place.at(), 0);
    EXPECT_EQ(place.block(), last - 10);
    // Offset 6 was revealed, yet the mark says 0: it records a start and not the exact character.
    EXPECT_EQ(place.offset(), 0);
    EXPECT_EQ(place.id(), "m");
    EXPECT_FALSE(place.key().isEmpty());
}

TEST(WordArticlePrepare, LaysTheDocumentOutOnAWorker) {
    const std::shared_ptr<ReadingText> prepared =
        await(ReadingText::prepare("", document(longDocument()), 420));
    const ReadingText& reading = *prepared;
    std::unique_ptr<WordArticle> view(reading.view());
    ASSERT_NE(view, nullptr);
    // A QObject belongs to one thread, so the document must end up on the view's thread although a
    // worker laid it out.
    EXPECT_EQ(view->textDocument().thread(), view->thread());
    const int height = view->heightForWidth(420);
    EXPECT_GT(height, 1000);
    EXPECT_EQ(view->blockOf(reading.index().paragraphs()[1])->text(), "• Пункт списка");
    await(view->prepare(420));
    EXPECT_EQ(view->heightForWidth(420), height);
    view->resize(420, height);
    EXPECT_FALSE(view->grab().isNull());
}

// A long article takes frames to lay out: its text is laid out for the width it is shown at, and
// the size hint, which a layout asks for again whenever anything beside the article changes, is
// measured once beside it.
TEST(WordArticleLayouts, LaysTheTextOutAgainOnlyForAWidthWhoseHeightItDoesNotKnow) {
    const std::shared_ptr<const Json> source = document(longDocument());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* beside = new QLabel("Рядом");
    auto* article = new WordArticle(source, QString());
    column->addWidget(beside);
    column->addWidget(article);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setWidget(content);
    TestWindow window(area, {700, 500});
    const auto paint = [](WordArticle& view) {
        drainEvents();
        EXPECT_FALSE(view.grab().isNull());
    };
    // True when the last layout used the shown width less the margin on both sides, rather than
    // the width of a size hint.
    const auto laidOutForItsWidth = [](const WordArticle& view) {
        return view.textDocument().textWidth() == view.width() - 2 * WordArticle::sideMargin;
    };
    paint(*article);
    const int settled = article->layouts();
    EXPECT_TRUE(laidOutForItsWidth(*article));
    EXPECT_EQ(article->sizeHint(), QSize(480, WordArticle(source, QString()).heightForWidth(480)));
    // The label grows to two lines and shrinks back, which makes the column lay itself out again.
    // The article keeps its width, so its count must stand still.
    for (const QString& text : {QString("Рядом\nи ещё строка"), QString("Рядом")}) {
        beside->setText(text);
        paint(*article);
        EXPECT_EQ(article->layouts(), settled) << text.toStdString();
        article->sizeHint();
        paint(*article);
        EXPECT_EQ(article->layouts(), settled) << text.toStdString();
        EXPECT_TRUE(laidOutForItsWidth(*article));
    }

    WordArticle alone(source, QString());
    // Measuring the height is the first layout, and painting at the same width reuses it. The hint
    // needs width 480 and costs the second; asking again costs none.
    alone.resize(700, alone.heightForWidth(700));
    paint(alone);
    EXPECT_EQ(alone.layouts(), 1);
    const QSize hint = alone.sizeHint();
    EXPECT_EQ(hint, article->sizeHint());
    EXPECT_EQ(alone.layouts(), 2);
    EXPECT_EQ(alone.sizeHint(), hint);
    paint(alone);
    EXPECT_EQ(alone.layouts(), 2);
    EXPECT_TRUE(laidOutForItsWidth(alone));
    const int wide = alone.heightForWidth(700);
    // 500 is a new width and takes the third layout. The heights for 700 and 480 are still
    // remembered, so asking for them adds none.
    alone.resize(500, alone.heightForWidth(500));
    paint(alone);
    EXPECT_EQ(alone.layouts(), 3);
    EXPECT_TRUE(laidOutForItsWidth(alone));
    EXPECT_EQ(alone.heightForWidth(700), wide);
    EXPECT_EQ(alone.sizeHint(), hint);
    EXPECT_EQ(alone.layouts(), 3);

    // Laid out ahead, the size hint with it: showing it lays out nothing more.
    WordArticle prepared(source, QString());
    await(prepared.prepare(700));
    EXPECT_EQ(prepared.layouts(), 2);
    EXPECT_EQ(prepared.sizeHint(), hint);
    prepared.resize(700, prepared.heightForWidth(700));
    paint(prepared);
    EXPECT_EQ(prepared.layouts(), 2);
    EXPECT_TRUE(laidOutForItsWidth(prepared));
}

// The fonts that shaped the text belong to the thread that laid it out; a reader who stays on an
// article outlives the shared pool's idle workers.
TEST(WordArticlePrepare, DrawsTheTextAfterTheSharedWorkersHaveEnded) {
    QThreadPool& workers = *QThreadPool::globalInstance();
    const int expiry = workers.expiryTimeout();
    // The pool is shared by the whole process, and a failed ASSERT returns early, so a guard puts
    // the old expiry back on that path too.
    const auto restore = qScopeGuard([&] { workers.setExpiryTimeout(expiry); });
    workers.setExpiryTimeout(1);
    const std::shared_ptr<ReadingText> prepared =
        await(ReadingText::prepare("", document(longDocument()), 420));
    std::unique_ptr<WordArticle> view(prepared->view());
    ASSERT_NE(view, nullptr);
    workers.waitForDone();
    // Long enough for every idle worker to reach its end.
    QThread::msleep(100);
    view->resize(420, view->heightForWidth(420));
    EXPECT_FALSE(view->grab().isNull());
}

TEST(ReadingTextPlain, ShowsTheTextWithoutAUsableDocument) {
    // A null document and one of version 2 both fall back to the plain text.
    for (const std::string& json :
         {std::string("null"), std::string(R"({"version":2,"blocks":[]})")}) {
        ReadingText reading("Первая строка\nферритин во второй", document(json));
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setWidget(reading.render(reading.index().find("ферритин").first()));
        TestWindow window(area, {300, 200});
        EXPECT_FALSE(reading.view()->usesDocument());
        EXPECT_EQ(reading.view()->textDocument().toPlainText(),
                  "Первая строка\nферритин во второй");
        // The first line has 13 characters and the line break is one more, so the 8-letter word
        // covers 14 to 22. Both lines form one indexed block, so the reveal below also uses 14.
        EXPECT_EQ(reading.view()->highlight(), std::pair(14, 22));
        EXPECT_TRUE(reading.reveal(0, 14));
        EXPECT_EQ(reading.atViewport(*area, "m").block(), std::nullopt);
    }
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

TEST(WordArticleFormat, FollowsTheDocumentsRulesForIndentsMarkersAndColours) {
    const auto source = document(R"({"version":1.0,"blocks":[
        {"first":24,"runs":[{"text":"Отступ"}]},
        {"marker":"10.","first":-18,"runs":[{"text":"Без отступа"}]},
        {"marker":"10.","left":36,"first":-9,"runs":[{"text":"Узкий столбец"}]},
        {"runs":[{"text":"a","color":"#FF0000"},{"text":"b","color":"F00"},{"text":"c","color":16711680},
                 {"text":"d","color":"FF0000"}]},
        {"rows":[],"runs":[{"text":"Не абзац"}]},
        {"rows":[[[{"runs":[{"text":"x"}]}],[],[]]]}]})");
    WordArticle view(source, QString());
    // Leaves exactly 100 pixels for text. Indents are capped at 30% of that: 24 points would be 32
    // pixels but give 30, and 36 points give 30 in place of 48.
    view.resize(100 + 2 * WordArticle::sideMargin, 400);
    const Json& blocks = (*source)["blocks"];
    const auto block = [&](int number) { return *view.blockOf(&blocks[number]); };
    EXPECT_DOUBLE_EQ(block(0).blockFormat().textIndent(), 30);
    EXPECT_EQ(block(1).text(), "10. Без отступа");
    EXPECT_DOUBLE_EQ(block(1).blockFormat().leftMargin(), 0);
    EXPECT_EQ(block(2).text(), "10. Узкий столбец");
    // A hang of 9 points is 12 pixels, too narrow for "10.", so the marker does not hang and the
    // text starts at the margin.
    EXPECT_DOUBLE_EQ(block(2).blockFormat().textIndent(), 0);
    EXPECT_DOUBLE_EQ(block(2).blockFormat().leftMargin(), 30);
    QList<bool> coloured;
    for (auto fragment = block(3).begin(); !fragment.atEnd(); ++fragment)
        coloured.append(fragment.fragment().charFormat().foreground().color() == QColor(255, 0, 0));
    // Only six hex digits without a sign count as a colour. The runs a, b and c therefore share
    // the default format and merge into one fragment; d is the second.
    EXPECT_THAT(coloured, ElementsAre(false, true));
    // A block with rows is a table even when it also has runs; those runs are not shown.
    EXPECT_EQ(view.blockOf(&blocks[4]), std::nullopt);
    EXPECT_EQ(view.blockOf(&blocks[5]["rows"][0][0][0])->text(), "x");
    EXPECT_EQ(view.textDocument().toPlainText().count(u"Не абзац"), 0);
}

// Converting a floating-point value to an integer type that cannot hold it is undefined in C++, so
// a size has to be bounded while it is still a double.
TEST(WordArticleFormat, BoundsEverySizeAndLengthBeforeItIsConverted) {
    std::string wide = R"({"rows":[[)";
    for (int cell = 0; cell < 1001; ++cell)
        wide += std::string(cell ? "," : "") + R"([{"runs":[{"text":"x"}]}])";
    wide += "]]}";
    const auto source = document(R"({"version":1,"blocks":[
        {"runs":[{"text":"a","size":2e9}]},
        {"runs":[{"text":"b","size":-1e308}]},
        {"before":1e308,"after":-1e308,"line":1e300,"first":1e308,"left":-1e308,"right":1e308,
         "runs":[{"text":"c","size":1e308}]},
        {"left":1e308,"first":-1e308,"marker":"•","runs":[{"text":"d"}]},)"
                                 + wide + "]}");
    WordArticle view(source, QString());
    view.resize(100 + 2 * WordArticle::sideMargin, 400);
    const Json& blocks = (*source)["blocks"];
    const auto block = [&](int number) { return *view.blockOf(&blocks[number]); };
    const auto pixels = [](const QTextBlock& shown) {
        return shown.begin().fragment().charFormat().intProperty(QTextFormat::FontPixelSize);
    };
    // 1638 points, the largest font a word processor offers, at the text scale.
    const int largest = qRound(1638 * 4.0 / 3.0 * engine::textScaler().factor());
    EXPECT_EQ(pixels(block(0)), largest);
    EXPECT_EQ(pixels(block(1)), 1);
    EXPECT_EQ(pixels(block(2)), largest);
    const QTextBlockFormat bounded = block(2).blockFormat();
    // Vertical spacing is clamped to 2112 pixels either way. Sideways, a positive indent stops at
    // 30% of the 100-pixel text width, while a negative left margin may run to -2112.
    EXPECT_DOUBLE_EQ(bounded.topMargin(), 2112);
    EXPECT_DOUBLE_EQ(bounded.bottomMargin(), -2112);
    EXPECT_DOUBLE_EQ(bounded.lineHeight(), 13200);
    EXPECT_DOUBLE_EQ(bounded.textIndent(), 30);
    EXPECT_DOUBLE_EQ(bounded.leftMargin(), -2112);
    EXPECT_DOUBLE_EQ(bounded.rightMargin(), 30);
    EXPECT_DOUBLE_EQ(block(3).blockFormat().textIndent(), -30);
    // A table is shown up to its 1000th column.
    EXPECT_TRUE(view.blockOf(&blocks[4]["rows"][0][999][0]));
    EXPECT_FALSE(view.blockOf(&blocks[4]["rows"][0][1000][0]));
    const int height = view.heightForWidth(128);
    // The top margin of the third block alone is 2112, so the total must exceed it; the upper
    // bound shows that nothing grew without limit.
    EXPECT_GT(height, 2112);
    EXPECT_LT(height, 10'000'000);
}

} // namespace
} // namespace veltram::test
