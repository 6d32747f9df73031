/*
 * Builds the anti-doping screen with its memo and catalogue tabs, and the pages that open from the
 * catalogue: one substance, or the rules for reading it. Each change of the search field runs a
 * new search, and its result replaces the status lines and the cards. A tapped card passes its
 * substance on together with the query in the form of a study id, by which the substance page
 * orders its studies. The catalogue tab is built when it is first selected and afterwards only
 * shown or hidden, so its query survives a change of tab. Cards keep pointers into the substance
 * list, which must stay in place.
 */
#include "references/doping_reference_screen.h"

#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/centred.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/tab_bar.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "references/doping_catalog.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/source_link.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace veltram {
namespace {

using namespace engine;

// Does nothing when no widget of the application has the focus.
void dropFocus() {
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
}

// Looks for the navigator from `from`, so that widget must already sit in the tree of the screen.
// Where none is found, nothing opens and `build` is dropped.
void pushPage(const QWidget* from, WidgetBuilder build, const QString& name) {
    if (Navigator* navigator = Navigator::of(from))
        navigator->push(std::make_unique<PageRoute>(std::move(build), name));
}

// Declared ahead because the button below opens the page, whose class comes later in the file.
QWidget* rulesScreen();

TextButton* rulesButton(const QString& key, AnyIcon icon, const QString& label) {
    // The callback is created before the button it needs as a starting point, so both share this
    // pointer, set just after construction. It is null once the button is destroyed, and a call
    // then opens nothing.
    const auto self = std::make_shared<QPointer<QWidget>>();
    auto* button = new TextButton(icon, label, [self] {
        if (*self)
            pushPage(
                *self, [](QWidget*) { return rulesScreen(); }, "/antidoping/rules");
    });
    *self = button;
    button->setObjectName(key);
    return button;
}

// The default style is evaluated at each call, so it follows the text theme of that moment.
Text* muted(const QString& text, const TextStyle& style = textTheme().bodyMedium) {
    return new Text(text, style.withColor(colorScheme().onSurfaceVariant));
}

/// The page of one substance; the studies found by the highlighted id come first.
class DopingSubstanceScreen : public ToolPage {
public:
    // `highlight` is compared with study ids and need not be one. If it is empty or equals none of
    // them, the studies keep their catalogue order.
    DopingSubstanceScreen(const DopingSubstance& substance, const QString& highlight)
        : ToolPage("Вещество") {
        setObjectName("dopingSubstance");
        auto* content = new Column({}, {.spacing = 16});
        content->add(new PageHeading(substance.name, substance.latinName));
        if (!substance.forms.isEmpty())
            content->add(new Text(substance.forms, textTheme().bodyLarge));
        auto* detection = new SurfaceCard(
            new Column({new Text("Данные об обнаружении", textTheme().titleMedium),
                        new Text(substance.detection, textTheme().titleLarge),
                        muted("Дата отрицательной пробы для конкретного человека неизвестна",
                              textTheme().bodySmall)},
                       {.spacing = 10}));
        detection->setObjectName("dopingDetection");
        content->add(detection);
        std::vector<const DopingStudy*> studies;
        // Two passes move the match to the front and leave the rest in order: studies И30, И31 and
        // И32 with the highlight И31 are shown as И31, И30, И32.
        for (const DopingStudy& study : substance.studies)
            if (study.id == highlight)
                studies.push_back(&study);
        for (const DopingStudy& study : substance.studies)
            if (study.id != highlight)
                studies.push_back(&study);
        for (const DopingStudy* study : studies)
            content->add(studyCard(*study));
        content->add(new Row({rulesButton("dopingRulesButton", new IllustratedIcon(Glyph::book, 18),
                                          "Правила WADA и пояснения")}));
        setBody(new PageLayout(content, 820, Qt::AlignLeft));
    }

private:
    static QWidget* studyCard(const DopingStudy& study) {
        auto* column = new Column({}, {.spacing = 8});
        column->add(new Text("Наблюдение " + study.id, textTheme().titleMedium));
        // The list includes this study's own id, so only two or more ids mean that the publication
        // is shared.
        const std::vector<QString> ids = observationIdsOf(study);
        if (ids.size() >= 2) {
            QStringList joined(ids.begin(), ids.end());
            column->add(muted("Одна публикация для " + joined.join(", ")));
            // `value` gives an empty string for a link without a citation, and the line is then
            // left out.
            const QString label = publicationLabels().value(study.link);
            if (!label.isEmpty())
                column->add(muted(label));
        }
        column->add(new Text(study.design, textTheme().bodyLarge));
        column->add(muted(study.analysis));
        column->add(new Text(study.finding, textTheme().bodyLarge));
        auto* source = sourceLinkButton("Открыть первоисточник", study.link);
        source->setObjectName("dopingStudySource:" + study.id);
        column->add(new Row({source}));
        auto* card = new SurfaceCard(column);
        card->setObjectName("dopingStudy:" + study.id);
        return card;
    }
};

// The page on how to read the catalogue: two fixed paragraphs, then a card for each rule in stored
// order.
class DopingRulesScreen : public ToolPage {
public:
    DopingRulesScreen() : ToolPage("Как читать справочник") {
        setObjectName("dopingRules");
        auto* content = new Column({}, {.spacing = 16});
        content->add(new PageHeading("Правила и источники",
                                     "Редакция WADA 2026 · сверено 21 ноября 2026 года"));
        content->add(new Text("Номер с буквой И обозначает наблюдение в каталоге. В одной "
                              "публикации могут быть данные о нескольких веществах. Чтобы найти "
                              "связанное наблюдение, введите его номер в поиске каталога",
                              textTheme().bodyLarge));
        content->add(new Text("Если срок в справочнике не установлен, это означает, что для этой "
                              "версии нет подтверждённого наблюдения. Вещество всё равно может "
                              "обнаруживаться",
                              textTheme().bodyLarge));
        // Numbers a rule's link and its card alike. It goes up only when the card is named, after
        // the link has used it, so "dopingRuleSource:0" lies in "dopingRule:0".
        int index = 0;
        for (const DopingRule& rule : dopingRules()) {
            auto* source = sourceLinkButton(rule.source, rule.link);
            source->setObjectName("dopingRuleSource:" + QString::number(index));
            auto* card = new SurfaceCard(
                new Column({new Text(rule.title, textTheme().titleLarge),
                            new Text(rule.text, textTheme().bodyLarge), new Row({source})},
                           {.spacing = 10}));
            card->setObjectName("dopingRule:" + QString::number(index++));
            content->add(card);
        }
        setBody(new PageLayout(content, 820, Qt::AlignLeft));
    }
};

QWidget* rulesScreen() {
    return new DopingRulesScreen;
}

/// The catalogue tab: the search field over the substances it finds.
class DopingCatalog : public PageLayout {
public:
    // Makes the column first and delegates, so that the private constructor can pass it to the
    // base class and still has it by name to fill.
    DopingCatalog() : DopingCatalog(new Column({}, {.spacing = 16})) {}

private:
    explicit DopingCatalog(Column* content) : PageLayout(content, 1000, Qt::AlignHCenter) {
        setObjectName("dopingCatalog");
        // Counted from the data, so the heading follows any change to the catalogue.
        const QString counts = QString::number(dopingSubstances().size())
                               + " веществ · Раздел S1.1 ВАДА 2026\n"
                               + QString::number(dopingObservations().size()) + " наблюдений из "
                               + QString::number(dopingPublicationCount()) + " публикаций";
        content->add(new PageHeading("Список веществ", counts));

        // Made before the field because the field takes it as its suffix. The callback reads
        // `m_search` only when tapped, and by then it is set.
        m_clear = new IconButton(Icons::close, "Очистить поиск", [this] {
            // The explicit `refresh()` brings the list up to date whether or not the field reports
            // a text set by code.
            m_search->setText({});
            refresh();
        });
        m_clear->setObjectName("dopingSearchClear");
        // `onChanged` leads to `refresh()`, which writes to the two columns created further down,
        // so the text must not change before they exist.
        m_search = new TextField({
            .label = "Поиск",
            .placeholder = "ДГТ или И31",
            .prefixIcon = Icons::search,
            .suffix = m_clear,
            .onChanged = [this](const QString&) { refresh(); },
        });
        m_search->setObjectName("dopingSearch");
        content->add(m_search);

        m_status = new Column({}, {.spacing = 8});
        content->add(m_status);
        m_results = new Column({}, {.spacing = 10});
        content->add(m_results);
        // The first fill: with the field empty it shows the reading note and every substance.
        refresh();
    }

