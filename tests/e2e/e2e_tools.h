#pragma once
// Small tools the end-to-end tests share: waiting for a condition, the programs on the PATH,
// TCP ports of the loopback address and a schedule entry at a given time.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "core/schedule/schedule_entry.h"
#include "support/subprocess.h"

namespace kov::test {

// Polls until the predicate holds or the time is up; the predicate's last answer.
template <class Predicate>
bool WaitFor(Predicate predicate, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (predicate())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return predicate();
}

inline bool OnPath(const std::string& tool) {
    return Run("/bin/sh", {"-c", "command -v " + tool}).exitCode == 0;
}

// A TCP port of the loopback address that nobody listens on just now.
inline int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// True when something accepts a TCP connection on the loopback address at port.
inline bool LoopbackAccepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}

// A daily channel switch at the local time of day of when.
inline ScheduleEntry ChannelSwitchAt(std::time_t when, int card, int picture, int source) {
    std::tm at{};
    localtime_r(&when, &at);
    ScheduleEntry e;
    e.year = 2024;
    e.month = 5;
    e.day = 1;
    e.hour = at.tm_hour;
    e.minute = at.tm_min;
    e.second = at.tm_sec;
    e.method = kMethodChannelSwitch;
    e.cardKey = card;
    e.picture = picture;
    e.source = source;
    return e;
}

// A command line for the shell, each argument in single quotes.
inline std::string ShellLine(const std::string& program, const std::vector<std::string>& args) {
    std::string line = program;
    for (const std::string& arg : args)
        line += " '" + arg + "'";
    return line;
}

}  // namespace kov::test
