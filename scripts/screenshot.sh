#!/usr/bin/env bash
# Renews the README's picture: runs the demo dashboard connected to the device simulator in a
# private X server and captures the window.
#   scripts/screenshot.sh [OUT.png] [de|en]   (default docs/demo.png in German;
#   scripts/screenshot.sh docs/demo-en.png en  renews the English picture)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$here/docs/demo.png}")"
lang="${2:-de}"
case "$lang" in
  de) locale=de_DE.UTF-8 ;;
  en) locale=en_US.UTF-8 ;;
  *) echo "language must be de or en" >&2; exit 2 ;;
esac
cd "$here"
source scripts/deps.sh
quindra_install_deps
# QUINDRA_PRESET=test takes the program from an existing test build instead.
preset="${QUINDRA_PRESET:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target quindra quindra-sim

display=":$(( 200 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sim=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$sim" ] && kill "$sim" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# The simulator sends from port 15006 to the demo's UDP interface on 127.0.0.1:15005.
build/"$preset"/tools/quindra-sim --udp 127.0.0.1:15005 --from 15006 >/dev/null 2>&1 &
sim=$!
LC_ALL="$locale" build/"$preset"/src/app/quindra --lang "$lang" examples/demo.qdra -connect \
  >/dev/null 2>&1 &
app=$!

window=""
for _ in $(seq 100); do
  window="$(xdotool search --pid "$app" --onlyvisible --name Quindra 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
# Let the values run for a moment, so the displays show live numbers.
sleep 3
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "$out"
