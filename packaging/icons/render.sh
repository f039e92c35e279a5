#!/usr/bin/env bash
# Renders the icon's PNG sizes from quindra.svg after the drawing changed (needs rsvg-convert,
# Debian package librsvg2-bin). The PNGs are kept in the repository, so builds need neither.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" quindra.svg -o "quindra-$size.png"
done
