/*
 * Turns the constant glossary rows into terms and finds those terms in a text or for a search
 * query. Both lookups rest on two structures built on first use: the term list, and an index of
 * folded word forms that points into it. Texts and queries pass through the same folding and word
 * splitting as the index, and the mentions found in a text feed the ranking of a search. Terms are
 * told apart by address, so a copy of a term is unknown to the index.
 */
#include "library/library_glossary.h"

#include "library/library_glossary_rows.h"
#include "library/library_text.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace veltram {
namespace {

// Adds one step to foldLibraryText: the subscripts ₁ to ₄ become plain digits, so ₃ turns into '1'
// + 2, which is 3. A subscript form thus matches one typed with an ordinary digit.
QString fold(const QString& text) {
    QString folded = foldLibraryText(text);
    for (QChar& c : folded) {
        if (c >= u'₁' && c <= u'₄')
            c = QChar(u'1' + (c.unicode() - u'₁'));
    }
    return folded;
}

/// A word of a text with where it stands.
struct Word {
    // Positions count in the original text, not in the folded word, so a mention can be cut out as
    // it is written there.
    qsizetype start;
    qsizetype end;
    QString folded;
};

QList<Word> wordsOf(const QString& text) {
    QList<Word> words;
    for (const QRegularExpressionMatch& match : libraryWordPattern().globalMatch(text))
        words.append({match.capturedStart(), match.capturedEnd(), fold(match.captured())});
    return words;
}

QStringList foldedWords(const QString& text) {
    QStringList words;
    for (Word& word : wordsOf(text))
        words.append(std::move(word.folded));
    return words;
}

/// The word lists under which a term can stand in a text.
QList<QStringList> formsOf(const GlossaryTerm& term) {
    static const QRegularExpression declined(
        QStringLiteral("(?:ин|он|ол|ид|тор|ент|изм|крит|аж|из|ген|сет)\\z"));
    static const char16_t* const declinedEndings[] = {u"а",  u"у",  u"ом",  u"е", u"ы",
                                                      u"ов", u"ам", u"ами", u"ах"};
    static const char16_t* const feminineEndings[] = {u"ии", u"ию", u"ией"};
    QList<QStringList> forms;
    for (const QString& name : term.names()) {
        const QStringList words = foldedWords(name);
        // The name itself is kept as a form even when it has no words; indexes() drops an empty
        // one.
        forms.append(words);
        // Phrases and names under five characters get no endings, as a short abbreviation with an
        // ending could read as another word.
        if (words.size() != 1 || name.size() < 5)
            continue;
        const QString& word = words.front();
        if (declined.match(word).hasMatch()) {
            // инсулин ends in ин and gives инсулина, инсулину, инсулином and so on, nine forms
            // beside the name.
            for (const char16_t* ending : declinedEndings)
                forms.append({word + QString::fromUtf16(ending)});
        } else if (word.endsWith(u"ия")) {
            // The last two letters are replaced: гипертрофия loses ия and gives гипертрофии,
            // гипертрофию and гипертрофией.
            for (const char16_t* ending : feminineEndings)
                forms.append({word.chopped(2) + QString::fromUtf16(ending)});
        }
    }
    return forms;
}

struct Candidate {
    const GlossaryTerm* term;
    QStringList words;
};

struct Indexes {
    /// The forms by their first word, in table order.
    QHash<QString, QList<Candidate>> byFirstWord;
    /// Every form of a term with its words run together.
    QHash<const GlossaryTerm*, QSet<QString>> names;
    QHash<const GlossaryTerm*, QString> foldedTerms;
};

const Indexes& indexes() {
    static const Indexes built = [] {
        Indexes indexes;
        for (const GlossaryTerm& term : glossaryTerms()) {
            // Creates the entry even for a term without usable forms; searchGlossary dereferences
            // its lookup without a check and relies on this.
            QSet<QString>& names = indexes.names[&term];
            for (QStringList& form : formsOf(term)) {
                if (form.isEmpty())
                    continue;
                // The joined name has to be taken before the form is moved into its candidate.
                names.insert(form.join(QString()));
                indexes.byFirstWord[form.front()].append({&term, std::move(form)});
            }
            indexes.foldedTerms.insert(&term, fold(term.term));
        }
        return indexes;
    }();
    return built;
}

struct Publisher {
    const char16_t* host;
    const char16_t* label;
};

const Publisher publishers[] = {
    {u"medlineplus.gov", u"MedlinePlus"},
    {u"www.cancer.gov", u"NCI"},
    {u"openstax.org", u"OpenStax"},
    {u"www.acsm.org", u"ACSM"},
    {u"pmc.ncbi.nlm.nih.gov", u"PubMed Central"},
    {u"pubmed.ncbi.nlm.nih.gov", u"PubMed"},
    {u"www.ncbi.nlm.nih.gov", u"NCBI"},
    {u"my.clevelandclinic.org", u"Cleveland Clinic"},
};

} // namespace

QString glossaryGroupLabel(GlossaryGroup group) {
    switch (group) {
    case GlossaryGroup::labs:
        return QStringLiteral("Анализы");
    case GlossaryGroup::training:
        return QStringLiteral("Тренировки");
    case GlossaryGroup::processes:
        return QStringLiteral("Процессы");
    case GlossaryGroup::research:
        return QStringLiteral("Исследования");
    }
    return {};
}

// The order decides which form wins when several of one term begin at the same word:
// glossaryMentions takes the first that matches.
QStringList GlossaryTerm::names() const {
    QStringList names{term};
    if (!expansion.isEmpty())
        names.append(expansion);
    names.append(aliases);
    return names;
}

