// A full-rack synchronisation from the main window into kov-sim at 9600 baud, in rounds with
// the communication monitor closed and open. Reports for each: the time until kov-sim has
// received the last frame as a ratio to the wire time of the frames (the monitor must not
// change it by more than 0.005), the window thread's longest stall (target 16 ms), and the
// monitor's CPU time per frame: collecting and filtering, and painting the rows in words.

#include <QApplication>
#include <QTableView>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/synchronise.h"
#include "full_rack_window.h"
#include "ui/dialogs/comm_monitor_dialog.h"
#include "ui/dialogs/traffic_model.h"

namespace {

using Clock = kov::bench::SteadyClock;
using namespace std::chrono_literals;
using kov::bench::Idle;
using kov::bench::Ms;

// Rounds alternate between closed and open, so the loop runs twice this many, and each median
// below is taken over three values, the middle one at index 1.
constexpr int kRoundsEach = 3;
// Passed as both arguments of SynchroniseFrameCount, so the frame count is derived from this one
// number.
constexpr int kCards = 7;

// Gives the calling thread's CPU time in milliseconds, so a difference between two calls on the
// window thread leaves out time spent by other threads; for example 2 s and 500000 ns read as
// 2000.5 ms.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The figures of one synchronisation; the CPU times and paint count are summed over every
// collector tick of an open round, and monitorFrames counts the rows the monitor's model gained.
struct Round {
    double ratio = 0;
    double stallMs = 0;
    double collectCpuMs = 0;
    double paintCpuMs = 0;
    int paints = 0;
    std::size_t monitorFrames = 0;
};

int Run(int argc, char** argv) {
    kov::bench::FullRackWindow rack(argc, argv);
    kov::ui::CKovDlg& window = rack.Window();
    const int frames = kov::SynchroniseFrameCount(kCards, kCards);
    // 13 bytes a frame at 10 bits a byte over 9600 bit/s; for example 100 frames give 100 × 130 /
    // 9600 ≈ 1.354 s.
    const double wireSeconds = frames * 13 * 10 / 9600.0;
    kov::bench::SimLineTimes received(rack.Sim(), kov::bench::IsFrameLine);

    // The window thread's heartbeat: the longest gap between two ticks of a 1 ms timer.
    Clock::time_point lastTick = Clock::now();
    double longestGapMs = 0;
    // A 1 ms precise timer that fires late by the time the event loop was busy elsewhere, so the
    // longest gap between ticks measures the window thread's worst stall.
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longestGapMs = std::max(longestGapMs, Ms(now - lastTick));
        lastTick = now;
    });
    heartbeat.start(1);

    std::vector<Round> closed, open;
    for (int round = 0; round < 2 * kRoundsEach; ++round) {
        // Odd rounds watch, so closed and open rounds interleave and any drift over the run falls
        // on both.
        const bool watching = round % 2 == 1;
        Round result;
        QTimer collector;
        kov::ui::CCommMonitorDlg* monitor = nullptr;
        if (watching) {
            window.CommunicationMonitor();
            monitor = window.Monitor();
            // The bench collects in its place, at the same pace, to time the monitor's work.
            if (auto* own = monitor->findChild<QTimer*>())
                own->stop();
            // Counts the rows before and after CollectNow. The repaint is forced at once, and only
            // when rows arrived, so the painting's CPU time falls in the same tick and can be
            // timed.
            QObject::connect(&collector, &QTimer::timeout, [&] {
                const double before = ThreadCpuMs();
                const int rows = monitor->Model().rowCount();
                monitor->CollectNow();
                const double collected = ThreadCpuMs();
                result.collectCpuMs += collected - before;
                result.monitorFrames +=
                    static_cast<std::size_t>(monitor->Model().rowCount() - rows);
                if (monitor->Model().rowCount() != rows) {
                    monitor->List()->viewport()->repaint();
                    result.paintCpuMs += ThreadCpuMs() - collected;
                    ++result.paints;
                }
            });
            collector.start(100);
        }
        // Lets a newly opened monitor settle before the timed run starts.
        Idle(200ms);
        received.Clear();
        bool finished = false;
        // The connection is dropped after the round because `finished` is local to this iteration;
        // a later round's signal would otherwise write to it after it has gone.
        const auto connection = QObject::connect(&window, &kov::ui::CKovDlg::synchroniseFinished,
                                                 [&](int) { finished = true; });
        // Resets the heartbeat here, so the stall covers only this synchronisation and not the
        // idle time or the monitor's opening.
        lastTick = Clock::now();
        longestGapMs = 0;
        const auto start = Clock::now();
        window.SynchroniseDevice();
        const auto deadline = start + 20s;
        // Pumps events for at most 1 ms at a time; after 20 s the loop gives up and the frame
        // count below decides the round.
        while (!finished && Clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QObject::disconnect(connection);
        const Clock::time_point last = received.WaitFor(static_cast<std::size_t>(frames),
                                                        "kov-sim did not receive every frame");
        // For example, a last frame 2.90 s after the start over a wire time of 2.857 s gives a
        // ratio of 1.015.
        result.ratio = std::chrono::duration<double>(last - start).count() / wireSeconds;
        result.stallMs = longestGapMs;
        if (watching) {
            Idle(300ms);  // the last collection
            collector.stop();
            monitor->close();
            Idle(100ms);
            open.push_back(result);
        } else {
            closed.push_back(result);
        }
    }

    // Takes the upper middle value after sorting, index size / 2.
    const auto median = [](const std::vector<Round>& rounds, double Round::*field) {
        std::vector<double> v;
        for (const Round& r : rounds)
            v.push_back(r.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto most = [](const std::vector<Round>& rounds, double Round::*field) {
        double m = 0;
        for (const Round& r : rounds)
            m = std::max(m, r.*field);
        return m;
    };
    // The open rounds are pooled, so the per-frame figures are weighted by the frames each round
    // saw rather than averaged per round.
    double collect = 0, paint = 0;
    int paints = 0;
    std::size_t seen = 0;
    for (const Round& r : open) {
        collect += r.collectCpuMs;
        paint += r.paintCpuMs;
        paints += r.paints;
        seen += r.monitorFrames;
    }
    std::printf(
        "full-rack synchronisation from the window, %d frames (wire time %.0f ms), "
        "%d rounds each\n",
        frames, wireSeconds * 1000.0, kRoundsEach);
    std::printf(
        "ratio to the wire time: monitor closed median %.4f, open median %.4f "
        "(difference %.4f, target within 0.005)\n",
        median(closed, &Round::ratio), median(open, &Round::ratio),
        median(open, &Round::ratio) - median(closed, &Round::ratio));
    std::printf(
        "window thread's longest stall: closed max %.1f ms, open max %.1f ms "
        "(target 16 ms)\n",
        most(closed, &Round::stallMs), most(open, &Round::stallMs));
    // Milliseconds times 1000 over frames gives microseconds per frame, for example 50 ms over 500
    // frames is 100 us; zero frames or paints print 0 rather than divide by zero.
    std::printf(
        "monitor CPU time: collecting %.1f us per frame over %zu frames; painting the "
        "list %.2f ms per collection that brought rows (%d), %.1f us per frame\n",
        seen ? collect * 1000.0 / static_cast<double>(seen) : 0.0, seen,
        paints ? paint / paints : 0.0, paints,
        seen ? paint * 1000.0 / static_cast<double>(seen) : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return kov::bench::BenchMain("monitor_sync_qt_bench", [&] { return Run(argc, argv); });
}
