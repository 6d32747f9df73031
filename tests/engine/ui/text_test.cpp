/*
 * Checks how text is measured, wrapped, cut, coloured and announced, both through the `Text`
 * widget and through `Paragraph` and `measureLine` beneath it. Most tests share one style and one
 * sentence, so expected heights are multiples of a single line height. Painting is judged by
 * rendering into images and comparing them or searching them for a colour.
 */
#include "engine/ui/text.h"

#include "tests/support/themed.h"

#include <QAccessible>
#include <QPainter>
#include <QVBoxLayout>

namespace veltram::engine {
namespace {

// One line is 20 × 1.5 = 30 px high, hence the 30, 60 and 90 expected below.
const TextStyle style{.size = 20, .height = 1.5};
const QString sentence = "Тренировка ног и спины по плану";

TEST(TextTest, HeightIsTheLinesThatTheWidthNeeds) {
    const Text text(sentence, style);
    const int width = text.sizeHint().width();
    EXPECT_EQ(text.heightForWidth(width), 30);
    // Two pixels less than the natural width no longer hold the sentence, so it takes a second
    // line.
    EXPECT_EQ(text.heightForWidth(width - 2), 60);
    // "\r\n" has to count as one break. Counted as two, it would add an empty line and give 120.
    EXPECT_EQ(Text("раз\r\nдва\nтри", style).heightForWidth(500), 90);
    // The word has no place to break at, so it must be split inside. More than 60 means at least
    // three lines. Kept whole, it would stay at 30 and run past the edge.
    EXPECT_GT(Text("Длинноеслитноеслово", style).heightForWidth(60), 60);
    EXPECT_EQ(text.minimumSizeHint().width(), 0);
}

TEST(TextTest, TextBeyondTheLastLineBecomesAnEllipsis) {
    EXPECT_EQ(Text(sentence, style, {.maxLines = 2}).heightForWidth(60), 60);

    // There is width to spare, so the ellipsis here comes from the second line that was left out
    // and not from a lack of room. The result must match the literal "Жим…" pixel for pixel, which
    // needs both widgets at the same size.
    Text cut("Жим\nлёжа", style, {.maxLines = 1});
    Text expected("Жим…", style);
    cut.resize(200, 30);
    expected.resize(200, 30);
    EXPECT_EQ(test::render(cut), test::render(expected));
}

TEST(TextTest, AParagraphMeasuredUnwrappedPaintsAsOneLaidOutOnlyAtItsWidth) {
    struct Case {
        QString text;
        TextOptions options;
    };
    const Case cases[] = {
        {sentence, {}},
        {sentence, {.alignment = Qt::AlignRight}},
        {"Жим лёжа\nПрисед со штангой\nТяга", {.alignment = Qt::AlignHCenter}},
        {"Жим лёжа\nПрисед со штангой\nТяга", {.maxLines = 2}},
    };
    const auto drawn = [](const Paragraph& paragraph, int width) {
        QImage image(width, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paragraph.paintIn(painter, QRectF(0, 0, width, 120), Qt::white);
        return image;
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        // Measured on a paragraph of its own, so that neither of the two compared below has been
        // laid out before.
        const int natural = Paragraph(each.text, style, each.options).pixelSize().width();
        // Wider than the text, just as wide as it, and narrower, where it wraps or is cut.
        for (const int width : {natural + 40, natural + 1, natural, natural - 8, natural / 2}) {
            SCOPED_TRACE(width);
            const Paragraph measured(each.text, style, each.options);
            // This first call without a width is what sets `measured` apart from `fresh`. Anything
            // kept from it must not leak into the size or the picture at a given width.
            const QSize unwrapped = measured.pixelSize();
            const Paragraph fresh(each.text, style, each.options);
            EXPECT_EQ(measured.pixelSize(width), fresh.pixelSize(width));
            EXPECT_EQ(drawn(measured, width), drawn(fresh, width));
            // The other direction: laying out at a width must not change the unwrapped size asked
            // for afterwards.
            EXPECT_EQ(measured.pixelSize(), unwrapped);
        }
    }
}

TEST(TextTest, ScalesDownInsteadOfWrappingButNeverUp) {
    const Paragraph paragraph(sentence, style, {.scaleDown = true});
    const QSizeF natural = paragraph.size();
    // Given half its width, the paragraph shrinks in both directions and stays one line. Wrapping
    // would have kept or increased the height.
    EXPECT_EQ(paragraph.size(natural.width() / 2), natural / 2);
    EXPECT_EQ(paragraph.size(natural.width() * 2), natural);
}

TEST(TextTest, FractionsOfSizeAndLetterSpacingCount) {
    const qreal width = measureLine(sentence, style).width();
    // 20.4 / 20 = 1.02. With the size rounded to 20 the width would not change at all.
    EXPECT_NEAR(measureLine(sentence, style.withSize(20.4)).width(), width * 1.02, 0.1);
    // The sentence has 31 characters, so the line gets 31 × 0.25 = 7.75 px shorter. Spacing
    // rounded to whole pixels would miss this by far more than the half pixel allowed.
    EXPECT_NEAR(measureLine(sentence, style.withLetterSpacing(-0.25)).width(),
                width - 0.25 * sentence.size(), 0.5);
}

TEST(TextTest, TabularFiguresKeepACountingNumberAsWideAndKeepTheSpacing) {
    const TextStyle counting = style.withLetterSpacing(1.5).withTabularFigures();
    const qreal width = measureLine("0:00", counting).width();
    // The figure 1 is usually narrower than 0, so these times would make a running clock jitter if
    // the figures were not set to one width.
    for (const QString text : {"1:11", "7:47", "1:30", "4:59"})
        EXPECT_NEAR(measureLine(text, counting).width(), width, 0.01) << text.toStdString();
    // Spacing of 1.5 over four characters adds 6 px. Losing it when the tabular figures are
    // switched on would exceed the tolerance.
    EXPECT_NEAR(width, measureLine("0:00", style.withLetterSpacing(1.5)).width(), 0.5);
}

TEST(TextTest, MarkupIsShownAsItStands) {
    // Read as markup, the tags would vanish and leave a bold word of about the same width. Shown
    // literally, there are ten characters against three.
    EXPECT_GT(Text("<b>раз</b>").sizeHint().width(), 2 * Text("раз").sizeHint().width());
}

TEST(TextTest, LayoutFollowsTheTextScale) {
    QWidget window;
    auto* text = new Text("Жим", style);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(text);
    // The stretch takes the spare height, so the text's height is what it asked for and not a
    // share of the window.
    layout->addStretch();
    window.resize(300, 300);
    window.show();
    EXPECT_EQ(text->height(), 30);

    const test::ScopedTextScale scale(2);
    test::drainEvents();
    EXPECT_EQ(text->height(), 60);
}

TEST(TextTest, WithoutAColourItTakesThatOfTheTextAround) {
    QWidget parent;
    // Both children are declared after the parent and so are destroyed first, which removes them
    // from it before it could delete them.
    Text plain("Жим", style, {}, &parent);
    Text coloured("Жим", style.withColor(Qt::green), {}, &parent);
    coloured.move(0, 40);
    parent.show();
    EXPECT_TRUE(test::hasColor(test::render(plain), argb(0xFFCFD7DE)));

    setTextColor(&parent, Qt::red);
    EXPECT_TRUE(test::hasColor(test::render(plain), Qt::red));
    EXPECT_TRUE(test::hasColor(test::render(coloured), Qt::green));
}

TEST(TextTest, AColourSetAroundReplacesTheThemesUsualOneButNotOneOfItsOwn) {
    const TextStyle themed = textTheme().labelLarge.withSize(20).withWeight(700);
    // The rest depends on this flag having survived the changes of size and weight: it marks the
    // colour as the theme's, which a surrounding colour may replace. `withColor` makes the colour
    // the style's own.
    ASSERT_TRUE(themed.themeColor);
    QWidget parent;
    Text label("Читать", themed, {}, &parent);
    Text own("Читать", themed.withColor(Qt::green), {}, &parent);
    own.move(0, 40);
    auto* box = new QWidget(&parent);
    box->setGeometry(0, 80, 200, 40);
    // Sits one level deeper, in a box that has no colour set, so the lookup must go past the
    // direct parent.
    auto* nested = new Text("Читать", themed, {}, box);
    nested->resize(nested->sizeHint());
    for (Text* text : {&label, &own})
        text->resize(text->sizeHint());
    parent.resize(200, 120);
    parent.show();
    EXPECT_TRUE(test::hasColor(test::render(label), themed.color));

    setTextColor(&label, Qt::red);
    EXPECT_TRUE(test::hasColor(test::render(label), Qt::red));
    // The label's old colour must be gone entirely, not just painted over in part.
    EXPECT_FALSE(test::hasColor(test::render(label), themed.color));

    setTextColor(&parent, Qt::blue);
    EXPECT_TRUE(test::hasColor(test::render(*nested), Qt::blue)) << "set on an ancestor";
    EXPECT_TRUE(test::hasColor(test::render(label), Qt::red)) << "the nearest one counts";
    EXPECT_TRUE(test::hasColor(test::render(own), Qt::green)) << "a colour of its own stays";

    label.setEnabled(false);
    EXPECT_FALSE(test::hasColor(test::render(label), Qt::red)) << "disabled";
}

TEST(TextTest, IsAnnouncedWithItsRole) {
    Text text("Профиль");
    // The interface is asked for once and used again after the changes, so it must read the role
    // and the name from the widget each time.
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&text);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    text.setText("Полезное");
    text.markAsHeading();
    EXPECT_EQ(accessible->role(), QAccessible::Heading);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Полезное");
}

} // namespace
} // namespace veltram::engine
