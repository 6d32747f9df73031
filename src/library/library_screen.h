#pragma once

#include "backend/app_backend.h"
#include "library/library_catalog_view.h"
#include "widgets/page_layout.h"

namespace veltram {

/// Opens a material of the library over `context` and finishes when the user has left it. Every
/// way into a material from the library passes here.
Task<> openLibraryMaterial(QWidget* context, AppBackend& backend, LibraryMaterialRequest request);

/// Opens the page of the library's introduction video over `context`.
void openLibraryIntro(QWidget* context, AppBackend& backend);

/// The page of the library section: the heading, the introduction card and the catalog. A new
/// selection makes a new catalog, which loads afresh and reopens its material.
class LibraryScreen : public PageLayout {
    Q_OBJECT

public:
    explicit LibraryScreen(AppBackend& backend, LibrarySelectionHandle selection = {});

    /// The library section is the current one; always true for a page of its own.
    bool active() const { return m_active; }
    void setActive(bool active);
    /// Hands over a place after a sign-in; the same object again changes nothing.
    void setSelection(LibrarySelectionHandle selection);

    LibraryCatalog* catalog() const { return m_catalog; }

private:
    LibraryScreen(AppBackend& backend, LibrarySelectionHandle selection, engine::Column* column);
    void buildCatalog();

    AppBackend& m_backend;
    LibrarySelectionHandle m_selection;
    bool m_active = true;
    engine::Column* m_catalogSlot;
    LibraryCatalog* m_catalog = nullptr;
};

} // namespace veltram
