#!/usr/bin/env bash
# Runs a command as on a machine where one installed QML module is missing:
# in a private mount namespace an empty folder is mounted over the module's
# folder, so only this command stops seeing it.
# Usage: withoutQmlModule.sh <module folder> <command> [arguments]
set -euo pipefail
module=$1
shift
[ -d "$module" ] || { echo "no QML module folder $module to hide" >&2; exit 1; }
# -r maps the caller to root in a user namespace of its own, for a caller
# that is not root; root itself needs no mapping.
flags=(--mount --propagation private)
[ "$(id -u)" -eq 0 ] || flags+=(--map-root-user)
exec unshare "${flags[@]}" -- bash -c 'mount -t tmpfs -o ro,size=1k varnel-hidden "$1" && shift && exec "$@"' \
  hide "$module" "$@"
