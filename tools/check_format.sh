#!/usr/bin/env bash
# Fails when a tracked C++ file is not laid out as .clang-format says (`clang-format -i` mends it).
set -euo pipefail
cd "$(dirname "$0")/.."
# The layout differs between clang-format releases; the tree is formatted with 14, Debian 12's.
tool=$(command -v clang-format-14 || command -v clang-format)
git ls-files -z '*.cpp' '*.h' | xargs -0 "$tool" --dry-run --Werror
echo "format: $(git ls-files '*.cpp' '*.h' | wc -l) files laid out as .clang-format says ($("$tool" --version | head -1))"
