#!/usr/bin/env bash
# Runs a command where Orca can speak without a sound card: a private home and configuration
# (the session bus starts dconf and speech-dispatcher with them), speech-dispatcher sending its
# audio to ALSA's null device, then the accessibility session of a11y-session.sh; with --ime,
# the input method session of tests/inputmethod/ime-session.sh (IBus with that engine running
# in the accessibility session, its own private home) instead.
#   tests/accessibility/orca-session.sh [--ime ENGINE] COMMAND [ARGS...]
# The command finds Orca's preferences folder in ORCA_PREFS_DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Speech that cannot block, in the private home and configuration set up by now: a
# speech-dispatcher of this run's own, speaking through ALSA into the null device. With a real
# or missing sound card Orca hangs in its first utterance.
set_up_speech() {
    export ORCA_PREFS_DIR=$HOME/orca
    mkdir -p "$ORCA_PREFS_DIR"
    cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/speech-dispatcher"
    printf '\nAudioOutputMethod "alsa"\nDefaultModule espeak-ng\n' >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
    printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
    # Orca's debug log is block-buffered; the test reads it while Orca runs.
    printf 'import orca.debug\norca.debug.debugFile.reconfigure(line_buffering=True)\n' \
        >"$ORCA_PREFS_DIR/orca-customizations.py"
}

case "${1:-}" in
    --ime)
        # The input method session makes the private home; the speech is set up inside it.
        engine=${2:?orca-session: --ime needs an engine}
        shift 2
        exec "$here/../inputmethod/ime-session.sh" --engine "$engine" "$0" --inside "$@"
        ;;
    --inside)
        shift
        set_up_speech
        exec "$@"
        ;;
esac

private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT
export HOME=$private/home XDG_CONFIG_HOME=$private/config XDG_CACHE_HOME=$private/cache \
       XDG_DATA_HOME=$private/data XDG_RUNTIME_DIR=$private/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
set_up_speech

status=0
"$here/a11y-session.sh" "$@" || status=$?
exit $status
