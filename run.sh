#!/usr/bin/env bash
# Installs what is missing, builds the release version and starts Quindra.
# Arguments are passed on: ./run.sh [project.qdra] [-fullscreen] [-fullwindow] [-runmode] [-connect]
# ./run.sh --demo starts the device simulator and opens examples/demo.qdra connected to it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
source scripts/deps.sh
quindra_install_deps

cmake --preset release >/dev/null
cmake --build --preset release
cd "$OLDPWD"

if [[ "${1:-}" == "--demo" ]]; then
  shift
  # The simulator sends from port 15006 to the demo's UDP interface on 127.0.0.1:15005.
  "$here/build/release/tools/quindra-sim" --udp 127.0.0.1:15005 --from 15006 &
  sim=$!
  trap 'kill "$sim" 2>/dev/null || true' EXIT
  "$here/build/release/src/app/quindra" "$here/examples/demo.qdra" -connect "$@"
  exit $?
fi
exec "$here/build/release/src/app/quindra" "$@"
