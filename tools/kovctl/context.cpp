/*
 * Shared state and helpers for the kovctl commands. The options and the program folders are fixed
 * at construction, while the serial link and its command log are created on the first OpenLink
 * call and reused after that. Fail and WrongArguments print a message with the tool's prefix and
 * return the matching exit code, so a command can return their result directly. OpenBoard pairs
 * the opened link with a mother board id taken from --mb or from the board configuration file. A
 * signal handler sets a flag that long-running commands poll through StopRequested.
 */
#include "context.h"

#include <csignal>
#include <iostream>

#include "app/link_setup.h"
#include "core/platform/port_list.h"
#include "core/platform/system_port.h"
#include "core/store/card_inventory.h"
#include "core/store/file_io.h"
#include "core/store/profile.h"
#include "core/store/settings.h"

namespace kovctl {

Context::Context(Options options, kov::ProgramFolders folders)
    : options_(std::move(options)), folders_(std::move(folders)) {}

namespace {

// The handler only stores to this volatile sig_atomic_t flag, which is the kind of write a signal
// handler is allowed to make.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

}  // namespace

// Call this before a loop that polls StopRequested; once installed, Ctrl-C or SIGTERM sets the
// flag instead of ending the process.
void StopOnSignals() {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
}

bool StopRequested() {
    return stopRequested != 0;
}

int Fail(const std::string& message) {
    std::cerr << "kovctl: " << message << '\n';
    return kExitFailed;
}

int WrongArguments(const std::string& message) {
    std::cerr << "kovctl: " << message << '\n';
    return kExitUsage;
}

// Only a successful open is kept. After a failure nothing is stored, so the next call repeats
// every check and prints its message again.
kov::CSerialComm* Context::OpenLink() {
    if (link_)
        return link_.get();
    const kov::Settings settings(Dir());
    if (!kov::IsReadable(settings.Path())) {
        Fail("cannot read " + settings.Path().string());
        return nullptr;
    }
    std::vector<kov::PortEntry> ports;
    kov::EnumerateComPorts(Dir(), ports);
    const kov::LinkSettings configured = settings.ReadLinkSettings();

    auto link = std::make_unique<kov::CSerialComm>();
    kov::ApplyLinkSettings(*link, ports, configured);
    link->SetPort(std::make_unique<kov::SystemPort>(Dir()));
    // A script names its port on purpose: unlike the program's start-up, which falls back
    // to the last listed port, kovctl refuses a port that is not there.
    if (link->portNumber != configured.port || !kov::IsOpenablePortNumber(link->portNumber)) {
        Fail("port closed: COM" + std::to_string(configured.port) +
             " is not among the serial ports (see 'kovctl ports')");
        return nullptr;
    }
    // A device path that parses as a network address gets a reason-based message. Otherwise the
    // message uses the system error code, or a generic set-up message when that code is zero.
    if (!link->Open()) {
        const std::string device = kov::PortDevicePath(Dir(), link->portNumber);
        const int error = link->LastOpenError();
        if (const auto address = kov::ParseNetworkAddress(device)) {
            Fail("port closed: " + kov::DescribeNetworkOpenError(link->LastOpenReason(), *address));
            return nullptr;
        }
        Fail("port closed: " + (error != 0
                                    ? kov::DescribeOpenError(error, device)
                                    : "cannot set up COM" + std::to_string(link->portNumber)));
        return nullptr;
    }
    // The command log is created only once the port has opened, so a failed open leaves no log
    // file behind.
    log_ = std::make_unique<kov::BrellLog>(Dir(), kov::kCommandLogName);
    link->SetLog(log_.get());
    link_ = std::move(link);
    return link_.get();
}

int Context::FailExchange(const std::string& message) const {
    // When the link reports that it is disconnected, the original message is kept inside the
    // parentheses of the disconnect message.
    if (link_ && link_->Disconnected())
        return Fail("device disconnected: the port went away (" + message + ")");
    return Fail(message);
}

std::optional<Context::Board> Context::OpenBoard() {
    kov::CSerialComm* link = OpenLink();
    if (link == nullptr)
        return std::nullopt;
    // The link is opened before the id is looked up, so a missing id still leaves the link open
    // and cached. MotherBoardId prints its own message, which is why nullopt is returned here
    // without another one.
    const auto mb = MotherBoardId();
    if (!mb)
        return std::nullopt;
    return Board{*link, *mb};
}

std::optional<std::uint8_t> Context::MotherBoardId() const {
    // An id given with --mb wins over the configuration file, and the file is then not read at
    // all.
    if (options_.motherBoard)
        return static_cast<std::uint8_t>(*options_.motherBoard);
    const auto file = Dir() / kov::kBoardConfigFileName;
    const auto id = kov::ConfiguredMotherBoardId(file);
    if (!id)
        Fail("the file cannot be found or cannot be read: " + file.string() +
             " (or give the mother board ID with --mb)");
    return id;
}

}  // namespace kovctl
