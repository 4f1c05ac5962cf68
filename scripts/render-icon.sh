#!/usr/bin/env bash
# Renders quorilTest's icon into the PNGs that the program embeds and that are installed beside
# it: testapp/icons/quorilTest-N.png for every size N. A size with a drawing of its own
# (quorilTest-N.svg, drawn on that size's pixel grid) is rendered from it, the others from
# quorilTest.svg. Run it after changing a drawing and commit the PNGs: the build uses only them.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../testapp/icons"

if ! command -v rsvg-convert >/dev/null; then
    echo "render-icon.sh: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
    exit 1
fi

for size in 16 24 32 48 64 128 256; do
    drawing=quorilTest.svg
    [[ -f quorilTest-$size.svg ]] && drawing=quorilTest-$size.svg
    rsvg-convert --width "$size" --height "$size" --output "quorilTest-$size.png" "$drawing"
    echo "testapp/icons/quorilTest-$size.png  <- $drawing"
done
