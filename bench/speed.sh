#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every figure of the interface's speed in one run, each benchmark printing
# its ratios against a reference measured in the same run, with the cores it
# may use and the machine's load beside it:
#   - a key in File1 to its picture painted, idle and during a cold
#     LoadThumbs, on every core and on two; peak memory of a cold LoadThumbs
#     over 200 HEIC photos without thumbnails;
#   - a strip row's cost, cold and warm, at 100 to 40,000 small rows, against
#     the same decodes and cache reads on every core;
#   - both programs' start-up to their painted window against a bare window
#     with a menu bar, from a small folder and from one of 100,000 files;
#   - Dir1 to File1 painted at 10,000 and 100,000 files against readdir plus
#     the natural sort.
#
#   bench/speed.sh [BUILD]        (BUILD defaults to ./build)
# Run it under taskset (taskset -c 0,1 bench/speed.sh) for a two-core figure.
set -eu
build=${1:-build}
bench="$build/bench"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

step() {
    echo
    echo "== $1"
    echo "   cores usable: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
}

step "key to picture, and HEIC memory"
"$bench/bench_interface"
step "strip rows against the floor on every core"
"$bench/bench_thumbstrip" --rows-only
step "Ocellan start-up and Dir1 to File1"
"$bench/bench_viewer" --listing
step "Picturade start-up"
"$bench/bench_picturade" --startup
echo
echo "   load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
