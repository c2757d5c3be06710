// The thread of the watched search, free of any toolkit: the work runs on a thread of its own
// while the window's thread waits in its event loop, and `fini` is called from the work's thread
// once the work has ended, to wake that loop. The window and the tests' fake toolkit both run
// their searches through it.
#pragma once

#include <exception>
#include <functional>
#include <thread>

namespace korvane {

class FilRecherche {
public:
    FilRecherche(std::function<void()> travail, std::function<void()> fini = nullptr);
    // Waits for the thread, if termine() has not.
    ~FilRecherche();
    FilRecherche(const FilRecherche&) = delete;
    FilRecherche& operator=(const FilRecherche&) = delete;

    // Waits until the work has ended; the error that escaped it, if any, for the caller to
    // throw on its own thread.
    std::exception_ptr termine();

private:
    std::exception_ptr erreur_;
    std::thread fil_; // last: it starts once the rest is ready
};

} // namespace korvane
