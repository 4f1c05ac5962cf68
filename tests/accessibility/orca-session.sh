#!/usr/bin/env bash
# Runs a command where Orca can speak without a sound card: a private home and configuration
# (the session bus starts dconf and speech-dispatcher with them), speech-dispatcher sending its
# audio to ALSA's null device, then the accessibility session of a11y-session.sh.
#   tests/accessibility/orca-session.sh COMMAND [ARGS...]
# The command finds Orca's preferences folder in ORCA_PREFS_DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT
export HOME=$private/home XDG_CONFIG_HOME=$private/config XDG_CACHE_HOME=$private/cache \
       XDG_DATA_HOME=$private/data XDG_RUNTIME_DIR=$private/runtime ORCA_PREFS_DIR=$private/orca
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$ORCA_PREFS_DIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Speech that cannot block: a speech-dispatcher of this run's own, speaking through ALSA into
# the null device. With a real or missing sound card Orca hangs in its first utterance.
cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/speech-dispatcher"
printf '\nAudioOutputMethod "alsa"\nDefaultModule espeak-ng\n' >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"

# Orca's debug log is block-buffered; the test reads it while Orca runs.
printf 'import orca.debug\norca.debug.debugFile.reconfigure(line_buffering=True)\n' \
    >"$ORCA_PREFS_DIR/orca-customizations.py"

status=0
"$here/a11y-session.sh" "$@" || status=$?
exit $status
