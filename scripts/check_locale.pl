#!/usr/bin/env perl
# Qt sets the process's C locale from the environment as the application starts, so under
# LANG=ru_RU.UTF-8 the C library writes and reads numbers with a decimal comma: "%.1f" gives
# "1,5" and strtod stops at the point of "1.5". This refuses the conversions that follow that
# locale, and the calls that change or read it; numbers go through std::to_chars and
# std::from_chars, Qt's C locale or data/numbers.h, which write and read the same everywhere.
use strict;
use warnings;

my $use_instead = 'use std::to_chars or std::from_chars, Qt\'s C locale or data/numbers.h';

# Calls refused whatever their arguments, and why.
my %refused = (
    atof => 'reads the decimal point of the locale',
    strtod => 'reads the decimal point of the locale',
    strtof => 'reads the decimal point of the locale',
    strtold => 'reads the decimal point of the locale',
    stod => 'reads the decimal point of the locale',
    stof => 'reads the decimal point of the locale',
    stold => 'reads the decimal point of the locale',
    to_string => 'writes a double with the decimal point of the locale, and any argument may be one',
    to_wstring => 'writes a double with the decimal point of the locale, and any argument may be one',
    strfmon => 'writes money in the form of the locale',
    strftime => 'writes the names of the locale',
    wcsftime => 'writes the names of the locale',
    put_time => 'writes the names of the locale',
    get_time => 'reads the names of the locale',
    wcstod => 'reads the decimal point of the locale',
    wcstof => 'reads the decimal point of the locale',
    wcstold => 'reads the decimal point of the locale',
    strfromd => 'writes the decimal point of the locale',
    strfromf => 'writes the decimal point of the locale',
    strfroml => 'writes the decimal point of the locale',
    gcvt => 'writes the decimal point of the locale',
    setlocale => 'changes or reads the locale that the C library follows',
    localeconv => 'reads the locale that the C library follows',
    use_facet => 'reads the conventions of a locale',
    tolower => 'follows the letters of the locale',
    toupper => 'follows the letters of the locale',
    towlower => 'follows the letters of the locale',
    towupper => 'follows the letters of the locale',
    strcoll => 'orders by the collation of the locale',
    wcscoll => 'orders by the collation of the locale',
    strxfrm => 'orders by the collation of the locale',
);

# Formatted writes and reads, refused when a format they are given converts a floating-point
# number or when no format of theirs is a literal.
my %formatted = map { $_ => 1 }
    qw(printf fprintf dprintf sprintf snprintf asprintf vprintf vfprintf vdprintf vsprintf
       vsnprintf vasprintf qsnprintf qvsnprintf scanf fscanf sscanf vscanf vfscanf vsscanf
       wprintf fwprintf swprintf vwprintf vfwprintf vswprintf wscanf fwscanf swscanf vwscanf
       vfwscanf vswscanf);

# std::format and its kin, refused when a format of theirs asks for the locale's form: {:L}.
my %std_formatted = map { $_ => 1 } qw(format format_to format_to_n vformat vformat_to print println);

