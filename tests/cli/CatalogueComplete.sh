#!/bin/sh
# Every text faxkey looks up in its catalogue has a translation in every
# catalogue of po/: the texts are taken from the sources as they are now,
# not from the template, so that a Tr("...") added without its German fails
# here. Untranslated and fuzzy entries count as missing.
# Usage: CatalogueComplete.sh SOURCE_DIR
set -eu
source_dir=$1
pot="${TMPDIR:-/tmp}/faxkey-sources.pot"
trap 'rm -f "$pot"' EXIT
"$source_dir/po/extract-messages.sh" "$source_dir" "$pot" 2>/dev/null
status=0
for po in "$source_dir"/po/*.po; do
    msgcmp "$po" "$pot" || status=1
done
exit $status
