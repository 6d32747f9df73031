#pragma once

#include "engine/ui/tappable.h"

namespace veltram {

/// The card that leads to the library's introduction video: its thumbnail with a play mark and
/// the title "О библиотеке". The thumbnail is 31 % of the card's content width, from 70 to 132
/// pixels; when the title has too little room beside it, it stands above.
class LibraryIntro : public engine::Tappable {
    Q_OBJECT

public:
    explicit LibraryIntro(engine::Action onWatch);
};

/// The library's introduction thumbnail, drawn at 16:9 with its play mark.
class LibraryIntroThumbnail : public QWidget {
    Q_OBJECT

public:
    LibraryIntroThumbnail() = default;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace veltram
