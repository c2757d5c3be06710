#!/usr/bin/env bash
# The dealing of grids beside qqwing's generator, each program alone on core 1:
#   bench/generation.sh [DOSSIER_BUILD] [N] [N_NIVEAU] [N_SEPARES]   (defaults: build, 500, N, 0)
# For Korvane: median, 90th percentile, worst and mean time per grid (korvane-tirage), first for
# unrated minimal grids (N), then for real deals of each level rated by the reasoning engine
# (N_NIVEAU each), each level beside qqwing's nearest level (Facile: simple, Moyen: easy,
# Difficile: intermediate, Expert: expert), and a line per level with Korvane's mean and median
# per dealt grid, qqwing's mean per grid and the ratio of the means (both processor time, one
# core, one run). For qqwing:
# the processor time of the whole run (user + system, so that other work on the core does not
# count) divided by N, what a dealt grid costs with the grids it threw away, and the median of
# the times it prints per grid (--timer: the grid kept only). With N_SEPARES, also the median
# and mean over that many runs of one grid each (each run's user + system time, less the
# median of as many runs of `qqwing --version`, the start of a process): a dealt grid's own
# median, comparable with Korvane's.
set -euo pipefail
build=${1:-build}
n=${2:-500}
n_niveau=${3:-$n}
n_separes=${4:-0}
sortie=$(mktemp)
trap 'rm -f "$sortie"' EXIT

taskset -c 1 "$build/bench/korvane-tirage" --nombre "$n" 2>&1
TIMEFORMAT='%3U %3S'
resume=$(mktemp)
trap 'rm -f "$sortie" "$resume"' EXIT
for paire in facile:simple moyen:easy difficile:intermediate expert:expert diabolique:; do
    ligne=$(taskset -c 1 "$build/bench/korvane-tirage" --niveau "${paire%%:*}" --nombre "$n_niveau" 2>&1)
    echo "$ligne"
    # "Expert, 500 grilles : médiane 1.05 ms, ... moyenne 1.80 ms par grille tirée ; ..."
    k_mediane=$(sed -n 's/.*médiane \([0-9.]*\) ms.*/\1/p' <<<"$ligne")
    k_moyenne=$(sed -n 's/.*moyenne \([0-9.]*\) ms.*/\1/p' <<<"$ligne")
    nom=${ligne%%,*}
    niveau=${paire#*:}
    if [ -z "$niveau" ]; then
        echo "$nom : Korvane moyenne $k_moyenne ms, médiane $k_mediane ms par grille tirée" >>"$resume"
        continue
    fi
    temps=$({ time taskset -c 1 qqwing --generate "$n" --difficulty "$niveau" --one-line \
        --timer >"$sortie"; } 2>&1)
    mediane=$(sed -n 's/^Time: \([0-9.]*\) milliseconds$/\1/p' "$sortie" | sort -g |
        awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    awk -v n="$n" -v t="$temps" -v m="$mediane" -v q="$niveau" 'BEGIN {
        split(t, c, " ")
        printf "qqwing %s : %.2f ms par grille (tout compris), médiane par grille gardée %.2f ms\n",
            q, (c[1] + c[2]) * 1000 / n, m }'
    awk -v n="$n" -v t="$temps" -v q="$niveau" -v nom="$nom" -v km="$k_moyenne" \
        -v kd="$k_mediane" 'BEGIN {
        split(t, c, " "); qm = (c[1] + c[2]) * 1000 / n
        printf "%s : Korvane moyenne %s ms, médiane %s ms par grille tirée ; qqwing %s " \
            "moyenne %.2f ms par grille ; moyenne ÷ moyenne %.3f\n", nom, km, kd, q, qm, km / qm }' >>"$resume"
done
echo "--- par niveau (temps processeur, un cœur) ---"
cat "$resume"
[ "$n_separes" -gt 0 ] || exit 0
# One process a grid: the processor time of each run, in ms, one per line.
par_processus() {
    for _ in $(seq "$n_separes"); do
        { time taskset -c 1 qqwing "$@" >/dev/null; } 2>&1
    done | awk '{ print ($1 + $2) * 1000 }' | sort -g
}
depart=$(par_processus --version | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
for niveau in simple easy intermediate expert; do
    par_processus --generate 1 --difficulty "$niveau" --one-line |
        awk -v d="$depart" -v q="$niveau" '{ v[NR] = $1 - d; s += $1 - d } END {
            printf "qqwing %s, une grille par processus : médiane %.2f ms, moyenne %.2f ms " \
                "(%d processus, départ %.1f ms déduit)\n", q, v[int((NR + 1) / 2)], s / NR, NR, d }'
done
