#include "host/host_window.h"

#include "tests/support/widgets.h"

#include <QApplication>
#include <QLineEdit>

namespace veltram::host {
namespace {

class HostWindowTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(create()); }

    void create() {
        ASSERT_TRUE(window.Create("Велтрам", {10, 10}, {1280, 720}));
        EXPECT_FALSE(window.GetHandle()->isVisible());
        EXPECT_EQ(window.GetHandle()->geometry(), QRect(10, 10, 1280, 720));
        ASSERT_TRUE(test::waitUntil([&] { return window.GetHandle()->isVisible(); }));
        root = window.GetHandle()->findChild<QWidget*>("sample-root");
        ASSERT_TRUE(root);
    }

    HostWindow window{engine::EngineProject(SAMPLE_APP_FOLDER)};
    QPointer<QWidget> root;
};

TEST_F(HostWindowTest, AppearsInItsNormalStateAndIsFilledByTheApplication) {
    QWidget* handle = window.GetHandle();
    EXPECT_EQ(handle->windowTitle(), "Велтрам");
    EXPECT_EQ(handle->windowState(), Qt::WindowNoState);
    EXPECT_EQ(root->size(), QSize(1280, 720));
    handle->resize(500, 400);
    EXPECT_TRUE(test::waitUntil([&] { return root->size() == QSize(500, 400); }));
}

TEST_F(HostWindowTest, ActivationGivesTheContentTheFocusButDoesNotTakeItFromAField) {
    const auto activate = [&] {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(window.GetHandle(), &event);
        return window.GetHandle()->focusWidget();
    };
    root->clearFocus();
    EXPECT_EQ(activate(), root);

    auto* field = new QLineEdit(root);
    field->show();
    field->setFocus();
    EXPECT_EQ(activate(), field);
}

TEST_F(HostWindowTest, AChangeOfTheSystemsFontsReachesTheApplication) {
    root->setProperty("fontChanged", false);
    emit qApp->fontDatabaseChanged();
    test::drainEvents();
    EXPECT_TRUE(root->property("fontChanged").toBool());
}

TEST_F(HostWindowTest, ClosingDestroysTheApplicationOnceTheCallerHasReturned) {
    root->window()->close();
    EXPECT_TRUE(root);
    test::drainEvents();
    EXPECT_FALSE(root);
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_FALSE(window.StartFailed());
}

TEST_F(HostWindowTest, CreatingAgainReplacesTheWindowAndItsApplication) {
    const QPointer<QWidget> earlier = root;
    window.GetHandle()->close(); // must not take the next window with it
    create();
    EXPECT_FALSE(earlier);
}

} // namespace
} // namespace veltram::host
