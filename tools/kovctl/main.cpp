// kovctl: drives a KOV-Q730 from the shell through the program's own core.

#include <iostream>

#include "context.h"
#include "core/platform/program_dir.h"
#include "core/platform/version.h"
#include "core/store/data_folder.h"
#include "link_commands.h"
#include "log_commands.h"
#include "project_commands.h"
#include "schedule_commands.h"
#include "sync_commands.h"
#include "task_commands.h"
#ifdef KOV_WITH_SERVICE
#include "core/store/remote_settings.h"
#include "remote_client.h"
#include "serve_command.h"
#include "service/control_service.h"
#include "service/line_server.h"
#endif

namespace {

// Printed on stdout by a lone --help or -h, and on stderr by Usage after every usage error.
constexpr const char* kUsage =
    "usage: kovctl [--dir PROGRAM_DIR] [--mb ID] [--via auto|port]\n"
    "              [--remote HOST:PORT [--token-file FILE]] COMMAND\n"
    "       kovctl --help | --version\n"
    "The files are those of PROGRAM_DIR (the directory of kovctl unless --dir says\n"
    "otherwise); when it cannot be written, the writable ones are kept in\n"
    "$XDG_DATA_HOME/KOV-Q730 (~/.local/share/KOV-Q730), filled from PROGRAM_DIR.\n"
    "When a process serves the rack (the program, or 'kovctl serve'), the commands that\n"
    "need the port go through it (--via port: the port itself, refused while served).\n"
    "--remote reaches a serving process on another computer through its line protocol.\n"
    "commands:\n"
    "  ports                      list the serial ports (number, name, device)\n"
    "  send B2 B3 ... B11         send ten bytes (hex); header and checksum are added\n"
    "  detect                     detect the cards and print the 14 slot IDs\n"
    "  clock get | clock set      read the device clock, or set it to this computer's time\n"
    "  task read N | task read all\n"
    "                             read offline task N (0-127), or all 128\n"
    "  task write N DATE TIME CYCLE DAYS TEMPLATE\n"
    "                             write offline task N, e.g. 5 2026-12-24 08:30:00 weekly\n"
    "                             mon,fri 3 (CYCLE off|daily|once|weekly, DAYS - for none)\n"
    "  task write --file FILE     write the tasks of FILE, lines as 'task read all' prints\n"
    "  config detect              detect the cards and write them to \"Board Config.ini\"\n"
    "  project show FILE          read a project file into the records and print every card\n"
    "  project convert IN OUT     read IN into the records and write them to OUT\n"
    "  project check FILE         report lines the reader ignores and an early stop\n"
    "  sync [FILE]                send the default records (FILE read into them) to the device\n"
    "  template recall|store N    recall or store device template N (1-15) and \"Mode<N>.ini\"\n"
    "  schedule show FILE         print the rows of an online schedule (.smfx) as the editor\n"
    "  schedule check FILE        report lines the reader skips and entries that cannot run\n"
    "  schedule next FILE [--from \"YYYY-MM-DD HH:MM:SS\"] [--count N]\n"
    "                             the next N (10) firings after that local time (now)\n"
    "  schedule run FILE          run the schedule until its last entry fires or SIGINT/SIGTERM\n"
    "  log show [DATE|FILE] [--card ID] [--follow]\n"
    "                             the command log of DATE (YYYY-MM-DD, today, yesterday; today\n"
    "                             when left out) or of FILE, in words; --card: only the frames\n"
    "                             to card ID and their replies; --follow: then the new lines\n"
    "                             as they come, until SIGINT/SIGTERM\n"
    "  serve [--schedule FILE]    own the port and serve it to other programs until SIGTERM,\n"
    "                             keeping the records, the state file and the command log\n"
    "through a serving process:\n"
    "  status                     the serving process, the port, the cards, the schedule\n"
    "  get CARD [FIELD] | set CARD FIELD VALUE\n"
    "                             a card's fields, or one field set with the window's rules\n"
    "  screen [W H] | fade 1|2 SECONDS\n"
    "  schedule start FILE | schedule stop\n"
    "  call LINE...               any command of the line protocol, e.g. call RECALL 3\n"
    "  watch                      print every change as it happens until SIGINT\n";

// Returns kExitUsage so that callers can return its result directly.
int Usage() {
    std::cerr << kUsage;
    return kovctl::kExitUsage;
}

// Splits the leading options from the command; says what is wrong when they do not parse.
std::optional<kovctl::Options> ParseOptions(int argc, char** argv) {
    kovctl::Options options;
    options.dir = kov::ProgramDirectory();
    // i outlives the loop: when the loop ends it indexes the first argument of the command.
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        // Checked before reading a value, so "kovctl --mb" as the last argument is an error rather
        // than a read past argv.
        const bool hasValue = i + 1 < argc;
        if (arg == "--via" || arg == "--remote" || arg == "--token-file") {
            if (!hasValue) {
                kovctl::WrongArguments(arg + " needs a value");
                return std::nullopt;
            }
            const std::string value = argv[++i];
            // Only --via is checked here; --remote and --token-file are kept as given and checked
            // in ThroughService when they are used.
            if (arg == "--via" && value != "auto" && value != "port") {
                kovctl::WrongArguments("--via wants auto or port, got " + value);
                return std::nullopt;
            }
            (arg == "--via"      ? options.via
             : arg == "--remote" ? options.remote
                                 : options.tokenFile) = value;
            continue;
        }
        if (arg == "--dir" || arg == "--mb") {
            if (!hasValue) {
                kovctl::WrongArguments(arg + " needs a value");
                return std::nullopt;
            }
            const std::string value = argv[++i];
            if (arg == "--dir") {
                options.dir = value;
                continue;
            }
            // Decimal 0-255 through ParseNumber, so "--mb 300" and "--mb 0x10" are both refused.
            const auto id = kovctl::ParseNumber(value, 0, 255);
            if (!id) {
                kovctl::WrongArguments("mother board ID " + value + " is out of range 0-255");
                return std::nullopt;
            }
            options.motherBoard = *id;
        } else if (arg.rfind("--", 0) == 0) {
            kovctl::WrongArguments("unknown option " + arg);
            return std::nullopt;
        } else {
            // The first argument not starting with "--" begins the command, so options after it
            // belong to the command, as in "log show --follow".
            break;
        }
    }
    // Every WrongArguments path above returns nothing; main then prints the usage.
    options.args.assign(argv + i, argv + argc);
    if (options.args.empty()) {
        kovctl::WrongArguments("no command given");
        return std::nullopt;
    }
    return options;
}

