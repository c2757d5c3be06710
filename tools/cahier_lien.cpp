/*
 * Runs korvane-cahier as a child process that reads a tube as its standard input, while this
 * process's standard output is pointed into that tube for as long as produit runs. The order
 * matters: spawn, redirect, produce, restore, then wait, since the child sees the end of its input
 * only once every write end is closed.
 */
#include "tools/cahier_lien.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "model/erreurs.h"

extern char** environ;

namespace korvane {

namespace {

int echec(const std::string& message) {
    std::fprintf(stderr, "korvane-solve : %s\n", message.c_str());
    return 1;
}

} // namespace

std::string chemin_cahier() {
    char chemin[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    if (n <= 0) return "korvane-cahier";
    std::string soi(chemin, static_cast<std::size_t>(n));
    // Keeps the slash: "/opt/bin/korvane-solve" gives "/opt/bin/korvane-cahier".
    return soi.substr(0, soi.rfind('/') + 1) + "korvane-cahier";
}

int vers_cahier(const std::string& niveau, std::uint64_t nombre, const std::string& pdf,
                const std::function<int()>& produit) {
    const std::string programme = chemin_cahier();
    int tube[2];
    // O_CLOEXEC keeps the tool from inheriting the write end, which would hold its own input open;
    // the copy dup2 makes on its standard input loses the flag.
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return echec("Impossible de créer un tube vers korvane-cahier : " + raison_systeme(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[0], STDIN_FILENO);
    const std::string texte_nombre = std::to_string(nombre);
    std::vector<char*> arguments{
        const_cast<char*>("korvane-cahier"),     const_cast<char*>("--niveau"),
        const_cast<char*>(niveau.c_str()),       const_cast<char*>("--nombre"),
        const_cast<char*>(texte_nombre.c_str()), const_cast<char*>("--"),
        const_cast<char*>(pdf.c_str()),          nullptr};
    pid_t pid = 0;
    // posix_spawn returns its error code instead of setting errno.
    const int erreur =
        ::posix_spawn(&pid, programme.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[0]);
    if (erreur != 0) {
        ::close(tube[1]);
        return echec("Impossible de lancer " + programme + " : " + raison_systeme(erreur));
    }
    // Our standard output into the tube while the grids are made; a tool that stopped early
    // makes writing fail (EPIPE) rather than kill this program.
    std::signal(SIGPIPE, SIG_IGN);
    // Negative when standard output was already closed; it is then closed again afterwards.
    const int sortie = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    ::dup2(tube[1], STDOUT_FILENO);
    ::close(tube[1]);
    // produit must flush before it returns: text left in a stdio buffer would miss the tube.
    const int statut = produit();
    // The tube's last writer closed: the tool sees the end of its input.
    if (sortie >= 0) {
        ::dup2(sortie, STDOUT_FILENO);
        ::close(sortie);
    } else {
        ::close(STDOUT_FILENO);
    }
    int etat = 0;
    while (::waitpid(pid, &etat, 0) < 0)
        if (errno != EINTR) return echec("korvane-cahier perdu : " + raison_systeme(errno));
    if (statut != 0) return statut;
    if (WIFEXITED(etat)) return WEXITSTATUS(etat);
    return echec("korvane-cahier arrêté par le signal " + std::to_string(WTERMSIG(etat)));
}

} // namespace korvane
