/*
 * Holds the fixed catalogue of tests as literal tables and turns it into scenarios and general
 * sections on first use. The builders name each check by id, display name and source; check()
 * joins id and source into a key and fetches the matching "when" and "why" texts from a hash, so
 * one id can say different things under different sources. Sections group the checks, and
 * scenarios group the sections. The results live in function-local statics that stay unchanged,
 * which lets callers hold references and pointers into them. Labels and links for sources, and
 * labels for marks, are found by enum value as an array index.
 */
#include "references/lab_checks.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace veltram {
namespace {

using enum LabSource;

// Plain pointers to string literals keep the entry a literal type, so the whole source table can
// be constexpr and needs no construction at startup.
struct SourceEntry {
    const char* label;
    const char* link;
};

// The position of an entry is the numeric value of its LabSource, so this order and the enum's
// must change together. Inserting an entry in the middle of one alone shifts the label and link of
// every source after it, and the compiler does not notice. The size is fixed at 23: a further
// entry fails to compile until the number is raised, while a removed one leaves null pointers at
// the end.
constexpr std::array<SourceEntry, 23> sources = {{
    {"ASRM, 2024", "https://www.asrm.org/"},
    {"SfE, андрогены у женщин, 2025", "https://www.endocrinology.org/"},
    {"JCEM, 2019", "https://pubmed.ncbi.nlm.nih.gov/"
                   "?term=J+Clin+Endocrinol+Metab+2019+androgen+abuse+gonadotropins+semen"},
    {"BJGP, 2024",
     "https://pubmed.ncbi.nlm.nih.gov/?term=Br+J+Gen+Pract+2024+anabolic+androgenic+steroids"},
    {"Endocrine Society", "https://www.endocrine.org/clinical-practice-guidelines"},
    {"Американская урологическая ассоциация", "https://www.auanet.org/guidelines-and-quality"},
    {"Европейская ассоциация урологов", "https://uroweb.org/guidelines"},
    {"EAU, мужской гипогонадизм", "https://uroweb.org/guidelines/sexual-and-reproductive-health"},
    {"NICE, заболевания щитовидной железы", "https://www.nice.org.uk/guidance/ng145"},
    {"KDIGO, 2024", "https://kdigo.org/guidelines/ckd-evaluation-and-management/"},
    {"Американская коллегия гастроэнтерологов", "https://gi.org/guidelines/"},
    {"Хеликс, пример коагулограммы", "https://helix.ru/"},
    {"Американское общество гематологов", "https://www.hematology.org/"},
    {"ВОЗ, ферритин", "https://www.who.int/publications/i/item/9789240000124"},
    {"MedlinePlus, СРБ", "https://medlineplus.gov/lab-tests/c-reactive-protein-crp-test/"},
    {"MedlinePlus, глюкоза", "https://medlineplus.gov/lab-tests/blood-glucose-test/"},
    {"Endocrine Society, витамин D", "https://www.endocrine.org/clinical-practice-guidelines"},
    {"CDC, тестирование на ВИЧ", "https://www.cdc.gov/hiv/"},
    {"CDC, диагностика гепатита B", "https://www.cdc.gov/hepatitis-b/"},
    {"CDC, диагностика гепатита C", "https://www.cdc.gov/hepatitis-c/"},
    {"ESC/EAS, 2025", "https://www.escardio.org/Guidelines"},
    {"NHS, электрокардиография", "https://www.nhs.uk/conditions/electrocardiogram/"},
    {"NHS, эхокардиография", "https://www.nhs.uk/conditions/echocardiogram/"},
}};

// The two texts a check shows: when to take it and why. Both members are raw pointers to literals
// and have no initialisers, so a value-initialised Explanation holds two nulls, which is what a
// failed hash lookup returns.
struct Explanation {
    const char* when;
    const char* why;
};

/// What a check says, by its id and source; a test that recurs with its source says the same.
const QHash<QString, Explanation>& explanations() {
    // The lambda runs once, on the first call, and the language makes that initialisation
    // thread-safe. Later calls return the same finished table, so building many checks costs one
    // hash lookup each and no rebuilding.
    static const QHash<QString, Explanation> table = [] {
        // Used just while the table is filled: it keeps the two parts of the key next to the text,
        // so that the rows below can be written as plain data.
        struct Row {
            const char* id;
            LabSource source;
            Explanation text;
        };
        // The pair of id and source must be unique here, while an id alone may recur: "estradiol"
        // has one row each for aua, bjgp and asrm, with three different texts. The group headings
        // are for reading and play no part in the lookup. The tsh row, for example, stands in the
        // last group but also serves the cycle section for women, so editing a row changes every
        // place that uses its id and source.
        const Row rows[] = {
            // Hormone therapy.
            {"initialTestosterone",
             endocrineSociety,
             {"До начала терапии. При диагностике низкого тестостерона измерение проводят утром "
              "натощак и подтверждают повторно.",
              "Исходный результат врач сопоставляет с симптомами и другими исследованиями."}},
            {"baselineCbc",
             endocrineSociety,
             {"До начала терапии, вместе с первым анализом на тестостерон.",
              "Исходный гематокрит нужен для сравнения: тестостерон повышает его. При высоком "
              "исходном значении врач обсуждает, можно ли начинать лечение."}},
            {"initialPsa",
             endocrineSociety,
             {"До начала терапии, если врач считает это нужным с учётом возраста и рисков.",
              "Исходный ПСА помогает оценить изменения на фоне лечения. Решение о проверке "
              "принимают вместе с врачом."}},
            {"followupTestosterone",
             endocrineSociety,
             {"Через 3–6 месяцев после начала терапии, затем по графику, который назначил врач.",
              "Врач оценивает, достигнут ли целевой уровень. Время забора зависит от формы "
              "препарата, поэтому уточните его заранее."}},
            {"followupCbc",
             endocrineSociety,
             {"Через 3–6 месяцев после начала терапии, затем обычно раз в год.",
              "Главное — гематокрит. При его повышении врач может изменить дозу или сделать "
              "перерыв в лечении."}},
            {"followupPsa",
             endocrineSociety,
             {"Через 3–12 месяцев после начала терапии, затем по согласованному графику.",
              "Врач сравнивает результат с исходным. Выраженный рост ПСА требует консультации "
              "уролога."}},
            {"estradiol",
             aua,
             {"Если появились чувствительность или увеличение грудных желёз.",
              "Часть тестостерона превращается в эстрадиол. Результат помогает врачу решить, "
              "нужно ли менять лечение."}},
            {"prolactin",
             maleHypogonadism,
             {"При низком тестостероне без ясной причины, сниженном либидо или по назначению "
              "врача.",
              "Высокий пролактин подавляет выработку тестостерона. Повышенный результат обычно "
              "перепроверяют и уточняют причину."}},
            {"shbg",
             endocrineSociety,
             {"Когда общий тестостерон пограничный или есть состояния, меняющие уровень ГСПГ.",
              "ГСПГ связывает тестостерон. Вместе с альбумином он нужен для расчёта свободного "
              "тестостерона."}},
            {"albumin",
             endocrineSociety,
             {"Вместе с ГСПГ, если врач планирует расчёт свободного тестостерона.",
              "Альбумин слабо связывает тестостерон и входит в формулу расчёта."}},
            {"calculatedFreeTestosterone",
             endocrineSociety,
             {"Когда общий тестостерон не даёт однозначного ответа.",
              "Считается по общему тестостерону, ГСПГ и альбумину. Прямые методы измерения "
              "свободного тестостерона часто неточны."}},
            // Anabolic steroid courses.
            {"testosterone",
             bjgp,
             {"Для исходной оценки или оценки восстановления после отмены ААС",
              "Показывает сумму свободного и связанного тестостерона. Врач учитывает время "
              "забора и текущие препараты. После инъекции тестостерона анализ отражает в том "
              "числе введённый гормон."}},
            {"estradiol",
             bjgp,
             {"Для исходной оценки или при жалобах на грудные железы.",
              "Эстрадиол образуется из тестостерона. Результат сравнивают с исходным и "
              "оценивают вместе с симптомами."}},
            {"lh",
             jcem,
             {"Для исходной оценки и при оценке восстановления после отмены ААС.",
              "Гормоны извне подавляют ЛГ. Низкий ЛГ после отмены указывает на то, что "
              "собственная выработка ещё не восстановилась."}},
            {"fsh",
             jcem,
             {"Вместе с ЛГ: для исходной оценки и при оценке восстановления.",
              "ФСГ отражает работу яичек по выработке сперматозоидов. Его подавление связано со "
              "снижением фертильности."}},
            {"cbc",
             bjgp,
             {"Исходно, а затем при наблюдении по согласованию с врачом.",
              "Анаболические стероиды повышают гемоглобин и гематокрит. Высокий гематокрит "
              "увеличивает риск тромбозов."}},
            {"lipids",
             bjgp,
             {"Исходно и при наблюдении, натощак или по указанию лаборатории.",
              "ААС снижают ЛПВП и повышают ЛПНП. Эти изменения увеличивают сердечно-сосудистый "
              "риск."}},
            {"ast",
             liver,
             {"Вместе с АЛТ: исходно и при наблюдении.",
              "АСТ находится в печени и в мышцах. После интенсивной тренировки он может быть "
              "повышен, поэтому сообщите врачу о нагрузках."}},
            {"alt",
             bjgp,
             {"Исходно и при наблюдении, особенно при приёме пероральных препаратов.",
              "АЛТ отражает повреждение клеток печени. За 2–3 дня до анализа лучше избегать "
              "тяжёлых тренировок."}},
            {"totalBilirubin",
             liver,
             {"Вместе с ферментами печени: исходно и при наблюдении.",
              "Рост билирубина может указывать на нарушение оттока желчи. Умеренное повышение "
              "бывает и при синдроме Жильбера."}},
            {"bloodGlucose",
             glucose,
             {"Натощак: исходно и при наблюдении.",
              "Показывает уровень сахара в крови. Некоторые препараты ухудшают чувствительность "
              "к инсулину."}},
            {"fertility",
             jcem,
             {"Если вы планируете зачатие сейчас или в будущем.",
              "ААС подавляют выработку сперматозоидов. Исходный результат помогает оценить "
              "восстановление."}},
            {"psa",
             eau,
             {"Для мужчин старшего возраста или при жалобах на мочеиспускание, по решению врача.",
              "Андрогены могут влиять на простату. Результат оценивают с учётом возраста и "
              "предыдущих значений."}},
            {"creatinine",
             kdigo,
             {"При наблюдении, особенно при высоком давлении или приёме добавок креатина.",
              "Креатинин зависит от мышечной массы, поэтому у спортсменов СКФ по нему может "
              "выглядеть заниженной."}},
            {"urea",
             bjgp,
             {"Вместе с креатинином при оценке функции почек.",
              "Мочевина зависит от количества белка в рационе и от обезвоживания."}},
            {"electrolytes",
             bjgp,
             {"Вместе с показателями функции почек.",
              "Калий и натрий важны для работы сердца и мышц. Отклонения обсуждают с врачом "
              "без промедления."}},
            {"pressure",
             bjgp,
             {"Для сравнения с исходным давлением при наблюдении",
              "Измерение помогает оценить сердечно-сосудистый риск и дополняет показатели "
              "функции почек. Обсудите повторяющиеся повышенные значения с врачом."}},
            // Women.
            {"pregnancy",
             asrm,
             {"Перед началом приёма препаратов, если беременность возможна.",
              "Андрогены опасны для развития плода. Анализ крови на ХГЧ точнее домашнего теста "
              "на ранних сроках."}},
            {"prolactin",
             asrm,
             {"При нерегулярном цикле или отсутствии менструаций.",
              "Повышенный пролактин — частая причина нарушений цикла. Стресс и некоторые "
              "лекарства тоже повышают его."}},
            {"fsh",
             asrm,
             {"При нарушении цикла, обычно на 2–5-й день цикла.",
              "ФСГ помогает оценить работу яичников. Результат зависит от дня цикла."}},
            {"estradiol",
             asrm,
             {"Вместе с ФСГ при нарушении цикла.",
              "Эстрадиол оценивают вместе с ФСГ и днём цикла."}},
            {"testosterone",
             androgenExcessInWomen,
             {"При признаках избытка андрогенов: угревой сыпи, росте волос по мужскому типу, "
              "нарушении цикла.",
              "Для женщин нужен метод с высокой точностью в низком диапазоне. Результат "
              "оценивают вместе с ГСПГ."}},
            {"shbg",
             androgenExcessInWomen,
             {"Вместе с общим тестостероном.",
              "По тестостерону и ГСПГ рассчитывают индекс свободных андрогенов."}},
            // General sections.
            {"tsh",
             nice,
             {"При утомляемости, изменении веса, нарушении цикла или сердцебиении.",
              "ТТГ — основной анализ для оценки функции щитовидной железы."}},
            {"freeT4",
             nice,
             {"Если ТТГ выходит за пределы нормы или по назначению врача.",
              "Свободный Т4 уточняет, снижена или повышена функция щитовидной железы."}},
            {"freeT3",
             nice,
             {"Если ТТГ снижен, а свободный Т4 в норме, или по назначению врача.",
              "Свободный Т3 помогает выявить избыток гормонов щитовидной железы."}},
            {"ferritin",
             ferritin,
             {"При утомляемости, обильных менструациях, вегетарианском питании или по "
              "назначению врача.",
              "Ферритин отражает запасы железа. При воспалении он повышается, поэтому его "
              "оценивают вместе с СРБ."}},
            {"crp",
             crp,
             {"Для оценки воспаления или вместе с ферритином.",
              "СРБ повышается при воспалении и после тяжёлых нагрузок. Сдавайте его в день "
              "отдыха."}},
            {"vitaminD",
             vitaminD,
             {"При факторах риска дефицита или по назначению врача.",
              "Показывает запас витамина D. Рутинная проверка нужна не всем, решение принимают "
              "с врачом."}},
            {"coagulationPanel",
             haemostasis,
             {"Например, при склонности к кровотечениям или перед некоторыми вмешательствами",
              "Панель измеряет несколько показателей свёртывания. Состав комплексов различается. "
              "Если нужен D-димер, уточните, входит ли он в выбранную коагулограмму."}},
            {"dDimer",
             ash,
             {"Только по назначению врача, при подозрении на тромбоз.",
              "Нормальный D-димер помогает исключить тромбоз. Повышенный результат неспецифичен "
              "и требует дальнейшего обследования."}},
            {"cystatinC",
             kdigo,
             {"Если СКФ по креатинину может быть искажена большой мышечной массой.",
              "Цистатин C меньше зависит от мышц, поэтому уточняет оценку функции почек у "
              "спортсменов."}},
            {"ggt",
             liver,
             {"Вместе с ферментами печени, если нужно уточнить причину их повышения.",
              "ГГТ помогает отличить изменения печени и желчных путей от изменений в мышцах."}},
            {"alkalinePhosphatase",
             liver,
             {"Вместе с ГГТ и билирубином при оценке желчных путей.",
              "Щелочная фосфатаза есть в печени и костях. Одновременный рост ЩФ и ГГТ указывает "
              "на желчные пути."}},
            {"hiv",
             hiv,
             {"Если были инъекции с общими иглами или другие ситуации риска, а также при "
              "плановом обследовании.",
              "Тест четвёртого поколения выявляет антитела и антиген p24. После ситуации риска "
              "уточните у врача, когда повторить анализ."}},
            {"hbsAg",
             hepatitisB,
             {"При плановом обследовании или после ситуации риска.",
              "HBsAg показывает текущую инфекцию гепатитом B. При положительном результате "
              "нужна консультация врача."}},
            {"antiHcv",
             hepatitisC,
             {"При плановом обследовании или после инъекций с общим инструментом.",
              "Антитела показывают контакт с вирусом. Положительный результат подтверждают "
              "анализом на РНК вируса."}},
            {"lpA",
             lipoproteinA,
             {"Хотя бы раз в жизни, особенно при ранних сердечно-сосудистых болезнях у "
              "родственников.",
              "Уровень Lp(a) в основном задан наследственностью и повышает сердечно-сосудистый "
              "риск независимо от ЛПНП."}},
            {"ecg",
             ecg,
             {"По показаниям, например при жалобах на перебои в работе сердца",
              "Регистрирует электрическую активность сердца. Помогает оценить частоту и ритм "
              "сердечных сокращений."}},
            {"echo",
             echo,
             {"По назначению врача, например при повышенном давлении или шумах в сердце.",
              "УЗИ показывает размеры и работу камер и клапанов сердца, в том числе утолщение "
              "стенок."}},
        };
        // Lookups go by key alone, so the hash losing the order of the rows does no harm; the
        // order seen by the user comes from the builders further down.
        QHash<QString, Explanation> map;
        // The key is the id, a slash and the source's number. Taking bjgp as 3, the place of its
        // entry in the source table, the row for "cbc" gets the key "cbc/3". insert() replaces the
        // value of an equal key, so of two rows with the same id and source the later one would
        // win silently. The array of rows ends with the lambda, but the copied pointers stay valid
        // because they point to string literals.
        for (const Row& row : rows)
            map.insert(QString::fromUtf8(row.id) + '/' + QString::number(int(row.source)),
                       row.text);
        return map;
    }();
    return table;
}

// Makes a complete check from an id, a name and a source, with the explanation looked up rather
// than passed in. The id and source must therefore match a row of the table above exactly,
// including letter case. Pass false as the last argument for something that is not a laboratory
// test; blood pressure, ECG and echocardiography do so.
LabCheck check(const char* id, const char* name, LabSource source, bool isLabTest = true) {
    const QString key = QString::fromUtf8(id);
    // The key must be put together just as it is when the table is filled. Both sides take the
    // number from the same enum, so renumbering LabSource does not break this lookup, though it
    // does affect the source table. With no matching row, value() returns an Explanation with two
    // null pointers and fromUtf8() turns each into a null QString: the check is still made, with
    // empty texts and no error.
    const Explanation text = explanations().value(key + '/' + QString::number(int(source)));
    return {key,
            QString::fromUtf8(name),
            QString::fromUtf8(text.when),
            QString::fromUtf8(text.why),
            source,
            isLabTest};
}

// Replaces both texts of a finished check and leaves its id, name, source and test flag as they
// were. The check comes in by value, so a shared constant passed here keeps its own texts. The
// "during" scenario uses this for testosterone, whose usual text speaks of a baseline or of
// recovery, while "before" and "afterPct" keep that text.
LabCheck explained(LabCheck check, const char* when, const char* why) {
    check.when = QString::fromUtf8(when);
    check.why = QString::fromUtf8(why);
    return check;
}

// The checks are taken by value and moved on, so a braced list or the result of joined() can be
// passed directly. A section is outside the main list unless the caller says otherwise.
LabSection section(const char* id, const char* title, std::vector<LabCheck> checks,
                   bool inMainList = false) {
    return {QString::fromUtf8(id), QString::fromUtf8(title), std::move(checks), inMainList};
}

// Gives the bare true in the section() calls a readable name. A section that is not in the main
// list leaves the argument out.
constexpr bool mainList = true;

// The names, one spelling each.
constexpr auto testosteroneName = "Тестостерон общий";
// One name can serve several ids: this one is shown for "cbc", "baselineCbc" and "followupCbc".
// The names take no part in lookups, so a change of wording here affects the display and no key.
constexpr auto cbcName = "Общий анализ крови (ОАК)";
constexpr auto psaName = "ПСА общий";
// Shared by checks with the same id but three different sources. The name stays the same while the
// texts differ.
constexpr auto estradiolName = "Эстрадиол (E2)";
constexpr auto prolactinName = "Пролактин";
constexpr auto shbgName = "Глобулин, связывающий половые гормоны (ГСПГ)";
constexpr auto albuminName = "Альбумин в крови";
constexpr auto freeTestosteroneName = "Свободный тестостерон (расчётный)";
constexpr auto lhName = "Лютеинизирующий гормон (ЛГ)";
constexpr auto fshName = "Фолликулостимулирующий гормон (ФСГ)";
constexpr auto lipidsName = "Липидограмма (общий холестерин, ЛПНП, ЛПВП, триглицериды)";
constexpr auto astName = "Аспартатаминотрансфераза (АСТ, АСАТ)";
constexpr auto altName = "Аланинаминотрансфераза (АЛТ, АЛАТ)";
constexpr auto bilirubinName = "Билирубин общий";
constexpr auto glucoseName = "Глюкоза крови";
// Used both in the "during" scenario and in the general kidney section, so that the test reads the
// same in both places.
constexpr auto creatinineName = "Креатинин крови с расчётом СКФ (CKD-EPI)";
constexpr auto ureaName = "Мочевина";
constexpr auto electrolytesName = "Калий, натрий, хлор в сыворотке (электролиты)";
constexpr auto tshName = "Тиреотропный гормон (ТТГ)";

/// The liver, blood and metabolism tests that most courses share, in their usual order.
std::vector<LabCheck> courseBasics() {
    // The sources are deliberately uneven: ast and totalBilirubin are filed under liver, the other
    // three under bjgp. Each pair must match its row in the explanations, so changing a source
    // here without moving the row leaves the check without texts. Five checks come back, a fresh
    // vector on each call, which callers are free to extend.
    return {check("cbc", cbcName, bjgp), check("lipids", lipidsName, bjgp),
            check("ast", astName, liver), check("alt", altName, bjgp),
            check("totalBilirubin", bilirubinName, liver)};
}

// Appends the second list to the first and keeps the order within both; duplicates are not
// removed. Both lists are taken by value, so the caller's own are untouched. In "before", the
// inner call gives 5 + 1 = 6 checks and the outer one 4 + 6 = 10, with the hormones first and
// glucose last.
std::vector<LabCheck> joined(std::vector<LabCheck> first, std::vector<LabCheck> then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Check ids must not repeat within a scenario, because a stored mark is named by the scenario id
// and the check id alone: two checks with one id would share a mark, even in different sections or
// with different sources. That is what the separate ids "initialTestosterone" and
// "followupTestosterone" achieve in "trt". The same id in two scenarios is fine, since the
// scenario id keeps the marks apart.
std::vector<LabScenario> buildScenarios() {
    // The constants up to the return are the checks that recur, copied into each section that
    // lists them. This one carries the text about low testosterone; the women's scenario makes its
    // own "prolactin" with asrm, whose text is about the cycle.
    const LabCheck prolactin = check("prolactin", prolactinName, maleHypogonadism);
    const LabCheck shbg = check("shbg", shbgName, endocrineSociety);
    const LabCheck albumin = check("albumin", albuminName, endocrineSociety);
    const LabCheck freeTestosterone =
        check("calculatedFreeTestosterone", freeTestosteroneName, endocrineSociety);
    // Differs from "initialPsa" and "followupPsa" in id, source and text, and shares just the
    // display name with them.
    const LabCheck psa = check("psa", psaName, eau);
    // Goes into "before" and "afterPct" as it is, and into "during" with replaced texts. The
    // women's scenario looks the id up under androgenExcessInWomen instead.
    const LabCheck testosterone = check("testosterone", testosteroneName, bjgp);
    const LabCheck estradiol = check("estradiol", estradiolName, bjgp);
    const LabCheck lh = check("lh", lhName, jcem);
    const LabCheck fsh = check("fsh", fshName, jcem);
    // The source needs its qualifier here. The new constant is already in scope inside its own
    // initialiser and hides the enumerator of the same name, so a bare glucose would mean the
    // check being defined.
    const LabCheck glucose = check("bloodGlucose", glucoseName, LabSource::glucose);
    const LabCheck fertility = check("fertility", "Спермограмма", jcem);
    // The values fill the members of LabScenario in order: the id, two titles, an introduction and
    // the sections. The titles differ in "trt", where the second is shorter, and are equal in the
    // other four. The order here is the order of the returned list. The ids are part of the names
    // of stored marks, so renaming one cuts its scenario off from the marks already saved.
    return {
        {"trt",
         "ГЗТ тестостероном у мужчин",
         "ГЗТ у мужчин",
         "Выберите этап назначенной врачом терапии. В ОАК для контроля особенно важен "
         "гематокрит.",
         {section("beforeTreatment", "Перед началом назначенной терапии",
                  {check("initialTestosterone", testosteroneName, endocrineSociety),
                   check("baselineCbc", cbcName, endocrineSociety)},
                  mainList),
          section("beforeTreatmentOptional", "Перед началом — по показаниям",
                  {check("initialPsa", psaName, endocrineSociety)}),
          section("onTreatment", "На терапии",
                  {check("followupTestosterone", testosteroneName, endocrineSociety),
                   check("followupCbc", cbcName, endocrineSociety)},
                  mainList),
          section("onTreatmentOptional", "На терапии — по согласованному графику",
                  {check("followupPsa", psaName, endocrineSociety)}),
          section("indicated", "По показаниям",
                  {check("estradiol", estradiolName, aua), prolactin}),
          section("freeTestosterone", "Для расчёта свободного тестостерона",
                  {shbg, albumin, freeTestosterone})}},
        {"before",
         "Перед курсом ААС",
         "Перед курсом ААС",
         "Исходные результаты пригодятся для сравнения. Обсудите с врачом риски, возможные "
         "отклонения и планы на зачатие.",
         {section("main", "Основной список",
                  joined({testosterone, estradiol, lh, fsh}, joined(courseBasics(), {glucose})),
                  mainList),
          section("indicated", "По показаниям",
                  {prolactin, shbg, albumin, freeTestosterone, fertility, psa})}},
        {"during",
         "На курсе ААС",
         "На курсе ААС",
         "Сравнивайте результаты с исходными. При отклонениях срок повторной проверки "
         "определяют вместе с врачом.",
         {section("main", "Основной список",
                  joined(courseBasics(),
                         {check("creatinine", creatinineName, kdigo), check("urea", ureaName, bjgp),
                          check("electrolytes", electrolytesName, bjgp), glucose, estradiol}),
                  mainList),
          section("indicated", "По показаниям",
                  {explained(testosterone,
                             "Когда результат нужен для конкретного диагностического вопроса",
                             "На фоне введения тестостерона анализ отражает и введённый гормон. "
                             "Сообщите врачу о применяемых препаратах и времени последнего "
                             "введения."),
                   prolactin, shbg, psa}),
          section("measurements", "Отдельное измерение",
                  {check("pressure", "Артериальное давление", bjgp, false)})}},
        {"afterPct",
         "После начала ПКТ",
         "После начала ПКТ",
         "Для оценки восстановления запишите дату последнего приёма ААС и текущие препараты. "
         "Они влияют на результаты тестостерона, ЛГ и ФСГ.",
         {section("main", "Для оценки восстановления", {testosterone, lh, fsh}, mainList),
          section("repeatAbnormal", "Если ранее были отклонения",
                  joined(courseBasics(), {glucose})),
          section("indicated", "По показаниям",
                  {estradiol, prolactin, shbg, albumin, freeTestosterone, fertility, psa})}},
        {"womenBefore",
         "Перед курсом (женщины)",
         "Перед курсом (женщины)",
         "Учитывайте менструальный цикл, вероятность беременности и принимаемые препараты. "
         "Состав обследования обсудите с врачом.",
         {section("main", "Основной список", courseBasics(), mainList),
          section("pregnancyPossible", "Если беременность возможна",
                  {check("pregnancy", "Бета-ХГЧ в крови", asrm)}),
          section("cycle", "При нарушении цикла",
                  {check("tsh", tshName, nice), check("prolactin", prolactinName, asrm),
                   check("fsh", fshName, asrm), check("estradiol", estradiolName, asrm)}),
          section("androgens", "При признаках избытка андрогенов",
                  {check("testosterone", testosteroneName, androgenExcessInWomen),
                   check("shbg", shbgName, androgenExcessInWomen)})}},
    };
}

// Builds the sections that belong to no scenario. Some checks also occur in scenarios: tsh,
// creatinine, urea and electrolytes use the same id and source there, so they carry the same texts
// in both places.
std::vector<LabSection> buildGeneralSections() {
    // No section here asks for the main list, so all of them keep the default of false. The two
    // heart examinations pass false to check() for a different reason: they are not laboratory
    // tests.
    return {
        section("thyroid", "Щитовидная железа",
                {check("tsh", tshName, nice),
                 check("freeT4", "Тироксин свободный (Т4 свободный)", nice),
                 check("freeT3", "Трийодтиронин свободный (Т3 свободный)", nice)}),
        section("ironAndVitamin", "Обмен железа, воспаление и витамин D",
                {check("ferritin", "Ферритин", LabSource::ferritin),
                 check("crp", "С-реактивный белок (СРБ)", LabSource::crp),
                 check("vitaminD", "25-ОН витамин D (25-гидроксивитамин D)", LabSource::vitaminD)}),
        section("coagulation", "Свёртывание крови",
                {check("coagulationPanel", "Коагулограмма", haemostasis),
                 check("dDimer", "D-димер", ash)}),
        section("kidney", "Почки и электролиты",
                {check("creatinine", creatinineName, kdigo), check("urea", ureaName, bjgp),
                 check("electrolytes", electrolytesName, bjgp),
                 check("cystatinC", "Цистатин C", kdigo)}),
        section("bileDucts", "Печень и желчные пути",
                {check("ggt", "Гамма-глутамилтрансфераза (ГГТ)", liver),
                 check("alkalinePhosphatase", "Щелочная фосфатаза (ЩФ)", liver)}),
        section("infections", "Инфекции",
                {check("hiv", "ВИЧ 1/2 (антитела и антиген p24)", LabSource::hiv),
                 check("hbsAg", "Гепатит B — HBsAg (качественный)", hepatitisB),
                 check("antiHcv", "Гепатит C — суммарные антитела (Anti-HCV total)", hepatitisC)}),
        section("cardiovascularRisk", "Оценка сердечно-сосудистого риска",
                {check("lpA", "Липопротеин(а) [Lp(a)]", lipoproteinA)}),
        section("heart", "Обследования сердца",
                {check("ecg", "Электрокардиография (ЭКГ)", LabSource::ecg, false),
                 check("echo", "Эхокардиография (ЭхоКГ, УЗИ сердца)", LabSource::echo, false)}),
    };
}

} // namespace

// Usable without building the catalogue, since it reads the constexpr table alone.
QString labelOf(LabSource source) {
    // The enum value is the index, and operator[] does not check it, so each LabSource needs its
    // own entry in the table. Value 0 gives the first label, "ASRM, 2024".
    return QString::fromUtf8(sources[std::size_t(source)].label);
}

// Uses the same index as the label, so the two stay paired. A link does not identify its source:
// the entries for the Endocrine Society and for vitamin D lead to the same page.
QString linkOf(LabSource source) {
    return QString::fromUtf8(sources[std::size_t(source)].link);
}

// The first call builds the scenarios, and through check() the explanations as well; later calls
// return the same vector.
const std::vector<LabScenario>& labScenarios() {
    // Being local to the function, the list is built when first needed and not during the
    // program's static initialisation, so it does not depend on the order in which other globals
    // are set up. The vector is const and lives until the program exits, which keeps references to
    // its elements valid.
    static const std::vector<LabScenario> scenarios = buildScenarios();
    return scenarios;
}

const std::vector<LabSection>& generalLabSections() {
    // Built separately from the scenarios: asking for one list does not build the other, and
    // whichever is asked for first also fills the shared explanations.
    static const std::vector<LabSection> sections = buildGeneralSections();
    return sections;
}

// Returns a pointer into the static list, so the caller must not delete it and may keep it while
// the program runs. The result is null for an unknown id, which callers have to test for.
const LabScenario* labScenario(const QString& id) {
    // A linear search is enough for five entries. The comparison is exact and case-sensitive:
    // "during" finds the third scenario, "During" finds none.
    const auto found = std::ranges::find(labScenarios(), id, &LabScenario::id);
    return found == labScenarios().end() ? nullptr : &*found;
}

QString labelOf(LabMark mark) {
    // The order must follow the values of LabMark, since the position is the only link between a
    // mark and its label. Stored marks are kept by name, so reordering the enum would leave them
    // readable but would show them under the wrong labels unless this list is reordered too.
    static constexpr std::array labels = {"Без отметки", "Обсудить", "Назначено", "Готово",
                                          "Не требуется"};
    // Unlike the source lookups, at() checks the index: a mark with the value 5 or more throws
    // std::out_of_range, so a new mark needs a label here before it is shown.
    return QString::fromUtf8(labels.at(std::size_t(mark)));
}

} // namespace veltram
