#!/usr/bin/env bash
# Runs a command where assistive technology meets a program: a real X server (Xvfb), a D-Bus
# session with the accessibility bus switched on, and Qt's bridge to that bus active.
#   tests/accessibility/a11y-session.sh COMMAND [ARGS...]
set -euo pipefail

if [[ -z "${QUORIL_A11Y_SESSION:-}" ]]; then
    exec env QUORIL_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi

# A display of its own: Xvfb picks a free number and writes it to the descriptor it is given
# once it accepts connections. It never resets: a server that resets when its last client
# leaves refuses the next one for a moment.
displayfile=$(mktemp)
xvfb=
cleanup() {
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
    rm -f "$displayfile"
}
trap cleanup EXIT
for attempt in 1 2 3; do
    : >"$displayfile"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$displayfile" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 200); do
        [[ -s "$displayfile" ]] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s "$displayfile" ]] && kill -0 "$xvfb" 2>/dev/null && break
    echo "a11y-session: Xvfb did not start (attempt $attempt)" >&2
    kill "$xvfb" 2>/dev/null || true
    xvfb=
done
[[ -n "$xvfb" ]] || exit 1
export DISPLAY=":$(head -n 1 "$displayfile")"

# The accessibility bus, started through the session bus, and switched on as a desktop's
# accessibility setting would. A busy machine may take a while to start it: the registry is
# asked until it answers.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
for attempt in $(seq 20); do
    /usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0).childCount' >/dev/null 2>&1 && break
    [[ $attempt -lt 20 ]] || { echo "a11y-session: the accessibility registry does not answer" >&2; exit 1; }
    sleep 0.5
done

export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0
"$@"
