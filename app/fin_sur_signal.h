// The signals that ask the program to end (SIGTERM from kill or a closing session, SIGHUP from a
// terminal that goes away, SIGINT from Ctrl+C) turned into events of the window's loop. The
// signal handler only writes the signal's number into a pipe that the loop watches, so that what
// is done then (the game saved a last time) runs where anything may be done.
#pragma once

#include <QObject>

#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace korvane {

class FinSurSignal : public QObject {
public:
    // While it lives, each of the three signals runs `fin` (with its number) in the loop; a
    // signal ignored from the start (nohup, a background job) stays ignored. One at a time in
    // a process: the handlers are the process's.
    explicit FinSurSignal(std::function<void(int)> fin, QObject* parent = nullptr);
    // The handlers found at the start are put back.
    ~FinSurSignal() override;
    FinSurSignal(const FinSurSignal&) = delete;
    FinSurSignal& operator=(const FinSurSignal&) = delete;

private:
    void lit();

    std::function<void(int)> fin_;
    int lecture_ = -1, ecriture_ = -1;
    QSocketNotifier* notificateur_ = nullptr;
    std::array<struct sigaction, 3> avant_{};
};

} // namespace korvane
