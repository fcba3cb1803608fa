#!/usr/bin/env bash
# Installs what is missing, builds everything into build/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh

# Every shell script of the tree, whether this run starts it or not: bash's syntax check
# and shellcheck, so that a broken script fails here, before anything is built.
shopt -s globstar nullglob
shell_scripts=(scripts/*.sh test.sh run.sh .ci/run tests/**/*.sh)
for script in "${shell_scripts[@]}"; do
    bash -n "$script"
done
shellcheck "${shell_scripts[@]}"
shopt -u globstar nullglob

# Includes only run down the layers (ui -> app -> core) and never against the
# dependencies each folder declares; a wrong one is named here before anything is built.
scripts/check-layers.sh

jobs=$(nproc 2>/dev/null || echo 2)
# Line tables only (-g1): backtraces still name file and line, and the many test and benchmark
# executables compile and link in far less time than with full debug information.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOV_WERROR=ON \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

# The threaded core (records, state saver, command log, link lock, the line's traffic) once
# more under ThreadSanitizer, so a data race between the editor and the saver cannot come back.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOV_SANITIZE=thread \
      -DKOV_WITH_UI=OFF -DKOV_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target kov_thread_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/tests/kov_thread_tests \
    --gtest_brief=1 --gtest_filter='StateSaver*:CardRecords*:CommandLog*:AutoResetEvent*:Exchange*:LineTraffic*:TrafficHistory*'

# The core's unit tests and the fuzz corpora (tests/fuzz/) once more under AddressSanitizer
# and UndefinedBehaviorSanitizer: the first memory fault or undefined behaviour fails the run.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOV_SANITIZE=address,undefined \
      -DKOV_WITH_UI=OFF -DKOV_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs" --target kov_unit_tests kov_fuzz_targets
export ASAN_OPTIONS="halt_on_error=1 detect_leaks=1" UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"
(cd build-asan/tests && ./kov_unit_tests --gtest_brief=1)  # from where ctest runs them
ctest --test-dir build-asan -L fuzz --output-on-failure -j "$jobs"
