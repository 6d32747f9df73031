#pragma once

#include "platform/save_file.h"

namespace veltram {

/// Asks for the place with the desktop's file dialog and writes the file on a worker.
class DesktopSaveFile final : public platform::SaveFile {
public:
    Task<bool> save(QByteArray content, QString title, QString suggestedName) override;
};

} // namespace veltram
