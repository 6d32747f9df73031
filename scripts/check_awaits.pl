#!/usr/bin/env perl
# g++ 12 copies some temporaries of an expression that holds a co_await bit by bit and then
# destroys them twice: closures that capture by value, braced aggregates and the results of ?:.
# The program compiles without a warning and corrupts memory later, so these forms are refused.
# The remedy is always the same: give the value (or the task) a name in a statement of its own.
use strict;
use warnings;

my $group = qr/(\((?:[^(){}\[\]]++|(?-1))*+\)|\{(?:[^(){}\[\]]++|(?-1))*+\}|\[(?:[^(){}\[\]]++|(?-1))*+\])/;
my $lambda = qr/(?<![\w\])])\[([^\[\]]*)\][^{};]*?(?=\{)$group/;
my $by_reference = qr/^(?:\s*(?:&\w*|this)\s*,?)*$/;

# The text from a co_await to the end of its statement, or of the condition it stands in.
sub awaited_text {
    my ($rest) = @_;
    $rest =~ /^(?:[^;(){}\[\]]++|$group)*+/;
    return $&;
}

sub problem {
    my ($before, $text) = @_;
    while ($text =~ s/$lambda/closure/) {
        my $captures = $1;
        return 'a lambda that captures by value' if $captures !~ $by_reference;
    }
    return 'a braced initialiser' if $text =~ /\{\s*[^\s}]/;
    return 'a conditional expression' if $text =~ /\?/;
    return 'a braced initialiser' if $before =~ /\{/;
    return;
}

my $failed = 0;
for my $file (@ARGV) {
    open my $in, '<', $file or die "$file: $!\n";
    my $code = do { local $/; <$in> };
    # Comments and literals go; their line breaks stay.
    $code =~ s{R"(\w*)\(.*?\)\1"|//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\])*"|'(?:\\[^']*|\\'|[^'\\\n])'}
              {'_' . ("\n" x ($& =~ tr/\n//))}gse;
    while ($code =~ /\bco_await\b/g) {
        my $head = substr $code, 0, $-[0];
        my $text = awaited_text(substr $code, $+[0]);
        # What precedes it in its statement; formatted code has no blank before an initialiser's
        # brace and always one before a block's.
        my ($before) = reverse($head) =~ /^(.*?)(?:;|\{\s|\}\s|$)/s;
        my $found = problem($before, $text) or next;
        my $line = 1 + ($head =~ tr/\n//);
        print STDERR "$file:$line: co_await with $found is miscompiled by g++ 12; name it first\n";
        $failed = 1;
    }
}
exit $failed;
