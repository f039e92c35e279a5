#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks formatting and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
quindra_install_deps

cmake --preset test
cmake --build --preset test

echo "Checking formatting"
find src tests bench -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run --Werror

ctest --preset test
