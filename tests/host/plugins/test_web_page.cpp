// A module of its own, so that the test program, like the real one, does not link QtWebEngine.

#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget* createWebPage() {
    auto* view = new QWebEngineView;
    view->setHtml("<script>document.title = 'answer ' + 6 * 7</script>");
    return view;
}
