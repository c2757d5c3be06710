#!/usr/bin/env python3
"""The board read as a screen reader reads it: the real program under an Xvfb display of its own,
with its own D-Bus session bus and accessibility bus, driven by keys (xdotool) and read through
AT-SPI. After each arrow key and each value typed, the current cell's name, content and state;
then the end of the game, the message box that ends it and the last value.

    lecteur_ecran.py PROGRAM

Exit status 77 (skipped) when what it needs is missing or a bus or the display cannot start."""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PASSE = 77
DELAI = 20  # seconds allowed for each thing awaited

# The solution of the project's easy grid with four cells left open: L1C3, L1C4, L2C3
# and L2C4 (3, 6, 1 and 5).
GRILLE = ["950072814", "680049732", "472813695", "738451269", "249736581",
          "165298473", "897324156", "514967328", "326185947"]


class Echec(Exception):
    pass


def passe(raison):
    print(f"passé : {raison}")
    sys.exit(PASSE)


def lit_ligne(fd, delai):
    """One line written on `fd` by a process starting, or None after `delai` seconds."""
    fin = time.monotonic() + delai
    donnees = b""
    while b"\n" not in donnees:
        reste = fin - time.monotonic()
        if reste <= 0:
            return None
        prets, _, _ = select.select([fd], [], [], reste)
        if not prets:
            return None
        morceau = os.read(fd, 4096)
        if not morceau:
            return None
        donnees += morceau
    return donnees.split(b"\n", 1)[0].decode().strip()


class Processus:
    """The processes started here, each in a group of its own, ended with what they started."""

    def __init__(self):
        self.liste = []

    def lance(self, commande, **options):
        p = subprocess.Popen(commande, start_new_session=True, stdin=subprocess.DEVNULL,
                             **options)
        self.liste.append(p)
        return p

    def termine(self):
        for p in reversed(self.liste):
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(p.pid, sig)
                except ProcessLookupError:
                    break
                try:
                    p.wait(timeout=5)
                    break
                except subprocess.TimeoutExpired:
                    continue


def principal(programme):
    for outil in ("Xvfb", "dbus-daemon", "xdotool"):
        if not shutil.which(outil):
            passe(f"{outil} manque")
    lanceur = "/usr/libexec/at-spi-bus-launcher"
    if not os.access(lanceur, os.X_OK):
        passe("at-spi-bus-launcher manque")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib  # noqa: F401
    except (ImportError, ValueError) as erreur:
        passe(f"AT-SPI pour Python manque ({erreur})")

    processus = Processus()
    with tempfile.TemporaryDirectory(prefix="korvane-lecteur-") as dossier:
        try:
            return joue(programme, dossier, processus, lanceur)
        finally:
            processus.termine()


