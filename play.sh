#!/usr/bin/env bash
# Installs what the game needs, builds it (release) and starts it in a window. Extra arguments go to the game,
# which runs in the folder this was called from, so relative paths (--screenshot shot.png) land there.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
(
  cd "$root"
  bash tools/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target tessaloom
)
exec "$root/build/release/app/tessaloom" "$@"
