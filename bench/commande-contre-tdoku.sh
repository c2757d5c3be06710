#!/usr/bin/env bash
# The whole command-line run against tdoku's: `korvane-solve --count` and tdoku's timing program
# on the same file of puzzles, each its own process from start to end (reading, counting,
# printing), pinned to the same core, in turn, several rounds.
#   bench/commande-contre-tdoku.sh MESURE_TDOKU [ROUNDS [FILE]]
# MESURE_TDOKU is the yardstick's timing program, built outside the repository
# (../shared/yardsticks/tdoku/build.sh OUTDIR prints its path). Default FILE: the 571 17-clue
# puzzles repeated to 49,158 lines (as many as the public list), made in a temporary folder;
# default 9 rounds. KORVANE_SOLVE names another build of korvane-solve (default
# build/tools/korvane-solve), CPU the core (default 1).
#
# Per round: Korvane's and tdoku's processor time (user + system) and wall time, in seconds.
# Then the medians of the ratios Korvane ÷ tdoku of the same round, and their range: the
# processor time is the figure to read on a shared machine (the wall time counts the waits for
# the core). Both outputs are checked to give the same counts, line by line.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
tdoku=${1:?usage: bench/commande-contre-tdoku.sh MESURE_TDOKU [ROUNDS [FILE]]}
tours=${2:-9}
solve=${KORVANE_SOLVE:-$racine/build/tools/korvane-solve}
coeur=${CPU:-1}
[ -x "$solve" ] || { echo "construire d'abord : cmake --build build --target korvane-solve" >&2; exit 2; }

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
fichier=${3:-}
if [ -z "$fichier" ]; then
    fichier=$travail/dix-sept-49158.txt
    for _ in $(seq 86); do cat "$racine/bench/dix-sept-571.txt"; done >"$fichier"
    head -n 52 "$racine/bench/dix-sept-571.txt" >>"$fichier"
fi

# Prints "wall processor" of one run, the program's output in $travail/sortie.
chrono() {
    local TIMEFORMAT='%R %U %S'
    { time taskset -c "$coeur" "$@" >"$travail/sortie" 2>/dev/null; } 2>&1 |
        awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}

printf '%s\n' "charge au départ : $(cut -d ' ' -f 1-3 /proc/loadavg) ; $(wc -l <"$fichier") grilles"
for ((t = 1; t <= tours; ++t)); do
    k=$(chrono "$solve" --threads 1 --count "$fichier")
    cp "$travail/sortie" "$travail/k"
    d=$(chrono "$tdoku" "$fichier")
    awk '{ print $1 }' "$travail/sortie" | cmp -s - "$travail/k" || { echo "comptes différents" >&2; exit 1; }
    echo "$k $d"
done | awk -v tours="$tours" '
    function mediane(v, n,   i, j, x) {
        for (i = 2; i <= n; ++i) { x = v[i]; for (j = i; j > 1 && v[j - 1] > x; --j) v[j] = v[j - 1]; v[j] = x }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    {
        printf "tour %d : korvane %s s (processeur %s s), tdoku %s s (processeur %s s)\n", NR, $1, $2, $3, $4
        mur[NR] = $1 / $3; cpu[NR] = $2 / $4
        if (NR == 1 || cpu[NR] < cmin) cmin = cpu[NR]
        if (NR == 1 || cpu[NR] > cmax) cmax = cpu[NR]
        if (NR == 1 || mur[NR] < mmin) mmin = mur[NR]
        if (NR == 1 || mur[NR] > mmax) mmax = mur[NR]
    }
    END {
        printf "korvane ÷ tdoku, processus entier : processeur %.3f (%.3f à %.3f), mur %.3f (%.3f à %.3f)\n",
               mediane(cpu, NR), cmin, cmax, mediane(mur, NR), mmin, mmax
    }'
printf '%s\n' "charge à la fin : $(cut -d ' ' -f 1-3 /proc/loadavg)"