// A command that takes no further arguments.
bool Alone(const std::vector<std::string>& args) {
    // The command name is args[0], so a size of 1 means nothing follows it.
    if (args.size() == 1)
        return true;
    kovctl::WrongArguments(args[0] + " takes no arguments");
    return false;
}

// Matches args[0]; commands with their own subcommands are handed the arguments without the
// command name.
int Dispatch(kovctl::Context& context) {
    const auto& args = context.options().args;
    const std::string& command = args[0];
    const std::size_t n = args.size();
    if (command == "ports")
        return Alone(args) ? kovctl::RunPorts(context) : kovctl::kExitUsage;
    if (command == "send")
        return kovctl::RunSend(context, {args.begin() + 1, args.end()});
    if (command == "detect")
        return Alone(args) ? kovctl::RunDetect(context) : kovctl::kExitUsage;
    // clock needs exactly one argument; RunClock checks that it is get or set.
    if (command == "clock")
        return n == 2 ? kovctl::RunClock(context, args[1])
                      : kovctl::WrongArguments("clock wants get or set");
    if (command == "task")
        return kovctl::RunTask(context, {args.begin() + 1, args.end()});
    if (command == "config") {
        return n == 2 && args[1] == "detect" ? kovctl::RunConfigDetect(context)
                                             : kovctl::WrongArguments("config wants detect");
    }
    if (command == "project")
        return kovctl::RunProject(context, {args.begin() + 1, args.end()});
    if (command == "sync")
        return kovctl::RunSync(context, {args.begin() + 1, args.end()});
    if (command == "schedule")
        return kovctl::RunSchedule(context, {args.begin() + 1, args.end()});
    if (command == "template")
        return kovctl::RunTemplate(context, {args.begin() + 1, args.end()});
    if (command == "log")
        return kovctl::RunLog(context, {args.begin() + 1, args.end()});
#ifdef KOV_WITH_SERVICE
    if (command == "serve")
        return kovctl::RunServe(context, {args.begin() + 1, args.end()});
    // Commands that NeedsService accepts end here: Dispatch runs only when ThroughService found no
    // serving process for them.
    if (kovctl::NeedsService(args))
        return kovctl::Fail("no process serves " + context.Dir().string() +
                            "; start the program or 'kovctl serve'");
#endif
    // WrongArguments returns kExitUsage, so main also prints the usage.
    return kovctl::WrongArguments("unknown command " + command);
}

