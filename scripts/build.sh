#!/usr/bin/env bash
# Configures and builds the client, its tests and benchmarks into build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Warnings fail the build (QUENLOR_WERROR=OFF in the environment allows them).
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUENLOR_WERROR="${QUENLOR_WERROR:-ON}" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" "$@"
