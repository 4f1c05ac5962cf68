#!/usr/bin/env bash
# Runs a command where a real input method meets a program: the accessibility session
# (Xvfb, a D-Bus session, the accessibility bus) with IBus running in it, the engine asked for
# selected and set up to type its own script from the first key, and Qt programs using IBus.
#   tests/inputmethod/ime-session.sh [--engine hangul|anthy] COMMAND [ARGS...]
# hangul (Korean) unless another is named; anthy types Japanese from romaji.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

if [[ -z "${QUORIL_IME_SESSION:-}" ]]; then
    engine=hangul
    if [[ "${1:-}" == --engine ]]; then
        engine=${2:?ime-session: --engine needs a name}
        shift 2
    fi
    case "$engine" in
        hangul | anthy) ;;
        *) echo "ime-session: no set-up for the engine '$engine' (hangul, anthy)" >&2; exit 2 ;;
    esac
    # Private settings: the session bus starts dconf with this HOME, so the engine settings
    # below never reach the real user's (nor does what Anthy learns from the conversions).
    private=$(mktemp -d)
    trap 'rm -rf "$private"' EXIT
    mkdir -p "$private/home" "$private/runtime" "$private/config" "$private/cache"
    chmod 700 "$private/runtime"
    status=0
    env QUORIL_IME_SESSION="$engine" HOME="$private/home" XDG_RUNTIME_DIR="$private/runtime" \
        XDG_CONFIG_HOME="$private/config" XDG_CACHE_HOME="$private/cache" \
        "$here/../accessibility/a11y-session.sh" "$0" "$@" || status=$?
    exit "$status"
fi
engine=$QUORIL_IME_SESSION

daemon=
cleanup() {
    if [[ -n "$daemon" ]]; then
        kill "$daemon" 2>/dev/null || true
        wait "$daemon" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# Before the daemon starts: the engine reads these when it starts.
case "$engine" in
    hangul)
        # Hangul mode from the first key, no Latin mode to fall back to, no key that switches
        # it off.
        gsettings set org.freedesktop.ibus.engine.hangul initial-input-mode 'hangul'
        gsettings set org.freedesktop.ibus.engine.hangul disable-latin-mode true
        gsettings set org.freedesktop.ibus.engine.hangul off-keys ''
        ;;
    anthy)
        # Anthy starts in Latin mode (input-mode 3) and switches between Latin and Hiragana on
        # the on_off keys of its key table. Here: Hiragana from the first key (0), romaji typing
        # (typing-method 0), the default key table (Space converts, Enter confirms) without
        # its on_off keys.
        gsettings set org.freedesktop.ibus.engine.anthy.common input-mode 0
        gsettings set org.freedesktop.ibus.engine.anthy.common typing-method 0
        gsettings set org.freedesktop.ibus.engine.anthy.common shortcut-type 'default'
        /usr/bin/python3 - <<'PY'
from gi.repository import Gio, GLib
table = Gio.Settings(schema="org.freedesktop.ibus.engine.anthy.shortcut")
keys = table.get_value("default").unpack()
keys["on_off"] = []
table.set_value("default", GLib.Variant("a{sv}", {k: GLib.Variant("as", v) for k, v in keys.items()}))
Gio.Settings.sync()
PY
        ;;
esac
gsettings set org.freedesktop.ibus.general preload-engines "['$engine']"

# The daemon starts the engines with its own PATH, and Anthy's engine is a Python program that
# runs whichever python3 comes first there: Debian's, which has the GObject bindings it needs,
# not another one a developer put before it.
PATH=/usr/bin:$PATH ibus-daemon --panel=disable --emoji-extension=disable >"$XDG_CACHE_HOME/ibus-daemon.log" 2>&1 &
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
# grep reads the whole list: one that stopped at the first match would end ibus with SIGPIPE,
# and pipefail would call that a failure.
engine_listed() { ibus list-engine | grep -w "$engine"; }
engine_selected() { [[ "$(ibus engine)" == "$engine" ]]; }
wait_until "the $engine engine is not listed" engine_listed
# After selecting it, `ibus engine NAME` hands the engine's keyboard layout to setxkbmap; Anthy
# names the layout "default" (keep the current one), which setxkbmap refuses, so the command
# fails with the engine selected all the same. Whether it is selected is asked below.
ibus engine "$engine" || true
wait_until "the $engine engine was not selected" engine_selected

export QT_IM_MODULE=ibus
"$@"
