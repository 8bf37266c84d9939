#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up (see setup.sh), then every test: unit tests offscreen, end-to-end
# runs of the real programs under Xvfb.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
build_dir="$here/build"
[ "${SANITIZE:-0}" = 1 ] && build_dir="$here/build-asan"
ctest --test-dir "$build_dir" --output-on-failure -j"$jobs" "$@"
