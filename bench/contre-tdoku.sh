#!/usr/bin/env bash
# Korvane's count against tdoku's on the same puzzles, both in their own process, pinned to the
# same core, in turn, several rounds (the machine is shared: a single run says little).
#   bench/contre-tdoku.sh MESURE_TDOKU [ROUNDS [SET...]]
# MESURE_TDOKU is the yardstick's timing program, built outside the repository
# (../shared/yardsticks/tdoku/build.sh OUTDIR prints its path). Default sets: the 571 17-clue
# puzzles, the 375 hardest, the grids of dix-sept-moins-un with at most 1,000 solutions and
# ../shared/bench/multi-17minus.txt; default 5 rounds. KORVANE_MESURE names another build of
# korvane-mesure (default build/bench/korvane-mesure), CPU the core (default 1).
#
# Per set: the counts checked puzzle by puzzle; the time ratio (median over the rounds of
# Korvane's total ÷ tdoku's total of the same round, its range, and the ratio of the sums of each
# puzzle's best time over the rounds, which the machine's other work disturbs least); the tree ratio (Korvane's nodes ÷ tdoku's
# 1 + 2 × guesses, a guess being tried both ways); the worst puzzle (highest ratio of the best
# times over the rounds), and how many puzzles take over 2 and 3 times tdoku's best time, then
# those over 3 times: line, ratio, Korvane's nodes / tdoku's tree.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
tdoku=${1:?usage: bench/contre-tdoku.sh MESURE_TDOKU [ROUNDS [SET...]]}
tours=${2:-5}
shift $(($# < 2 ? $# : 2))
mesure=${KORVANE_MESURE:-$racine/build/bench/korvane-mesure}
coeur=${CPU:-1}
[ -x "$mesure" ] || { echo "construire d'abord : cmake --build build --target korvane-mesure" >&2; exit 2; }

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
if (($# == 0)); then
    paste -d ' ' "$racine/bench/dix-sept-moins-un.counts" "$racine/bench/dix-sept-moins-un.txt" |
        awk '$1 <= 1000 { print $2 }' >"$travail/dix-sept-moins-un-1000.txt"
    set -- "$racine/bench/dix-sept-571.txt" "$racine/bench/difficiles-375.txt" \
        "$travail/dix-sept-moins-un-1000.txt" "$racine/../shared/bench/multi-17minus.txt"
fi

printf '%s\n' "charge au départ : $(cut -d ' ' -f 1-3 /proc/loadavg)"
for jeu in "$@"; do
    for ((t = 1; t <= tours; ++t)); do
        taskset -c "$coeur" "$mesure" --detail "$jeu" >"$travail/k$t" 2>/dev/null
        taskset -c "$coeur" "$tdoku" "$jeu" >"$travail/t$t" 2>/dev/null
    done
    # Columns of each round: Korvane's count, ns, nodes, then tdoku's count, ns, guesses.
    for ((t = 1; t <= tours; ++t)); do paste -d ' ' "$travail/k$t" "$travail/t$t"; done |
        awk -v jeu="$(basename "$jeu")" -v tours="$tours" -v n="$(wc -l <"$travail/k1")" '
        {
            i = (NR - 1) % n + 1; t = int((NR - 1) / n) + 1
            if ($1 != $4) faux++
            kt[t] += $2; tt[t] += $5
            if (t == 1 || $2 < kb[i]) kb[i] = $2
            if (t == 1 || $5 < tb[i]) tb[i] = $5
            if (t == 1) { kn += $3; tn += 1 + 2 * $6; noeuds[i] = $3; essais[i] = $6 }
        }
        END {
            for (t = 1; t <= tours; ++t) { # sorted by insertion (mawk has no sort)
                q = kt[t] / tt[t]
                for (u = t; u > 1 && r[u - 1] > q; --u) r[u] = r[u - 1]
                r[u] = q
            }
            mediane = tours % 2 ? r[(tours + 1) / 2] : (r[tours / 2] + r[tours / 2 + 1]) / 2
            for (i = 1; i <= n; ++i) {
                kmin += kb[i]; tmin += tb[i]
                q = kb[i] / tb[i]
                if (q > pire) { pire = q; ligne = i }
                if (q > 2) deux++
                if (q > 3) { trois++; liste = liste sprintf(" %d (%.1f ; %d/%d)", i, q, noeuds[i], 1 + 2 * essais[i]) }
            }
            printf "%s : %d grilles, comptes %s ; temps %.3f (tours %.3f à %.3f ; meilleurs %.3f) ;",
                   jeu, n, faux ? faux " FAUX" : "égaux", mediane, r[1], r[tours], kmin / tmin
            printf " arbre %.3f ;", kn / tn
            printf " pire ligne %d : %.2f (%.1f us contre %.1f us, %d noeuds contre 1 + 2 x %d) ;",
                   ligne, pire, kb[ligne] / 1000, tb[ligne] / 1000, noeuds[ligne], essais[ligne]
            printf " > 2 x : %d, > 3 x : %d\n", deux, trois
            if (trois) printf "  > 3 x, ligne (rapport ; noeuds/arbre de tdoku) :%s\n", liste
        }'
done
printf '%s\n' "charge à la fin : $(cut -d ' ' -f 1-3 /proc/loadavg)"
