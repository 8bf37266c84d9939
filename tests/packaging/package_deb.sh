#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack builds it, lintian finds no error in it, and
# unpacked into a scratch root it holds the programs, launchers, icons,
# metainfo, manual pages and copyright, and its ocellan runs.
# Exits 77 (skipped) when the Debian packaging tools are not installed.
set -euo pipefail
: "${OC_BUILD:?}" "${OC_VERSION:?}"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "package_deb: no $tool, skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_deb FAILED: $*" >&2; exit 1; }

(cd "$OC_BUILD" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
arch=$(dpkg --print-architecture)
deb="$work/out/ocellan_${OC_VERSION}_${arch}.deb"
[ -f "$deb" ] || { ls "$work/out" >&2; fail "no ocellan_${OC_VERSION}_${arch}.deb"; }

depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6multimedia6 libc6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
    qt6-qpa-plugins qt6-wayland qt6-image-formats-plugins fonts-liberation libheif1 libraw20 libjxl0.7 libavif15 \
    libqt6dbus6 libxcb-screensaver0; do
    grep -qw -- "$need" <<<"$depends" || fail "Depends lacks $need: $depends"
done
# The faces the layouts were checked with, not a choice among fonts.
grep -q '|' <<<"$depends" && fail "Depends offers alternatives: $depends"

if command -v lintian >/dev/null; then
    # lintian refuses nothing as root, but says so on stderr.
    lintian --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>/dev/null || true
    if grep -q '^E: ' "$work/lintian.txt"; then
        cat "$work/lintian.txt" >&2
        fail "lintian reports errors"
    fi
    grep -q . "$work/lintian.txt" && { echo "lintian says:"; cat "$work/lintian.txt"; }
else
    echo "package_deb: no lintian, its check skipped"
fi

dpkg -x "$deb" "$work/root"
for f in usr/bin/ocellan usr/bin/picturade usr/lib/ocellan/imageformats/libocheif.so \
    usr/lib/ocellan/imageformats/libocraw.so usr/lib/ocellan/imageformats/libocjxl.so \
    usr/share/applications/org.ocellan.Ocellan.desktop \
    usr/share/applications/org.ocellan.Picturade.desktop \
    usr/share/icons/hicolor/scalable/apps/org.ocellan.Ocellan.svg \
    usr/share/icons/hicolor/48x48/apps/org.ocellan.Ocellan.png \
    usr/share/icons/hicolor/scalable/apps/org.ocellan.Picturade.svg \
    usr/share/icons/hicolor/48x48/apps/org.ocellan.Picturade.png \
    usr/share/metainfo/org.ocellan.Ocellan.metainfo.xml \
    usr/share/metainfo/org.ocellan.Picturade.metainfo.xml \
    usr/share/man/man1/ocellan.1.gz usr/share/man/man1/picturade.1.gz \
    usr/share/doc/ocellan/copyright \
    usr/share/ocellan/Help.htm usr/share/ocellan/images/Lab.jpg; do
    [ -f "$work/root/$f" ] || fail "the package lacks /$f"
done
if command -v file >/dev/null; then
    file -b "$work/root/usr/bin/ocellan" | grep -q ', stripped' || fail "ocellan in the package is not stripped"
fi
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/ocellan" --version)
[ "$out" = "Ocellan $OC_VERSION" ] || fail "the package's ocellan --version said: $out"
echo "package_deb: ok ($(basename "$deb"), $(stat -c %s "$deb") bytes)"
