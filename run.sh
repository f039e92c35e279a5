#!/usr/bin/env bash
# Installs what is missing, builds the release version and starts Quindra.
# Arguments are passed on: ./run.sh [project.qdra] [-fullscreen] [-fullwindow] [-runmode] [-connect]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
source scripts/deps.sh
quindra_install_deps

cmake --preset release >/dev/null
cmake --build --preset release
cd "$OLDPWD"
exec "$here/build/release/src/app/quindra" "$@"
