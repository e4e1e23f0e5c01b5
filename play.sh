#!/usr/bin/env bash
# Installs what the game needs, builds it (release) and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tessaloom
exec build/release/app/tessaloom "$@"
