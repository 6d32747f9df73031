#pragma once

// The copy of the service's program catalogue kept on the device for use without a network.

#include "data/journal_documents_native.h"
#include "programs/training_programs.h"

#include <QDateTime>

namespace veltram {

/// What the saved copy holds.
struct OfflinePackStatus {
    qsizetype count = 0;
    /// When it was saved, in local time.
    QDateTime saved;
};

/// The file "programs.json" in the folder "public-training-v1", which all accounts share: the
/// catalogue's programs with their days, in the shape of the service's answers. Every operation
/// reads the file anew; a refresh replaces it whole, under the folder's lock. A file that is not
/// JSON, has another version or no list of programs is a FormatError without a message.
class OfflinePack {
public:
    OfflinePack();
    explicit OfflinePack(JournalDocuments folder) : m_folder(std::move(folder)) {}

    /// Downloads the whole catalogue through `read` and replaces the copy; a failure on the way
    /// leaves the old copy as it was.
    Task<> prepare(TrainingFetch read) const;
    /// None before the first refresh.
    Task<std::optional<OfflinePackStatus>> status() const;
    /// Answers "training" (with no copy, an empty list) and "training/<id>" from the copy; a
    /// program that it lacks is the FormatError "Нет сохранённого плана".
    Task<Json> load(QString path) const;
    /// Reads the catalogue path live. When the service cannot be reached, times out or fails on
    /// its side (no status, or 500 and above) and a copy exists, answers from the copy and then
    /// calls `onOffline`. Every other failure, the service's refusals among them, passes on.
    Task<Json> fallback(TrainingFetch read, QString path, std::function<void()> onOffline) const;

    /// A fetch that answers from the copy alone.
    TrainingFetch offlineFetch() const;
    /// A fetch that reads `read` and falls back to the copy, calling `onOffline` when it does.
    TrainingFetch fallbackFetch(TrainingFetch read, std::function<void()> onOffline = {}) const;

private:
    JournalDocuments m_folder;
};

} // namespace veltram
