#include "data/journal_documents_native.h"

#include "data/identifiers.h"
#include "platform/app_paths.h"
#include "platform/service.h"

#include <QDateTime>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace veltram {
namespace {

constexpr auto lockFileName = "journal.lock";
/// The workout in progress stays on this device.
constexpr auto draftFileName = "draft.json";
bool isPathSyntax(QChar character) {
    // On Windows a colon would name a hidden stream of another file.
    return character == u'/' || character == u'\\' || character == u':' || character.isNull();
}

QString entryPath(const QString& folder, const QString& name) {
    if (name.isEmpty() || name == "." || name == ".." || std::ranges::any_of(name, isPathSyntax))
        throw ArgumentError("Недопустимое имя файла журнала");
    return folder + '/' + name;
}

/// Strict, because text with replacement characters would be saved over what can still be mended.
QString decodeUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw FormatError("Файл журнала повреждён");
    return text;
}

/// When this program started: a temporary file older than that is no write of its own.
const QDateTime programStart = QDateTime::currentDateTimeUtc();

/// The temporary files of writes that were cut short before this program started: every write of
/// the folder runs under its lock, so while it is held none of them is under way, and a write of
/// this process outside it holds its own temporary file.
void removeLeftovers(const QString& folder) {
    platform::removeInterruptedWrites(folder, programStart);
}

} // namespace

JournalDocuments::JournalDocuments(const QString& folderName, bool personal)
    : m_folder(entryPath(platform::service<platform::AppPaths>().applicationSupport, folderName)),
      m_personal(personal) {}

Task<std::optional<QString>> JournalDocuments::read(QString name) const {
    const QString path = pathOf(name);
    co_return co_await engine::runInBackground([&]() -> std::optional<QString> {
        if (const auto content = platform::readFile(path))
            return decodeUtf8(*content);
        return std::nullopt;
    });
}

QString JournalDocuments::textOf(const QByteArray& bytes) {
    return decodeUtf8(bytes);
}

Task<> JournalDocuments::write(QString name, QString text) const {
    return change(std::move(name), [text = std::move(text)](const QString& path) {
        platform::writeFileAtomically(path, text.toUtf8());
    });
}

Task<> JournalDocuments::remove(QString name) const {
    return change(std::move(name), platform::removeFile);
}

Task<QString> JournalDocuments::setAside(QString name) const {
    const QString asideName = name + '.' + newRecordId() + ".damaged";
    // Checked before the change: an unusable name must fail as it does for every other change.
    const QString target = pathOf(asideName);
    const Task<> moved = change(
        std::move(name), [target](const QString& path) { platform::renameFile(path, target); });
    co_await moved;
    co_return asideName;
}

Task<std::optional<QString>>
JournalDocuments::setAsideUnreadable(QString name, std::function<Task<>()> check) const {
    bool damaged = false;
    try {
        co_await check();
    } catch (const FormatError&) {
        damaged = true;
    } catch (const PlatformError&) {
        damaged = true;
    }
    if (!damaged)
        co_return std::nullopt;
    co_return co_await setAside(std::move(name));
}

Task<bool> JournalDocuments::exists(QString name) const {
    const QString path = pathOf(name);
    co_return co_await engine::runInBackground([&] { return platform::fileExists(path); });
}

Task<QStringList> JournalDocuments::names() const {
    return engine::runInBackground([folder = m_folder] {
        platform::createPrivateFolder(folder);
        return platform::listFiles(folder);
    });
}

Task<std::pair<QStringList, std::optional<platform::FolderTime>>>
JournalDocuments::timedNames() const {
    return engine::runInBackground([folder = m_folder] {
        std::optional<platform::FolderTime> time = platform::folderTime(folder);
        platform::createPrivateFolder(folder);
        return std::pair(platform::listFiles(folder), time);
    });
}

Task<JournalDocuments::TimedEntries> JournalDocuments::timedEntries() const {
    return engine::runInBackground([folder = m_folder] {
        std::optional<platform::FolderTime> time = platform::folderTime(folder);
        platform::createPrivateFolder(folder);
        auto [files, others] = platform::listEntriesByKind(folder);
        return TimedEntries{.files = std::move(files), .others = std::move(others), .time = time};
    });
}

Task<std::optional<platform::FolderTime>> JournalDocuments::folderTime() const {
    return engine::runInBackground([folder = m_folder] { return platform::folderTime(folder); });
}

Task<QStringList> JournalDocuments::otherEntries() const {
    return engine::runInBackground([folder = m_folder] {
        platform::createPrivateFolder(folder);
        return platform::listOtherEntries(folder);
    });
}

namespace {

/// The folders whose lock this process held: once a process, whatever is left by then was left
/// by a write that never ended.
QSet<QString>& tidiedFolders() {
    static QSet<QString> folders;
    return folders;
}

} // namespace

bool JournalDocuments::tidied(const QString& folder) {
    return tidiedFolders().contains(folder);
}

void JournalDocuments::setTidied(const QString& folder) {
    tidiedFolders().insert(folder);
}

std::unique_ptr<platform::FileLock> JournalDocuments::lockNow(const QString& folder, bool tidy) {
    platform::createPrivateFolder(folder);
    auto held = std::make_unique<platform::FileLock>(entryPath(folder, lockFileName));
    if (tidy)
        removeLeftovers(folder);
    return held;
}

Task<std::unique_ptr<platform::FileLock>> JournalDocuments::lockFolder(QString folder) {
    const bool tidy = !tidied(folder);
    Task<std::unique_ptr<platform::FileLock>> locking = engine::runInBackground(
        [folder, tidy] { return lockNow(folder, tidy); }, engine::Worker::dedicated);
    std::unique_ptr<platform::FileLock> lock = co_await locking;
    setTidied(folder);
    co_return lock;
}

QString JournalDocuments::pathOf(const QString& name) const {
    return entryPath(m_folder, name);
}

Task<> JournalDocuments::change(QString name, std::function<void(const QString&)> apply) const {
    const QString path = pathOf(name);
    const bool personal = m_personal && name != draftFileName;
    // Changes of one file take turns, so that the one asked for last is the one that stays.
    co_await withRecordLock(path, [&] { return engine::runInBackground([&] { apply(path); }); });
    if (personal)
        recordChanged();
}

Task<> removeInterruptedWrites(QDateTime started) {
    const platform::AppPaths& paths = platform::service<platform::AppPaths>();
    QStringList folders;
    folders << paths.applicationSupport << paths.localData << paths.cache;
    const Task<> removing = engine::runInBackground([folders, started] {
        for (const QString& folder : folders)
            platform::removeInterruptedWrites(folder, started);
    });
    co_await removing;
}

} // namespace veltram
