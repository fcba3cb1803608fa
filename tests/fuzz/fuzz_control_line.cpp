// Lines of the control service's line protocol as a remote client may send them, run on a
// rack of one input and one output card. Every line gets one reply line, OK or ERR; every
// frame that goes out is whole; a line refused for what it says sends nothing.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/card_editor.h"
#include "app/control_commands.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "fuzz_check.h"
#include "support/fake_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kov;
    test::FakeLink fake;
    CSerialComm& link = fake.link;
    test::FakePort* port = fake.port;
    CardRecords records;
    CardConfiguration config;
    config.inputCards = {{5, 129}};
    config.outputCards = {{1, 1}};
    records.Load(config, std::filesystem::path(KOV_DATA_DIR));
    AutoResetEvent stateChanged;
    CardEditor editor(records, link, stateChanged);
    ControlCommands commands(editor, link, std::filesystem::path("/nonexistent"));

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t sentBefore = port->written.size();
        const std::string reply =
            ReplyLine(commands.Execute(line, kov::ControlClient{"fuzz", false}));
        fuzz::Check(reply.find_first_of("\r\n") == std::string::npos, "one reply line");
        fuzz::Check(reply.rfind("OK", 0) == 0 || reply.rfind("ERR ", 0) == 0,
                    "a reply is OK or ERR");
        // Only a command the device carried out and the program could not finish (a
        // template stored whose file could not be written) answers ERR after a frame.
        fuzz::Check(reply.rfind("OK", 0) == 0 || reply.rfind("ERR failed", 0) == 0 ||
                        port->written.size() == sentBefore,
                    "a refused line sends nothing");
        fuzz::Check(port->written.size() % 13 == 0, "frames go out whole");
    }
    return 0;
}
