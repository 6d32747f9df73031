/*
 * Builds the widgets that stand for a video. Both block builders choose by the video's record:
 * nothing without a video, else a player, a notice or a card. The player's preview wraps the
 * player's own opening callback in the cover card, so a tap on the card runs it. `backend` is
 * captured by reference and has to outlive these callbacks.
 */
#include "library/material_video.h"

#include "engine/ui/box.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/flex.h"
#include "engine/ui/icons.h"
#include "engine/ui/text.h"
#include "library/article_engagement.h"
#include "library/article_player.h"
#include "widgets/content_cover.h"

namespace veltram {
namespace {

using namespace engine;

/// The cover filling the card, with the badge 12 px in from its bottom left corner.
class VideoCardLayout : public Box {
public:
    VideoCardLayout(QWidget* cover, QWidget* badge) : m_cover(cover), m_badge(badge) {
        adopt(cover);
        adopt(badge);
        // Clicks pass through to the `Tappable` around the card, which holds the action.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    int naturalWidth() const override { return 839; }

    int arrange(const LayoutPass& pass) const override {
        // 16:9 in whole numbers unless the pass fixes a height: 400 wide gives 225, and a badge 30
        // high then starts at 225 - 12 - 30 = 183.
        const int height = pass.heightOr(pass.width() * 9 / 16);
        pass.place(m_cover, {0, 0, pass.width(), height});
        // 24 is the 12 px margin on both sides; the floor of 0 keeps a narrow card from asking for
        // a negative width.
        const QSize badge = looseSizeOf(m_badge, std::max(0, pass.width() - 24));
        pass.place(m_badge, {12, height - 12 - badge.height(), badge.width(), badge.height()});
        return height;
    }

private:
    QWidget* m_cover;
    QWidget* m_badge;
};

} // namespace

QWidget* articleVideoCard(AppBackend& backend, const QString& image, bool isPrivate,
                          Action action) {
    // `action` is moved either here or into the card below, as this branch returns. Both forms
    // carry the same object name.
    if (image.isEmpty()) {
        auto* play = new FilledButton(Icons::playArrow, "Смотреть видео", std::move(action));
        play->setObjectName("materialVideo");
        return new Row({play});
    }
    auto* cover = new ContentCover(backend, image, isPrivate);
    cover->setAccessibleName({});
    const QColor onPrimary = colorScheme().onPrimary;
    auto* label = new Text("Смотреть видео", textTheme().labelLarge.withColor(onPrimary));
    auto* badge =
        new Card(new Row({new Icon(Icons::playArrow, 18, onPrimary), label}, {.spacing = 6}),
                 {10, 6, 12, 6}, {.color = colorScheme().primary, .radius = 10});
    auto* card = new Tappable(
        std::move(action), new Card(new VideoCardLayout(cover, badge), {},
                                    {.color = colorScheme().surfaceContainerHigh, .radius = 14}));
    card->setObjectName("materialVideo");
    card->setAccessibleName("Смотреть видео");
    card->setSurface({.radius = 14});
    return new ArticleCoverFrame(472, card);
}

QWidget* libraryVideoBlock(AppBackend& backend, const MaterialVideo& video,
                           const LibraryVideoOptions& options) {
    if (!video.shown())
        return nullptr;
    auto* block = new Column({}, {.align = Align::stretch});
    // There is an address, but neither hosting nor an outside page to play it from.
    if (!video.hosted && !video.outside) {
        auto* notice = new Text("Видео с этой площадки пока недоступно во встроенном плеере",
                                textTheme().bodyMedium);
        notice->setObjectName("materialVideoUnavailable");
        block->add(notice);
    } else {
        ArticlePlayerOptions player{
            .preview =
                [&backend, image = options.image](std::function<void()> open) {
                    return articleVideoCard(backend, image, true, std::move(open));
                },
            .visit = options.visit,
        };
        // Hosting wins when an outside page is set too.
        if (video.hosted) {
            player.loader = [&backend, id = options.materialId] {
                return requestArticlePlayer(backend, id);
            };
            // Marks and the position belong to a hosted video of this account alone.
            player.accountId = options.accountId;
            player.materialId = options.materialId;
            player.chapterText = options.chapterText;
        } else {
            // Holds a value here: the notice branch took the case with neither hosting nor a page.
            player.loader = ArticlePlayer::ready(*video.outside);
        }
        block->add(new ArticlePlayer(std::move(player)));
    }
    return block;
}

QWidget* publicationVideoBlock(AppBackend& backend, const MaterialVideo& video,
                               PublicationVideoOptions options) {
    if (!video.shown())
        return nullptr;
    const auto preview = [&backend, image = options.image,
                          starting = options.starting](std::function<void()> open) {
        return articleVideoCard(backend, image, false, [starting, open = std::move(open)] {
            // May be empty, and calling an empty function throws.
            if (starting)
                starting();
            open();
        });
    };
    // Without an outside page the same card opens the address, so `starting` still runs first.
    // Only one of the two returns below moves `openAddress`.
    if (!video.outside)
        return preview(std::move(options.openAddress));
    return new ArticlePlayer({
        .loader = ArticlePlayer::ready(*video.outside),
        .preview = preview,
        .onExternal = std::move(options.openAddress),
    });
}

} // namespace veltram
