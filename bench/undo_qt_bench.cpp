// Undo of a whole-screen change on a full rack (7 output and 7 input cards, every output
// card shown), in the main window on the offscreen platform with the link open on kov-sim
// at 9600 baud. Each round changes the whole-screen width, waits until its splices are on
// the device, then undoes it. Reports the time on the user-interface thread from the undo
// until the records are back, the restored splices are written and the pages, tree and
// diagrams have shown the records (target 5 ms), and the time until kov-sim has received
// every restored splice as a ratio to the wire time of those frames (target 1.01).

#include <QTabWidget>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "full_rack_window.h"

namespace {

using namespace std::chrono_literals;
using kov::bench::Ms;
using SteadyClock = kov::bench::SteadyClock;

constexpr int kOutputCards = kov::test::kFullRackOutputCards;
// A width change rescales the horizontal splices only: the undo restores those.
constexpr int kSpliceFrames = kOutputCards;
constexpr int kRounds = 20;
constexpr double kWireSeconds = kSpliceFrames * 13 * 10 / 9600.0;

int Run(int argc, char** argv) {
    kov::bench::FullRackWindow rack(argc, argv);
    kov::ui::CKovDlg& window = rack.Window();
    window.Tabs()->setCurrentIndex(1);  // the output diagram on screen
    kov::bench::Idle(200ms);
    kov::ui::DigitsBox& box = rack.WholeScreenWidthBox();
    kov::bench::SimLineTimes splices(rack.Sim(), kov::bench::IsSpliceLine);
    kov::CardRecords& records = rack.Rig().records;

    const std::int32_t width = records.ScreenCopy().width;
    std::vector<double> uiMs, undoMs, paintMs, ratios;
    for (int round = 0; round < kRounds; ++round) {
        splices.Clear();
        box.setText(QString::number(width / 2));
        emit box.applied();
        QCoreApplication::sendPostedEvents();  // the window resends every shown splice
        splices.WaitFor(2 * kOutputCards, "kov-sim did not receive the changed splices");
        kov::bench::Idle(50ms);
        splices.Clear();
        const auto start = SteadyClock::now();
        window.Undo();
        undoMs.push_back(Ms(SteadyClock::now() - start));
        QCoreApplication::sendPostedEvents();  // the views show the records again
        QCoreApplication::sendPostedEvents();
        const auto updated = SteadyClock::now();
        if (records.ScreenCopy().width != width)
            throw std::runtime_error("the undo did not restore the whole-screen width");
        window.OutputDiagram()->Picture().repaint();
        paintMs.push_back(Ms(SteadyClock::now() - updated));
        uiMs.push_back(Ms(updated - start));
        const auto last = splices.WaitFor(kSpliceFrames, "kov-sim did not receive every splice");
        ratios.push_back(std::chrono::duration<double>(last - start).count() / kWireSeconds);
        kov::bench::Idle(50ms);
    }

    using kov::bench::Largest;
    using kov::bench::Median;
    std::printf("undo of a whole-screen change, %d output cards shown, %d rounds\n", kOutputCards,
                kRounds);
    std::printf(
        "user-interface thread until the records are back, the %d restored splices written "
        "and the views refreshed: median %.2f ms, max %.2f ms (target 5 ms)\n",
        kSpliceFrames, Median(uiMs), Largest(uiMs));
    std::printf("of which the undo itself (records, frames written): median %.2f ms, max %.2f ms\n",
                Median(undoMs), Largest(undoMs));
    std::printf("output diagram repaint: median %.2f ms, max %.2f ms\n", Median(paintMs),
                Largest(paintMs));
    std::printf(
        "kov-sim received every restored splice: median %.4f, max %.4f of the wire time %.1f "
        "ms (target 1.01)\n",
        Median(ratios), Largest(ratios), kWireSeconds * 1000.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return kov::bench::BenchMain("undo_qt_bench", [&] { return Run(argc, argv); });
}
