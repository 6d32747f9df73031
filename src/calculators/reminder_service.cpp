#include "calculators/reminder_service.h"

#include "data/browser_records.h"
#include "data/identifiers.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace veltram {
namespace {

const QString scopeChanged = QStringLiteral("Профиль изменился. Откройте расписание заново");

struct CurrentService {
    QString key;
    std::shared_ptr<ReminderService> service;
};

CurrentService& currentService() {
    static CurrentService current;
    return current;
}

} // namespace

QString reminderProfile() {
    const QString prefix = browserRecordKey(QString());
    if (prefix.isEmpty())
        return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(prefix.toUtf8(), QCryptographicHash::Sha256).toHex());
}

DeviceReminderStore::DeviceReminderStore()
    : m_key(browserRecordKey(QStringLiteral("reminders.v1"))),
      m_folder(platform::service<platform::AppPaths>().localData) {
    const QString profile = reminderProfile();
    const QString name = profile.isEmpty() ? QStringLiteral("reminders.json")
                                           : QStringLiteral("reminders-%1.json").arg(profile);
    m_path = QDir(m_folder).filePath(name);
}

void DeviceReminderStore::requireActive() const {
    if (!isCurrentRecordScopeActive() || browserRecordKey(QStringLiteral("reminders.v1")) != m_key)
        throw StateError(scopeChanged);
}

Task<std::optional<QByteArray>> DeviceReminderStore::read() {
    requireActive();
    const QString path = m_path;
    const Task<std::optional<QByteArray>> reading =
        engine::runInBackground([path] { return platform::readFile(path); });
    co_return co_await reading;
}

Task<> DeviceReminderStore::write(QByteArray utf8) {
    requireActive();
    const QString folder = m_folder;
    const QString path = m_path;
    const Task<> writing = engine::runInBackground([folder, path, utf8] {
        platform::createPrivateFolder(folder);
        platform::writeFileAtomically(path, utf8);
    });
    co_await writing;
}

Task<std::optional<QString>> DeviceReminderStore::setAside() {
    requireActive();
    const QString path = m_path;
    const Task<std::optional<QString>> moving =
        engine::runInBackground([path]() -> std::optional<QString> {
            // The entry itself: a link that leads nowhere counts.
            if (const QFileInfo entry(path); !entry.exists() && !entry.isSymLink())
                return std::nullopt;
            const QString name = QFileInfo(path).fileName() + '.' + newRecordId() + ".damaged";
            // A rename moves whatever stands there, a folder or a pipe too, as it is.
            platform::renameFile(path, QFileInfo(path).dir().filePath(name));
            return name;
        });
    co_return co_await moving;
}

Task<> DeviceReminderStore::openSettings() {
    co_return;
}

Task<> DeviceReminderStore::exclusive(std::function<Task<>()> operation) {
    // The path names the scope's file, in this data folder or another.
    const Task<> locked = withSharedRecordLock("reminders\n" + m_path, std::move(operation));
    co_await locked;
}

Task<> ReminderStore::exclusive(std::function<Task<>()> operation) {
    co_await operation();
}

ReminderService::ReminderService(std::shared_ptr<ReminderStore> store)
    : m_store(std::move(store)) {}

std::shared_ptr<ReminderService> ReminderService::instance() {
    if (!isCurrentRecordScopeActive())
        throw StateError(scopeChanged);
    CurrentService& current = currentService();
    // The folder too: a test points the application's folders elsewhere.
    const QString key = browserRecordKey(QStringLiteral("reminder-service")) + u'\n'
                        + platform::service<platform::AppPaths>().localData;
    if (!current.service || current.key != key)
        current = {key, std::make_shared<ReminderService>(std::make_shared<DeviceReminderStore>())};
    return current.service;
}

Task<> ReminderService::load() {
    if (!m_pendingLoad) {
        ++m_loadRun;
        m_pendingLoad = readPlans();
    }
    const Task<> pending = *m_pendingLoad;
    const int run = m_loadRun;
    const QPointer<ReminderService> self(this);
    try {
        co_await pending;
    } catch (...) {
        // Whatever the failure, a cancellation too, the next call reads again.
        if (self && m_loadRun == run)
            m_pendingLoad.reset();
        throw;
    }
}

namespace {

/// The plans of the stored file; anything it cannot be is the FormatError of an unreadable one.
Task<QList<ReminderPlan>> storedPlans(std::shared_ptr<ReminderStore> store) {
    try {
        const Task<std::optional<QByteArray>> reading = store->read();
        const std::optional<QByteArray> text = co_await reading;
        QList<ReminderPlan> plans;
        if (text) {
            const Json json = decodeJson(*text);
            if (!json.is_array())
                throw FormatError(QStringLiteral("Не удалось прочитать сохранённые напоминания"));
            for (const Json& item : json) {
                if (!item.is_object())
                    throw FormatError(
                        QStringLiteral("Не удалось прочитать сохранённые напоминания"));
                plans.push_back(ReminderPlan::fromJson(item));
            }
        }
        co_return plans;
    } catch (const FormatError&) {
        throw FormatError(QStringLiteral("Не удалось прочитать сохранённые напоминания"));
    } catch (const PlatformError&) {
        // A file that cannot be opened is no schedule either, and is left as it is.
        throw FormatError(QStringLiteral("Не удалось прочитать сохранённые напоминания"));
    }
}

} // namespace

