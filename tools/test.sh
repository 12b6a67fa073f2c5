#!/usr/bin/env bash
# Installs what is missing, checks the layout and the include layers, builds with warnings as errors, and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/check_format.sh
python3 tools/check_layers.py
cmake --preset debug -DPOMKO_WERROR=ON
cmake --build --preset debug -j "$(nproc)"
ctest --preset debug -j "$(nproc)"
