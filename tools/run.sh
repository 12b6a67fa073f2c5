#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game (arguments go to pomko).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
exec ./build/release/app/pomko "$@"
