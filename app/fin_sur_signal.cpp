#include "app/fin_sur_signal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace korvane {

namespace {

constexpr std::array<int, 3> signaux{SIGTERM, SIGHUP, SIGINT};

// The pipe's end the handler writes to; -1 when none.
volatile std::sig_atomic_t tube_signaux = -1;

// Only what a signal handler may do: one write, errno left as it was. The pipe does not block:
// a pipe already full means the loop has many signals to read already.
extern "C" void recoit_signal(int numero) {
    const int erreur = errno;
    const auto octet = static_cast<unsigned char>(numero);
    [[maybe_unused]] const ssize_t ecrit = ::write(tube_signaux, &octet, 1);
    errno = erreur;
}

} // namespace

FinSurSignal::FinSurSignal(std::function<void(int)> fin, QObject* parent)
    : QObject(parent), fin_(std::move(fin)) {
    int tube[2];
    // Without a pipe the signals keep their own action: the program ends as it always did.
    if (::pipe2(tube, O_CLOEXEC | O_NONBLOCK) != 0) return;
    lecture_ = tube[0];
    ecriture_ = tube[1];
    tube_signaux = ecriture_;
    notificateur_ = new QSocketNotifier(lecture_, QSocketNotifier::Read, this);
    connect(notificateur_, &QSocketNotifier::activated, this, [this] { lit(); });
    struct sigaction action = {};
    action.sa_handler = recoit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t k = 0; k < signaux.size(); ++k) {
        ::sigaction(signaux[k], nullptr, &avant_[k]);
        if (avant_[k].sa_handler != SIG_IGN) ::sigaction(signaux[k], &action, nullptr);
    }
}

FinSurSignal::~FinSurSignal() {
    if (lecture_ < 0) return;
    // The handlers first, so that none writes to a pipe that is gone.
    for (std::size_t k = 0; k < signaux.size(); ++k) ::sigaction(signaux[k], &avant_[k], nullptr);
    tube_signaux = -1;
    delete notificateur_;
    ::close(lecture_);
    ::close(ecriture_);
}

void FinSurSignal::lit() {
    unsigned char numeros[16];
    for (;;) {
        const ssize_t lus = ::read(lecture_, numeros, sizeof numeros);
        if (lus < 0 && errno == EINTR) continue;
        if (lus <= 0) return;
        for (ssize_t i = 0; i < lus; ++i) fin_(numeros[i]);
    }
}

} // namespace korvane
