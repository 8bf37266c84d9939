#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# in_mount_namespace.sh COMMAND...: runs COMMAND as the root of a user
# namespace with a mount namespace of its own, where it may mount and unmount
# without touching the machine's mounts or needing privileges. Exits 77
# (skipped) on a system that allows no such namespace.
set -euo pipefail
if ! unshare --user --map-root-user --mount --propagation private true 2>/dev/null; then
    echo "in_mount_namespace: this system allows no user and mount namespace" >&2
    exit 77
fi
export OC_OWN_MOUNT_NAMESPACE=1
exec unshare --user --map-root-user --mount --propagation private "$@"
