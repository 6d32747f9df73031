#include "platform/desktop/mail_share.h"
#include "platform/desktop/qt_clipboard.h"
#include "platform/desktop/qt_url_opener.h"
#include "tests/support/testing.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace veltram::platform {
namespace {

using test::await;
using testing::ElementsAre;
using testing::IsEmpty;

/// Stands in for the desktop's program for one scheme.
class SchemeHandler : public QObject {
    Q_OBJECT

public:
    explicit SchemeHandler(QString scheme) : m_scheme(std::move(scheme)) {
        // The handler is registered for the whole process and calls the slot by its name, so the
        // slot must stay named `open` and the destructor must take the registration back.
        QDesktopServices::setUrlHandler(m_scheme, this, "open");
    }
    ~SchemeHandler() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    Q_SLOT void open(const QUrl& url) { opened.push_back(url.toEncoded()); }

    std::vector<QByteArray> opened;

private:
    QString m_scheme;
};

TEST(QtClipboard, CopiesTextAndNoticesWhenItDidNotStay) {
    QClipboard* system = QGuiApplication::clipboard();
    QtClipboard clipboard;
    await(clipboard.setText("<b>Жим</b>\n80 кг"));
    EXPECT_EQ(system->text(), "<b>Жим</b>\n80 кг");

    // The rival answers the first change by putting its own text in, so "код" is gone when setText
    // ends. The rival's own change signals again; the single shot keeps it from answering itself
    // without end.
    const QObject rival;
    QObject::connect(
        system, &QClipboard::dataChanged, &rival, [&] { system->setText("чужое"); },
        Qt::SingleShotConnection);
    EXPECT_THROW(await(clipboard.setText("код")), PlatformError);
}

TEST(QtUrlOpener, SaysWhetherAProgramTookTheAddress) {
    const SchemeHandler browser("https");
    QtUrlOpener opener;
    EXPECT_TRUE(await(opener.open(QUrl("https://example.org/a"))));
    EXPECT_FALSE(await(opener.open(QUrl())));
    EXPECT_THAT(browser.opened, ElementsAre("https://example.org/a"));
}

class MailShareTest : public testing::Test {
protected:
    // Members are initialised before this body runs, so m_path already holds the old PATH that the
    // destructor restores.
    MailShareTest() { qputenv("PATH", QFile::encodeName(m_tools.path())); }
    ~MailShareTest() override { qputenv("PATH", m_path); }

    void setDefaultMailProgram(const QByteArray& name) {
        QFile tool(m_tools.filePath("xdg-mime"));
        ASSERT_TRUE(
            tool.open(QFile::WriteOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The script works under the replaced PATH because /bin/sh is an absolute path and echo is
        // built into the shell. An empty name makes it print a blank line.
        tool.write("#!/bin/sh\necho " + name + '\n');
    }

    SchemeHandler mail{"mailto"};
    MailShare facility;

private:
    QTemporaryDir m_tools;
    QByteArray m_path = qgetenv("PATH");
};

TEST_F(MailShareTest, TextBecomesADraftAndCannotAddRecipients) {
    setDefaultMailProgram("mail.desktop");
    EXPECT_EQ(await(facility.share({.text = "1+1\n5%20", .title = "Я&cc=x"})),
              ShareResult::success);
    // "&" and "=" in the title become %26 and %3D, so "cc=x" stays part of the subject. In the
    // body "+" becomes %2B, the line end %0D%0A, and the "%" of "5%20" becomes %25, giving
    // "5%2520".
    EXPECT_THAT(mail.opened, ElementsAre("mailto:?subject=%D0%AF%26cc%3Dx&body=1%2B1%0D%0A5%2520"));
}

TEST_F(MailShareTest, IsUnavailableWithoutAMailProgramAndForFiles) {
    EXPECT_EQ(await(facility.share({.text = "no desktop tools"})), ShareResult::unavailable);
    setDefaultMailProgram("");
    EXPECT_EQ(await(facility.share({.text = "no program"})), ShareResult::unavailable);
    setDefaultMailProgram("mail.desktop");
    EXPECT_EQ(await(facility.share({.files = {{"a.png", "x"}}})), ShareResult::unavailable);
    EXPECT_THAT(mail.opened, IsEmpty());
}

} // namespace
} // namespace veltram::platform

#include "desktop_services_test.moc"
