#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# as_nobody.sh PROGRAM ARGS...: runs PROGRAM as the user nobody when started
# as root (the superuser reads every file, so a test of unreadable files
# proves nothing as root), else as it is. Exits 77 (skipped) when nobody may
# not run it, as in a build folder under /root.
set -euo pipefail
[ "$(id -u)" = 0 ] || exec "$@"
command -v setpriv >/dev/null || { echo "as_nobody: no setpriv, skipped"; exit 77; }
run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
"${run[@]}" test -x "$1" || { echo "as_nobody: nobody cannot run $1 here, skipped"; exit 77; }
exec "${run[@]}" "$@"
