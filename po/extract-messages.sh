#!/bin/sh
# Writes the template of faxkey's catalogue, OUT, from the sources below
# SOURCE_DIR: every text given to Tr, TrN, TrLater (cli/words/Translation.h) and
# to MessageWord, MessageWords (encryption/MessageWords.h).
# Usage: extract-messages.sh SOURCE_DIR OUT
set -eu
source_dir=$1
out=$2
cd "$source_dir"
# Only these keywords (the bare --keyword drops the default ones, so that
# the lookup of the header in Language.cpp is no text). Sorted, so that the template does not change with the file system's order.
find cli encryption core -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --files-from=- --language=C++ --from-code=UTF-8 \
        --keyword --keyword=Tr --keyword=TrN:1,2 --keyword=TrLater \
        --keyword=MessageWord --keyword=MessageWords:1,2 \
        --package-name=faxkey --msgid-bugs-address=https://c-seed-0564d639.example/faxe --add-location=file \
        --sort-by-file --output="$out"
