#pragma once

// Sharing what the user recorded: the text goes to the clipboard in parts that a chat takes.

#include "engine/runtime/task.h"

#include <QStringList>

class QWidget;

namespace veltram {

/// The blocks, trimmed, packed whole into parts of at most 3,900 characters (a longer block is cut
/// at a line break or space), each under the title; with several parts the title says which part
/// it heads: "Итоги · часть 2 из 3". Empty when every block is.
QStringList personalDataMessages(const QString& title, const QStringList& blocks);

/// Opens the share dialog over the blocks; finishes when it closes. Nothing opens for empty blocks.
Task<> showPersonalDataShare(const QWidget* context, QStringList blocks, QString title);

} // namespace veltram
