/*
 * Turns the words after kov-sim's name into a SimOptions. ParseOptions walks the arguments in
 * order and takes the word after each value flag. It hands rack text to ParseRack and numbers to
 * ParseNumber, which trims spaces and enforces a range. The first mistake stops parsing, leaves a
 * message in error and returns nothing. A flag given twice keeps its later value. Usage supplies
 * the text that main prints with such an error.
 */
#include "options.h"

#include <charconv>
#include <sstream>

namespace kov::sim {
namespace {

// A whole decimal number in [low, high], surrounding blanks allowed.
std::optional<int> ParseNumber(std::string_view text, int low, int high) {
    // Only spaces are trimmed, so a leading tab makes from_chars fail and a trailing tab fails the
    // end check below.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int value = 0;
    // from_chars accepts a leading minus but no plus sign, so "-3" parses and then fails the range
    // test, while "+3" is refused here.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses an empty or all-space text, a value too large for int (result_out_of_range) and
    // trailing characters such as "12x".
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace

// The rack starts all zero, so any slot not named stays empty (ID 0). An empty --rack text gives
// an empty rack, not the default one.
std::optional<Rack> ParseRack(const std::string& text, std::string& error) {
    Rack rack{};
    std::stringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ',')) {
        // Blank entries, as in "1:5,,2:6" or a trailing comma, are skipped rather than refused.
        if (entry.find_first_not_of(' ') == std::string::npos)
            continue;
        // An entry without a colon leaves both slot and id empty, so it ends in the error below.
        const auto colon = entry.find(':');
        const auto slot =
            colon == std::string::npos
                ? std::nullopt
                : ParseNumber(std::string_view(entry).substr(0, colon), 1, kSlotCount);
        const auto id = colon == std::string::npos
                            ? std::nullopt
                            : ParseNumber(std::string_view(entry).substr(colon + 1), 0, 255);
        if (!slot || !id) {
            error = "bad rack entry '" + entry + "' (want slot:id, slot 1-14, id 0-255)";
            return std::nullopt;
        }
        // Slots are 1-based on the command line and 0-based in the rack; "3:130" sets rack[2] to
        // 130. A slot named twice keeps its last ID.
        rack[*slot - 1] = static_cast<std::uint8_t>(*id);
    }
    return rack;
}

std::optional<SimOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    SimOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // --fast is the only flag without a value; every other known flag consumes the next word.
        if (arg == "--fast") {
            options.fast = true;
            continue;
        }
        const bool takesValue = arg == "--dir" || arg == "--port" || arg == "--rack" ||
                                arg == "--mb" || arg == "--fault" || arg == "--state";
        if (!takesValue) {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
        // A value flag in last position is an error rather than taking an empty value.
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // The next word is taken as is, even when it starts with "--", so "--dir --fast" sets the
        // directory to "--fast".
        const std::string& value = args[++i];
        if (arg == "--dir") {
            options.dir = value;
        } else if (arg == "--port") {
            const auto port = ParseNumber(value, 1, 99);
            if (!port) {
                error = "--port wants a number from 1 to 99";
                return std::nullopt;
            }
            options.port = *port;
        } else if (arg == "--rack") {
            const auto rack = ParseRack(value, error);
            // ParseRack has already written the message into error.
            if (!rack)
                return std::nullopt;
            options.device.rack = *rack;
        } else if (arg == "--mb") {
            const auto id = ParseNumber(value, 0, 255);
            if (!id) {
                error = "--mb wants an ID from 0 to 255";
                return std::nullopt;
            }
            options.device.motherBoardId = static_cast<std::uint8_t>(*id);
        } else if (arg == "--fault") {
            const auto fault = ParseFault(value);
            if (!fault) {
                error = "--fault wants silent, bad-checksum or short";
                return std::nullopt;
            }
            options.device.fault = *fault;
        } else {
            // Only --state is left among the value flags at this point.
            options.statePath = value;
        }
    }
    // Port 0 is the default and lies outside the accepted 1-99, so it marks a missing --port.
    if (options.port == 0) {
        error = "--port is required";
        return std::nullopt;
    }
    return options;
}

std::string Usage() {
    return "usage: kov-sim [--dir PROGRAM_DIR] --port N [--rack \"slot:id,...\"] [--mb ID]\n"
           "               [--fast] [--fault silent|bad-checksum|short] [--state FILE]\n"
           "       kov-sim --help | --version\n"
           "  --dir    program directory (default: the directory of kov-sim); the port appears\n"
           "           as PROGRAM_DIR/ports/COM<N>, or in the per-user folder\n"
           "           ($XDG_DATA_HOME/KOV-Q730) when PROGRAM_DIR cannot be written, where the\n"
           "           program and kovctl look for it then\n"
           "  --port   COM number, 1-99\n"
           "  --rack   card IDs by slot (1-14); unlisted slots are empty\n"
           "           (default: outputs 1-4 in slots 1-4, inputs 129-132 in slots 5-8)\n"
           "  --mb     mother board ID (default 0)\n"
           "  --fast   do not pace reception at 9600 baud\n"
           "  --fault  misbehave: never reply, corrupt reply checksums, or cut replies short\n"
           "  --state  rewrite FILE with the device state after every frame\n";
}

}  // namespace kov::sim
