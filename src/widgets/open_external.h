#pragma once

#include "engine/runtime/task.h"

#include <QWidget>

namespace veltram {

/// A plain secure web address: https, a host and no user name or password before it.
bool isOpenableAddress(const QString& address);

/// Sends the reader to a page outside the application in the user's browser. Only addresses
/// that `isOpenableAddress` takes are handed over; any other, or a browser that does not open,
/// shows "Не удалось открыть ссылку" while `context` is still there. Never fails.
Task<> openExternal(QWidget* context, QString address);

} // namespace veltram
