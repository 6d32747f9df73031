#include "medications/journal_trace.h"

#include "tests/support/testing.h"
#include "tests/support/widgets.h"

#include <QPainter>

namespace veltram::test {
namespace {

using namespace std::chrono;

const Instant start = *Instant::fromIso8601("2026-03-02T00:00:00Z");
const QColor ink(0xFF, 0xA0, 0x64);

PeptidePoint at(int second, double amount, bool forecast) {
    return {.time = ClockTime::inUtc(start + seconds(second)),
            .amount = amount,
            .forecast = forecast,
            .halfLifeHours = std::nullopt};
}

/// A 200 × 50 image with the curve drawn over the window of 0 … 200 seconds, 10 at the top.
QImage drawn(const std::vector<PeptidePoint>& curve, double upper = 10, int from = 0,
             int to = 200) {
    QImage image(200, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawJournalTrace(painter, QRectF(0, 0, 200, 50), ink, start + seconds(to), curve,
                     start + seconds(from), upper);
    painter.end();
    saveScreenshot("journal_trace", image);
    return image;
}

bool inked(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y)) > 200;
}

bool blank(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y)) < 40;
}

int inkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(JournalTrace, GoesOnDashedExactlyWhereTheCalculatedLineEnds) {
    // 5 of 10 lies at y = 25; the line is 2 wide, so rows 24 and 25 are covered.
    const QImage image =
        drawn({at(0, 5, false), at(100, 5, false), at(100, 5, true), at(200, 5, true)});
    for (int x = 1; x < 100; ++x)
        ASSERT_TRUE(inked(image, x, 24)) << x;
    EXPECT_TRUE(inked(image, 100, 24));
    // Dashes of 6 and gaps of 3 from x = 100, along the line.
    for (int dash = 0; dash < 10; ++dash) {
        const int left = 100 + dash * 9;
        for (int x = left + 1; x < left + 6; ++x)
            EXPECT_TRUE(inked(image, x, 24)) << x;
        for (int x = left + 6; x < left + 9; ++x)
            EXPECT_TRUE(blank(image, x, 24)) << x;
    }
    EXPECT_TRUE(blank(image, 100, 20));
    EXPECT_TRUE(blank(image, 50, 28));
}

TEST(JournalTrace, MeasuresTheDashesAlongASlope) {
    // From (0, 50) to (200, 0) the forecast runs 206 pixels: 23 dashes, the last one cut short.
    const QImage image = drawn({at(0, 0, true), at(200, 10, true)});
    const int inkedCount = inkedPixels(image);
    const QImage solid = drawn({at(0, 0, false), at(200, 10, false)});
    const double share = double(inkedCount) / inkedPixels(solid);
    EXPECT_NEAR(share, 2.0 / 3, 0.06);
}

TEST(JournalTrace, EntersFromThePointBeforeTheWindow) {
    // From 10 at -100 s to 0 at +100 s: at the window's left edge the line is at 5.
    const QImage image = drawn({at(-100, 10, false), at(100, 0, false)});
    EXPECT_TRUE(inked(image, 1, 24) || inked(image, 1, 25));
    EXPECT_TRUE(blank(image, 1, 2));
    EXPECT_TRUE(inked(image, 99, 49));
}

TEST(JournalTrace, DrawsEveryPointOnTheBottomWithAnUpperValueOfZero) {
    const QImage image = drawn({at(0, 3, false), at(200, 8, false)}, 0);
    EXPECT_TRUE(inked(image, 100, 49));
    for (int y = 0; y < 47; ++y)
        EXPECT_TRUE(blank(image, 100, y)) << y;
}

TEST(JournalTrace, DrawsNothingOutsideItsWindow) {
    const std::vector<PeptidePoint> curve = {at(0, 5, false), at(200, 5, false)};
    EXPECT_EQ(inkedPixels(drawn(curve, 10, 50, 50)), 0);
    EXPECT_EQ(inkedPixels(drawn(curve, 10, 300, 400)), 0);
    EXPECT_EQ(inkedPixels(drawn(curve, 10, -400, -300)), 0);
    EXPECT_EQ(inkedPixels(drawn({}, 10)), 0);
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawJournalTrace(painter, QRectF(10, 0, 0, 20), ink, start + seconds(200), curve, start, 10);
    painter.end();
    EXPECT_EQ(inkedPixels(image), 0);
}

TEST(JournalTrace, KeepsToTheRectangleGrownByOne) {
    QImage image(200, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Values far above the top: clipped one pixel above the rectangle.
    drawJournalTrace(painter, QRectF(10, 10, 180, 30), ink, start + seconds(200),
                     std::vector{at(0, 100, false), at(200, 100, false)}, start, 10);
    painter.end();
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 9; ++y)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << ',' << y;
}

} // namespace
} // namespace veltram::test
