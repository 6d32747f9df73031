/*
 * Reads a kept file and accepts it only when both its form version and its writer match exactly;
 * every other case ends as none.
 */
#include "workouts/kept_file.h"

#include "engine/runtime/errors.h"
#include "platform/files.h"

namespace veltram {

std::optional<KeptFile> readKeptFile(const QString& path, int version) {
    std::optional<QByteArray> content;
    try {
        content = platform::readFile(path);
    } catch (const Error&) {
        // A folder or anything else in its place reads as nothing kept.
    }
    if (!content)
        return std::nullopt;
    // The last argument makes a syntax error yield a discarded value, so no exception leaves here
    // for damaged content.
    Json json = Json::parse(content->begin(), content->end(), nullptr, false);
    if (jsonMember(json, "version") != Json(version)
        || jsonMember(json, "writtenBy") != Json(keptFileWriter()))
        return std::nullopt;
    return KeptFile{.content = std::move(*content), .json = std::move(json)};
}

const char* keptFileWriter() {
    return VELTRAM_VERSION;
}

} // namespace veltram
