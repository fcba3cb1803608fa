// Reads a busy day's command log of 100,000 lines back with the real kovctl: its wall time
// and its peak memory, for the whole day and for one card, printed to a pipe it drains.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/link/command_log.h"
#include "core/link/commands.h"
#include "core/store/text_codec.h"
#include "support/replies.h"
#include "support/temp_dir.h"

namespace {

constexpr int kLines = 100000;
constexpr const char* kDate = "2026-12-10";

using Bytes = std::vector<std::uint8_t>;

Bytes Sent(kov::CommandFrame frame) {
    kov::CompleteChecksum(frame);
    return Bytes(frame.begin(), frame.end());
}

// A 26-byte card detection reply whose checksums hold: slot 1 holds card 1, the rest empty.
Bytes DetectionReply() {
    Bytes reply(kov::kStatusReplySize, 0);
    reply[0] = kov::kHeader1;
    reply[1] = kov::kHeader2;
    reply[4] = 1;
    reply[25] = 1;
    reply[15] = 1;
    return reply;
}

// A day of the program at work: window settings to the cards, a clock query and a card
// detection with their replies (the accepted one logged twice), and remote clients' lines.
std::string DayLog() {
    const Bytes detect = Sent(kov::DetectCardsFrame());
    const Bytes detection = DetectionReply();
    const Bytes clockQuery = Sent(kov::ReadClockQueryFrame(0));
    const Bytes clockReply = kov::test::ClockReply();
    std::string text;
    text.reserve(kLines * 120);
    for (int i = 0; i < kLines; ++i) {
        const int s = i / 4;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2026.12.10  %02d:%02d:%02d\t", s / 3600 % 24,
                      s / 60 % 60, s % 60);
        text += stamp;
        const auto frame = [&](const Bytes& bytes, bool send) {
            text += (send ? "SendCommand:" : "RecvData:") + kov::FrameHex(bytes);
        };
        switch (i % 10) {
            case 0:
                text +=
                    "Remote kovctl (pid 4242): SET " + std::to_string(129 + i % 4) + " source 3";
                break;
            case 1:
                frame(detect, true);
                break;
            case 2:
            case 3:
                frame(detection, false);
                break;
            case 4:
                frame(clockQuery, true);
                break;
            case 5:
                frame(clockReply, false);
                break;
            default: {
                const kov::WindowRect window{i % 1920, 0, 1920, 1080};
                frame(Sent(kov::CaptureWindowFrame(static_cast<std::uint8_t>(129 + i % 4), window)),
                      true);
            }
        }
        text += "\r\n";
    }
    return std::string(kov::kUtf16Bom) + kov::Utf8ToUtf16Le(text);
}

struct Figures {
    double seconds = 0;
    long maxRssKb = 0;
    long outputLines = 0;
};

// Runs kovctl with args, reading its output through a pipe as a pager would.
Figures RunKovctl(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> argv{const_cast<char*>(KOVCTL_BIN)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execv(KOVCTL_BIN, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    Figures figures;
    char buffer[65536];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        figures.outputLines += std::count(buffer, buffer + n, '\n');
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.maxRssKb = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("kovctl log show failed");
    return figures;
}

void Measure(const char* name, const std::vector<std::string>& args) {
    constexpr int kRounds = 3;
    std::vector<double> seconds;
    Figures last;
    for (int i = 0; i < kRounds; ++i) {
        last = RunKovctl(args);
        seconds.push_back(last.seconds);
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%-28s %6ld lines out  median %.3f s (best %.3f s)  peak memory %ld KiB\n", name,
                last.outputLines, seconds[kRounds / 2], seconds.front(), last.maxRssKb);
}

// The same for a run that reads nothing, to tell the reading from the program's own size.
void MeasureBaseline() {
    const Figures figures = RunKovctl({"--version"});
    std::printf("%-28s peak memory %ld KiB\n", "kovctl --version", figures.maxRssKb);
}

}  // namespace

int main() {
    try {
        kov::test::TempDir dir;
        {
            // Freed before kovctl starts: a child's peak memory counts what it was forked with.
            const std::string log = DayLog();
            dir.Write(std::string("command_log/") + kDate + kov::kCommandLogName + ".txt", log);
            std::printf("a day's command log: %d lines, %.1f MiB of UTF-16LE\n", kLines,
                        log.size() / 1048576.0);
        }
        const std::string programDir = dir.Path().string();
        MeasureBaseline();
        Measure("kovctl log show DATE", {"--dir", programDir, "log", "show", kDate});
        Measure("kovctl log show DATE --card",
                {"--dir", programDir, "log", "show", kDate, "--card", "129"});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "log_show_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