    // Brings the clear button, the status and the results in line with the field. It needs all
    // four members to be set, so the constructor calls it last.
    void refresh() {
        const QString text = m_search->text();
        // Goes by the raw text, while the rest goes by the trimmed query: a field of spaces alone
        // shows the button and still lists the full catalogue.
        m_clear->setVisible(!text.isEmpty());
        const DopingSearch search = searchDopingCatalog(text);
        m_status->clear();
        if (search.query.isEmpty()) {
            m_status->add(muted("В справочнике указано, когда в исследованиях ещё обнаруживали "
                                "вещество или его маркер. По этим данным нельзя предсказать дату "
                                "отрицательной пробы",
                                textTheme().bodyLarge));
            m_status->add(
                new Row({rulesButton("dopingHowToRead", Icons::info, "Как читать справочник")}));
        } else {
            auto* line =
                new Text(search.substances.empty()
                             ? QString("Ничего не найдено. Проверьте название или попробуйте "
                                       "синоним")
                             : "Найдено веществ: " + QString::number(search.substances.size()),
                         textTheme().titleSmall);
            line->setObjectName("dopingFound");
            m_status->add(line);
        }
        // The cards are made anew for each search, since each one carries the highlight of its own
        // query.
        m_results->clear();
        for (const DopingSubstance* substance : search.substances)
            m_results->add(substanceCard(*substance, search.idQuery, search.query.isEmpty()));
    }

