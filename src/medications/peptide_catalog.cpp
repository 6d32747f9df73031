#include "medications/peptide_catalog.h"

#include "calculators/half_life_catalog.h"
#include "data/text.h"

namespace veltram {
namespace {

constexpr auto hormones = "Гормоны и регуляция";
constexpr auto metabolism = "Метаболизм";
constexpr auto recovery = "Восстановление";
constexpr auto nootropics = "Ноотропы и сон";
constexpr auto cellular = "Клеточный метаболизм";
constexpr auto libido = "Либидо и загар";
constexpr auto vitamins = "Витамины и прочие";
constexpr auto experimental = "Экспериментальные соединения";

constexpr auto glucoseAside = " График не оценивает уровень глюкозы.";
constexpr auto noHumanData = "Данных о выведении у человека нет, поэтому график не строится.";
constexpr auto noReliableValue =
    "Надёжного периода полувыведения у человека нет, поэтому график не строится.";
constexpr auto noEstimate = "Надёжной оценки периода полувыведения у человека для графика нет.";
constexpr auto preclinicalOnly =
    "Соединение изучалось только в доклинических работах; периода полувыведения у человека нет.";
constexpr auto blend = "Смесь нескольких компонентов с разной кинетикой. Для отдельных графиков "
                       "нужны записи компонентов.";

struct Row {
    const char* group;
    const char* id;
    const char* name;
    std::optional<double> halfLifeHours;
    QString note;
};

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString withGlucoseAside(const char* note) {
    return text(note) + text(glucoseAside);
}

/// No row names a source: none of their addresses could be checked when the notes were written,
/// and a row without one shows no link.
QList<PeptideCatalogEntry> peptideRows() {
    const Row rows[] = {
        {hormones, "somatropin", "Соматропин (HGH) · Genotropin, подкожно", 3,
         text("Среднее значение 3 ч для подкожной формы Genotropin у взрослых.")},
        {hormones, "insulin-regular", "Инсулин · Humulin R U-100, подкожно", 1.5,
         withGlucoseAside(
             "Медиана 1,5 ч для Humulin R U-100. Период и действие зависят от формы.")},
        {hormones, "insulin-lispro", "Инсулин лизпро · Humalog, подкожно", 1,
         withGlucoseAside(
             "Около 1 ч после подкожного введения Humalog. Период и действие зависят от формы.")},
        {hormones, "insulin-aspart", "Инсулин аспарт · NovoLog, подкожно", 1.35,
         withGlucoseAside("Около 81 мин (1,35 ч) после подкожного введения NovoLog.")},
        {hormones, "insulin-degludec", "Инсулин деглудек · Tresiba, подкожно", 25,
         withGlucoseAside("Около 25 ч после подкожного введения Tresiba.")},
        {hormones, "insulin-other", "Инсулин · другая форма", std::nullopt,
         text("Период зависит от конкретного препарата и пути введения.")},
        {hormones, "hcg", "ХГЧ (HCG) · Ovidrel, подкожно", 29,
         text("Конечный период около 29 ч после подкожного введения Ovidrel.")},
        {hormones, "hcg-pregnyl", "ХГЧ · Pregnyl, подкожно или внутримышечно", 33,
         text("Ориентир 33 ч для Pregnyl. Скорость всасывания зависит от пути введения.")},
        {hormones, "gonadorelin", "Гонадорелин (Gonadorelin) · инъекционный", 1.0 / 15,
         text("Выводится из плазмы за минуты. Для графика взят ориентир 4 мин.")},
        {hormones, "kisspeptin-10", "Кисспептин-10 (Kisspeptin-10) · внутривенно", 1.0 / 15,
         text("После внутривенного введения период около 4 мин. Для других путей введения "
              "надёжных данных нет.")},
        {hormones, "cjc-1295-dac", "CJC-1295 DAC · подкожно", 168,
         text("В исследовании 5,8–8,1 суток. Для графика взят округлённый ориентир 7 суток.")},
        {hormones, "mod-grf", "CJC-1295 без DAC (Mod GRF 1-29)", std::nullopt,
         text("Надёжной оценки периода полувыведения у человека нет, поэтому график не "
              "строится.")},
        {hormones, "ipamorelin", "Ипаморелин (Ipamorelin) · внутривенно", 2,
         text("Конечный период около 2 ч после внутривенного введения у здоровых добровольцев.")},
        {hormones, "ipamorelin-sc", "Ипаморелин (Ipamorelin) · подкожно", std::nullopt,
         text("Для подкожного введения надёжного значения у человека нет. Внутривенный ориентир "
              "— в записи ипаморелина для внутривенного введения.")},
        {hormones, "cjc-ipamorelin", "CJC + Ipamorelin", std::nullopt,
         text("У компонентов разные периоды. Для графика каждого компонента используйте "
              "отдельную запись.")},
        {hormones, "ghrp-2", "GHRP-2 (пралморелин) · внутривенно", 0.55,
         text("Внутривенно 0,42–0,69 ч. Для графика взят ориентир 0,55 ч.")},
        {hormones, "ghrp-6", "GHRP-6 · внутривенно", 2.5,
         text("Ориентир 2,5 ч для внутривенного введения. Данные о кинетике у человека "
              "ограничены.")},
        {hormones, "hexarelin", "Гексарелин (Hexarelin)", std::nullopt, text(noEstimate)},
        {hormones, "tesamorelin", "Тесаморелин (Tesamorelin) · Egrifta SV, подкожно", 2.0 / 15,
         text("Ориентир 8 мин для подкожной формы Egrifta SV.")},
        {hormones, "tesamorelin-wr", "Тесаморелин · Egrifta WR, подкожно", 11.0 / 60,
         text("Ориентир 11 мин для подкожной формы Egrifta WR.")},
        {hormones, "igf-1-lr3", "IGF-1 LR3", std::nullopt,
         text("Кинетика у человека не описана в надёжных источниках, поэтому график не "
              "строится.")},
        {hormones, "peg-mgf", "PEG-MGF", std::nullopt, text(noHumanData)},

        {metabolism, "retatrutide", "Ретатрутид (Retatrutide) · подкожно", 144,
         text("В ранних клинических исследованиях около 6 суток. Ориентир для графика 6 суток.")},
        {metabolism, "tirzepatide", "Тирзепатид (Tirzepatide) · подкожно", 132,
         text("В инструкции Zepbound 5–6 суток. Ориентир для графика 5,5 суток.")},
        {metabolism, "semaglutide", "Семаглутид (Semaglutide) · подкожно", 168,
         text("По инструкции подкожной формы около недели. Ориентир для графика 7 суток.")},
        {metabolism, "semaglutide-oral", "Семаглутид · Rybelsus, внутрь", 168,
         text("По инструкции Rybelsus около недели. Ориентир для графика 7 суток.")},
        {metabolism, "cagrilintide", "Кагрилинтид (Cagrilintide) · подкожно", 192,
         text("Ориентир 8 суток. Средние оценки в исследованиях монотерапии около 174–195 ч.")},
        {metabolism, "aod-9604", "AOD-9604", std::nullopt, text(noReliableValue)},
        {metabolism, "mots-c", "MOTS-c", std::nullopt, text(noHumanData)},
        {metabolism, "ss-31", "SS-31 (эламипретид, Elamipretide) · подкожно", 3.5,
         text("Ориентир 3,5 ч для подкожного введения по клиническим исследованиям "
              "эламипретида.")},
        {metabolism, "l-carnitine", "L-карнитин (L-Carnitine) · внутривенно", 17.4,
         text("По инструкции внутривенной формы конечный период около 17,4 ч. Собственный "
              "карнитин организма график не учитывает.")},

        {recovery, "bpc-157", "BPC-157", std::nullopt,
         text("Исследования у человека не дают надёжного периода полувыведения, поэтому график "
              "не строится.")},
        {recovery, "tb-500", "TB-500 · фрагмент тимозина β4", std::nullopt,
         text("Данных о выведении этого фрагмента у человека нет, поэтому график не строится.")},
        {recovery, "ghk-cu", "GHK-Cu", std::nullopt,
         text("Период полувыведения при введении не описан в надёжных источниках, поэтому "
              "график не строится.")},
        {recovery, "kpv", "KPV", std::nullopt, text(noHumanData)},
        {recovery, "klow", "KLOW", std::nullopt, text(blend)},
        {recovery, "glow", "GLOW", std::nullopt, text(blend)},
        {recovery, "thymosin-alpha-1", "Тимозин альфа-1 (Thymosin Alpha-1) · подкожно", 2.2,
         text("Диапазон средних 1,8–2,6 ч. Ориентир для графика 2,2 ч.")},

        {nootropics, "semax", "Семакс (Semax)", std::nullopt, text(noEstimate)},
        {nootropics, "selank", "Селанк (Selank)", std::nullopt, text(noEstimate)},
        {nootropics, "dsip", "DSIP (эмидельтид)", std::nullopt,
         text("Данные о выведении у человека ограничены, поэтому график не строится.")},
        {nootropics, "pinealon", "Пинеалон (Pinealon)", std::nullopt, text(noHumanData)},

        {cellular, "epitalon", "Эпиталон (Epitalon)", std::nullopt, text(noHumanData)},
        {cellular, "humanin", "Хуманин (Humanin)", std::nullopt, text(noHumanData)},
        {cellular, "foxo4-dri", "FOXO4-DRI", std::nullopt, text(preclinicalOnly)},
        {cellular, "nad-plus", "NAD+", std::nullopt,
         text("NAD+ есть во всех клетках организма, и график отдельных доз не отражает его "
              "уровень.")},
        {cellular, "nmn", "NMN", std::nullopt,
         text("Предшественник NAD+, который быстро превращается в организме; общего периода "
              "для графика нет.")},

        {libido, "pt-141", "PT-141 (бремеланотид, Bremelanotide) · подкожно", 2.7,
         text("Средний конечный период около 2,7 ч после подкожного введения.")},
        {libido, "melanotan-ii", "Меланотан II (Melanotan II)", std::nullopt,
         text(noReliableValue)},

        {vitamins, "nac", "NAC (ацетилцистеин) · внутривенно", 5.6,
         text("По инструкции внутривенной формы конечный период около 5,6 ч у взрослых.")},
        {vitamins, "taurine", "Таурин (Taurine) · внутрь", 1,
         text("Около 1 ч после однократного приёма внутрь у здоровых добровольцев. Собственный "
              "таурин организма график не учитывает.")},
        {vitamins, "taurine-iv", "Таурин · инфузия", std::nullopt,
         text("Для инфузии надёжного значения нет, поэтому график не строится.")},
        {vitamins, "methylene-blue", "Метиленовый синий (Methylene Blue) · внутривенно", 24,
         text("По инструкции внутривенной формы конечный период около 24 ч.")},
        {vitamins, "vitamin-d3", "Витамин D3 (холекальциферол)", std::nullopt,
         text("Холекальциферол превращается в метаболиты с разными периодами, поэтому общего "
              "значения для графика нет.")},
        {vitamins, "eldervit-m12", "Eldervit-M 12", std::nullopt,
         text("У витаминной комбинации нет общего периода. Уточните состав по упаковке.")},
        {vitamins, "minoxidil", "Миноксидил (Minoxidil) · мезотерапия", std::nullopt,
         text("Всасывание и выведение при мезотерапии не описаны, поэтому график не строится.")},

        {experimental, "slu-pp-332", "SLU-PP-332", std::nullopt, text(preclinicalOnly)},
        {experimental, "5-amino-1mq", "5-Amino-1MQ", std::nullopt, text(preclinicalOnly)},
        {experimental, "dihexa", "Dihexa", std::nullopt, text(preclinicalOnly)},
        {experimental, "p-21", "P-21 (Peptide 021)", std::nullopt, text(preclinicalOnly)},
        {experimental, "dnsp-11", "DNSP-11", std::nullopt, text(preclinicalOnly)},
        {experimental, "pe-22-28", "PE-22-28", std::nullopt, text(preclinicalOnly)},
    };
    QList<PeptideCatalogEntry> entries;
    entries.reserve(std::ssize(rows));
    for (const Row& row : rows)
        entries.append({.id = text(row.id),
                        .name = text(row.name),
                        .group = text(row.group),
                        .note = row.note,
                        .source = {},
                        .halfLifeHours = row.halfLifeHours});
    return entries;
}

QList<PeptideCatalogEntry> medicationRows() {
    QList<PeptideCatalogEntry> entries;
    for (const QString& compound : halfLifeCompounds) {
        const std::optional<QString> fixed = fixedFormFor(compound);
        const QList<QString> forms =
            fixed ? QList{*fixed} : QList<QString>(halfLifeForms.begin(), halfLifeForms.end());
        for (const QString& form : forms) {
            const HalfLifeReference* reference = referenceFor(compound, form);
            if (!reference)
                continue;
            entries.append({
                .id = medicationProfileId(compound, form),
                .name = compound + " · " + form,
                .group = compound,
                .note = "Параметры модели Divarivu. Период модели — " + reference->typical + ". "
                        + reference->note,
                .source = reference->source.value_or(QString()),
                .halfLifeHours = reference->days * 24,
            });
        }
    }
    return entries;
}

bool isWordBreak(QChar c) {
    return isWhiteSpace(c) || c == u'-' || c == u'\u2010' || c == u'\u2011' || c == u'\u2013'
           || c == u'\u2014';
}

} // namespace

bool PeptideCatalogEntry::matches(QStringView query) const {
    const QString words = trim(query).toLower();
    const QString haystack = (name + u' ' + id + u' ' + group).toLower();
    qsizetype begin = 0;
    while (begin < words.size()) {
        qsizetype end = begin;
        while (end < words.size() && !isWordBreak(words[end]))
            ++end;
        if (end > begin && !haystack.contains(QStringView(words).sliced(begin, end - begin)))
            return false;
        begin = end + 1;
    }
    return true;
}

const QList<PeptideCatalogEntry>& peptideCatalog() {
    static const QList<PeptideCatalogEntry> catalog = peptideRows();
    return catalog;
}

const QList<PeptideCatalogEntry>& medicationCatalog() {
    static const QList<PeptideCatalogEntry> catalog = medicationRows();
    return catalog;
}

const QList<PeptideCatalogEntry>& catalogFor(TrackerKind kind) {
    return kind == TrackerKind::medication ? medicationCatalog() : peptideCatalog();
}

QString medicationProfileId(const QString& compound, const QString& form) {
    return "medication:" + compound + '/' + form;
}

} // namespace veltram
