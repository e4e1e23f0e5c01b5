#!/usr/bin/env bash
# Makes the placeholder video clips (WebM: VP8 picture, Vorbis sound) and the small clips and sounds the engine
# tests play. Needs the ffmpeg command-line tool; the results are committed, so neither the build nor the tests
# need it. Run from anywhere: ./tools/make-placeholder-video/make-clips.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
game="$root/data/resources/Video"
tests="$root/tests/engine/data/resources"
mkdir -p "$game" "$tests/Video" "$tests/Sound"

# Same input, same bytes: no encoder version or creation time in the files.
ff() { ffmpeg -hide_banner -loglevel error -y "$@" -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1; }
webm=(-c:v libvpx -b:v 200k -deadline good -auto-alt-ref 0 -c:a libvorbis -q:a 0)

# The cutscene stand-in: 3 s of a moving test pattern with a tone.
ff -f lavfi -i "testsrc2=size=320x180:rate=24:duration=3" -f lavfi -i "sine=frequency=330:sample_rate=44100:duration=3" \
   "${webm[@]}" -ac 2 "$game/Placeholder.webm"

# The second clip of the placeholder cutscene: 2 s of colour bars with a lower tone.
ff -f lavfi -i "smptebars=size=320x180:rate=24:duration=2" -f lavfi -i "sine=frequency=220:sample_rate=44100:duration=2" \
   "${webm[@]}" -ac 2 "$game/Placeholder Bars.webm"

# Tests: 1 s of red, then 1 s of green, at 10 frames a second, with a mono tone.
ff -f lavfi -i "color=c=0xFF0000:size=64x36:rate=10:duration=1" -f lavfi -i "color=c=0x00FF00:size=64x36:rate=10:duration=1" \
   -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=2" \
   -filter_complex "[0:v][1:v]concat=n=2:v=1:a=0[v]" -map "[v]" -map 2:a "${webm[@]}" -ac 1 "$tests/Video/RedThenGreen.webm"

# Tests: half a second of 440 Hz as WAV (mono, 8 kHz) and as OGG (stereo, 22.05 kHz).
ff -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=0.5" -c:a pcm_s16le "$tests/Sound/Tone.wav"
ff -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=0.5" -ac 2 -c:a libvorbis -q:a 6 "$tests/Sound/Tone.ogg"
