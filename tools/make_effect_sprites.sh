#!/usr/bin/env bash
# Rasterises the effect sprites shared by every level (content/effects/*.svg) into assets/levels/common/.
set -euo pipefail
cd "$(dirname "$0")/.."
for svg in content/effects/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert "$svg" -o "assets/levels/common/$name.png"
done
