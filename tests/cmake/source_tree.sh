# Sourced by the tests of the include checks: a scratch folder that goes at the end, the source
# tree in it, and the way to write the tree's files.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source=$work/source

# file <path> [headers...]: a source that includes the headers.
file() {
    mkdir -p "$(dirname "$source/$1")"
    : >"$source/$1"
    local included
    for included in "${@:2}"; do echo "#include \"$included\"" >>"$source/$1"; done
}
