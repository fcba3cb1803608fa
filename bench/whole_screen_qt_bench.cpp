// A whole-screen change on a full rack (7 output and 7 input cards, every output card
// shown), in the main window on the offscreen platform with the link open on kov-sim at
// 9600 baud. Reports the time on the user-interface thread from the applied box until
// every record, the page's boxes and the output diagram are updated and the splices are
// written (target 5 ms), the diagram's repaint, and the time until kov-sim has received
// every resent splice as a ratio to the wire time of those frames (target 1.01).

#include <QTabWidget>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "full_rack_window.h"

namespace {

using namespace std::chrono_literals;
using kov::bench::Ms;
using SteadyClock = kov::bench::SteadyClock;

constexpr int kOutputCards = kov::test::kFullRackOutputCards;
constexpr int kSpliceFrames = 2 * kOutputCards;
constexpr int kRounds = 20;
constexpr double kWireSeconds = kSpliceFrames * 13 * 10 / 9600.0;

int Run(int argc, char** argv) {
    kov::bench::FullRackWindow rack(argc, argv);
    kov::ui::CKovDlg& window = rack.Window();
    window.Tabs()->setCurrentIndex(1);  // the output diagram on screen
    kov::bench::Idle(200ms);
    kov::ui::DigitsBox& box = rack.WholeScreenWidthBox();
    kov::bench::SimLineTimes splices(rack.Sim(), kov::bench::IsSpliceLine);

    std::vector<double> uiMs, paintMs, ratios;
    for (int round = 0; round < kRounds; ++round) {
        splices.Clear();
        box.setText(round % 2 == 0 ? "1920" : "3840");
        const auto start = SteadyClock::now();
        emit box.applied();
        QCoreApplication::sendPostedEvents();  // the main window redraws and resends
        const auto updated = SteadyClock::now();
        window.OutputDiagram()->Picture().repaint();
        paintMs.push_back(Ms(SteadyClock::now() - updated));
        uiMs.push_back(Ms(updated - start));
        const auto last = splices.WaitFor(kSpliceFrames, "kov-sim did not receive every splice");
        ratios.push_back(std::chrono::duration<double>(last - start).count() / kWireSeconds);
        kov::bench::Idle(50ms);
    }

    using kov::bench::Largest;
    using kov::bench::Median;
    std::printf("whole-screen change, %d output cards shown, %d rounds\n", kOutputCards, kRounds);
    std::printf(
        "user-interface thread until records, boxes and diagram are updated and the "
        "%d splices written: median %.2f ms, max %.2f ms (target 5 ms)\n",
        kSpliceFrames, Median(uiMs), Largest(uiMs));
    std::printf("output diagram repaint: median %.2f ms, max %.2f ms\n", Median(paintMs),
                Largest(paintMs));
    std::printf(
        "kov-sim received every splice: median %.4f, max %.4f of the wire time %.1f ms "
        "(target 1.01)\n",
        Median(ratios), Largest(ratios), kWireSeconds * 1000.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return kov::bench::BenchMain("whole_screen_qt_bench", [&] { return Run(argc, argv); });
}