QString GlossaryTerm::sourceName() const {
    const QString host = QUrl(sourceUrl).host();
    for (const Publisher& publisher : publishers) {
        if (host == QStringView(publisher.host))
            return QString::fromUtf16(publisher.label);
    }
    return host;
}

// The list is filled once and handed out as const, so its elements keep the addresses that the
// index, the mentions and the tiles hold.
const QList<GlossaryTerm>& glossaryTerms() {
    static const QList<GlossaryTerm> terms = [] {
        QList<GlossaryTerm> terms;
        terms.reserve(glossary::rowCount);
        for (const glossary::GlossaryRow& row : glossary::rows) {
            GlossaryTerm term{
                .term = QString::fromUtf16(row.term),
                .expansion = QString::fromUtf16(row.expansion),
                .definition = QString::fromUtf16(row.definition),
                .sourceUrl = QString::fromUtf16(row.sourceUrl),
                .catalogQuery = QString::fromUtf16(row.catalogQuery),
                .group = row.group,
            };
            if (term.catalogQuery.isEmpty())
                term.catalogQuery = term.term;
            for (const char16_t* alias : row.aliases) {
                if (alias)
                    term.aliases.append(QString::fromUtf16(alias));
            }
            terms.append(std::move(term));
        }
        return terms;
    }();
    return terms;
}

// Walks the text word by word and compares the forms that begin with the current word. A match
// does not skip the words it covers, so a different term that starts inside a mention is found
// too.
GlossaryMentions glossaryMentions(const QString& text) {
    GlossaryMentions mentions;
    if (text.isEmpty())
        return mentions;
    const Indexes& index = indexes();
    const QList<Word> words = wordsOf(text);
    QSet<const GlossaryTerm*> found;
    for (qsizetype first = 0; first < words.size(); ++first) {
        const auto entry = index.byFirstWord.constFind(words[first].folded);
        if (entry == index.byFirstWord.cend())
            continue;
        for (const Candidate& candidate : *entry) {
            // The second test keeps words[first + k] in range: with 10 words and first at 8, a
            // three-word form is skipped.
            if (found.contains(candidate.term) || words.size() - first < candidate.words.size())
                continue;
            const Word& start = words[first];
            // "гр" is also how grams are written.
            if (start.folded == u"гр"
                && QStringView(text).sliced(start.start, start.end - start.start) != u"ГР")
                continue;
            qsizetype last = first;
            bool matched = true;
            for (qsizetype k = 1; k < candidate.words.size() && matched; ++k) {
                const Word& next = words[first + k];
                // The gap counts characters of the original text: after a word ending at 10 the
                // next may start at 13, not at 14. A space and an opening bracket can therefore
                // stand between them.
                matched = next.start - words[last].end <= 3 && next.folded == candidate.words[k];
                last = first + k;
            }
            if (!matched)
                continue;
            qsizetype end = words[last].end;
            const QStringView piece = QStringView(text).sliced(start.start, end - start.start);
            // The last word ends before its closing bracket, so "A (B)" would be cut to "A (B"
            // without this step.
            if (end < text.size() && text[end] == u')' && piece.contains(u'('))
                ++end;
            found.insert(candidate.term);
            mentions.append({candidate.term, text.sliced(start.start, end - start.start)});
        }
    }
    return mentions;
}

std::optional<QString> glossaryMention(const GlossaryMentions& mentions, const GlossaryTerm& term) {
    const auto mention = std::ranges::find(mentions, &term, &GlossaryMention::term);
    return mention == mentions.end() ? std::nullopt : std::optional(mention->text);
}

QList<const GlossaryTerm*> searchGlossary(const QString& query, std::optional<GlossaryGroup> group,
                                          const GlossaryMentions& mentions) {
    const Indexes& index = indexes();
    const QStringList wanted = foldedWords(query);
    const QString joined = wanted.join(QString());
    QSet<const GlossaryTerm*> mentioned;
    for (const GlossaryMention& mention : mentions)
        mentioned.insert(mention.term);
    struct Ranked {
        int rank;
        const GlossaryTerm* term;
    };
    std::vector<Ranked> ranked;
    for (const GlossaryTerm& term : glossaryTerms()) {
        if (group && term.group != *group)
            continue;
        const QSet<QString>& names = *index.names.constFind(&term);
        // Query words are looked for as parts of a form with its spaces removed, and all of them
        // in the same form; hits spread over two names do not count. A query without words matches
        // every term of the group.
        const bool matches =
            wanted.isEmpty() || std::ranges::any_of(names, [&wanted](const QString& name) {
                return std::ranges::all_of(
                    wanted, [&name](const QString& word) { return name.contains(word); });
            });
        if (!matches)
            continue;
        // Ranks run from 0 to 3: mentioned and named exactly 0, mentioned only 1, named exactly
        // only 2, the rest 3. The sheet relies on the mentioned terms forming an unbroken run at
        // the front.
        const int rank = (mentioned.contains(&term) ? 0 : 2) + (names.contains(joined) ? 0 : 1);
        ranked.push_back({rank, &term});
    }
    std::ranges::sort(ranked, [&index](const Ranked& left, const Ranked& right) {
        if (left.rank != right.rank)
            return left.rank < right.rank;
        // Compares by code units, not by locale.
        return QStringView(index.foldedTerms[left.term]).compare(index.foldedTerms[right.term]) < 0;
    });
    QList<const GlossaryTerm*> terms;
    terms.reserve(qsizetype(ranked.size()));
    for (const Ranked& entry : ranked)
        terms.append(entry.term);
    return terms;
}

} // namespace veltram
