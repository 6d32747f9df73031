#include "host/program_icon.h"

#include "tests/support/widgets.h"

#include <QBuffer>
#include <QImageReader>

namespace veltram::host {
namespace {

TEST(ProgramIcon, TheIconFileHoldsEverySizeAsTheWindowShowsIt) {
    QByteArray bytes = ProgramIconFile();
    QBuffer file(&bytes);
    QImageReader reader(&file, "ico");
    const QIcon icon = ProgramIcon();

    QList<int> sizes;
    for (int index = 0; index < reader.imageCount() && reader.jumpToImage(index); ++index) {
        const QImage image = reader.read();
        const int size = image.width();
        sizes.append(size);
        EXPECT_EQ(icon.pixmap(size).width(), size);
        EXPECT_LT(image.pixelColor(0, 0).alpha(), 64) << size;
        EXPECT_EQ(image.pixelColor(size / 8, size / 2), QColor(0xFF9855)) << size;
        EXPECT_EQ(image.pixelColor(size / 2, size / 2), QColor(0x231307)) << size;
        test::saveScreenshot(QString("program_icon_%1").arg(size), image);
    }
    EXPECT_THAT(sizes, testing::ElementsAre(16, 24, 32, 48, 64, 128, 256));
    // A window system takes the sizes the icon says it has.
    QList<int> offered;
    for (const QSize size : icon.availableSizes())
        offered.append(size.width());
    EXPECT_EQ(offered, sizes);
    EXPECT_EQ(icon.pixmap(40).width(), 32);
}

} // namespace
} // namespace veltram::host
