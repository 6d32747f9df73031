#!/usr/bin/env perl
# A `$` in a regular expression also matches before a final line break, so a check written as
# "^[0-9a-f]{32}$" lets "…\n" through. Patterns that judge a whole text are written without anchors
# and given to engine::WholeTextPattern, which anchors them; an end inside a pattern is written \z.
# This refuses any `$` anchor in a string literal of a file that uses patterns.
use strict;
use warnings;

# The regular expression that a literal spells: a raw one as it stands, another with its C++
# escapes undone ("\\$" is the pattern \$).
sub spelled {
    my ($raw, $body) = @_;
    $body =~ s/\\(.)/$1 eq 'n' ? "\n" : $1/ge unless $raw;
    return $body;
}

# Whether the pattern holds a `$` outside a character class and not escaped.
sub has_end_anchor {
    my ($pattern) = @_;
    my @chars = split //, $pattern;
    my $in_class = 0;
    for (my $i = 0; $i < @chars; ++$i) {
        my $c = $chars[$i];
        if ($c eq '\\') {
            ++$i;
        } elsif ($in_class) {
            $in_class = 0 if $c eq ']';
        } elsif ($c eq '[') {
            $in_class = 1;
            ++$i if $i + 1 < @chars && $chars[$i + 1] eq '^';
            ++$i if $i + 1 < @chars && $chars[$i + 1] eq ']';
        } elsif ($c eq '$') {
            return 1;
        }
    }
    return 0;
}

my $failed = 0;
for my $file (@ARGV) {
    open my $in, '<', $file or die "$file: $!\n";
    my $code = do { local $/; <$in> };
    next unless $code =~ /QRegularExpression|WholeTextPattern/;
    (my $name = $file) =~ s{^\./}{};
    my $line = 1;
    while ($code =~ m{\G(?:(?<raw>(?:u8|[uUL])?R"(?<delim>[^(\s]*)\((?<rawbody>.*?)\)\k<delim>")
                        |(?:u8|[uUL])?"(?<body>(?:\\.|[^"\\\n])*)"
                        |'(?:\\.|[^'\\\n])*'
                        |//[^\n]*
                        |/\*.*?\*/
                        |\w+
                        |.)}gsx) {
        my $text = $&;
        my $at = $line;
        $line += ($text =~ tr/\n//);
        next unless defined $+{rawbody} || defined $+{body};
        my $pattern = defined $+{rawbody} ? spelled(1, $+{rawbody}) : spelled(0, $+{body});
        next unless has_end_anchor($pattern);
        print STDERR "$name:$at: a pattern with \$, which also matches before a final line "
            . "break; match the whole text with engine::WholeTextPattern or end with \\z\n";
        $failed = 1;
    }
}
exit $failed;
