#!/usr/bin/env bash
# Builds the benchmark programs in Release and prints one table of the figures that matter: each
# step beside what it cannot do without (a PNG decode, a blit, writing bytes), and the steps of a
# 100,000-point project, so that a step growing faster than linear shows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/zaleznosci.sh >/dev/null
cmake --preset release -DORVELLO_TESTY=ON >/dev/null
cmake --build --preset release -j"$(nproc)" --target orvello pusta_przegladarka bench_projekt \
    bench_rysowanie bench_punkty bench_raport >/dev/null
b=build/release/tests
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

projekt=$("$b/bench_projekt")
rysowanie=$("$b/bench_rysowanie")
punkty=$("$b/bench_punkty")
raport=$("$b/bench_raport")
# Start-up: the X server's map event of each program's first window, 7 alternating pairs.
start=$(bash scripts/pomiar_startu.sh build/release/src/orvello "$b/pusta_przegladarka" | tail -n 1)

wiersz() { printf '%-56s %12s %12s %8s\n' "$@"; }
iloraz() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
# Field k of the line of `tekst` that begins with `poczatek`.
pole() { awk -v w="$2" -v k="$3" 'index($0, w) == 1 { print $k; exit }' <<<"$1"; }
# Field k of the table row whose first field is `n`.
komorka() { awk -v n="$2" -v k="$3" '$1 == n { print $k; exit }' <<<"$1"; }

echo
wiersz "what" "measured" "against" "ratio"
wiersz "----" "--------" "-------" "-----"
wiersz "start-up to the main window / bare browser, median (ms)" \
    "$(awk '{print $3}' <<<"$start")" "$(awk '{print $4}' <<<"$start")" \
    "$(awk '{print $6}' <<<"$start")"
wiersz "  spread of 7 runs: program / bare browser (ms)" "$(awk '{print $8}' <<<"$start")" \
    "$(awk '{print $9}' <<<"$start")" ""
wiersz "open 4000x3000 project / PNG decode (ms)" "$(pole "$projekt" "decode PNG" 7)" \
    "$(pole "$projekt" "decode PNG" 3)" "$(pole "$projekt" "decode PNG" 10)"
wiersz "save 4000x3000 project, new picture / PNG encode (ms)" "$(pole "$projekt" "encode PNG" 7)" \
    "$(pole "$projekt" "encode PNG" 3)" "$(pole "$projekt" "encode PNG" 10)"
wiersz "save unchanged picture / its bytes as hex text (ms)" \
    "$(pole "$projekt" "save unchanged" 3)" "$(pole "$projekt" "save unchanged" 7)" \
    "$(pole "$projekt" "save unchanged" 10)"
wiersz "render 1,000 points as the window does / bare sheet (ms)" \
    "$(pole "$rysowanie" "background alone" 7)" "$(pole "$rysowanie" "background alone" 3)" \
    "$(pole "$rysowanie" "background alone" 10)"
wiersz "  the first render of a sheet (capture, crop, open) (ms)" \
    "$(pole "$rysowanie" "first render" 6)" "$(pole "$rysowanie" "background alone" 3)" \
    "$(pole "$rysowanie" "first render" 9)"
wiersz "render 1,000 points into a new picture (ms)" \
    "$(pole "$rysowanie" "render into a new picture" 6)" "" ""
m=$(grep '^memory per row xls' <<<"$raport" || true)
wiersz "workbook memory per row, .xls / .xlsx (KB)" "$(awk '{print $5}' <<<"$m")" \
    "$(awk '{print $8}' <<<"$m")" ""
for n in 1000 10000 100000; do
    suma=$(awk -v n="$n" '$1 == n { printf "%.1f", $2 + $3 + $4 + $5 + $6 }' <<<"$punkty")
    eval "punkty$n=\${suma:-0}"
done
wiersz "points load+sort+number+save, 10,000 / 1,000 (ms)" "$punkty10000" "$punkty1000" \
    "$(iloraz "$punkty10000" "$punkty1000")"
wiersz "points load+sort+number+save, 100,000 / 10,000 (ms)" "$punkty100000" "$punkty10000" \
    "$(iloraz "$punkty100000" "$punkty10000")"
for k in 2 3 5; do
    eval "r$k=(\"$(komorka "$raport" 1000 $k)\" \"$(komorka "$raport" 10000 $k)\" \"$(komorka "$raport" 100000 $k)\")"
done
wiersz "workbook building, 10,000 / 1,000 points (ms)" "${r2[1]}" "${r2[0]}" "$(iloraz "${r2[1]}" "${r2[0]}")"
wiersz "workbook building, 100,000 / 10,000 points (ms)" "${r2[2]}" "${r2[1]}" "$(iloraz "${r2[2]}" "${r2[1]}")"
wiersz "workbook .xls writing, 10,000 / 1,000 points (ms)" "${r3[1]}" "${r3[0]}" "$(iloraz "${r3[1]}" "${r3[0]}")"
wiersz "workbook .xlsx writing, 10,000 / 1,000 points (ms)" "${r5[1]}" "${r5[0]}" "$(iloraz "${r5[1]}" "${r5[0]}")"
wiersz "workbook .xlsx writing, 100,000 / 10,000 points (ms)" "${r5[2]}" "${r5[1]}" "$(iloraz "${r5[2]}" "${r5[1]}")"
wiersz "render 100,000 points on 360 azimuths (ms)" \
    "$(pole "$rysowanie" "render 100000 points" 7)" "" ""
echo
echo "Growth ratios near 10 mean linear growth. The .xls format holds at most 65,536 rows:"
echo "its 100,000-point row says so in the benchmark's own output:"
grep -E '^ *100000 ' <<<"$raport" || true
