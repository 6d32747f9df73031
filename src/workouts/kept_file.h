#pragma once

// The files the program keeps beside the workout journal's records only to save work (the sync
// digests, the achievements' figures): each holds for the version of the program that wrote it
// alone, which another may count or write out otherwise.

#include "data/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace veltram {

/// Such a file as read back, before its own members are checked.
struct KeptFile {
    QByteArray content;
    Json json;
};

/// The file at `path`, none when it is missing, cannot be read, is no JSON, or names another
/// "version" of its form than `version` or another program than this one as "writtenBy". Whatever
/// stands in its place is the caller's to write over or leave: the work is done anew.
std::optional<KeptFile> readKeptFile(const QString& path, int version);

/// What such a file names as "writtenBy": this version of the program.
const char* keptFileWriter();

} // namespace veltram
