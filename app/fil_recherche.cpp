#include "app/fil_recherche.h"

namespace korvane {

// The thread owns both functions: the caller's may be temporaries.
FilRecherche::FilRecherche(std::function<void()> travail, std::function<void()> fini)
    : fil_([this, travail = std::move(travail), fini = std::move(fini)] {
          try {
              travail();
          } catch (...) {
              erreur_ = std::current_exception();
          }
          if (fini) fini();
      }) {}

FilRecherche::~FilRecherche() {
    if (fil_.joinable()) fil_.join();
}

std::exception_ptr FilRecherche::termine() {
    if (fil_.joinable()) fil_.join();
    return erreur_;
}

} // namespace korvane