def joue(programme, dossier, processus, lanceur):
    env = dict(os.environ)
    for nom in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
                "travail"):
        chemin = os.path.join(dossier, nom.lower())
        os.makedirs(chemin, mode=0o700)
        if nom != "travail":
            env[nom] = chemin
    for nom in ("AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(nom, None)

    # A display of its own: Xvfb picks a free number and writes it on the descriptor given.
    lecture, ecriture = os.pipe()
    processus.lance(["Xvfb", "-displayfd", str(ecriture), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp"], pass_fds=(ecriture,), stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
    os.close(ecriture)
    numero = lit_ligne(lecture, DELAI)
    os.close(lecture)
    if not numero:
        passe("Xvfb n'a pas démarré")
    env["DISPLAY"] = ":" + numero

    # A session bus of its own, then the accessibility bus on it.
    lecture, ecriture = os.pipe()
    processus.lance(["dbus-daemon", "--session", "--nofork", f"--print-address={ecriture}"],
                    pass_fds=(ecriture,), env=env, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
    os.close(ecriture)
    adresse = lit_ligne(lecture, DELAI)
    os.close(lecture)
    if not adresse:
        passe("le bus de session n'a pas démarré")
    env["DBUS_SESSION_BUS_ADDRESS"] = adresse
    processus.lance([lanceur, "--launch-immediately"], env=env, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)

    # This process reads through the same buses.
    os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                           "XDG_RUNTIME_DIR")})
    from gi.repository import Atspi, GLib
    if Atspi.init() not in (0, 1):
        passe("AT-SPI ne démarre pas")
    bureau = Atspi.get_desktop(0)

    # What the program tells the screen reader, heard as the events come.
    entendus = []

    def entend(evenement):
        try:
            entendus.append((evenement.type, evenement.detail1, evenement.source.get_name()))
        except GLib.Error:
            pass

    ecouteur = Atspi.EventListener.new(entend)
    for genre in ("object:state-changed:focused", "object:property-change:accessible-name"):
        ecouteur.register(genre)

    contexte = GLib.MainContext.default()

    def pompe(duree):
        fin = time.monotonic() + duree
        while time.monotonic() < fin:
            while contexte.pending():
                contexte.iteration(False)
            time.sleep(0.01)

    def attend(condition, quoi, delai=DELAI):
        fin = time.monotonic() + delai
        while True:
            try:
                resultat = condition()
            except GLib.Error:
                resultat = None
            if resultat:
                return resultat
            if time.monotonic() > fin:
                raise Echec(f"rien après {delai} s : {quoi}")
            pompe(0.05)

    # The grid, with "Jouer au clavier" on as the player left it.
    travail = os.path.join(dossier, "travail")
    grille = os.path.join(travail, "presque.txt")
    with open(grille, "w") as f:
        f.write("\n".join(GRILLE) + "\n")
    reglages = os.path.join(env["XDG_CONFIG_HOME"], "korvane")
    os.makedirs(reglages)
    with open(os.path.join(reglages, "korvane.conf"), "w") as f:
        f.write("[affichage]\nclavier=1\n")

    env_programme = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    korvane = processus.lance([programme, grille], cwd=travail, env=env_programme)

    def application():
        for i in range(bureau.get_child_count()):
            app = bureau.get_child_at_index(i)
            if app is not None and app.get_process_id() == korvane.pid:
                return app
        if korvane.poll() is not None:
            raise Echec(f"le programme s'est arrêté ({korvane.returncode})")
        return None

    app = attend(application, "le programme sur le bus d'accessibilité")

    def cherche(racine, accepte, profondeur=8):
        file = [(racine, 0)]
        while file:
            objet, niveau = file.pop(0)
            if objet is None:
                continue
            if accepte(objet):
                return objet
            if niveau < profondeur:
                for i in range(objet.get_child_count()):
                    file.append((objet.get_child_at_index(i), niveau + 1))
        return None

    def est_plateau(objet):
        return objet.get_role() == Atspi.Role.TABLE and objet.get_name() == "Grille"

    app.clear_cache()
    plateau = attend(lambda: cherche(app, est_plateau), "le plateau, un tableau nommé Grille")
    if plateau.get_child_count() < 81:
        raise Echec(f"{plateau.get_child_count()} enfants au plateau")
    if Atspi.Table.get_n_rows(plateau) != 9 or Atspi.Table.get_n_columns(plateau) != 9:
        raise Echec("le plateau n'a pas 9 lignes de 9 colonnes")

    def courante():
        """The current cell's name, as read now."""
        plateau.clear_cache()
        for i in range(81):
            cellule = plateau.get_child_at_index(i)
            if cellule.get_state_set().contains(Atspi.StateType.SELECTED):
                if cellule.get_role() != Atspi.Role.TABLE_CELL:
                    raise Echec(f"la case {i} n'est pas une cellule")
                return cellule.get_name()
        return None

    attend(lambda: courante() == "L1C3, vide, case courante", "L1C3 courante au départ")

    # The window takes the keyboard (no window manager gives it).
    fenetres = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                               "^Korvane"], env=env, capture_output=True, text=True,
                              timeout=DELAI, check=True).stdout.split()
    subprocess.run(["xdotool", "windowfocus", "--sync", fenetres[0]], env=env, timeout=DELAI,
                   check=True)

    # With the keyboard, the focus reaches the current cell, not only the board.
    attend(lambda: any(t == "object:state-changed:focused" and d and n ==
                       "L1C3, vide, case courante" for t, d, n in entendus),
           f"le focus sur L1C3 (entendu : {entendus})")

    def touche(nom, attendu, evenement):
        del entendus[:]
        subprocess.run(["xdotool", "key", "--clearmodifiers", nom], env=env, timeout=DELAI,
                       check=True)
        attend(lambda: courante() == attendu,
               f"{attendu!r} après {nom} (lu : {courante()!r})")
        # The screen reader was told: the focus moved there, or the cell was named again.
        attend(lambda: any(t.startswith(evenement) and n == attendu and (d or "name" in t)
                           for t, d, n in entendus),
               f"l'annonce de {attendu!r} après {nom} (entendu : {entendus})")
        print(f"{nom} : {attendu}")

    focus, nom = "object:state-changed:focused", "object:property-change:accessible-name"
    for cle, attendu, evenement in [
        ("Right", "L1C4, vide, case courante", focus),
        ("Down", "L2C4, vide, case courante", focus),
        ("Left", "L2C3, vide, case courante", focus),
        ("Up", "L1C3, vide, case courante", focus),
        ("3", "L1C3, valeur 3, case courante", nom),
        ("Right", "L1C4, vide, case courante", focus),
        ("6", "L1C4, valeur 6, case courante", nom),
        ("Down", "L2C4, vide, case courante", focus),
        ("5", "L2C4, valeur 5, case courante", nom),
        ("Left", "L2C3, vide, case courante", focus),
    ]:
        touche(cle, attendu, evenement)

    # The last value ends the game: the box says so, and is read.
    subprocess.run(["xdotool", "key", "--clearmodifiers", "1"], env=env, timeout=DELAI,
                   check=True)

    def boite_de_fin():
        app.clear_cache()
        for i in range(app.get_child_count()):
            fenetre = app.get_child_at_index(i)
            if fenetre is None or fenetre.get_role() not in (Atspi.Role.ALERT, Atspi.Role.DIALOG):
                continue
            texte = cherche(fenetre, lambda o: "Bravo" in (o.get_name() or ""))
            if texte is not None:
                return fenetre, texte.get_name()
        return None

    boite, message = attend(boite_de_fin, "la boîte de fin de partie")
    if message != "Solution trouvée, Bravo !!!!!":
        raise Echec(f"la boîte dit {message!r}")
    print(f"fin : {message}")
    ok = cherche(boite, lambda o: o.get_role() == Atspi.Role.PUSH_BUTTON and o.get_name() == "OK")
    if ok is None:
        raise Echec("la boîte n'a pas de bouton OK")
    Atspi.Action.do_action(ok, 0)
    attend(lambda: boite_de_fin() is None, "la boîte fermée")
    attend(lambda: courante() == "L2C3, valeur 1, case courante",
           f"la dernière valeur lue (lu : {courante()!r})")
    print("L2C3, valeur 1, case courante")
    if korvane.poll() is not None:
        raise Echec(f"le programme s'est arrêté ({korvane.returncode})")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    try:
        sys.exit(principal(os.path.abspath(sys.argv[1])))
    except Echec as erreur:
        print(f"échec : {erreur}", file=sys.stderr)
        sys.exit(1)
