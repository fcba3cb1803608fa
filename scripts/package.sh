#!/usr/bin/env bash
# Builds the Debian package build/kov-q730_<version>_<arch>.deb and checks it with lintian.
# The executables carry Debian's hardening flags (cmake/Hardening.cmake); lintian's notes
# about missing ones fail the script like its errors.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh package
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOV_HARDEN=ON >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target kov-q730 kovctl kov-sim
rm -f build/kov-q730_*.deb
(cd build && cpack -G DEB >/dev/null)
debs=(build/kov-q730_*.deb)
deb=${debs[0]}
echo "Built $deb"
# Errors fail the script; warnings and notes are shown.
report=$(lintian --fail-on error --display-info "$deb") || { echo "$report"; exit 1; }
[ -z "$report" ] || echo "$report"
if grep -q 'hardening-' <<<"$report"; then
    echo "package.sh: executables without the hardening flags (see above)" >&2
    exit 1
fi
