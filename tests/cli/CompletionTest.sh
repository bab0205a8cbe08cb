#!/bin/bash
# faxkey's bash completion offers every option each command's usage line
# names and no other, folders where an option takes a folder, and words,
# not options, after "--".
# Usage: CompletionTest.sh FAXKEY COMPLETION
set -u
faxkey=$1
source "$2"
status=0

# What completing the words "$@" (the last one being completed) offers,
# sorted, one a line.
offered()
{
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _faxkey
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | sed '/^$/d'
}

expect()
{
    local name=$1 expected=$2 got=$3
    if [[ "$got" != "$expected" ]]; then
        echo "$name: expected [$expected], got [$got]" >&2
        status=1
    fi
}

expect "commands" "analyse" "$(offered faxkey an)"
expect "top options" "$(printf '%s\n' --help --version)" "$(offered faxkey --)"

for command in analyse check sample encrypt recover compare import handout; do
    usage=$(LANG=C "$faxkey" "$command" --help | head -n 1)
    named=$( (grep -o -- '--[a-z][a-z-]*' <<<"$usage"; printf '%s\n' --quiet --help) | LC_ALL=C sort -u)
    # encrypt's usage shows no "--", which it offers before messages.
    got=$(offered faxkey "$command" - | grep -vx -- '--')
    expect "$command options" "$named" "$got"
done

work=${TMPDIR:-/tmp}/completion
mkdir -p "$work/shares" "$work/pictures"
touch "$work/share.pbm"
cd "$work" || exit 1
expect "--faxe takes a folder" "$(printf '%s\n' pictures shares)" "$(offered faxkey analyse --faxe '')"
expect "--pdf takes a file" "share.pbm" "$(offered faxkey analyse --pdf s | grep -x share.pbm)"
expect "--ref" "$(printf '%s\n' 1 2 3 4 5 6)" "$(offered faxkey analyse --ref '')"
expect "after --, words" "" "$(offered faxkey encrypt shares -- -)"
expect "the set's folder" "shares" "$(offered faxkey sample sh)"
expect "no such command" "" "$(offered faxkey frobnicate -)"
cd / && rm -rf "$work"
exit $status
