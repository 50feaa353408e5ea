#!/usr/bin/env bash
# Installs what building, running and testing the client needs on Debian 12,
# skipping what is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config lld
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc libgl-dev
    libsqlite3-dev libbenchmark-dev
    libxlsxwriter-dev libzip-dev libpugixml-dev
    unixodbc unixodbc-dev tdsodbc
    # A real ODBC driver and a server for it: the tests run the client's
    # server path through them (platform/test_OdbcDriver).
    odbc-postgresql postgresql
    clang
    fonts-wqy-zenhei
    poppler-utils
    qt6-webengine-dev qt6-pdf-dev qt6-charts-dev
    libgumbo-dev python3
    unrtf
    qt6-translations-l10n
)

# Installs those of the named packages that are missing.
install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        echo "Installing: ${missing[*]}"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

install_missing "${packages[@]}"
# The fuzzers' runtime (libFuzzer and the sanitizers) of the clang installed.
clang_major="$(clang -dumpversion | cut -d. -f1)"
install_missing "libclang-rt-${clang_major}-dev"
