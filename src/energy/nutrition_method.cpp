// The nutrition screen's account of how it computes, with the studies it rests on.

#include "energy/nutrition_screen.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "widgets/open_external.h"
#include "widgets/page_layout.h"

#include <QUrl>

namespace veltram {
namespace {

using namespace engine;

// A visible label and the English search terms behind it. Both point to string literals, which
// live as long as the program, so the constant array can hold bare pointers. The array takes its
// length from its entries, so a new source needs no other change here.
struct Source {
    const char* label;
    const char* terms;
};

/// Each opens a search of the public medical literature database for the study it names.
constexpr std::array sources = {
    Source{"Холл и Чоу · длительность наблюдений за весом",
           "Hall Chow estimating changes in free-living energy intake"},
    Source{"Каплинг и соавт. · точность дневников питания атлетов",
           "Capling validity of dietary assessment in athletes"},
    Source{"тен Хааф и Вейс · расход энергии у атлетов",
           "ten Haaf Weijs resting energy expenditure prediction athletes"},
    Source{"Миффлин — Сан Жеор · расход в покое",
           "Mifflin St Jeor new predictive equation resting energy expenditure"},
    Source{"Мортон и соавт. · белок и силовые тренировки",
           "Morton protein supplementation resistance training meta-analysis"},
    Source{"Хелмс и соавт. · белок и безжировая масса",
           "Helms dietary protein caloric restriction resistance trained lean athletes"},
    Source{"ISSN · белок при дефиците энергии",
           "International Society of Sports Nutrition position stand protein and exercise"},
    Source{"ISSN · питание спортсменок", "International Society of Sports Nutrition position stand "
                                         "nutritional concerns female athlete"},
    Source{"ACSM · жиры и углеводы у атлетов", "American College of Sports Medicine joint position "
                                               "statement nutrition athletic performance"},
    Source{"Рацион бодибилдеров с приёмом препаратов и без",
           "bodybuilders dietary intake anabolic androgenic steroid users non-users"},
};

} // namespace

// Builds a card with a tappable header and a body that starts folded. The body holds the
// explanatory paragraphs first and then one link per source. The coefficients and limits in the
// paragraphs are plain text and are not read from the calculator, so a change to the calculation
// has to be repeated here by hand.
QWidget* NutritionScreen::method() {
    auto* body = new Column({}, {.spacing = 10});
    body->setObjectName("nutritionMethodBody");
    // Adjacent literals join into one string, so the commas alone separate the paragraphs.
    // Dropping one would silently merge two paragraphs into a single text.
    for (
        const char* paragraph : {
            "Для мужчин и женщин 18–35 лет расход в покое оцениваем по формуле ten Haaf, "
            "разработанной на тренирующихся взрослых. После 35 лет применяем формулу Миффлина — "
            "Сан Жеора. Обе учитывают пол. Суточный расход получаем с коэффициентом активности от "
            "1,4 до 2,0. Для снижения веса модель вычитает 10%, для набора прибавляет 10%.",
            "Если включён дневник, сначала уточняем поддержание, затем применяем цель один раз. "
            "Для "
            "этого нужны 2–4 последние недели подряд. За каждую неделю нужно хотя бы 6 завершённых "
            "дней с калориями и 3 дня со взвешиваниями. Если сегодня ещё не закрыто, отсчёт идёт "
            "по вчерашний день. Вес дня берём из «Энергии за день» или из замера на ту же дату.",
            "При стабильном весе за 2, 3 или 4 недели учитываем до 35%, 65% или 100% разницы между "
            "средним питанием и формулой. Пропуски, изменения обхватов и нехватка данных о "
            "нагрузке уменьшают поправку. Если вес устойчиво движется вопреки расчёту, с третьей "
            "недели возможна уменьшенная поправка. Предел — 15% от формулы и не более 350 ккал. "
            "Это правила приложения. Оценка зависит от точности записей.",
            "При известной доле жира оцениваем безжировую массу. Для поддержания и набора массы "
            "используем 2,2 г белка на кг безжировой массы в пределах 1,5–2,1 г на кг общего веса. "
            "При снижении веса берём 2,4 г на кг безжировой массы, минимум 1,5 г на кг общего "
            "веса.",
            "Если процент жира неизвестен, используем 1,7 г белка на кг общего веса при "
            "поддержании и наборе, 1,9 г при снижении. При выборе «Использование фармы» каждый "
            "коэффициент белка, включая границы, увеличивается на 0,1 г/кг у обоих полов.",
            "На жиры отводим 25% калорий у мужчин и 30% у женщин. В режиме «Использование фармы» у "
            "мужчин доля составляет 18%, у женщин остаётся 30%. Остальные калории после белков и "
            "жиров идут на углеводы.",
            "Поправки для режима «Использование фармы» — пользовательские коэффициенты "
            "калькулятора. В спортивных рекомендациях ACSM обычный диапазон доли жиров составляет "
            "20–35%.",
            "Это приблизительный ориентир для здоровых взрослых. Во время беременности, грудного "
            "вскармливания или при лечебной диете нужен индивидуальный расчёт.",
        })
        body->add(new Text(paragraph, textTheme().bodyMedium));
    int index = 0;
    for (const Source& source : sources) {
        // The terms contain spaces and must be encoded before they go into the query: "Hall Chow"
        // becomes "Hall%20Chow", while hyphens, as in "meta-analysis", stay as they are.
        const QString address = "https://pubmed.ncbi.nlm.nih.gov/?term="
                                + QString::fromUtf8(QUrl::toPercentEncoding(source.terms));
        // The handler runs long after this pass of the loop has ended, so it keeps its own copy of
        // the address; a reference to the local would dangle.
        auto* link = new TextButton(Icons::openInNew, source.label,
                                    [this, address] { spawn(openExternal(this, address)); });
        // The counter is raised before use, so the names run from "nutritionSource:1" to
        // "nutritionSource:10" in the order of the array. Reordering the sources therefore gives
        // the links other names.
        link->setObjectName("nutritionSource:" + QString::number(++index));
        body->add(new Row({link}));
    }
    // An explicit hide outlasts the showing of the parent in Qt, so the body stays folded when the
    // card first appears, matching the downward chevron below.
    body->hide();
    auto* chevron = new Icon(Icons::chevronDown);
    // The handler holds plain pointers to the body and the chevron. Both end up in the same card
    // as the header, so they have to stay there for as long as it can be tapped.
    auto* header = new Tappable(
        [body, chevron] {
            body->setVisible(!body->isVisible());
            // The visibility is read again after the switch, so the icon follows the new state:
            // the first tap shows the body and turns the chevron up, the second hides it and turns
            // it down. Setting the icon first would show the opposite.
            chevron->setIcon(body->isVisible() ? Icons::chevronUp : Icons::chevronDown);
        },
        new Row({expanded(new Column(
                     {new Text("Как считается КБЖУ", textTheme().titleMedium),
                      new Text("Методика и источники",
                               textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant))})),
                 chevron},
                {.padding = {4, 4, 4, 4}}));
    header->setObjectName("nutritionMethod");
    header->setSurface({.radius = 12});
    // Repeats the title and subtitle above as one phrase for assistive technology; a change to
    // either text has to be made here too.
    header->setAccessibleName("Как считается КБЖУ, Методика и источники");
    return new SurfaceCard(new Column({header, body}, {.spacing = 12}));
}

} // namespace veltram
