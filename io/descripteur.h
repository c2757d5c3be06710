// A POSIX file descriptor, closed on every path out.
#pragma once

#include <unistd.h>
#include <utility>

namespace korvane {

class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor over, for a close whose result is checked.
    int libere() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

} // namespace korvane
