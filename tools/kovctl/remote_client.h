#pragma once
// kovctl as a client of the process that serves the rack: the local socket of the program
// directory, or the TCP line protocol of another computer (--remote HOST:PORT).

#include <optional>
#include <string>
#include <vector>

#include "context.h"

namespace kovctl {

// Where the serving process is: the local socket of dir, or host and port with a token.
struct ServiceAddress {
    std::filesystem::path socket;
    std::string host;
    int port = 0;
    std::optional<std::string> token;
};

// The command line to send for a kovctl command when a process serves the rack; nothing
// (with the reason in error) for a command the service does not carry.
std::optional<std::string> ServiceLineFor(const std::vector<std::string>& args, std::string& error);

// True for commands that only a serving process can answer (status, get, set, call, watch).
bool NeedsService(const std::vector<std::string>& args);

// Sends the command to the serving process and prints its answer: the reply without "OK"
// on stdout (exit 0), an error on stderr (exit 1). "watch" prints every event until
// SIGINT or SIGTERM.
int RunThroughService(const ServiceAddress& address, const std::vector<std::string>& args);

}  // namespace kovctl
