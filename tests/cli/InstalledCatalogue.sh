#!/bin/sh
# The installed faxkey finds its installed German catalogue: installed under
# a scratch root, away from the build, it speaks German under a German locale
# and English otherwise; and its manual page is there in both languages, and its completion.
# Usage: InstalledCatalogue.sh BUILD_DIR LOCPATH
set -eu
build=$1
locales=$2
root="${TMPDIR:-/tmp}/installed"
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
test -f "$root/usr/share/locale/de/LC_MESSAGES/faxkey.mo" || {
    echo "no usr/share/locale/de/LC_MESSAGES/faxkey.mo installed" >&2
    exit 1
}
for file in man/man1/faxkey.1 man/de/man1/faxkey.1 bash-completion/completions/faxkey; do
    test -f "$root/usr/share/$file" || {
        echo "no usr/share/$file installed" >&2
        exit 1
    }
done
faxkey="$root/usr/bin/faxkey"
german=$(LOCPATH="$locales" LANG=de_DE.UTF-8 "$faxkey" --help | head -n 1)
english=$(LANG=C "$faxkey" --help | head -n 1)
status=0
[ "$german" = "Aufruf: faxkey BEFEHL [OPTIONEN]" ] || { echo "German: $german" >&2; status=1; }
[ "$english" = "Usage: faxkey COMMAND [OPTIONS]" ] || { echo "English: $english" >&2; status=1; }
exit $status
