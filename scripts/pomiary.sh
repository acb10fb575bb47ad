#!/usr/bin/env bash
# Builds the benchmark programs in Release and prints one table of the ratios that matter.
# Start-up is timed under Xvfb from the start of the process to its first window on screen,
# for the program and for a bare Qt WebEngine window started the same way (best of 5 each).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/zaleznosci.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target orvello pusta_przegladarka bench_projekt \
    bench_rysowanie bench_punkty bench_raport >/dev/null
b=build/release/tests
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR

projekt=$("$b/bench_projekt")
rysowanie=$("$b/bench_rysowanie")
punkty=$("$b/bench_punkty")
raport=$("$b/bench_raport")

# Milliseconds from starting a program until a visible window of its WM class is mapped, best
# of 5; run inside one Xvfb session for both programs.
pomiar_startu=$(mktemp)
trap 'rm -rf "$pomiar_startu" "$XDG_RUNTIME_DIR"' EXIT
cat >"$pomiar_startu" <<'SKRYPT'
start() {
    local klasa=$1 najlepszy=999999
    shift
    for _ in 1 2 3 4 5; do
        local dom t0 t1 pid
        dom=$(mktemp -d)
        t0=$(date +%s%N)
        env -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$dom" XDG_RUNTIME_DIR="$dom" "$@" \
            >/dev/null 2>&1 &
        pid=$!
        xdotool search --sync --onlyvisible --classname "$klasa" >/dev/null
        t1=$(date +%s%N)
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        rm -rf "$dom"
        local ms=$(((t1 - t0) / 1000000))
        [ "$ms" -lt "$najlepszy" ] && najlepszy=$ms
    done
    echo "$najlepszy"
}
echo "$(start orvello "$1") $(start pusta_przegladarka "$2")"
SKRYPT
starty=$(xvfb-run -a -s "-screen 0 1600x1000x24" bash "$pomiar_startu" \
    build/release/src/orvello "$b/pusta_przegladarka")
startProgramu=${starty% *}
startPustej=${starty#* }

wiersz() { printf '%-52s %12s %12s %8s\n' "$@"; }
iloraz() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
pole() { awk -v w="$2" -v k="$3" '$1 == w { print $k }' <<<"$1"; }

echo
wiersz "what" "measured" "against" "ratio"
wiersz "----" "--------" "-------" "-----"
o=$(grep '^decode PNG' <<<"$projekt")
wiersz "open 4000x3000 project / PNG decode (ms)" "$(awk '{print $7}' <<<"$o")" \
    "$(awk '{print $3}' <<<"$o")" "$(awk '{print $10}' <<<"$o")"
z=$(grep '^encode PNG' <<<"$projekt")
wiersz "save 4000x3000 project / PNG encode (ms)" "$(awk '{print $7}' <<<"$z")" \
    "$(awk '{print $3}' <<<"$z")" "$(awk '{print $10}' <<<"$z")"
r=$(grep '^background alone' <<<"$rysowanie")
wiersz "render 1,000 points / bare sheet (ms)" "$(awk '{print $7}' <<<"$r")" \
    "$(awk '{print $3}' <<<"$r")" "$(awk '{print $10}' <<<"$r")"
for n in 1000 10000; do
    suma=$(awk -v n="$n" '$1 == n { printf "%.1f", $2 + $3 + $4 + $5 + $6 }' <<<"$punkty")
    eval "punkty$n=$suma"
done
wiersz "points load+sort+save, 10,000 / 1,000 (ms)" "$punkty10000" "$punkty1000" \
    "$(iloraz "$punkty10000" "$punkty1000")"
x1=$(pole "$raport" 1000 3)
x10=$(pole "$raport" 10000 3)
wiersz "workbook .xls writing, 10,000 / 1,000 points (ms)" "$x10" "$x1" "$(iloraz "$x10" "$x1")"
y1=$(pole "$raport" 1000 5)
y10=$(pole "$raport" 10000 5)
wiersz "workbook .xlsx writing, 10,000 / 1,000 points (ms)" "$y10" "$y1" "$(iloraz "$y10" "$y1")"
wiersz "start-up to the main window / bare browser (ms)" "$startProgramu" "$startPustej" \
    "$(iloraz "$startProgramu" "$startPustej")"
echo
echo "Growth ratios (10,000 / 1,000) near 10 mean linear growth."
