#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds (30 by
# default) on a copy of its seed corpus in tests/fuzz/korpus/<target>. A crash leaves its input
# in build/fuzz/crash-* and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
sekundy=${1:-30}
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
for cel in build/fuzz/tests/fuzz/fuzz_*; do
    [ -f "$cel" ] && [ -x "$cel" ] || continue
    nazwa=$(basename "$cel")
    korpus=build/fuzz/korpus/${nazwa#fuzz_}
    mkdir -p "$korpus"
    cp -n tests/fuzz/korpus/"${nazwa#fuzz_}"/* "$korpus"/ 2>/dev/null || true
    echo "== $nazwa, $sekundy s"
    kod=0
    # The workbook reader goes through libgsf: full allocation stacks let the suppression see
    # which leaks are libgsf's (slower, so only there).
    asan=""
    [ "$nazwa" = fuzz_szablon ] && asan="fast_unwind_on_malloc=0"
    # The words of the format (sections, keys, chunk names) where the target has a dictionary.
    slownik=()
    [ -f tests/fuzz/korpus/"${nazwa#fuzz_}".dict ] && slownik=(-dict=tests/fuzz/korpus/"${nazwa#fuzz_}".dict)
    ASAN_OPTIONS="$asan" "$cel" -max_total_time="$sekundy" -rss_limit_mb=2048 -artifact_prefix=build/fuzz/ \
        "${slownik[@]}" "$korpus" >"build/fuzz/$nazwa.log" 2>&1 &
    pid=$!
    wait "$pid" || kod=$?
    grep -E "DONE|ERROR|SUMMARY|Done [0-9]+ runs" "build/fuzz/$nazwa.log" || true
    if [ "$kod" -ne 0 ]; then
        tail -40 "build/fuzz/$nazwa.log"
        exit "$kod"
    fi
    # The targets that need a file on disk remove it after each input.
    pozostale=$(find /dev/shm "${TMPDIR:-/tmp}" -maxdepth 1 -name "orvello-fuzz-$pid*" 2>/dev/null)
    if [ -n "$pozostale" ]; then
        echo "$nazwa left files behind: $pozostale"
        rm -f $pozostale
        exit 1
    fi
done
