/*
 * Serves the built-in doping data in ready-made forms and answers the catalogue's search. The list
 * of substances is the single source: the flat list of studies is copied out of it, and the index
 * of publications is built from that flat list, each once at its first use. Search reads the
 * substances themselves and returns pointers to the list's elements, so the list must stay in
 * place while a result is in use.
 */
#include "references/doping_catalog.h"

#include "data/text.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace veltram {
namespace {

/// The ids of each publication's studies, sorted, by link in the order the links first occur.
struct PublicationIndex {
    // One entry per distinct link, so its size is the number of publications.
    std::vector<QString> links;
    QHash<QString, std::vector<QString>> ids;
};

PublicationIndex indexPublications() {
    PublicationIndex index;
    for (const DopingStudy& study : dopingObservations()) {
        auto found = index.ids.find(study.link);
        if (found == index.ids.end()) {
            index.links.push_back(study.link);
            // `insert` returns the new entry, so a first study and a later one of the same
            // publication are both appended by the line below.
            found = index.ids.insert(study.link, {});
        }
        found->push_back(study.id);
    }
    // Ids compare as text, which is also their numeric order because the number always has two
    // digits: "И09" comes before "И10".
    for (std::vector<QString>& ids : index.ids)
        std::ranges::sort(ids);
    return index;
}

const PublicationIndex& publications() {
    static const PublicationIndex index = indexPublications();
    return index;
}

// The strings fill title, source, text and link by position. All four are QString, so two swapped
// strings would still compile. The rules page shows the entries in this order.
std::vector<DopingRule> buildRules() {
    return {
        {"WADA 2026", "Действующий на 21.11.2026 Запрещённый список, раздел S1.1, страницы 5–6",
         "Названные вещества запрещены при экзогенном введении как во время, так и вне "
         "соревнований. В 2026 году в списке также прямо указаны эфиры и вещества со сходной "
         "структурой или действием.",
         "https://www.wada-ama.org/en/prohibited-list"},
        {"Список по-русски",
         "Русский перевод списка на сайте Федерации фигурного катания на коньках России, раздел "
         "S1.1",
         "Русские названия сверены с переводом. Международное написание дано в отдельном "
         "столбце.",
         "https://fsrussia.ru/"},
        {"Период полувыведения", "USADA · что означает период полувыведения",
         "Период полувыведения описывает уменьшение количества вещества. Лаборатория может "
         "выявлять метаболиты и исследовать разные материалы. Из периода полувыведения нельзя "
         "получить дату отрицательной пробы.",
         "https://www.usada.org/"},
        {"Стероидный паспорт", "WADA · TD2021EAAS, стероидный профиль мочи",
         "Некоторые стероиды образуются в организме. При оценке профиля сравнивают его "
         "показатели в серии проб одного спортсмена. Само присутствие эндогенного гормона не "
         "устанавливает внешнее введение.",
         "https://www.wada-ama.org/en/resources"},
        {"Возможности лаборатории", "WADA · TD2022MRPL",
         "Требования к лабораторной чувствительности (MRPL) не определяют число дней до "
         "отрицательной пробы. Обнаружение и подтверждение вещества возможно и ниже MRPL.",
         "https://www.wada-ama.org/en/resources"},
        {"Эфиры", "WADA · пояснения к изменениям 2026 года",
         "Торговые названия и эфиры, например Сустанон и тестостерона ундеканоат, приведены под "
         "действующим веществом. Срок из одной формы не переносится на другую.",
         "https://www.wada-ama.org/en/prohibited-list"},
    };
}

} // namespace

const std::vector<DopingRule>& dopingRules() {
    static const std::vector<DopingRule> rules = buildRules();
    return rules;
}

const std::vector<DopingStudy>& dopingObservations() {
    // Holds copies of the studies, so their addresses differ from those inside the substances;
    // compare studies by id.
    static const std::vector<DopingStudy> studies = [] {
        std::vector<DopingStudy> all;
        for (const DopingSubstance& substance : dopingSubstances())
            all.insert(all.end(), substance.studies.begin(), substance.studies.end());
        return all;
    }();
    return studies;
}

// Studies belong together when their links are equal character for character. A link that the
// catalogue does not hold gives the study's own id, so the result is never empty.
std::vector<QString> observationIdsOf(const DopingStudy& study) {
    const auto found = publications().ids.constFind(study.link);
    if (found == publications().ids.constEnd())
        return {study.id};
    return *found;
}

int dopingPublicationCount() {
    return int(publications().links.size());
}

// Lowering comes first, so that a capital "Ё" also ends as "е". Search puts both the query and the
// catalogue's text through this, since a rule applied to one side alone would lose matches.
QString normalizeDopingText(const QString& text) {
    QString normal = text.toLower();
    normal.replace(u'ё', u'е');
    normal.replace(QChar(0x2011), u'-');
    return normal;
}

DopingSearch searchDopingCatalog(const QString& fieldText) {
    DopingSearch search;
    search.query = trim(normalizeDopingText(fieldText));
    // Stored ids are upper case while the query has just been lowered, so "i31" becomes "I31" here
    // and "И31" below. An empty query fails the `startsWith` test, which keeps the write to index
    // 0 within the string.
    search.idQuery = search.query.toUpper();
    if (search.idQuery.startsWith(u'I'))
        search.idQuery[0] = u'И';
    // With Unicode properties `\s` also splits at a no-break space, as pasted text may hold.
    const QStringList words = search.query.split(
        QRegularExpression(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption),
        Qt::SkipEmptyParts);
    for (const DopingSubstance& substance : dopingSubstances()) {
        if (search.query.isEmpty()) {
            search.substances.push_back(&substance);
            continue;
        }
        // The words hold no white space, so the joining spaces keep a word from matching across
        // two fields, while different words may match in different fields.
        const QString haystack =
            normalizeDopingText(substance.name + ' ' + substance.latinName + ' ' + substance.forms);
        // Words match as parts of words and in any order.
        const bool named = std::ranges::all_of(
            words, [&](const QString& word) { return haystack.contains(word); });
        // The whole query must equal an id: "И3" does not find study "И31".
        const bool numbered = std::ranges::any_of(substance.studies, [&](const DopingStudy& study) {
            return study.id == search.idQuery;
        });
        if (named || numbered)
            search.substances.push_back(&substance);
    }
    return search;
}

} // namespace veltram
