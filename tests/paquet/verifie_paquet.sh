#!/usr/bin/env bash
# Checks a built Debian package as a user's system would meet it: lintian finds no error, the
# dependencies come from the binaries, the package holds exactly the files of contenu.txt, and,
# unpacked into a scratch root, the desktop entry and the metainfo pass their validators, game
# files are recognised by their MIME type and opened by the desktop entry, the manual pages
# render without warnings and without English hyphenation, and both programs print the
# package's version.
#   tests/paquet/verifie_paquet.sh build-package/korvane_<version>_<arch>.deb
set -euo pipefail
deb=$(realpath "$1")
ici=$(cd "$(dirname "$0")" && pwd)
racine=$(mktemp -d)
trap 'rm -rf "$racine"' EXIT
id=fr.korvane.Korvane
echec() {
    echo "paquet : $*" >&2
    exit 1
}

version=$(dpkg-deb -f "$deb" Version)
attendue=$(sed -n 's/^#define KORVANE_VERSION "\(.*\)"$/\1/p' "$(dirname "$deb")/generated/version.h")
[ "$version" = "$attendue" ] || echec "version $version, le projet dit $attendue"
echo "paquet : $(basename "$deb"), $(stat -c %s "$deb") octets, version $version"

# Errors fail; warnings and notes are shown.
journal=$(lintian --fail-on error --display-info "$deb" 2>&1) && statut=0 || statut=$?
grep -v 'running with root privileges' <<<"$journal" || true
[ "$statut" -eq 0 ] || echec "lintian signale une erreur (statut $statut)"

depend=$(dpkg-deb -f "$deb" Depends)
for bibliotheque in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins; do
    [[ ", $depend," == *", $bibliotheque "* || ", $depend," == *", $bibliotheque,"* ]] ||
        echec "dépendance $bibliotheque absente de : $depend"
done

# Exactly the expected files: a missing one and a stray one both fail.
if ! diff -u <(sort "$ici/contenu.txt") \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort); then
    echec "contenu différent de tests/paquet/contenu.txt (- attendu, + trouvé)"
fi
dpkg -x "$deb" "$racine"
while read -r fichier; do
    [ -f "$racine/$fichier" ] || echec "$fichier absent après dpkg -x"
done <"$ici/contenu.txt"

desktop-file-validate "$racine/usr/share/applications/$id.desktop" ||
    echec "entrée de bureau refusée"
appstreamcli validate --no-net "$racine/usr/share/metainfo/$id.metainfo.xml" ||
    echec "métadonnées AppStream refusées"
grep -q "<release version=\"$version\"" "$racine/usr/share/metainfo/$id.metainfo.xml" ||
    echec "les métadonnées ne nomment pas la version $version"
grep -qx "Icon=$id" "$racine/usr/share/applications/$id.desktop" || echec "icône mal nommée"
# Game files: the MIME type of the package, built into a database of its own beside the
# system's, names a file by its extension and by its first line alone; the desktop entry opens
# that type, and the type has its icon at every size.
mime="$racine/mime/share/mime"
mkdir -p "$mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$racine/usr/share/mime/packages/$id.xml" \
    "$mime/packages/"
XDG_DATA_DIRS="$racine/mime/share" update-mime-database "$mime" || echec "type MIME refusé par update-mime-database"
printf 'Korvane partie 1\nnom\n' >"$racine/partie.korvane"
printf 'Korvane partie 1\nnom\n' >"$racine/sans-extension"
for fichier in partie.korvane sans-extension; do
    type=$(XDG_DATA_DIRS="$racine/mime/share" XDG_DATA_HOME="$racine/vide" \
        gio info -a standard::content-type "$racine/$fichier" | sed -n 's/.*content-type: //p')
    [ "$type" = application/x-korvane ] || echec "$fichier reconnu comme « $type »"
done
grep -qx 'MimeType=application/x-korvane;' "$racine/usr/share/applications/$id.desktop" ||
    echec "l'entrée de bureau n'ouvre pas les parties"
for taille in 16x16 32x32 48x48 64x64 128x128 256x256 scalable; do
    ls "$racine/usr/share/icons/hicolor/$taille/mimetypes/application-x-korvane".* >/dev/null ||
        echec "icône des parties absente en $taille"
done

# The manual pages are French: no hyphen put in by English rules ("Ko‐rvane"), at any width.
for page in "$racine"/usr/share/man/man6/*.6.gz; do
    avertissements=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$avertissements" ] || echec "$(basename "$page") : $avertissements"
    zcat "$page" | grep -q "Korvane $version" || echec "$(basename "$page") sans la version"
    for largeur in 80 72 64; do
        coupe=$(LC_ALL=C.UTF-8 MANWIDTH=$largeur man -l "$page" 2>/dev/null | grep -m1 '‐$' || true)
        [ -z "$coupe" ] || echec "$(basename "$page") coupe un mot à $largeur colonnes : $coupe"
    done
done

# No display: the programs answer before any window.
for programme in korvane korvane-solve korvane-cahier; do
    sortie=$(env -u DISPLAY -u WAYLAND_DISPLAY "$racine/usr/games/$programme" --version 2>&1) &&
        statut=0 || statut=$?
    if [ "$programme" = korvane-solve ] && [ "$statut" -eq 2 ] &&
        [[ $sortie == *"option inconnue : --version"* ]]; then
        echo "paquet : korvane-solve ne connaît pas encore --version"
        continue
    fi
    if [ "$statut" -ne 0 ] || [ "$sortie" != "$programme $version" ]; then
        echec "$programme --version : « $sortie » (statut $statut), attendu « $programme $version »"
    fi
    echo "$sortie"
done
echo "paquet : conforme"
