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

# A coroutine's parameters live in its frame, but a reference among them still names the caller's
# object, which may be gone once the coroutine has suspended: a temporary of the caller's statement
# ends there, and a task is often kept and awaited later. A coroutine that reads a reference
# parameter after its first await is refused; it takes the value instead (or a pointer, which says
# that the caller keeps the object alive). The services that the program keeps for its whole run
# are taken by reference everywhere and named here.
my $lasting = qr/\b(?:AppBackend|WorkoutJournal|DailyEnergyJournal|MeasurementJournal)\b/;
my $angles = qr/(<(?:[^<>]++|(?-1))*+>)/;
my $body_group = qr/(\{(?:[^{}]++|(?-1))*+\})/;

sub reference_names {
    my ($parameters) = @_;
    $parameters = substr $parameters, 1, -1;
    my @names;
    my ($depth, $current) = (0, '');
    for my $c (split //, "$parameters,") {
        if ($c =~ /[(<\[{]/) {
            ++$depth;
        } elsif ($c =~ /[)>\]}]/) {
            --$depth;
        } elsif ($c eq ',' && $depth == 0) {
            push @names, $1 if $current =~ /&&?\s*(\w+)\s*(?:=.*)?$/s && $current !~ $lasting;
            $current = '';
            next;
        }
        $current .= $c;
    }
    return @names;
}

# The names of `@names` that `$body` reads after its first co_await: in the statements after it,
# and in closures of the awaited expression, which may run once it has suspended.
sub read_after_await {
    my ($body, @names) = @_;
    return () unless $body =~ /\bco_await\b/g;
    my $awaited = awaited_text(substr $body, $+[0]);
    my $later = substr $body, $+[0] + length $awaited;
    while ($awaited =~ /$lambda/g) {
        $later .= " $2";
    }
    return grep { $later =~ /(?<![\w.]|->)\b\Q$_\E\b(?!\s*::)/ } @names;
}

sub reference_problems {
    my ($code, $file) = @_;
    my $failed = 0;
    while ($code =~ m{(?:\bTask\s*$angles?\s+[\w:~]+\s*(?<parameters>$group)[^{};()]*?(?=\{)
                        |\[[^\[\]]*\]\s*(?<parameters>$group)[^{};()]*?->\s*Task\s*$angles?\s*(?=\{))}gx) {
        my $parameters = $+{parameters};
        my $start = $-[0];
        my $rest = substr $code, $+[0];
        next unless $rest =~ /^$body_group/;
        my @read = read_after_await($1, reference_names($parameters));
        next unless @read;
        my $line = 1 + ((substr $code, 0, $start) =~ tr/\n//);
        print STDERR "$file:$line: a coroutine reads its reference parameter "
            . join(', ', @read) . " after an await, when the caller's object may be gone; "
            . "take it by value\n";
        $failed = 1;
    }
    return $failed;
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
    $failed = 1 if reference_problems($code, $file);
}
exit $failed;
