#include "engine/ui/text_scaler.h"

#include <QSettings>
#include <QStandardPaths>

namespace veltram::engine {
namespace {

#ifdef Q_OS_WIN

qreal systemTextFactor() {
    const QSettings settings(R"(HKEY_CURRENT_USER\Software\Microsoft\Accessibility)",
                             QSettings::NativeFormat);
    return std::clamp(settings.value("TextScaleFactor", 100).toInt(), 100, 225) / 100.0;
}

bool systemReducesAnimations() {
    const QSettings settings(R"(HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics)",
                             QSettings::NativeFormat);
    return settings.value("MinAnimate").toString() == "0";
}

#else

/// Linux desktops enlarge text through the screen's DPI, by which Qt already scales everything.
qreal systemTextFactor() {
    return 1;
}

bool systemReducesAnimations() {
    const QString file =
        QStandardPaths::locate(QStandardPaths::GenericConfigLocation, "gtk-3.0/settings.ini");
    return !file.isEmpty()
           && !QSettings(file, QSettings::IniFormat)
                   .value("Settings/gtk-enable-animations", true)
                   .toBool();
}

#endif

bool& reducedAnimationsFlag() {
    static bool reduced = systemReducesAnimations();
    return reduced;
}

} // namespace

void TextScaler::setFactor(qreal factor) {
    if (std::exchange(m_factor, factor) != factor)
        notifyListeners();
}

TextScaler& textScaler() {
    static TextScaler scaler(systemTextFactor());
    return scaler;
}

bool reducedAnimations() {
    return reducedAnimationsFlag();
}

void setReducedAnimations(bool reduced) {
    reducedAnimationsFlag() = reduced;
}

} // namespace veltram::engine
