#!/usr/bin/env bash
# Installs what is missing, builds the program and its device simulator (release) and starts
# Quindra. Arguments are passed on: ./run.sh [project.qdra] [-fullscreen] [-fullwindow]
# [-runmode] [-connect]
# ./run.sh --demo starts the device simulator and opens examples/demo.qdra connected to it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
source scripts/deps.sh
quindra_install_deps

program="$here/build/release/src/app/quindra"
if [ ! -x "$program" ]; then
  echo "Building Quindra for the first time; this takes a few minutes."
fi
cmake --preset release >/dev/null
# Only what this script starts: the benchmarks, which a release build makes too, are left out.
cmake --build --preset release --target quindra quindra-sim
cd "$OLDPWD"

# "--demo" is the program's own: it starts the build's simulator as its child and opens
# examples/demo.qdra connected to it.
exec "$program" "$@"
