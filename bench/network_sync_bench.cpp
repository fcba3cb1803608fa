// Synchronises a full rack (7 input and 7 output cards, 211 frames) into kov-sim at 9600 baud
// through ser2net on loopback, raw TCP and RFC 2217, beside the same run on kov-sim's
// pseudo-terminal directly, and compares the time until kov-sim has reported the last frame
// with the wire limit of 211 frames of 13 bytes at 10 bits per byte (target: ratio ≤ 1.02).
//   network_sync_bench [RUNS]   (3 runs per route unless told)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/synchronise.h"
#include "core/link/command_log.h"
#include "core/link/serial_comm.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "support/full_rack.h"
#include "support/ser2net.h"
#include "support/sim_link.h"
#include "support/subprocess.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSimPort = 7;
constexpr int kNetworkPort = 9;

// One synchronisation on a fresh kov-sim, through ser2net of kind ("raw", "rfc2217") or
// directly (empty kind): seconds until kov-sim reported the last frame, over the wire time.
double RunOnce(const std::string& kind) {
    kov::test::TempDir dir;
    const std::string rack = kov::test::WriteFullRackConfiguration(dir.Path());
    kov::CardConfiguration config;
    if (!kov::ReadCardConfiguration(dir / kov::kBoardConfigFileName, config))
        throw std::runtime_error("cannot read the full rack's configuration");
    kov::CardRecords records;
    if (!records.Load(config, KOV_DATA_DIR))
        throw std::runtime_error("cannot read the shipped card defaults");
    const kov::RecordsSnapshot snapshot = records.Snapshot();
    const kov::HiddenCells hidden = kov::HiddenCellsOf(snapshot);

    kov::test::SimProcess sim(dir.Path(), kSimPort, {"--rack", rack});
    std::unique_ptr<kov::test::Ser2net> server;
    int port = kSimPort;
    if (!kind.empty()) {
        server = std::make_unique<kov::test::Ser2net>(
            dir.Path(), kind, std::filesystem::read_symlink(sim.Link()).string());
        if (!server->Started())
            throw std::runtime_error("ser2net did not start");
        dir.Write("ports/COM9", server->Url() + "\n");
        port = kNetworkPort;
    }
    kov::BrellLog log(dir.Path(), kov::kCommandLogName);
    kov::CSerialComm link;
    if (!kov::test::OpenSimLink(link, log, dir.Path(), port))
        throw std::runtime_error("cannot open the port: " + link.LastOpenReason());

    const auto start = Clock::now();
    const kov::SyncResult result = kov::Synchronise(link, snapshot, hidden.inputs, hidden.outputs);
    if (result.sent != result.total)
        throw std::runtime_error("frames were lost on the way");
    std::string line;
    for (int seen = 0; seen < result.total;) {
        if (!sim.Process().ReadLine(line, std::chrono::seconds(10)))
            throw std::runtime_error("kov-sim stopped reporting frames after " +
                                     std::to_string(seen));
        if (line.find("ED CB") != std::string::npos)
            ++seen;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double wire = result.total * 13.0 * 10.0 / 9600.0;
    return seconds / wire;
}

int Run(int runs) {
    struct Route {
        const char* name;
        const char* kind;
    };
    const Route routes[] = {
        {"pseudo-terminal", ""}, {"ser2net raw TCP", "raw"}, {"ser2net RFC 2217", "rfc2217"}};
    if (kov::test::Ser2netBinary().empty())
        throw std::runtime_error("ser2net is not installed (scripts/deps.sh)");
    std::printf("full rack synchronisation, 211 frames, wire limit %.3f s, %d runs per route\n",
                211 * 13.0 * 10.0 / 9600.0, runs);
    bool met = true;
    for (const Route& route : routes) {
        std::vector<double> ratios;
        for (int i = 0; i < runs; ++i)
            ratios.push_back(RunOnce(route.kind));
        std::sort(ratios.begin(), ratios.end());
        std::printf("%-18s ratio min %.4f  median %.4f  max %.4f\n", route.name, ratios.front(),
                    ratios[ratios.size() / 2], ratios.back());
        met = met && ratios[ratios.size() / 2] <= 1.02;
    }
    std::printf("target (median ratio <= 1.02): %s\n", met ? "met" : "missed");
    return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
        return Run(runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "network_sync_bench: %s\n", e.what());
        return 1;
    }
}
