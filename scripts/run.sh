#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up (see setup.sh), then start Ocellan from its program folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
exec "$here/build/bin/Ocellan" "$@"
