#!/usr/bin/env bash
# Installs what the build needs, builds everything (debug) and runs all tests headless.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug
