// The real executable, with the real application library or with the sample one.

#include "host/first_frame_probe.h"
#include "host/system.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace veltram::host {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

struct Outcome {
    /// -1 after a crash or a hang.
    int exitCode;
    QStringList lines;
    std::string errors;
};

class Program : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::copy(PROGRAM_FILE, program));
        ASSERT_TRUE(QDir(folder.path()).mkdir("data"));
        // The window closes itself once it is on screen.
        environment.insert(firstFrameVariable, "1");
    }

    void installSampleApp() { ASSERT_TRUE(QFile::copy(SAMPLE_APP_FOLDER "/app.so", library)); }

    Outcome run(const QString& file, const QStringList& arguments = {}) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingDirectory);
        process.start(file, arguments);
        const bool ended = process.waitForFinished(60'000);
        return {ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                process.readAllStandardError().toStdString()};
    }

    const QTemporaryDir folder;
    const QString program = folder.filePath("veltram_app");
    const QString library = folder.filePath("data/app.so");
    QString workingDirectory = QDir::rootPath();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(Program, ShowsTheApplicationWithoutLoadingTheWebEngineAndEndsWithZero) {
    environment.insert("LD_DEBUG", "files");
    const Outcome outcome = run(PROGRAM_FILE);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.lines.size(), 1);
    EXPECT_TRUE(testing::Value(outcome.errors, HasSubstr("data/app.so")));
    EXPECT_FALSE(testing::Value(outcome.errors, HasSubstr("WebEngine")));
    EXPECT_FALSE(testing::Value(outcome.errors, HasSubstr("Unhandled failure")));
}

TEST_F(Program, StaysHiddenUntilTheFirstFrameAndStopsTheApplicationOnClosing) {
    installSampleApp();
    const Outcome outcome = run(program);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_THAT(outcome.lines, ElementsAre("prepared: 0 visible", "first paint: 0 visible",
                                           "after the frame: 1 visible", "pixels: 1280x720",
                                           testing::_, // the time of the frame
                                           "root destroyed"));
}

TEST_F(Program, ARecordWrittenAsTheWindowClosesIsThereAtTheNextStart) {
    installSampleApp();
    environment.insert("XDG_DATA_HOME", folder.filePath("home"));
    EXPECT_THAT(run(program, {"count"}).lines, Contains("run 1"));
    EXPECT_THAT(run(program, {"count"}).lines, Contains("run 2"));
}

TEST_F(Program, ScalesTheWindowOnceWhetherOrNotQtScalesToo) {
    installSampleApp();
    environment.insert("QT_FONT_DPI", "120");
    for (const char* qtScales : {"1", "0"}) {
        environment.insert("QT_ENABLE_HIGHDPI_SCALING", qtScales);
        EXPECT_THAT(run(program).lines, Contains("pixels: 1600x900")) << qtScales;
    }
}

TEST_F(Program, HandsOnEveryArgumentAndObeysNone) {
    installSampleApp();
    const QStringList arguments = {"жим лёжа", "", "-platform", "none", "-style=x", "--reverse"};
    const Outcome outcome = run(program, arguments);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.lines.filter("argument: ").replaceInStrings("argument: ", ""), arguments);
}

TEST_F(Program, EndsWithOneAndNoWindowWhenTheApplicationDoesNotStart) {
    installSampleApp();
    for (const QString how : {"fail", "idle"}) {
        const Outcome outcome = run(program, {how});
        EXPECT_EQ(outcome.exitCode, 1) << how;
        EXPECT_THAT(outcome.lines, ElementsAre("argument: " + how, "prepared: 0 visible"));
    }
}

TEST_F(Program, EndsWithOneWhenItsLibraryIsMissingCutShortOrNotALibrary) {
    const auto expectRefusal = [&] {
        const Outcome outcome = run(program);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_THAT(outcome.lines, IsEmpty());
        EXPECT_THAT(outcome.errors, HasSubstr(library.toStdString()));
    };
    expectRefusal();

    installSampleApp();
    QFile file(library);
    ASSERT_TRUE(file.resize(file.size() / 4));
    expectRefusal();

    ASSERT_TRUE(file.open(QFile::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    expectRefusal();
}

TEST_F(Program, DoesNotLoadALibraryFromTheWorkingDirectory) {
    installSampleApp();
    workingDirectory = folder.path();
    const Outcome outcome = run(PROGRAM_FILE);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_THAT(outcome.lines, Not(Contains("root destroyed")));
}

TEST(CommandLineArguments, AnArgumentThatIsNotTextBecomesEmptyInItsPlace) {
    std::string items[] = {"veltram_app", "a\xFF", "b c", "\xED\xA0\x80", "\xD0"};
    std::vector<char*> argv;
    for (std::string& item : items)
        argv.push_back(item.data());
    EXPECT_THAT(CommandLineArguments(std::ssize(argv), argv.data()),
                ElementsAre("", "b c", "", ""));
}

} // namespace
} // namespace veltram::host
