#!/usr/bin/env perl
# The documents name the code's files and folders in backticks; a rename or a removal that leaves
# a document behind sends the next reader to nothing. This refuses a name of the repository that
# does not exist: a path that starts with a top folder (`src/gym`, `engine/ui/lazy_list.h`), one
# relative to src/ with a file's ending (`widgets/tool_opening.h`), a source file's bare name
# (`workout_format.h`, found anywhere in the tree), or a file named without its ending
# (`src/news/news_speech`). What a document writes of the service's paths, the user's data folders
# or the build's outputs (`news/after/`, `recovery-v1/…`, `build/demo`, `data/app.so`) is no
# name of the repository and is passed over. A link to another document must lead to a file, and
# to a heading of it where it names one.
# Usage: check_doc_paths.pl ROOT DOCUMENT...
use strict;
use warnings;
use utf8;
use File::Basename qw(dirname);
use File::Find;

my ($root, @documents) = @ARGV;
die "usage: check_doc_paths.pl ROOT DOCUMENT...\n" unless defined $root && @documents;
$root =~ s{/+$}{};

my @tops = qw(bench cmake docs engine host platform scripts src tests);
my %basenames;
find(
    {
        wanted => sub {
            if (-d $_ && ($_ eq 'build' || /^\.[^.]/)) {
                $File::Find::prune = 1;
                return;
            }
            $basenames{$_} = 1 if -f $_;
        },
    },
    $root);

my $source = qr/\.(?:h|cpp|cmake|sh|py|pl)$/;

# Whether the path, read from the root, is a file or a folder, or a file once an ending is added.
sub present {
    my ($path) = @_;
    my $full = "$root/$path";
    return 1 if -e $full;
    my @with_ending = glob("\Q$full\E.*");
    return scalar @with_ending;
}

sub named {
    my ($token) = @_;
    return 1 if $token =~ m{[\s<>*{}\$%~…]} || $token =~ m{^(?:build/|:/|https?:|\.|-)};
    return 1 if $token =~ /\.so$/;
    (my $path = $token) =~ s{/+$}{};
    if ($path !~ m{/}) {
        return 1 unless $path =~ $source;
        return exists $basenames{$path};
    }
    my ($first) = split m{/}, $path;
    return present($path) if grep { $_ eq $first } @tops;
    return 1 unless $path =~ $source && -d "$root/src/$first";
    return present("src/$path");
}

# The anchors of a document's headings, as the pages that show Markdown make them.
my %anchors_of;
sub anchors {
    my ($file) = @_;
    return $anchors_of{$file} if $anchors_of{$file};
    my %anchors;
    if (open my $in, '<:encoding(UTF-8)', $file) {
        my $fenced = 0;
        while (my $line = <$in>) {
            $fenced = !$fenced if $line =~ /^\s*```/;
            next if $fenced || $line !~ /^#+\s+(.*?)\s*$/;
            (my $anchor = lc $1) =~ s/[^\w\- ]//g;
            $anchor =~ tr/ /-/;
            $anchors{$anchor} = 1;
        }
        close $in;
    }
    return $anchors_of{$file} = \%anchors;
}

sub leads {
    my ($document, $target) = @_;
    return 1 if $target =~ m{^(?:[a-z]+:|/)};
    my ($file, $anchor) = split /#/, $target, 2;
    $file = $file eq '' ? $document : dirname($document) . "/$file";
    return 0 unless -e $file;
    return 1 unless defined $anchor && $file =~ /\.md$/;
    return exists anchors($file)->{$anchor};
}

my $failed = 0;
for my $document (@documents) {
    open my $in, '<:encoding(UTF-8)', $document or die "$document: $!\n";
    my $fenced = 0;
    while (my $line = <$in>) {
        if ($line =~ /^\s*```/) {
            $fenced = !$fenced;
            next;
        }
        next if $fenced;
        (my $prose = $line) =~ s/`[^`]*`//g;
        while ($prose =~ /\]\(([^)\s]+)\)/g) {
            next if leads($document, $1);
            print "$document:$.: the link to $1 leads nowhere\n";
            $failed = 1;
        }
        while ($line =~ /`([^`]+)`/g) {
            next if named($1);
            print "$document:$.: `$1` names nothing in the repository\n";
            $failed = 1;
        }
    }
    close $in;
}
if ($failed) {
    print STDERR "Mend the name, or the document, where a file or folder moved or went.\n";
    exit 1;
}
