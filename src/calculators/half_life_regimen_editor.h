#pragma once

// The card that edits one row of the elimination calculator's scheme.

#include "calculators/half_life_draft.h"
#include "engine/ui/flex.h"
#include "widgets/page_layout.h"

#include <QPointer>

#include <functional>

namespace veltram {

namespace engine {
class TextField;
}

struct HalfLifeRegimenEditorOptions {
    /// The plot's number of weeks: the last entry of the week lists.
    int weeks = 1;
    /// The row's position, from 1.
    int number = 1;
    /// After every edit.
    std::function<void()> onChanged;
    /// Offers to remove the row when present.
    std::function<void()> onRemove;
};

/// Edits the draft in place: the dose is typed, everything else is chosen from lists, and the
/// card explains the half-life the model will use. It keeps no state of its own; choosing an
/// option builds the fields again from the draft, with the dose field kept as it is.
class HalfLifeRegimenEditor : public SurfaceCard {
    Q_OBJECT

public:
    /// The draft outlives the card.
    HalfLifeRegimenEditor(HalfLifeDraft& draft, HalfLifeRegimenEditorOptions options);

    /// The plot's number of weeks changed; the end week the screen cut shows anew.
    void setWeeks(int weeks);
    engine::TextField* doseField() const { return m_dose; }

private:
    HalfLifeRegimenEditor(HalfLifeDraft& draft, HalfLifeRegimenEditorOptions options,
                          engine::Column* content);

    void build();
    void changed();
    QWidget* halfLifeSection();

    template <typename T>
    QWidget* option(const QString& name, const QString& label, const T& value,
                    std::vector<T> options, std::function<QString(const T&)> text,
                    std::function<QString(const T&)> key, std::function<void(const T&)> set);

    HalfLifeDraft& m_draft;
    HalfLifeRegimenEditorOptions m_options;
    engine::TextField* m_dose;
    engine::Column* m_content;
};

} // namespace veltram
