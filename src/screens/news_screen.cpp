/*
 * Sets up the news section's page and gives it a link to the start guide when a callback for it is
 * supplied.
 */
#include "screens/news_screen.h"

#include "engine/ui/buttons.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

namespace veltram {

namespace {

QWidget* startGuideLink(std::function<void()> openStartGuide) {
    // An empty function gives null instead of a link, so no button is shown that would have
    // nothing to call.
    if (!openStartGuide)
        return nullptr;
    auto* link = new engine::TextButton(new IllustratedIcon(Glyph::compass, 18), "С чего начать",
                                        std::move(openStartGuide));
    link->setObjectName("newsStartGuide");
    return link;
}

} // namespace

NewsScreen::NewsScreen(AppBackend&, NewsPushService&, PublicNewsCache&,
                       std::function<void()> openStartGuide)
    : SectionPage(AppSection::news, subtitleOf(AppSection::news),
                  startGuideLink(std::move(openStartGuide))) {}

} // namespace veltram
