#!/usr/bin/env bash
# Runs a command where a real input method meets a program: the accessibility session
# (Xvfb, a D-Bus session, the accessibility bus) with IBus running in it, its Hangul engine
# selected and starting in Hangul mode, and Qt programs using IBus.
#   tests/inputmethod/ime-session.sh COMMAND [ARGS...]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

if [[ -z "${QUORIL_IME_SESSION:-}" ]]; then
    # Private settings: the session bus starts dconf with this HOME, so the engine settings
    # below never reach the real user's.
    private=$(mktemp -d)
    trap 'rm -rf "$private"' EXIT
    mkdir -p "$private/home" "$private/runtime" "$private/config" "$private/cache"
    chmod 700 "$private/runtime"
    status=0
    env QUORIL_IME_SESSION=1 HOME="$private/home" XDG_RUNTIME_DIR="$private/runtime" \
        XDG_CONFIG_HOME="$private/config" XDG_CACHE_HOME="$private/cache" \
        "$here/../accessibility/a11y-session.sh" "$0" "$@" || status=$?
    exit "$status"
fi

daemon=
cleanup() {
    if [[ -n "$daemon" ]]; then
        kill "$daemon" 2>/dev/null || true
        wait "$daemon" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# Before the daemon starts: the engine reads these when it starts. Hangul mode from the first
# key, no Latin mode to fall back to, no key that switches it off.
gsettings set org.freedesktop.ibus.engine.hangul initial-input-mode 'hangul'
gsettings set org.freedesktop.ibus.engine.hangul disable-latin-mode true
gsettings set org.freedesktop.ibus.engine.hangul off-keys ''
gsettings set org.freedesktop.ibus.general preload-engines "['hangul']"

ibus-daemon --panel=disable --emoji-extension=disable >"$XDG_CACHE_HOME/ibus-daemon.log" 2>&1 &
daemon=$!

# A busy machine takes a while to start the daemon and the engine: asked until they answer.
wait_until() {  # wait_until WHAT COMMAND...
    local what=$1
    shift
    for _ in $(seq 600); do
        "$@" >/dev/null 2>&1 && return 0
        kill -0 "$daemon" 2>/dev/null || { echo "ime-session: ibus-daemon ended" >&2; cat "$XDG_CACHE_HOME/ibus-daemon.log" >&2; exit 1; }
        sleep 0.1
    done
    echo "ime-session: $what" >&2
    exit 1
}
hangul_listed() { ibus list-engine | grep -qw hangul; }
hangul_selected() { [[ "$(ibus engine)" == hangul ]]; }
wait_until "the Hangul engine is not listed" hangul_listed
ibus engine hangul
wait_until "the Hangul engine was not selected" hangul_selected

export QT_IM_MODULE=ibus
"$@"
