#!/usr/bin/env bash
# Installs what is missing, builds the client and starts it on the embedded
# database (or on the server the settings name). Arguments go to the client.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target quenlor
exec "$root/build/quenlor" "$@"