Task<> ReminderService::readPlans() {
    // The store stays while it reads, whatever becomes of the service.
    const std::shared_ptr<ReminderStore> store = m_store;
    const QPointer<ReminderService> self(this);
    QList<ReminderPlan> plans = co_await storedPlans(store);
    if (!self)
        co_return;
    m_plans = std::move(plans);
    m_loaded = true;
    notifyListeners();
}

namespace {

const ReminderPlan* planOf(const QList<ReminderPlan>& plans, qint64 id) {
    const auto found =
        std::ranges::find_if(plans, [id](const ReminderPlan& plan) { return plan.id == id; });
    return found == plans.end() ? nullptr : &*found;
}

void requireWithinLimits(const QList<ReminderPlan>& plans) {
    QSet<qint64> ids;
    qint64 events = 0;
    for (const ReminderPlan& plan : plans) {
        ids.insert(plan.id);
        events += plan.events.size();
    }
    if (plans.size() > 6 || ids.size() != plans.size() || events > 10'000)
        throw ArgumentError(QStringLiteral("Допускается до 6 расписаний и 10 000 событий"));
}

/// Under the store's lock: the saved plans in place of the `known` ones, over the plans as they
/// are stored now. What another copy of the application saved since this one read the file is
/// no change of this one: a plan it changed or added stays, unless this save changes it too, and
/// only a plan stored just as this one knew it goes when this save leaves it out.
Task<> writeOver(std::shared_ptr<ReminderStore> store, QList<ReminderPlan> known,
                 QList<ReminderPlan> plans, std::shared_ptr<QList<ReminderPlan>> written) {
    const QList<ReminderPlan> stored = co_await storedPlans(store);
    for (ReminderPlan& plan : plans) {
        const ReminderPlan* before = planOf(known, plan.id);
        const ReminderPlan* now = planOf(stored, plan.id);
        if (before && now && *before == plan)
            plan = *now;
    }
    for (const ReminderPlan& plan : stored) {
        const ReminderPlan* before = planOf(known, plan.id);
        if (!planOf(plans, plan.id) && (!before || *before != plan))
            plans.push_back(plan);
    }
    requireWithinLimits(plans);
    Json list = Json::array();
    for (const ReminderPlan& plan : plans)
        list.push_back(plan.toJson());
    co_await store->write(encodeJsonUtf8(list));
    *written = std::move(plans);
}

/// Under the store's lock, so that a file another copy has mended meanwhile stays.
Task<> setAsideUnder(std::shared_ptr<ReminderStore> store,
                     std::shared_ptr<std::optional<QString>> moved) {
    try {
        co_await storedPlans(store);
        co_return;
    } catch (const FormatError&) {
        // Damaged: set aside below.
    }
    *moved = co_await store->setAside();
}

} // namespace

Task<std::optional<QString>> ReminderService::setAsideDamaged() {
    const std::shared_ptr<ReminderStore> store = m_store;
    const auto moved = std::make_shared<std::optional<QString>>();
    const Task<> moving = store->exclusive([store, moved] { return setAsideUnder(store, moved); });
    co_await moving;
    co_return *moved;
}

Task<> ReminderService::save(QList<ReminderPlan> plans) {
    const QPointer<ReminderService> self(this);
    if (!m_loaded) {
        const Task<> loading = load();
        co_await loading;
        if (!self)
            throw StateError(scopeChanged);
    }
    if (m_saving)
        throw StateError(QStringLiteral("Дождитесь завершения сохранения"));
    requireWithinLimits(plans);
    if (!plans.isEmpty() && std::ranges::none_of(plans, [](const ReminderPlan& plan) {
            return plan.nextAfter(platform::now()).has_value();
        }))
        throw StateError(
            QStringLiteral("В выбранном расписании нет будущих введений — измените дату начала"));

    const std::shared_ptr<ReminderStore> store = m_store;
    const auto written = std::make_shared<QList<ReminderPlan>>();
    m_saving = true;
    notifyListeners();
    try {
        const Task<> writing =
            store->exclusive([store, known = m_plans, plans = std::move(plans), written] {
                return writeOver(store, known, plans, written);
            });
        co_await writing;
    } catch (...) {
        // Whatever the failure, a cancellation too, the saving ends before it goes on.
        if (self) {
            m_saving = false;
            notifyListeners();
        }
        throw;
    }
    if (!self)
        co_return;
    m_plans = std::move(*written);
    m_loaded = true;
    m_saving = false;
    notifyListeners();
}

} // namespace veltram
