#pragma once

#include "engine/runtime/task.h"

#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace veltram::platform {

/// One page of the embedded browser, in a private profile of the process without a cache: pages
/// keep nothing once they go. It refuses new windows and every permission a page asks for. Its
/// pages reach the host through `window.veltramHost.callHandler(name, ...arguments)`, which is
/// announced by the event "veltramhostready" on the window once it works.
class WebPage {
public:
    struct Callbacks {
        /// Decides each navigation of the main frame, a redirect included; frames inside the
        /// page always navigate.
        std::function<bool(const QUrl&)> navigation;
        /// A call of `callHandler` with its name and arguments, unchecked.
        std::function<void(const QString&, const QVariantList&)> handler;
        /// The main frame finished loading the address, or failed, an HTTP error included.
        std::function<void(const QUrl&, bool)> loaded;
        std::function<void(const QString&)> title;
    };

    /// The callbacks given to `setCallbacks` are not called after this; the view goes once the
    /// event loop is back, so a page may be dropped from one of its own callbacks.
    virtual ~WebPage() = default;

    /// The view, which its new parent owns.
    virtual QWidget* widget() = 0;
    virtual void setCallbacks(Callbacks callbacks) = 0;
    /// Shows `html` at "about:blank".
    virtual void setHtml(const QString& html) = 0;
    /// GET of `url`, with an "Authorization" header when `authorization` is not empty.
    virtual void load(const QUrl& url, const QByteArray& authorization = {}) = 0;
    /// The script's value; an invalid one when it failed or gave nothing.
    virtual void runScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
    virtual void stop() = 0;
};

/// Makes the pages of the embedded browser, whose engine is loaded at the first `load`.
class WebPages {
public:
    virtual ~WebPages() = default;

    /// Loads the browser engine; fails with a PlatformError when it cannot be loaded.
    virtual Task<> load() = 0;
    /// A new page; only after `load` has succeeded.
    virtual std::unique_ptr<WebPage> create() = 0;
};

/// What the browser module exports under "veltramCreateWebPage".
using CreateWebPage = WebPage* (*)();

} // namespace veltram::platform
