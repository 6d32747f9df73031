#!/usr/bin/env perl
# The documents name the code's files and folders in backticks; a rename or a removal that leaves
# a document behind sends the next reader to nothing. This refuses a name of the repository that
# does not exist: a path that starts with a top folder (`src/gym`, `engine/ui/lazy_list.h`), one
# relative to src/ with a file's ending (`widgets/tool_opening.h`), a source file's bare name
# (`workout_format.h`, found anywhere in the tree), or a file named without its ending
# (`src/news/news_speech`). What a document writes of the service's paths, the user's data folders
# or the build's outputs (`news/after/`, `recovery-v1/…`, `build/demo`, `data/app.so`) is no
# name of the repository and is passed over.
# Usage: check_doc_paths.pl ROOT DOCUMENT...
use strict;
use warnings;
use utf8;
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