# Whether a C format converts a floating-point number (%f, %.2e, %Lg, %*.*a and the like) or
# groups digits as the locale does (%'d).
sub follows_locale {
    my ($format) = @_;
    while ($format =~ /%(%|(?:\d+\$)?([-+ #0']*)(?:\*|\d+)?(?:\.(?:\*|\d+)?)?(?:hh|h|ll|l|L|q|j|z|t)?(.))/g) {
        next if $1 eq '%';
        return 1 if defined $3 && $3 =~ /[fFeEgGaA]/;
        return 1 if defined $2 && $2 =~ /'/;
    }
    return 0;
}

# Whether a std::format string asks for the locale's form of an argument: {:L}, {0:>10L}.
sub formats_for_locale {
    my ($format) = @_;
    $format =~ s/\{\{|\}\}//g;
    return $format =~ /\{[^{}:]*:[^{}]*L[^{}]*\}/;
}

# The code as tokens with their lines: identifiers, string literals (their text as written) and
# single characters; comments, numbers (10'000 too), character literals and blanks go.
sub tokens {
    my ($code) = @_;
    my @tokens;
    my $line = 1;
    while ($code =~ m{\G(?:(?:u8|[uUL])?R"(?<delim>[^(\s]*)\((?<raw>.*?)\)\k<delim>"
                        |(?:u8|[uUL])?"(?<string>(?:\\.|[^"\\\n])*)"
                        |(?<number>\d(?:'?\w)*)
                        |(?<skip>'(?:\\.|[^'\\\n])*'|//[^\n]*|/\*.*?\*/|\s+)
                        |(?<word>\w+)
                        |(?<char>.))}gsx) {
        my $at = $line;
        $line += ($& =~ tr/\n//);
        next if defined $+{skip} || defined $+{number};
        if (defined $+{raw} || defined $+{string}) {
            push @tokens, {kind => 'string', text => $+{raw} // $+{string}, line => $at};
        } elsif (defined $+{word}) {
            push @tokens, {kind => 'word', text => $+{word}, line => $at};
        } else {
            push @tokens, {kind => 'char', text => $+{char}, line => $at};
        }
    }
    return @tokens;
}

sub is {
    my ($token, $text) = @_;
    return defined $token && $token->{kind} ne 'string' && $token->{text} eq $text;
}

# The string literals among the arguments of the call whose "(" is at $open.
sub literal_arguments {
    my ($tokens, $open) = @_;
    my ($depth, @literals) = (0);
    for (my $i = $open; $i < @$tokens; ++$i) {
        my $token = $tokens->[$i];
        if ($token->{kind} eq 'string') {
            push @literals, $token->{text};
        } elsif (is($token, '(')) {
            ++$depth;
        } elsif (is($token, ')')) {
            last if --$depth == 0;
        }
    }
    return @literals;
}

my $failed = 0;
for my $file (@ARGV) {
    open my $in, '<', $file or die "$file: $!\n";
    my $code = do { local $/; <$in> };
    (my $name = $file) =~ s{^\./}{};
    my @tokens = tokens($code);
    for (my $i = 0; $i + 1 < @tokens; ++$i) {
        my $token = $tokens[$i];
        next unless $token->{kind} eq 'word';
        my $word = $token->{text};
        # A named std::locale declared as a variable: std::locale named("…").
        my $open = $i + 1;
        if ($word eq 'locale' && $i + 2 < @tokens && $tokens[$i + 1]->{kind} eq 'word'
            && is($tokens[$i + 2], '(')) {
            $open = $i + 2;
        }
        # std::use_facet<…>(…) is a call of a template.
        next unless is($tokens[$open], '(') || $word eq 'use_facet';
        # A member function of that name is some class's own.
        my $before = $i > 0 ? $tokens[$i - 1] : undef;
        next if is($before, '.') || (is($before, '>') && $i > 1 && is($tokens[$i - 2], '-'));
        # What stands before "::", if anything: "::strtod" is the C library's, as "strtod" is.
        my $qualifier = '';
        if ($i > 1 && is($before, ':') && is($tokens[$i - 2], ':')) {
            my $owner = $i > 2 ? $tokens[$i - 3] : undef;
            $qualifier = defined $owner && $owner->{kind} eq 'word' ? $owner->{text} : '';
        }
        my $problem;
        if ($word eq 'system' && $qualifier eq 'QLocale') {
            $problem = 'QLocale::system follows the locale of the environment';
        } elsif ($word eq 'global' && $qualifier eq 'locale') {
            $problem = 'std::locale::global makes streams follow another locale';
        } elsif ($word eq 'locale' && ($qualifier eq 'std' || $qualifier eq '')
                 && !(defined $before && $before->{kind} eq 'word')
                 && grep { $_ ne 'C' && $_ ne 'POSIX' } literal_arguments(\@tokens, $open)) {
            $problem = 'a std::locale by name follows that locale, and "" the environment\'s';
        } elsif ($qualifier eq 'std' && exists $std_formatted{$word}
                 && grep { formats_for_locale($_) } literal_arguments(\@tokens, $i + 1)) {
            $problem = "$word with {:L} writes in the form of the locale";
        } elsif ($qualifier eq '' || $qualifier eq 'std') {
            if (exists $refused{$word}) {
                $problem = "$word $refused{$word}";
            } elsif (exists $formatted{$word}) {
                my @formats = literal_arguments(\@tokens, $i + 1);
                if (!@formats) {
                    $problem = "$word with a format that is no literal may follow the locale";
                } elsif (grep { follows_locale($_) } @formats) {
                    $problem = "$word converts a number in the form of the locale";
                }
            }
        }
        next unless $problem;
        print STDERR "$name:$token->{line}: $problem; $use_instead\n";
        $failed = 1;
    }
}
exit $failed;