#ifdef KOV_WITH_SERVICE
// Commands that touch the port go through the serving process, when there is one: the
// remote one asked for, or the one serving this program directory.
std::optional<int> ThroughService(const kovctl::Context& context) {
    const kovctl::Options& options = context.options();
    const auto& args = options.args;
    const std::string& command = args.front();
    // These commands never go through a serving process: serve, ports, project and log, and
    // schedule with a subcommand other than run, start or stop.
    if (command == "serve" || command == "ports" || command == "project" || command == "log" ||
        (command == "schedule" && args.size() >= 2 && args[1] != "run" && args[1] != "start" &&
         args[1] != "stop"))
        return std::nullopt;
    kovctl::ServiceAddress address;
    if (!options.remote.empty()) {
        // The last colon splits host from port, so "[::1]:5000" gives host "[::1]" and port 5000;
        // a missing colon, or a port outside 1-65535 such as "host:0", is a usage error.
        const std::size_t colon = options.remote.rfind(':');
        const auto port = colon == std::string::npos
                              ? std::nullopt
                              : kovctl::ParseNumber(options.remote.substr(colon + 1), 1, 65535);
        if (!port)
            return kovctl::WrongArguments("--remote wants HOST:PORT, got " + options.remote);
        address.host = options.remote.substr(0, colon);
        // Brackets around an IPv6 host are removed ("[::1]" becomes "::1"); the size check leaves
        // "[]" as it is.
        if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']')
            address.host = address.host.substr(1, address.host.size() - 2);
        address.port = *port;
        // A token is read only when --token-file is given; a read failure stops before any
        // connection is made.
        if (!options.tokenFile.empty()) {
            std::string error;
            address.token = kov::ReadToken(options.tokenFile, error);
            if (!address.token)
                return kovctl::Fail("--token-file: " + error);
        }
        // With --remote every command not listed above returns here, and --via is not consulted.
        return kovctl::RunThroughService(address, args);
    }
    // Otherwise the serving process is the one for this program's writable directory, reached
    // through its socket.
    address.socket = kov::service::SocketPath(context.Dir());
    // Without a socket file nobody serves; Qt is not needed to know that.
    if (!std::filesystem::exists(address.socket))
        return std::nullopt;
    const auto pid = kov::service::ServingProcess(context.Dir());
    // A socket file without a serving process falls back to the port, as if nobody served.
    if (!pid)
        return std::nullopt;
    // --via port is refused while the directory is served, except for commands NeedsService
    // accepts, which still go through the service.
    if (options.via == "port" && !kovctl::NeedsService(args))
        return kovctl::Fail("process " + std::to_string(*pid) + " serves the port of " +
                            context.Dir().string() + "; leave out --via port to go through it");
    return kovctl::RunThroughService(address, args);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // --help and --version count only as the sole argument; anywhere else they are unknown
    // options.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return kovctl::kExitOk;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "kovctl " << kov::ProgramVersion() << '\n';
        return kovctl::kExitOk;
    }
    const auto options = ParseOptions(argc, argv);
    if (!options)
        return Usage();
    std::string error;
    // The folders must be open before Context is built: Dir() and every file path come from them.
    const auto folders = kov::OpenProgramFolders(options->dir, error);
    if (!folders)
        return kovctl::Fail(error);
    kovctl::Context context(*options, *folders);
#ifdef KOV_WITH_SERVICE
    if (const auto served = ThroughService(context))
        return *served == kovctl::kExitUsage ? Usage() : *served;
#endif
    // Reached when there is no service build, or when ThroughService left the command to run here.
    const int rc = Dispatch(context);
    return rc == kovctl::kExitUsage ? Usage() : rc;
}
