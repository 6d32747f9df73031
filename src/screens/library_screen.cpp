/*
 * Builds the page of the library section, with a heading and a button that pushes the introduction
 * video as a page of its own. The video page is created only when its route is built, not together
 * with the section.
 */
#include "screens/library_screen.h"

#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "library/article_player.h"
#include "navigation/app_section.h"
#include "screens/tool_page.h"

#include <QPointer>

namespace veltram {
namespace {

/// The introduction video, which opens as soon as the page shows.
class IntroPage : public ToolPage {
public:
    IntroPage() : ToolPage("О библиотеке") {
        setObjectName("libraryIntroPage");
        auto* player = new ArticlePlayer({.loader = ArticlePlayer::intro()});
        setBody(new PageLayout(player));
    }
};

QWidget* libraryContent() {
    // The press handler is made before the button it needs, so it captures shared storage that is
    // filled in afterwards. A plain QPointer captured by value would stay null. Once the button is
    // destroyed the pointer clears, and the handler does nothing.
    const auto self = std::make_shared<QPointer<QWidget>>();
    auto* intro = new engine::TonalButton(engine::Icons::arrowForward, "О библиотеке", [self] {
        if (engine::Navigator* navigator = *self ? engine::Navigator::of(*self) : nullptr)
            navigator->push(std::make_unique<engine::PageRoute>(
                [](QWidget*) -> QWidget* { return new IntroPage; }, "libraryIntro"));
    });
    *self = intro;
    intro->setObjectName("libraryIntro");
    return new engine::Column(
        {new PageHeading(titleOf(AppSection::library), subtitleOf(AppSection::library)), intro},
        {.spacing = 12, .align = engine::Align::start});
}

} // namespace

LibraryScreen::LibraryScreen(AppBackend& /*backend*/) : PageLayout(libraryContent()) {
    setObjectName(nameOf(AppSection::library));
}

} // namespace veltram
