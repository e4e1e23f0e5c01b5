#!/usr/bin/env bash
# Draws every picture of the art (tools/art/draw.py) and writes docs/art/ anew: a contact sheet of each folder
# of pictures and screenshots of the demo scenes, drawn by the game's own renderer.
#   tools/art/refresh.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
python3 tools/art/draw.py
cmake --preset debug >/dev/null
cmake --build --preset debug --target artsheet -j 8 >/dev/null
rm -rf docs/art
mkdir -p docs/art
build/debug/tools/artsheet/artsheet "$root" "$root/docs/art"
