#include "scopes/news_actions.h"

#include "data/text.h"
#include "engine/ui/snack_bar.h"

namespace veltram {
namespace {

struct HandlerKey : engine::AttachmentKey<NewsActions::Handler> {};
struct ShareKey : engine::AttachmentKey<NewsActions::ShareHandler> {};

} // namespace

void NewsActions::bind(engine::Navigator& root, Handler handler) {
    root.attach<HandlerKey>(std::move(handler));
}

void NewsActions::bindShare(engine::Navigator& root, ShareHandler handler) {
    root.attach<ShareKey>(std::move(handler));
}

Task<bool> NewsActions::open(const QWidget* context, QString destination,
                             std::optional<QString> id) {
    const auto link = NewsLink::create(destination, id);
    const auto handler = engine::Navigator::rootAttachment<HandlerKey>(context);
    if (!link || !handler)
        co_return false;
    co_return co_await handler(*link);
}

Task<bool> NewsActions::share(const QWidget* context, QString publicationId, QString summary,
                              QString title) {
    const auto link = NewsLink::create(nameOf(NewsDestination::news), publicationId);
    if (!link || isBlank(title)) {
        engine::showSnackBar(context, "Для этой новости нет ссылки");
        co_return false;
    }
    const auto show = engine::Navigator::rootAttachment<ShareKey>(context);
    if (!show)
        co_return false;
    const QString url = link->url();
    co_return co_await show(context, summary, title, url);
}

} // namespace veltram
