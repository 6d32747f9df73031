/*
 * Stores the draft and the finished workouts as JSON documents, with the file name of a finished
 * one derived from its id. Single and bulk reads both go through `tryReadArchived`, which makes an
 * `Error` part of the result, so one damaged file does not stop the others from being read.
 */
#include "training/workout_files.h"

#include "data/identifiers.h"
#include "data/json_members.h"
#include "training/workout_rules.h"

#include <QRegularExpression>

namespace veltram {
namespace {

constexpr qsizetype readsInFlight = 8;

WorkoutSession decodeRecord(const Json& json, const QString& fileName) {
    const auto record = WorkoutSession::fromJson(json);
    workout_rules::validateArchive(record);
    // The name is computed again from the id inside the file. A record copied under another
    // record's name parses well, but must not pass for that workout.
    if (WorkoutFiles::recordName(record.id()) != fileName)
        workout_rules::failDamagedRecord();
    return record;
}

} // namespace

QString WorkoutFiles::recordName(const QString& id) {
    return "session-" + contentKey(id) + ".json";
}

Task<std::optional<StoredDraft>> WorkoutFiles::readDraft() const {
    return m_documents.readJson(draftName, [](const Json& json) {
        return StoredDraft{WorkoutSession::fromJson(json), flagMember(json, "backdated")};
    });
}

Task<> WorkoutFiles::writeDraft(const StoredDraft& draft) const {
    Json json = draft.session.toJson();
    if (draft.backdated)
        json["backdated"] = true;
    return m_documents.write(draftName, encodeJson(json));
}

Task<QStringList> WorkoutFiles::recordNames() const {
    // The whole name has to match, so a name with something after ".json" is left out.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(R"(session-[0-9a-f]{64}\.json)"));
    co_return (co_await m_documents.names()).filter(pattern);
}

Task<WorkoutSession> WorkoutFiles::readArchived(QString name) const {
    const ArchivedWorkout read = co_await tryReadArchived(name);
    // Looked at first: after a failure the session is empty as well, and the not-found error would
    // hide the real cause.
    if (read.failure)
        std::rethrow_exception(read.failure);
    if (!read.session)
        throw FormatError("Запись тренировки не найдена");
    co_return *read.session;
}

Task<ArchivedWorkout> WorkoutFiles::tryReadArchived(QString name) const {
    ArchivedWorkout read{.fileName = name};
    try {
        read.session = co_await m_documents.readJson(
            name, [&name](const Json& json) { return decodeRecord(json, name); });
    } catch (const Error&) {
        read.failure = std::current_exception();
    }
    co_return read;
}

Task<QList<ArchivedWorkout>> WorkoutFiles::tryReadAll(QStringList names) const {
    QList<ArchivedWorkout> all;
    all.reserve(names.size());
    while (all.size() < names.size()) {
        std::vector<Task<ArchivedWorkout>> batch;
        // The results so far give the next start, so 20 names go in batches of 8, 8 and 4.
        // Awaiting in batch order keeps the results in the order of `names`.
        for (const QString& name : names.mid(all.size(), readsInFlight))
            batch.push_back(tryReadArchived(name));
        for (const auto& read : batch)
            all.append(co_await read);
    }
    co_return all;
}

Task<> WorkoutFiles::writeRecord(const WorkoutSession& record) const {
    return m_documents.write(recordName(record.id()), encodeJson(record.toJson()));
}

} // namespace veltram
