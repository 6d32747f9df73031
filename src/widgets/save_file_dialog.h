#pragma once

#include "platform/open_file.h"
#include "platform/save_file.h"

namespace veltram {

/// Asks for the place with the desktop's file dialog and writes the file on a worker. The
/// dialog offers the type of the suggested name's suffix.
class DesktopSaveFile final : public platform::SaveFile {
public:
    Task<bool> save(QByteArray content, QString title, QString suggestedName) override;
};

/// Asks for a file with the desktop's file dialog, starting in the user's documents.
class DesktopOpenFile final : public platform::OpenFile {
public:
    Task<std::optional<QString>> choose(QString title, QStringList suffixes) override;
};

} // namespace veltram
