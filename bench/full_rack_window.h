#pragma once
// What the benchmarks of the main window on a full rack share: the window on the offscreen
// platform with its link open on kov-sim at 9600 baud (7 output cards, all shown, and 7 input
// cards), the times at which kov-sim reports the frames it received, waiting while the
// window's events run, and a main() that says what made a run fail.

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/link/serial_comm.h"
#include "main_window_rig.h"
#include "support/full_rack.h"
#include "support/subprocess.h"
#include "support/temp_dir.h"
#include "ui/kit/digits_box.h"
#include "ui/kit/relabel.h"
#include "ui/output/output_field_host.h"
#include "ui/output/output_page.h"

namespace kov::bench {

using SteadyClock = std::chrono::steady_clock;

inline double Ms(SteadyClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Lets the window's events run for a while.
inline void Idle(SteadyClock::duration d) {
    const auto end = SteadyClock::now() + d;
    while (SteadyClock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// True for a line of kov-sim's report that shows a command frame.
inline bool IsFrameLine(const std::string& line) {
    return line.find("ED CB ") != std::string::npos;
}

// True for a line of kov-sim's report that shows a horizontal or vertical splice frame.
inline bool IsSpliceLine(const std::string& line) {
    const auto at = line.find("ED CB ");
    if (at == std::string::npos || line.size() < at + 11)
        return false;
    const std::string command = line.substr(at + 9, 2);
    return command == "0C" || command == "0D";
}

// When kov-sim reported each line that matches, read on a thread of its own.
class SimLineTimes {
public:
    SimLineTimes(test::SimProcess& sim, std::function<bool(const std::string&)> matches)
        : reader_([this, &sim, matches = std::move(matches)] {
              std::string line;
              while (reading_) {
                  if (sim.Process().ReadLine(line, std::chrono::milliseconds(20)) &&
                      matches(line)) {
                      const std::lock_guard lock(mutex_);
                      times_.push_back(SteadyClock::now());
                  }
              }
          }) {}
    ~SimLineTimes() {
        reading_ = false;
        reader_.join();
    }
    SimLineTimes(const SimLineTimes&) = delete;
    SimLineTimes& operator=(const SimLineTimes&) = delete;

    void Clear() {
        const std::lock_guard lock(mutex_);
        times_.clear();
    }
    std::size_t Count() {
        const std::lock_guard lock(mutex_);
        return times_.size();
    }
    // When the count-th line came, once it has, running the window's events meanwhile;
    // throws what when it has not come within five seconds.
    SteadyClock::time_point WaitFor(std::size_t count, const char* what) {
        const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
        while (SteadyClock::now() < deadline) {
            {
                const std::lock_guard lock(mutex_);
                if (times_.size() >= count)
                    return times_[count - 1];
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        throw std::runtime_error(what);
    }

private:
    std::atomic<bool> reading_{true};
    std::mutex mutex_;
    std::vector<SteadyClock::time_point> times_;
    std::thread reader_;  // last: it starts once everything it uses is there
};

class FullRackWindow {
public:
    FullRackWindow(int& argc, char** argv)
        : rack_(Prepare(dir_)),
          sim_(dir_.Path(), 7, {"--rack", rack_}),
          app_(argc, argv),
          rig_(dir_.Path()) {
        rig_.window.Initialise();
        rig_.window.show();
        Idle(std::chrono::milliseconds(500));
        if (!rig_.link.IsOpen())
            throw std::runtime_error("the link is not open on kov-sim");
        for (int card = 1; card <= test::kFullRackOutputCards; ++card) {
            if (rig_.window.OutputDiagram()->Picture().IsCardHidden(card))
                throw std::runtime_error("not every output card is shown");
        }
    }

    ui::CKovDlg& Window() { return rig_.window; }
    MainWindowRig& Rig() { return rig_; }
    test::SimProcess& Sim() { return sim_; }

    // The output page's whole-screen width box.
    ui::DigitsBox& WholeScreenWidthBox() {
        for (auto* box : rig_.window.OutputPage()->findChildren<ui::DigitsBox*>()) {
            if (ui::ControlId(box) == 1220)
                return *box;
        }
        throw std::runtime_error("no whole-screen width box");
    }

private:
    // The shipped files and the full rack in a fresh program directory; returns the rack in
    // the form of kov-sim's --rack option.
    static std::string Prepare(const test::TempDir& dir) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::filesystem::copy(KOV_DATA_DIR, dir.Path(), std::filesystem::copy_options::recursive);
        return test::WriteFullRackConfiguration(dir.Path());
    }

    test::TempDir dir_;
    std::string rack_;
    test::SimProcess sim_;
    QApplication app_;
    MainWindowRig rig_;
};

// The median and the largest of some figures.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}
inline double Largest(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// Runs a benchmark; what made it fail goes to standard error with its name, exit code 1.
inline int BenchMain(const char* name, const std::function<int()>& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

}  // namespace kov::bench
