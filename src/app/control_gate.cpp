/*
 * Gates every remote command line. Run splits the line, classifies it as only reading or as
 * changing the rack, and refuses changing commands while a hold is active. It then runs the
 * command under runMutex_, writes changing and refused commands to the command log, and after a
 * successful change tells the activity listener. HoldLink raises a counter that a Hold lowers
 * once, through Release, its destructor or a move assignment. holdMutex_ guards the counter, the
 * reason and the listener.
 */
#include "app/control_gate.h"

#include "core/link/command_log.h"
#include "core/link/serial_comm.h"

#include <optional>

namespace kov {

// An empty word list counts as only reading. The verb is compared upper-cased. SCREEN and SCHEDULE
// only read when given alone, and CLOCK only when bare or followed by GET. Any other verb counts
// as changing.
bool OnlyReads(const std::vector<std::string>& words) {
    if (words.empty())
        return true;
    const std::string verb = UpperWord(words.front());
    if (verb == "STATUS" || verb == "CARDS" || verb == "GET")
        return true;
    if (verb == "SCREEN" || verb == "SCHEDULE")
        return words.size() == 1;
    if (verb == "CLOCK")
        return words.size() == 1 || (words.size() == 2 && UpperWord(words[1]) == "GET");
    return false;
}

ControlGate::ControlGate(CardEditor& editor, CSerialComm& link, std::filesystem::path programDir)
    : link_(link), commands_(editor, link, std::move(programDir)) {}

namespace {

// The command as the log shows it: control characters replaced, at most 200 bytes.
std::string LoggedLine(std::string_view line) {
    // A 250-byte line is logged as its first 200 bytes followed by "...". Control bytes and DEL
    // become '?'.
    std::string text(line.substr(0, 200));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return line.size() > 200 ? text + "..." : text;
}

}  // namespace

ControlReply ControlGate::Run(std::string_view line, const ControlClient& client) {
    std::string error;
    auto words = SplitCommandLine(line, error);
    // A line that fails to split is not counted as reading, and it is refused just below.
    const bool reads = words && OnlyReads(*words);
    // Every command that may change the rack is logged with its client before its frames,
    // and so is one that is refused.
    const auto log = [&](const std::string& suffix) {
        if (BrellLog* commandLog = link_.Log())
            commandLog->WriteLine("Remote " + client.name + ": " + LoggedLine(line) + suffix);
    };
    if (!words) {
        log(" (refused: " + error + ")");
        return ControlReply::Error("syntax", error);
    }
    // The check runs twice: once before waiting for runMutex_, and again after taking it.
    const auto busy = [&]() -> std::optional<ControlReply> {
        std::lock_guard lock(holdMutex_);
        if (reads || holds_ == 0)
            return std::nullopt;
        return ControlReply::Error("busy", holdReason_);
    };
    if (auto refused = busy()) {
        log(" (refused: busy)");
        return *refused;
    }
    std::unique_lock run(runMutex_);
    // The window may have taken the link while this command waited for the one before.
    if (auto refused = busy()) {
        log(" (refused: busy)");
        return *refused;
    }
    if (!reads)
        log("");
    ControlReply reply = commands_.Execute(line, client);
    // The run lock is released before the listener is called, so another client's command can
    // start while the listener runs.
    run.unlock();
    if (!reads && reply.ok) {
        std::function<void(const ControlActivity&)> listener;
        {
            std::lock_guard lock(holdMutex_);
            // The listener is copied under holdMutex_ and called outside it, so a listener can
            // call SetActivityListener or HoldLink without blocking on that mutex.
            listener = listener_;
        }
        if (listener && !words->empty()) {
            words->front() = UpperWord(words->front());
            listener(ControlActivity{client, std::move(*words), reply});
        }
    }
    return reply;
}

void ControlGate::Log(const std::string& line) {
    if (BrellLog* commandLog = link_.Log())
        commandLog->WriteLine(line);
}

// Gives back this hold's count before taking over other's. Moving a hold onto itself changes
// nothing.
ControlGate::Hold& ControlGate::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        Release();
        gate_ = std::exchange(other.gate_, nullptr);
    }
    return *this;
}

// exchange clears gate_ before the gate is released, so a second Release or the destructor does
// not lower the count again.
void ControlGate::Hold::Release() {
    if (gate_ != nullptr)
        std::exchange(gate_, nullptr)->Release();
}

ControlGate::Hold ControlGate::HoldLink(std::string reason) {
    std::lock_guard lock(holdMutex_);
    // Holds nest: each call adds one, and the newest reason replaces the older one. Commands stay
    // refused until every hold is released.
    ++holds_;
    holdReason_ = std::move(reason);
    return Hold(this);
}

bool ControlGate::Held() const {
    std::lock_guard lock(holdMutex_);
    return holds_ > 0;
}

void ControlGate::Release() {
    std::lock_guard lock(holdMutex_);
    // The count never goes below zero.
    if (holds_ > 0)
        --holds_;
}

void ControlGate::SetActivityListener(std::function<void(const ControlActivity&)> listener) {
    std::lock_guard lock(holdMutex_);
    listener_ = std::move(listener);
}

}  // namespace kov
