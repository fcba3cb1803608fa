#pragma once
// The one door every remote client's command passes: the local socket, the TCP line
// protocol and HTTP all hand their lines to ControlGate::Run. It runs one command at a
// time, turns away commands that would send frames while the window holds the link (a
// modal dialog, a synchronisation), writes what changes the rack into the command log with
// the client's name, and tells the window what a client did.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/control_commands.h"

namespace kov {

// What a client did that changed the rack: the words of its command and the reply.
struct ControlActivity {
    ControlClient client;
    std::vector<std::string> words;  // the command's words, the verb upper-case
    ControlReply reply;
};

// Whether a command only reads (STATUS, CARDS, GET, SCREEN without a size, CLOCK GET,
// SCHEDULE without arguments): such commands never send a frame that changes the rack, so
// they are answered while the window holds the link and are not written to the log.
bool OnlyReads(const std::vector<std::string>& words);

class ControlGate {
public:
    ControlGate(CardEditor& editor, CSerialComm& link, std::filesystem::path programDir);
    ControlGate(const ControlGate&) = delete;
    ControlGate& operator=(const ControlGate&) = delete;

    // Runs one command line for client, after any other client's command has finished.
    // Safe from any thread.
    ControlReply Run(std::string_view line, const ControlClient& client);

    // While a hold lives, commands that change the rack answer "ERR busy <reason>" at once
    // instead of sending frames between the window's.
    class Hold {
    public:
        Hold() = default;
        explicit Hold(ControlGate* gate) : gate_(gate) {}
        Hold(Hold&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
        Hold& operator=(Hold&& other) noexcept;
        ~Hold() { Release(); }
        void Release();

    private:
        ControlGate* gate_ = nullptr;
    };
    [[nodiscard]] Hold HoldLink(std::string reason);
    bool Held() const;

    // Called, on the thread that ran the command, after each command that changed the
    // rack and succeeded.
    void SetActivityListener(std::function<void(const ControlActivity&)> listener);

    ControlCommands& Commands() { return commands_; }

    // A line for the command log (the transports' notes: a client dropped, for example).
    void Log(const std::string& line);

private:
    void Release();

    CSerialComm& link_;
    ControlCommands commands_;
    std::mutex runMutex_;  // one command at a time, whichever transport it came through
    mutable std::mutex holdMutex_;
    int holds_ = 0;
    std::string holdReason_;
    std::function<void(const ControlActivity&)> listener_;
};

}  // namespace kov
