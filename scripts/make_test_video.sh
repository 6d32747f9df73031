#!/usr/bin/env bash
# Writes tests/support/media/short.webm, the short VP8 video that the web view's tests play: three
# seconds of 160×90 frames at 10 per second, a bar moving across a grey field. Needs vpxenc
# (Debian's vpx-tools); the result is committed, so neither the build nor the tests need it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
python3 - <<'PY' | vpxenc --codec=vp8 --webm --good --target-bitrate=40 --quiet \
    -o "$root/tests/support/media/short.webm" -
import sys
width, height, frames = 160, 90, 30
out = sys.stdout.buffer
out.write(b"YUV4MPEG2 W%d H%d F10:1 Ip A1:1 C420jpeg\n" % (width, height))
for frame in range(frames):
    out.write(b"FRAME\n")
    bar = frame * width // frames
    out.write(bytes(235 if bar <= x < bar + 16 else 96 for y in range(height) for x in range(width)))
    out.write(bytes([128]) * (2 * (width // 2) * (height // 2)))
PY
