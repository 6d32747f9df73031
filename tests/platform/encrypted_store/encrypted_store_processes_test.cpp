/*
 * Tests the store across process borders, with STORE_WRITER as the other process: it gets a
 * folder, a name prefix and a count, and prints the names it saved or an error code. Writers run
 * at once, are killed halfway, or run in a separate D-Bus session with a keyring daemon. The tests
 * then look at the records and at whether key files appeared in the folder. All sessions of one
 * test share `home`, so a keyring made by the first is found by the later ones.
 */
#include "platform/encrypted_store/encrypted_store.h"

#include "tests/support/testing.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <array>

namespace veltram::platform {
namespace {

using test::await;

// Two minutes, the longest that any one process is waited for; one that ends sooner is not held
// up.
constexpr int patienceMs = 120'000;

class EncryptedStoreProcesses : public testing::Test {
protected:
    QStringList keyFiles() const { return QDir(folder).entryList({"*.key"}); }

    /// What the writer prints in a desktop session of its own with a real Secret Service.
    QByteArray writeInSession(const QString& storeFolder, const QString& keyringPassword) const {
        QProcess session;
        auto environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(name, home.path());
        // Without a screen the keyring cannot ask for its password, as if the user had declined.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        session.setProcessEnvironment(environment);
        // The script gets the password as $1, the writer as $2 and the folder as $3. It waits
        // until the service has its name on the bus, and gives up if the daemon dies first. The
        // daemon and dbus-send write to stderr, which leaves stdout to the writer alone.
        const QString script = R"(
            printf %s "$1" | gnome-keyring-daemon --foreground --unlock --components=secrets >&2 &
            daemon=$!
            until dbus-send --print-reply --dest=org.freedesktop.DBus / \
                org.freedesktop.DBus.GetNameOwner string:org.freedesktop.secrets >&2
            do kill -0 $daemon || exit; sleep 0.05; done
            "$2" "$3" record 1
            kill $daemon; wait)";
        // The "sh" after the script becomes $0; without it the password would be taken for that
        // and every argument would shift by one.
        session.start("dbus-run-session",
                      {"--", "sh", "-c", script, "sh", keyringPassword, STORE_WRITER, storeFolder});
        EXPECT_TRUE(session.waitForFinished(patienceMs)) << session.errorString();
        return session.readAllStandardOutput().trimmed();
    }

    QTemporaryDir home;
    QString folder = home.filePath("store");
};

TEST_F(EncryptedStoreProcesses, ProcessesThatCreateTheStoreAtOnceShareOneKeyAndLoseNothing) {
    std::array<QProcess, 4> writers;
    // All four start before any is waited for, so they compete to create the store. The prefixes
    // "a" to "d" keep their names apart: 4 times 25 gives the 100 records expected below.
    for (char prefix = 'a'; QProcess & writer : writers)
        writer.start(STORE_WRITER, {folder, QString(prefix++), "25"});
    for (QProcess& writer : writers) {
        ASSERT_TRUE(writer.waitForFinished(patienceMs));
        EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardOutput().toStdString();
    }
    EncryptedStore store(folder);
    EXPECT_EQ(await(store.list("")).records.size(), 100u);
    EXPECT_EQ(keyFiles().size(), 1);
}

TEST_F(EncryptedStoreProcesses, OpenStoreSeesAllThatAKilledProcessHadSaved) {
    EncryptedStore store(folder);
    // Makes sure that this store is open before the other process begins to write.
    await(store.write("mine", "kept"));

    QProcess writer;
    // A million records keep the writer busy far beyond the first names it prints, so the kill
    // lands in the middle of its work.
    writer.start(STORE_WRITER, {folder, "theirs", "1000000"});
    ASSERT_TRUE(test::waitUntil([&] { return writer.bytesAvailable() > 100; }));
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(patienceMs));

    // A printed name counts as a finished save, so each must be readable through the store opened
    // earlier.
    for (const QString name : writer.readAllStandardOutput().trimmed().split('\n'))
        EXPECT_EQ(await(store.read(name)), "value of " + name);
    await(store.write("mine", "still writable"));
}

TEST_F(EncryptedStoreProcesses, KeyLivesInARealSecretService) {
    ASSERT_EQ(writeInSession(folder, "password"), "record0");
    EXPECT_THAT(keyFiles(), testing::IsEmpty());
    // A second store puts its key into the same keyring; the last step shows that the first
    // store's key survived this.
    EXPECT_EQ(writeInSession(home.filePath("another store"), "password"), "record0");

    // Neither a session without the service nor a locked keyring leads to a new key.
    EXPECT_THROW(await(EncryptedStore(folder).read("record0")), PlatformError);
    // The wrong password leaves the keyring locked. The store must report that and not fall back
    // to a key file, as its records are sealed with the key in the keyring.
    EXPECT_EQ(writeInSession(folder, "wrong password"), "key_unavailable");
    EXPECT_THAT(keyFiles(), testing::IsEmpty());

    EXPECT_EQ(writeInSession(folder, "password"), "record0");
}

} // namespace
} // namespace veltram::platform
