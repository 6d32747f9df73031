/*
 * Draws a news item as a PNG in the background and shows such a picture in a dialog that can copy
 * the item's link. The dialog does not wait for the picture: it opens with an empty column, which
 * a separate task fills with the preview or, on an error, with a line of text. Copying also runs
 * as its own task and leaves the dialog open. The link can therefore be copied whether or not the
 * picture arrives.
 */
#include "widgets/news_share_card.h"

#include "data/text.h"
#include "engine/runtime/async.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "platform/clipboard.h"
#include "platform/service.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>

namespace veltram {
namespace {

using namespace engine;

constexpr int cardSide = 1080;

QByteArray drawCard(const QString& summary, const QString& title, const QString& url) {
    // A QImage, unlike a QPixmap, may be painted outside the GUI thread, and `renderNewsCard` runs
    // this in the background.
    QImage card(cardSide, cardSide, QImage::Format_RGB32);
    card.fill(0xFF11161C);
    QPainter painter(&card);
    const auto write = [&](const QString& text, int top, int height, int size, QRgb color) {
        QFont font("Roboto");
        // A size in pixels, not points, keeps the text in proportion to the card whatever the
        // screen's resolution.
        font.setPixelSize(size);
        painter.setFont(font);
        painter.setPen(color);
        // The margins match: 70 + 940 leaves 70 of the 1080 pixels on the right. Text too long for
        // its block is cut off there, because Qt::TextDontClip is not set; the title's block ends
        // at 310 + 360 = 670, above the summary at 700.
        painter.drawText(QRect(70, top, 940, height), Qt::TextWordWrap, collapseWhiteSpace(text));
    };
    write("ВЕЛТРАМ", 76, 70, 50, 0xFFFF9855);
    write(title, 310, 360, 76, 0xFFF5F7FA);
    write(summary, 700, 190, 40, 0xFFCCD5DE);
    write(url, 960, 70, 26, 0xFFF5F7FA);
    painter.end();

    QBuffer png;
    // The image writer opens the buffer itself, so it needs no `open` before this.
    if (!card.save(&png, "PNG"))
        throw StateError("Не удалось создать PNG");
    return png.data();
}

Task<> showPicture(Column* place, Task<QByteArray> image, QString title) {
    QPixmap picture;
    try {
        picture.loadFromData(co_await guarded(place, image));
    } catch (const Error&) {
        place->add(new Text("Картинку создать не удалось. Можно отправить ссылку"));
        co_return;
    }
    auto* preview = new QLabel;
    preview->setObjectName("newsCard");
    // The label holds only a picture, so a screen reader needs this name to have something to
    // read.
    preview->setAccessibleName(title);
    preview->setPixmap(picture);
    preview->setScaledContents(true);
    preview->setFixedSize(232, 232);
    place->add(preview);
}

Task<> copyLink(QWidget* dialog, QString url) {
    QString outcome = "Ссылка скопирована";
    try {
        co_await guarded(dialog, platform::service<platform::Clipboard>().setText(url));
    } catch (const Error&) {
        outcome = "Не удалось выполнить действие. Попробуйте другой способ";
    }
    showSnackBar(dialog, outcome);
}

} // namespace

Task<QByteArray> renderNewsCard(QString summary, QString title, QString url) {
    // Copies are captured because the drawing may still be running after this function has
    // returned.
    return runInBackground([=] { return drawCard(summary, title, url); });
}

Task<bool> showNewsShareCard(const QWidget* context, Task<QByteArray> image, QString title,
                             QString url) {
    const auto dialog = showDialog<bool>(context, [=](const TypedRoute<bool>& route) {
        auto* picture = new Column({}, {.align = Align::center});
        spawn(showPicture(picture, image, title));
        auto* copy =
            new FilledButton("Скопировать ссылку", [=] { spawn(copyLink(route.get(), url)); });
        copy->setObjectName("copyNewsLink");
        return new AlertDialog({
            .title = "Поделиться новостью",
            .content = picture,
            .actions = {new TextButton("Закрыть", closing(route)), copy},
            .maxWidth = 470,
        });
    });
    const auto shared = co_await dialog.result();
    // A dialog that ends without a value counts as not shared.
    co_return shared.value_or(false);
}

} // namespace veltram
