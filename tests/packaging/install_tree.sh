#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "cmake --install --strip" into a scratch root: exactly the expected files,
# real stripped programs in bin/, and the installed program runs from there.
set -euo pipefail
: "${OC_BUILD:?}" "${OC_SOURCE:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_tree FAILED: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$OC_BUILD" --prefix /usr --strip >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install"; }

(cd "$work/root/usr" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$work/got.txt"
grep -v '^#' "$OC_SOURCE/tests/packaging/install-files.txt" | LC_ALL=C sort >"$work/want.txt"
diff -u "$work/want.txt" "$work/got.txt" || fail "the install tree is not the expected one"

for prog in ocellan picturade; do
    f="$work/root/usr/bin/$prog"
    [ -f "$f" ] && [ ! -L "$f" ] && [ -x "$f" ] || fail "bin/$prog is not a real executable"
    if command -v file >/dev/null; then
        file -b "$f" | grep -q ', stripped' || fail "bin/$prog is not stripped: $(file -b "$f")"
    fi
done
# The HEIC / AVIF reader lies in the private plugin folder the installed
# programs add (bin/../lib/ocellan), stripped, and reads from there.
plugin="$work/root/usr/lib/ocellan/imageformats/libocheif.so"
if command -v file >/dev/null; then
    file -b "$plugin" | grep -q ', stripped' || fail "the HEIF reader is not stripped: $(file -b "$plugin")"
fi
convert -size 64x48 'xc:#00ff00' -depth 8 "$work/green.heic" || fail "ImageMagick wrote no HEIC"
out=$(QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$work/root/usr/lib/ocellan" "$OC_BUILD/tests/imageprobe" "$work/green.heic" size)
[ "$out" = "64 48" ] || fail "the installed HEIF reader read: $out"
# The build-tree program is the unstripped one; the installed one is the same program.
[ "$(stat -c %s "$work/root/usr/bin/ocellan")" -lt "$(stat -c %s "$OC_BUILD/bin/Ocellan")" ] ||
    fail "the installed ocellan is no smaller than the build's"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/ocellan" --version)
[ "$out" = "Ocellan $OC_VERSION" ] || fail "installed ocellan --version said: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/picturade" --version)
[ "$out" = "Picturade $OC_VERSION" ] || fail "installed picturade --version said: $out"
echo "install_tree: ok"
