/*
 * Turns the service's JSON into materials, sections and search matches, and arranges, filters and
 * ranks them in memory. A catalog answer passes from fetchLibraryCatalog() to
 * LibraryContents::fromJson(), which reads the materials first because catalogSections() derives
 * further sections from their categories. Materials are tied to sections by title, while sections
 * are tied to group headings by id, so changing either text breaks a different link. The functions
 * share only constant tables and keep no state between calls.
 */
#include "library/library_catalog.h"

#include "data/json_form.h"
#include "data/text.h"
#include "library/library_text.h"

#include <QSet>

#include <algorithm>

namespace veltram {
namespace {

using enum JsonRead;
using enum JsonWrite;
using Fields = CatalogMaterial;

// Reading and writing use this one table, so a member added here takes part in both fromJson() and
// toJson().
constexpr JsonForm materialJson{
    JsonField("id", &Fields::id),
    JsonField("title", &Fields::title),
    JsonField("summary", &Fields::summary, {orEmpty, unlessEmpty}),
    JsonField("category", &Fields::category, {orEmpty, unlessEmpty}),
    JsonField("topic", &Fields::topic, {orEmpty, unlessEmpty}),
    JsonField("image", &Fields::image, {orEmpty, unlessEmpty}),
};

// An initializer_list does not own its elements; these live as long as the namespace-scope table
// below.
struct GroupOutline {
    const char16_t* title;
    std::initializer_list<const char16_t*> ids;
};

// Headings appear in this order, but the order of ids inside one heading has no effect:
// libraryGroups() keeps the order of the sections it is given. So "pct" comes before "problems"
// with the built-in outline, although it is listed after it here. Each id of librarySections()
// occurs here once; one that is missing would fall into the closing group.
const GroupOutline groupOutline[] = {
    {u"Основы и практика", {u"basics"}},
    {u"Анализы и здоровье", {u"labs", u"problems", u"pct"}},
    {u"Анаболические препараты", {u"injectable", u"oral", u"exotic"}},
    {u"Гормон роста и пептиды", {u"growth", u"peptides_muscle", u"peptides_recovery"}},
    {u"Задачи и самочувствие",
     {u"peptides_cut", u"peptides_brain", u"peptides_blood", u"peptides_libido", u"peptides_sleep",
      u"peptides_other", u"racetams"}},
    {u"Аптечные препараты и курсы",
     {u"pharmacy", u"first_courses", u"advanced_courses", u"women_courses", u"non_suppressive"}},
    {u"Витамины и добавки", {u"supplements", u"mushrooms"}},
};

// Compared for equality with what libraryWords() returns, so entries must be in the same
// lower-case form. Words under four letters need no entry, as relatedTerms() drops them anyway.
const char16_t* const relatedStopWords[] = {u"после",  u"перед",  u"разбор", u"часть",
                                            u"основы", u"почему", u"такое"};

// The distinct words of topic and title that count towards relatedness. Being a set, it counts a
// word once even when the topic and the title both hold it.
QSet<QString> relatedTerms(const CatalogMaterial& material) {
    QSet<QString> terms;
    for (QString& word : libraryWords(material.topic + u' ' + material.title)) {
        const bool stop = std::ranges::any_of(relatedStopWords, [&word](const char16_t* stopWord) {
            return word == QStringView(stopWord);
        });
        if (word.size() >= 4 && !stop)
            terms.insert(std::move(word));
    }
    return terms;
}

// Replaces the text of any FormatError with the sentence meant for the reader, so details of the
// parsing do not reach the screen. Other exceptions pass through unchanged.
template <typename Read>
auto readingLibrary(Read read) {
    try {
        return read();
    } catch (const FormatError&) {
        throw FormatError(unreadableLibraryAnswer);
    }
}

} // namespace

const QString unreadableLibraryAnswer = QStringLiteral("Не удалось прочитать ответ сервера");

CatalogMaterial CatalogMaterial::fromJson(const Json& json) {
    // Only this check gives the reader's sentence by itself; an error raised by the form keeps its
    // own text unless the call runs inside readingLibrary().
    if (!json.is_object())
        throw FormatError(unreadableLibraryAnswer);
    return materialJson.read(json);
}

Json CatalogMaterial::toJson() const {
    return materialJson.write(*this);
}

// No id in groupOutline takes either form, so sections made from categories end up in the closing
// group of libraryGroups().
const QString LibrarySection::uncategorizedId = QStringLiteral("reader:uncategorized");
const QString LibrarySection::customPrefix = QStringLiteral("custom:");

LibrarySection::LibrarySection(QString id, QString title, QStringView topics)
    : m_id(std::move(id)), m_title(std::move(title)) {
    // toString() copies each piece, so the section does not depend on the text behind the view;
    // catalogSections() passes a temporary one.
    for (QStringView topic : topics.split(u'|', Qt::SkipEmptyParts))
        m_topics.append(topic.toString());
}

// Built once, on the first call, and valid until the program ends. Adjacent literals are joined,
// so a topic line that continues on the next must end with "|", or two topics would merge into
// one.
const QList<LibrarySection>& librarySections() {
    static const QList<LibrarySection> sections = {
        {QStringLiteral("labs"), QStringLiteral("База анализов"),
         u"Тестостерон общий, эстрадиол, пролактин|Холестерин общий, ЛПНП, ЛПВП и триглицериды|"
         u"Общий анализ крови|АСАТ, АЛАТ, билирубин|Ферритин|С-реактивный белок|Глюкоза|ПСА общий|"
         u"ТТГ|Липопротеин (а)|ЛГ, ФСГ|ГСПГ, свободный тестостерон|Т3 свободный, Т4 свободный|"
         u"Коагулограмма и D-димер|Цистатин C|Витамин D, 25-гидрокси|Мочевина|Креатинин|"
         u"ГГТ и щелочная фосфатаза|Эхо сердца / ЭКГ"},
        {QStringLiteral("basics"), QStringLiteral("Основы и практика"),
         u"Какие шприцы использовать и куда ставить инъекции|Список нужных анализов|"
         u"Как не оставлять часть препарата в носике шприца|Зачем нужны эфиры и их разница"},
        {QStringLiteral("injectable"), QStringLiteral("Анаболические стероиды — инъекционные"),
         u"Тестостерон / Сустанон / Небидо|Мастерон|Нандролон|Тренболон|Примоболан|Болденон|"
         u"Дигидроболденон"},
        {QStringLiteral("oral"), QStringLiteral("Анаболические стероиды — таблетированные"),
         u"Оксандролон|Оксиметалон|Туринабол|Метандиенон|Станозолол (Винстрол)|Провирон"},
        {QStringLiteral("exotic"), QStringLiteral("Экзотические стероиды"),
         u"Метилтестостерон|Метилтренболон|Трестолон (MENT)|Стенболон|Галотестин|"
         u"Метастерон (Супердрол)"},
        {QStringLiteral("growth"), QStringLiteral("Гормоны роста и секретагоги"),
         u"Гормон роста|Ибутаморен / Ацетаморен (MK-677 / 777)|CJC-1295|GHRP-2, GHRP-6|"
         u"Ипаморелин / Гексарелин / Тесаморелин / Серморелин|IGF-1 (LR3, плазмида)|AOD-9604"},
        {QStringLiteral("pharmacy"), QStringLiteral("Аптечные препараты для курса"),
         u"Хорионический гонадотропин человека (ХГЧ)|"
         u"Ингибиторы ароматазы: анастрозол, летрозол, эксеместан|Каберголин|"
         u"Трийодтиронин (Т3) / L-тироксин|Тамоксифен / торемифен|Кломид|Финастерид / дутастерид|"
         u"Статины|Эзетимиб|Урсодезоксихолевая кислота (УДХК, Урсосан)|Гептрал|Сартаны|"
         u"Бета-блокаторы|Кардиомагнил (аспирин)|Пентоксифиллин|Мексидол|Миноксидил|Фуросемид|"
         u"Метформин|Тадалафил|Мельдоний|Рибоксин|Фенибут|Атаракс|"
         u"Изотретиноин (Акнекутан, Роаккутан)"},
        {QStringLiteral("peptides_muscle"), QStringLiteral("Пептиды и прочее · Рост мышц"),
         u"PEG-MGF|Фоллистатин|ACE-031|YK-11, Миостин"},
        {QStringLiteral("peptides_cut"), QStringLiteral("Пептиды и прочее · Сушка"),
         u"Кленбутерол|DNP|Семаглутид / тирзепатид / ретатрутид / кагрилинтид|Тесофензин|"
         u"Фиторин (GW 0742)|MOTS-c|SS-31|5-Amino-1 MQ (NNMTI)|AICAR|SLU-PP-332|BAM-15|ATX-304"},
        {QStringLiteral("peptides_brain"), QStringLiteral("Пептиды и прочее · Мозг"),
         u"PE 22-28|Селанк|SEMAX / ADAMAX|PRL-8-53|9-ME-BC|DHF-78 (Тропофлавин)|Dihexa (Дигекса)|"
         u"DNSP-11|Pinealon|P-21"},
        {QStringLiteral("peptides_blood"), QStringLiteral("Пептиды и прочее · Кровь"),
         u"Люмброкиназа"},
        {QStringLiteral("peptides_recovery"), QStringLiteral("Пептиды и прочее · Восстановление"),
         u"BPC-157|TB-500|GHK-Cu / AHK-Cu|KPV|LL-37"},
        {QStringLiteral("peptides_libido"), QStringLiteral("Пептиды и прочее · Либидо"),
         u"PT-141|Kisspeptin-10|Йохимбин|Мака перуанская"},
        {QStringLiteral("peptides_sleep"), QStringLiteral("Пептиды и прочее · Сон"),
         u"DSIP|Лемборексант|Мелатонин / GABA / Глицин / 5-HTP"},
        {QStringLiteral("racetams"), QStringLiteral("Рацетамы"),
         u"Фенилпирацетам (Hydrazide)|Колурацетам|Прамирацетам|Анирацетам|Оксирацетам|"
         u"CDP-Choline / Цитиколин / Альфа-GPC"},
        {QStringLiteral("peptides_other"), QStringLiteral("Пептиды и прочее · Остальное"),
         u"Меланотан-2|Эпиталон|FOXO4-DRI|RU-50 PRO|NAD+"},
        {QStringLiteral("supplements"), QStringLiteral("Полезные БАДы"),
         u"L-карнитин|NAC (N-ацетилцистеин)|TUDCA (Тауроурсодезоксихолевая кислота)|"
         u"DAA (D-аспарагиновая кислота)"},
        {QStringLiteral("mushrooms"), QStringLiteral("Грибы"), u"Мицелий, мухомор и другие"},
        {QStringLiteral("first_courses"), QStringLiteral("Первые курсы фармы"),
         u"«Безопасный» — рабочее название|На сушку|На массу"},
        {QStringLiteral("advanced_courses"), QStringLiteral("Продвинутые курсы фармы")},
        {QStringLiteral("women_courses"), QStringLiteral("Курсы для девушек")},
        {QStringLiteral("non_suppressive"),
         QStringLiteral("Курсы без угнетания собственного тестостерона")},
        {QStringLiteral("pct"), QStringLiteral("ПКТ")},
        {QStringLiteral("problems"), QStringLiteral("Что делать, если"),
         u"Прыщи (акне)|Давление|Высокий гематокрит|Проблемы с либидо|Проблемы со сном|"
         u"Гинекомастия|Посыпались волосы"},
    };
    return sections;
}

QList<LibrarySection> catalogSections(const Json& sections,
                                      const QList<CatalogMaterial>& materials) {
    QList<LibrarySection> result;
    // Titles already taken, shared by both passes: it drops repeated titles from the service, then
    // tells which categories still need a section.
    QSet<QString> titles;
    if (sections.is_array()) {
        for (const Json& element : sections) {
            const std::optional<QString> id = jsonText(jsonMember(element, "id"));
            const std::optional<QString> title = jsonText(jsonMember(element, "title"));
            const Json& topics = jsonMember(element, "topics");
            // An empty list of topics is accepted, but a section without an array there is
            // skipped.
            if (!id || !title || !topics.is_array())
                continue;
            QString trimmed = trim(*title);
            // The first section with a title wins. Blank titles are refused, which also leaves the
            // empty string free to stand for materials without a category below.
            if (trimmed.isEmpty() || titles.contains(trimmed))
                continue;
            QStringList texts;
            for (const Json& topic : topics) {
                if (std::optional<QString> text = jsonText(topic))
                    texts.append(*std::move(text));
            }
            titles.insert(trimmed);
            // The topics are joined because the constructor takes one text and splits it again.
            // The title goes into the set before it is moved from.
            result.append(LibrarySection(*id, std::move(trimmed), texts.join(u'|')));
        }
    }
    // All or nothing: a single usable section from the service replaces the whole built-in
    // outline, while an empty or wholly unusable list brings it in.
    if (result.isEmpty()) {
        result = librarySections();
        for (const LibrarySection& section : result)
            titles.insert(section.title());
    }
    // New sections follow the order in which their categories first occur. With the one title
    // "ПКТ" and the categories "ПКТ", "Сон", "" and "Сон", the result is "ПКТ", "Сон" with the id
    // "custom:Сон", and the uncategorized section. Recording each category at once prevents a
    // second "Сон".
    for (const CatalogMaterial& material : materials) {
        const QString category = trim(material.category);
        if (titles.contains(category))
            continue;
        titles.insert(category);
        if (category.isEmpty())
            result.append(
                LibrarySection(LibrarySection::uncategorizedId, QStringLiteral("Без раздела")));
        else
            result.append(LibrarySection(LibrarySection::customPrefix + category, category));
    }
    return result;
}

QList<CatalogMaterial> materialsInSection(const QList<CatalogMaterial>& materials,
                                          const LibrarySection& section) {
    // The uncategorized section has a display title that its materials do not carry, so it is
    // looked up by the empty category instead. The test is on the id, as a real category may bear
    // the same title.
    const QString key =
        section.id() == LibrarySection::uncategorizedId ? QString() : section.title();
    QList<CatalogMaterial> result;
    for (const CatalogMaterial& material : materials) {
        if (trim(material.category) == key)
            result.append(material);
    }
    return result;
}

QList<LibraryGroup> libraryGroups(const QList<LibrarySection>& sections) {
    QList<LibrarySection> remaining = sections;
    QList<LibraryGroup> groups;
    for (const GroupOutline& outline : groupOutline) {
        LibraryGroup group{.title = QString::fromUtf16(outline.title)};
        const auto inGroup = [&outline](const LibrarySection& section) {
            return std::ranges::any_of(outline.ids, [&section](const char16_t* id) {
                return section.id() == QStringView(id);
            });
        };
        for (const LibrarySection& section : remaining) {
            if (inGroup(section))
                group.sections.append(section);
        }
        if (group.sections.isEmpty())
            continue;
        // Taken sections leave the list only after they have been collected, so a section is shown
        // under the first heading that names it and what is left over is exactly what no heading
        // claimed.
        remaining.removeIf(inGroup);
        groups.append(std::move(group));
    }
    if (!remaining.isEmpty())
        groups.append({.title = QStringLiteral("Другие темы"), .sections = std::move(remaining)});
    return groups;
}

bool libraryTextMatches(const QString& text, const QString& query) {
    const QStringList wanted = libraryWords(query);
    // Returns before the text is split, as there is nothing to look for.
    if (wanted.isEmpty())
        return true;
    const QStringList words = libraryWords(text);
    // The words may match in any order and in the middle of a word: "рост гормон" finds "Гормоны
    // роста", since "роста" contains "рост" and "гормоны" contains "гормон".
    return std::ranges::all_of(wanted, [&words](const QString& part) {
        return std::ranges::any_of(words,
                                   [&part](const QString& word) { return word.contains(part); });
    });
}

QList<CatalogMaterial> relatedMaterials(const QString& id,
                                        const QList<CatalogMaterial>& materials) {
    const auto source = std::ranges::find(materials, id, &CatalogMaterial::id);
    if (source == materials.end())
        return {};
    const QSet<QString> sourceTerms = relatedTerms(*source);
    // Without these checks, two materials that both lack a topic or a category would count as
    // sharing it.
    const bool byTopic = !isBlank(source->topic);
    const bool byCategory = !isBlank(source->category);
    struct Scored {
        int score;
        // Points into `materials`, which stays unchanged until the chosen ones are copied out.
        const CatalogMaterial* material;
    };
    std::vector<Scored> scored;
    // Starting with the source's id keeps the source and its duplicates out; of other repeated
    // ids, the first is scored.
    QSet<QString> seen{source->id};
    for (const CatalogMaterial& candidate : materials) {
        if (seen.contains(candidate.id))
            continue;
        seen.insert(candidate.id);
        // A shared topic outweighs a shared category, and each shared term adds 2. If both
        // materials have the topic "Ферритин" and one category, with the titles "Почему ферритин"
        // and "Низкий ферритин", the score is 12 + 3 + 2 = 17: "почему" is a stop word and
        // "ферритин" counts once. Two shared terms, worth 4, already beat a shared category alone.
        int score = 0;
        if (byTopic && candidate.topic == source->topic)
            score += 12;
        if (byCategory && candidate.category == source->category)
            score += 3;
        for (const QString& term : relatedTerms(candidate))
            score += sourceTerms.contains(term) ? 2 : 0;
        // A candidate with nothing in common is dropped, so the result can hold fewer than three
        // materials or none.
        if (score > 0)
            scored.push_back({score, &candidate});
    }
    // Equal scores are ordered by title, and equal titles keep their catalog order because the
    // sort is stable.
    std::ranges::stable_sort(scored, [](const Scored& left, const Scored& right) {
        if (left.score != right.score)
            return left.score > right.score;
        return QStringView(left.material->title).compare(right.material->title) < 0;
    });
    QList<CatalogMaterial> result;
    for (std::size_t place = 0; place < std::min<std::size_t>(3, scored.size()); ++place)
        result.append(*scored[place].material);
    return result;
}

LibraryContents LibraryContents::fromJson(const Json& answer) {
    return readingLibrary([&answer] {
        const Json& items = jsonMember(answer, "items");
        // An empty array is a valid library without materials; a member that is not an array is an
        // error.
        if (!items.is_array())
            throw FormatError(unreadableLibraryAnswer);
        LibraryContents catalog;
        catalog.materials.reserve(qsizetype(items.size()));
        for (const Json& item : items)
            catalog.materials.append(CatalogMaterial::fromJson(item));
        catalog.sections = catalogSections(jsonMember(answer, "sections"), catalog.materials);
        return catalog;
    });
}

QList<LibrarySearchMatch> librarySearchMatches(const Json& answer,
                                               const QList<CatalogMaterial>& materials) {
    const Json& elements = jsonMember(answer, "matches");
    if (!elements.is_array())
        throw FormatError(unreadableLibraryAnswer);
    // A match is kept only if the caller's list holds its id, so each result can be resolved to a
    // material.
    QSet<QString> known;
    for (const CatalogMaterial& material : materials)
        known.insert(material.id);
    QList<LibrarySearchMatch> matches;
    // Index of each id in `matches`; it stays right because entries are only appended.
    QHash<QString, qsizetype> places;
    for (const Json& element : elements) {
        const std::optional<QString> id = jsonText(jsonMember(element, "id"));
        if (!element.is_object() || !id || !known.contains(*id))
            continue;
        const bool inText = flagMember(element, "inText");
        // For the answers a (true), b (false), a (false), the result is a (false), b (false): the
        // repeat changes the flag but not the place.
        if (const auto place = places.constFind(*id); place != places.cend()) {
            matches[*place].inText = inText;
            continue;
        }
        places.insert(*id, matches.size());
        matches.append({.id = *id, .inText = inText});
    }
    return matches;
}

// The coroutine holds only a reference to `backend`, which must therefore live until the task has
// finished.
Task<LibraryContents> fetchLibraryCatalog(AppBackend& backend) {
    const Json answer = co_await backend.request(HttpMethod::get, QStringLiteral("library"));
    co_return LibraryContents::fromJson(answer);
}

// The query and the materials are taken by value, so they survive the wait for the answer. Matches
// are filtered against the list as it was when the search began.
Task<QList<LibrarySearchMatch>> searchLibrary(AppBackend& backend, QString query,
                                              QList<CatalogMaterial> materials) {
    Json body = Json::object();
    body["query"] = trim(query);
    const Json answer =
        co_await backend.readerRequest(HttpMethod::post, QStringLiteral("library/search"), body);
    co_return librarySearchMatches(answer, materials);
}

} // namespace veltram
