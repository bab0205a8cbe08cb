#!/bin/bash
# What a screen reader hears of the designed start, through AT-SPI on a real
# X server: the window a frame under its caption, the six views pictures
# named "Fax 1" to "Fax 6", each described by its file in plain text.
# Run inside an X server (tests/support/run-in-xvfb) and dbus-run-session:
# ui/screen-reader-check.sh FAXE SAMPLES
set -u
faxe=$1
samples=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/screen-reader.XXXXXX") || exit 1
mkdir -p "$work/run" "$work/faxe" && cp "$samples"/crypt?_fax.pbm "$work/faxe/" || exit 1
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

/usr/libexec/at-spi-bus-launcher --launch-immediately & pids+=($!)
# The accessibility bus, once its launcher answers on the session bus.
bus=
for _ in $(seq 1200); do
    bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress 2>/dev/null) && break
    sleep 0.05
done
bus=$(sed "s/^('//; s/',)$//" <<<"$bus")
[ -n "$bus" ] || fail "no accessibility bus"

call() { gdbus call --address "$bus" --dest "$1" --object-path "$2" --method "$3" "${@:4}"; }
property() { call "$1" "$2" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible "$3" | sed "s/^(<'//; s/'>,)$//"; }
children() { call "$1" "$2" org.a11y.atspi.Accessible.GetChildren | grep -o "'/org/a11y/atspi/accessible/[0-9a-z]*'" | tr -d "'"; }
role() { call "$1" "$2" org.a11y.atspi.Accessible.GetRoleName | sed "s/^('//; s/',)$//"; }

(cd "$work/run" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$faxe") & pids+=($!)
faxe_pid=$!
# The window, for as long as the program runs.
until xdotool search --name 'Fax \(qel 05\)' >/dev/null; do
    kill -0 "$faxe_pid" 2>/dev/null || fail "the program ended before its window was shown"
    sleep 0.05
done

# The program, once it has registered with its frame and the six views.
app=
frame=
for _ in $(seq 1200); do
    app=$(call org.a11y.atspi.Registry /org/a11y/atspi/accessible/root org.a11y.atspi.Accessible.GetChildren |
          grep -o "(':[0-9.]*'" | head -1 | tr -d "('")
    if [ -n "$app" ]; then
        frame=$(children "$app" /org/a11y/atspi/accessible/root | head -1)
        [ -n "$frame" ] && [ "$(children "$app" "$frame" | wc -l)" -ge 6 ] && break
    fi
    sleep 0.05
done
[ -n "$frame" ] || fail "the program has no window on the accessibility bus"
[ "$(role "$app" "$frame")" = frame ] || fail "the window is a '$(role "$app" "$frame")', not a frame"
[ "$(property "$app" "$frame" Name)" = "Fax (qel 05)" ] || fail "the frame is named '$(property "$app" "$frame" Name)'"

expected=
for share in 1 2 3 4 5 6; do
    expected+="Fax $share: $(cd "$work/faxe" && pwd -P)/crypt${share}_fax.pbm"$'\n'
done
# What the views say, once the program has told the bus about every share it
# read: a loaded machine may show the frame before the last description.
for _ in $(seq 1200); do
    heard=
    for child in $(children "$app" "$frame"); do
        [ "$(role "$app" "$child")" = graphic ] || continue
        heard+="$(property "$app" "$child" Name): $(property "$app" "$child" Description)"$'\n'
    done
    [ "$heard" = "$expected" ] && break
    sleep 0.05
done
[ "$heard" = "$expected" ] || fail "the views are heard as:"$'\n'"$heard"'instead of:'$'\n'"$expected"
echo "the frame and its six views are named and described"