    QWidget* substanceCard(const DopingSubstance& substance, const QString& idQuery,
                           bool emptyQuery) {
        // Without other names the Latin name stands alone, so no separator is left hanging.
        const QString subtitle = substance.forms.isEmpty()
                                     ? substance.latinName
                                     : substance.latinName + " · " + substance.forms;
        // The callback runs long after this call, so it takes the address of the element in the
        // catalogue's list and a copy of the highlight.
        const DopingSubstance* shown = &substance;
        // The whole query in id form: "i31" arrives as "И31" and brings that study to the front,
        // while a name such as "ДГТ" equals no study id and changes nothing.
        const QString highlight = emptyQuery ? QString() : idQuery;
        auto* tile = new ListTile({
            .title = substance.name,
            .subtitle = subtitle,
            .trailing = Icons::chevronRight,
            .onTap =
                [this, shown, highlight] {
                    // Takes the focus from the search field before another page covers it.
                    dropFocus();
                    // Starts from the catalogue, not from the card, because `refresh()` replaces
                    // the cards while the catalogue stays.
                    pushPage(
                        this,
                        [shown, highlight](QWidget*) {
                            return new DopingSubstanceScreen(*shown, highlight);
                        },
                        "/antidoping/substance");
                },
            .radius = 18,
            .padding = {18, 10, 14, 10},
        });
        tile->setObjectName("dopingSubstance:" + substance.latinName);
        // The tile brings its own padding, so the card adds no margins.
        return new SurfaceCard(tile, QMargins());
    }

    TextField* m_search;
    IconButton* m_clear;
    // Holds the note and the rules button for an empty query, otherwise the number found or the
    // advice to try another name.
    Column* m_status;
    Column* m_results;
};

} // namespace

// The guide is the first tab and is built at once. The catalogue, with a card for each substance,
// waits for `select()`.
DopingReferenceScreen::DopingReferenceScreen()
    : ToolPage("Допинг-контроль"),
      m_tabs(new TabBar({"Памятка", "Каталог ААС"}, [this](int index) { select(index); })),
      m_bodies(new Column), m_guide(new DopingGuideView) {
    setObjectName("dopingReference");
    m_tabs->setObjectName("dopingTabs");
    // A factor of 1.5 gives exactly 24 and keeps the height of 52; 1.6 gives 25.6 and takes 88.
    const auto sizeTabs = [this] {
        // Large text is what turns a 16-point size into more than 24 points.
        m_tabs->setFixedHeight(16 * textScaler().factor() > 24 ? 88 : 52);
    };
    // Sets the height for the present scale; the listener repeats it when the scale changes.
    sizeTabs();
    textScaler().addListener(this, sizeTabs);
    // The base class must have made the app bar by now, as the title is looked up inside it. The
    // first Text found there is taken for the title.
    if (Text* title = findChild<AppBar*>()->findChild<Text*>()) {
        // A narrow window takes the smaller title style.
        watchWindowWidth(this, [title](int width) {
            // A width of 399 takes the medium style and 400 the large one. The colour is applied
            // again because the new style replaces the old one whole.
            const TextStyle& style = width < 400 ? textTheme().titleMedium : textTheme().titleLarge;
            title->setTextStyle(style.withColor(colorScheme().onSurface));
        });
    }
    // The same 1000 as the pages of both tabs, so the bar is no wider than the content below it.
    add(new Centred(m_tabs, 1000, Centred::Asks::maxWidth));
    m_bodies->add(expanded(m_guide));
    setBody(m_bodies);
}

// Called by the tab bar with the chosen index: 0 is the memo, 1 the catalogue. The focus is
// dropped first, so that it does not stay in a search field about to be hidden.
void DopingReferenceScreen::select(int index) {
    dropFocus();
    // Runs only at the first choice of the catalogue. Later choices find the same widget with its
    // text and results.
    if (index == 1 && !m_catalog) {
        m_catalog = new DopingCatalog;
        m_bodies->add(expanded(m_catalog));
    }
    m_guide->setVisible(index == 0);
    // The memo can be chosen while the catalogue has not been built yet, hence the check.
    if (m_catalog)
        m_catalog->setVisible(index == 1);
}

} // namespace veltram
