#pragma once

class QWidget;

namespace veltram::engine {

/// Tells every route around `control` that it was pressed: when what it opened closes (a dialog,
/// a sheet, a page on top), the keyboard comes back to it, or to the control with its key that
/// replaced it meanwhile, also where pressing gave it no focus, as a click or a screen reader's
/// action does not. Once something else in the route takes the focus, that one counts again.
/// Every `Tappable` says so as it is pressed.
void notePressed(QWidget* control);

} // namespace veltram::engine
