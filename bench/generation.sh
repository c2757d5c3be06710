#!/usr/bin/env bash
# The dealing of grids beside qqwing's generator, each program alone on core 1:
#   bench/generation.sh [DOSSIER_BUILD] [N] [N_NIVEAU]   (defaults: build, 500, N)
# For Korvane: median, 90th percentile and worst time per grid (korvane-tirage), first for
# unrated minimal grids (N), then for real deals of each level rated by the reasoning engine
# (N_NIVEAU each), each level beside qqwing's nearest level (Facile: simple, Moyen: easy,
# Difficile: intermediate, Expert and Diabolique: expert). For qqwing:
# the processor time of the whole run (user + system, so that other work on the core does not
# count) divided by N, what a dealt grid costs with the grids it threw away, and the median of
# the times it prints per grid (--timer: the grid kept only).
set -euo pipefail
build=${1:-build}
n=${2:-500}
n_niveau=${3:-$n}
sortie=$(mktemp)
trap 'rm -f "$sortie"' EXIT

taskset -c 1 "$build/bench/korvane-tirage" --nombre "$n" 2>&1
TIMEFORMAT='%3U %3S'
for paire in facile:simple moyen:easy difficile:intermediate expert:expert diabolique:; do
    taskset -c 1 "$build/bench/korvane-tirage" --niveau "${paire%%:*}" --nombre "$n_niveau" 2>&1
    niveau=${paire#*:}
    [ -n "$niveau" ] || continue
    temps=$({ time taskset -c 1 qqwing --generate "$n" --difficulty "$niveau" --one-line \
        --timer >"$sortie"; } 2>&1)
    mediane=$(sed -n 's/^Time: \([0-9.]*\) milliseconds$/\1/p' "$sortie" | sort -g |
        awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    awk -v n="$n" -v t="$temps" -v m="$mediane" -v q="$niveau" 'BEGIN {
        split(t, c, " ")
        printf "qqwing %s : %.2f ms par grille (tout compris), médiane par grille gardée %.2f ms\n",
            q, (c[1] + c[2]) * 1000 / n, m }'
done
