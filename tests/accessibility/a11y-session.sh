#!/usr/bin/env bash
# Runs a command where assistive technology meets a program: a real X server (Xvfb), a D-Bus
# session with the accessibility bus switched on, and Qt's bridge to that bus active.
#   tests/accessibility/a11y-session.sh COMMAND [ARGS...]
set -euo pipefail

if [[ -z "${QUORIL_A11Y_SESSION:-}" ]]; then
    exec env QUORIL_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi

# A display of its own: Xvfb picks a free number and writes it to the descriptor it is given.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
cleanup() {
    kill "$xvfb" 2>/dev/null || true
    rm -f "$displayfile"
}
trap cleanup EXIT
for _ in $(seq 100); do
    [[ -s "$displayfile" ]] && break
    sleep 0.1
done
[[ -s "$displayfile" ]] || { echo "a11y-session: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$displayfile")"

# The accessibility bus, started through the session bus, and switched on as a desktop's
# accessibility setting would.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null

export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0
"$@"
