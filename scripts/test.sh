#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
# With QUENLOR_TEST_ODBC set to an ODBC connection string, the database tests
# run a second time against that SQL Server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
# The fuzz targets, sharing a bounded time (QUENLOR_FUZZ_SECONDS, 0 skips it).
fuzz_status=0
[ "${QUENLOR_FUZZ_SECONDS:-60}" = 0 ] || bash "$root/scripts/fuzz.sh" || fuzz_status=$?
cd "$root/build"
export QT_QPA_PLATFORM=offscreen
if [ -n "${QUENLOR_TEST_ODBC:-}" ]; then
    echo "Database tests on the SQL Server of QUENLOR_TEST_ODBC:"
    QUENLOR_TEST_ENGINE=odbc ctest --output-on-failure --timeout 600 -L database
else
    echo "Database tests run on SQLite only (set QUENLOR_TEST_ODBC to an ODBC connection string to run them on SQL Server too)."
fi
# Two more programs than processors: several spend much of their time waiting
# (a window settling, a second process or station), and on two processors the
# tests otherwise leave a third of the time unused.
ctest --output-on-failure --parallel "$(( $(nproc) + 2 ))" --timeout 600
exit "$fuzz_status"
