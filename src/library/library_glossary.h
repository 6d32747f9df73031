#pragma once

#include <QList>
#include <QStringList>

#include <optional>

namespace veltram {

/// The parts of the glossary, in the order of the sheet's menu.
enum class GlossaryGroup { labs, training, processes, research };

QString glossaryGroupLabel(GlossaryGroup group);

/// One term of the built-in glossary. Every instance is a row of `glossaryTerms`, so terms are
/// told apart by address.
struct GlossaryTerm {
    /// As shown: an abbreviation, a word or a phrase.
    QString term;
    /// The full form of an abbreviation, or empty.
    QString expansion;
    QString definition;
    /// A page about the term at a public reference publisher.
    QString sourceUrl;
    /// What "Найти статьи" searches the catalog for.
    QString catalogQuery;
    /// Other names, abbreviations, Latin names and inflected forms.
    QStringList aliases;
    GlossaryGroup group = GlossaryGroup::labs;

    /// The term, the expansion when there is one, then the aliases.
    QStringList names() const;
    /// The label of the publisher of `sourceUrl`, or its host when it is none of them.
    QString sourceName() const;
};

/// The 70 terms in their table order.
const QList<GlossaryTerm>& glossaryTerms();

/// A term found in a text, with its first mention written as it stands there.
struct GlossaryMention {
    const GlossaryTerm* term = nullptr;
    QString text;

    bool operator==(const GlossaryMention&) const = default;
};

/// In the order of their first mentions, each term once.
using GlossaryMentions = QList<GlossaryMention>;

/// The terms that a text mentions by any name, or by an inflected form of a one-word name.
/// Words of a longer name may stand up to three characters apart.
GlossaryMentions glossaryMentions(const QString& text);

/// The mention of a term, when it is among them.
std::optional<QString> glossaryMention(const GlossaryMentions& mentions, const GlossaryTerm& term);

/// The terms of the group (of every group without one) of which some form holds every word of
/// the query: the mentioned first, those the query names exactly before the others, and then in
/// the order of their folded terms.
QList<const GlossaryTerm*> searchGlossary(const QString& query, std::optional<GlossaryGroup> group,
                                          const GlossaryMentions& mentions);

} // namespace veltram
