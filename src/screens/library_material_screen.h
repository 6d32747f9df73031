#pragma once

#include "backend/app_backend.h"
#include "engine/ui/flex.h"
#include "library/article_reading_place.h"

#include <QPointer>

namespace veltram {

/// What the article reader of a material needs besides the material and its prepared text.
struct LibraryReaderSetup {
    QString id;
    QString accountId;
    /// The catalog's materials, from which the related ones are found.
    QList<CatalogMaterial> materials;
    std::optional<ReadingMark> mark;
    QString query;
    /// Owned by the screen; must outlive the reader.
    ArticleVisit* visit = nullptr;
    std::function<void(const CatalogMaterial&)> onRelated;
    std::function<void()> reload;
    /// The bar's way back, owned by the reader.
    QWidget* leading = nullptr;
    /// What stands over the text, owned by the reader.
    QWidget* heading = nullptr;
};

/// The text of a material read from the service, indexed and laid out on workers for a width.
Task<std::shared_ptr<ReadingText>> libraryReadingText(const Json& material, int width);
/// The article reader of a material: the page on which every library material is read.
ArticleReadingPlace* libraryReader(const Json& material, std::shared_ptr<ReadingText> reading,
                                   LibraryReaderSetup setup);

/// The page on which one library material is read: it loads the material for the signed-in
/// account and shows it in the article reader, or the failure with "Повторить".
class LibraryMaterialScreen : public engine::Column {
public:
    struct Options {
        QString id;
        /// The catalog's materials, from which the related ones are found.
        QList<CatalogMaterial> materials;
        /// Where the reader opens.
        std::optional<ReadingMark> mark;
        /// What the reader searches for at opening.
        QString query;
    };

    LibraryMaterialScreen(AppBackend& backend, Options options, QWidget* parent = nullptr);
    ~LibraryMaterialScreen() override;

    /// Loads the material again.
    void load();

    ArticleReadingPlace* reader() const { return m_reader; }
    const std::optional<QString>& failure() const { return m_failure; }
    /// The current load has ended, shown or failed.
    Task<> loaded() const;

private:
    Task<> read(int generation);
    Task<> openRelated(CatalogMaterial material);
    void showFailure(const QString& message);
    void showLoading();
    void sessionChanged();
    void setBody(QWidget* body);

    AppBackend& m_backend;
    Options m_options;
    std::unique_ptr<ArticleVisit> m_visit;
    int m_generation = 0;
    int m_accountGeneration;
    std::optional<QString> m_accountId;
    bool m_firstRead = true;
    bool m_openingRelated = false;
    std::optional<QString> m_failure;
    QPointer<ArticleReadingPlace> m_reader;
    QPointer<QWidget> m_body;
    engine::Completer<> m_loaded;
};

} // namespace veltram
