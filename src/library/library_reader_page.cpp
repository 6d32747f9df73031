#include "library/library_reader_page.h"

#include "data/json.h"
#include "library/article_reading_place.h"
#include "library/library_catalog.h"

namespace veltram {
namespace {

QString bodyOf(const Json& material) {
    return jsonText(jsonMember(material, "body")).value_or(QString());
}

std::shared_ptr<const Json> wordDocumentOf(const Json& material) {
    const Json& document = jsonMember(material, "wordDocument");
    return document.is_null() ? nullptr : std::make_shared<const Json>(document);
}

} // namespace

Task<std::shared_ptr<ReadingText>> libraryReadingText(const Json& material, int width) {
    return ReadingText::prepare(bodyOf(material), wordDocumentOf(material), width);
}

ArticleReadingPlace* libraryReader(const Json& material, std::shared_ptr<ReadingText> reading,
                                   LibraryReaderSetup setup) {
    return new ArticleReadingPlace({
        .store = ReadingPlaceStore(setup.accountId),
        .visit = setup.visit,
        .id = setup.id,
        .body = bodyOf(material),
        .query = setup.query,
        .wordDocument = wordDocumentOf(material),
        .related = relatedMaterials(setup.id, setup.materials),
        .onRelated = std::move(setup.onRelated),
        .mark = setup.mark,
        .reload = std::move(setup.reload),
        .reading = std::move(reading),
        .leading = setup.leading,
        .heading = setup.heading,
    });
}

} // namespace veltram
