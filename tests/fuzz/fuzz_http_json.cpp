// HTTP requests as a network client may send them to the control service: the first line
// is the method and the path, the rest the body. The routes turn them into command lines,
// which run on a rack of one input and one output card, and the replies become JSON.
// A request either is refused before anything runs or gives lines whose words are the
// ones the route meant (a string from the body never splits into more words); every
// answer is valid JSON with a status that fits.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string_view>

#include "app/card_editor.h"
#include "app/control_commands.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "fuzz_check.h"
#include "service/http_routes.h"
#include "service/json_reply.h"
#include "support/fake_link.h"

namespace {

using namespace kov;
using service::HttpPlan;

// The most words each verb's line may have.
std::size_t MostWords(const std::string& verb) {
    if (verb == "SET")
        return 4;
    if (verb == "GET" || verb == "SCREEN" || verb == "FADE" || verb == "CLOCK" ||
        verb == "SCHEDULE")
        return 3;
    if (verb == "STATUS" || verb == "CARDS")
        return 1;
    return 2;  // RECALL, STORE, SYNC, OPEN, SAVE, DETECT, FACTORYRESET
}

void CheckAnswer(const service::HttpAnswer& answer) {
    static const std::set<int> statuses = {200, 400, 401, 404, 405, 413, 502, 503};
    fuzz::Check(statuses.count(answer.status) == 1, "a status the service answers");
    fuzz::Check(answer.body.is_object(), "the body is an object");
    fuzz::Check(answer.status == 200 || answer.body.contains("error"), "an error names its code");
    const std::string text = service::JsonText(answer.body);
    fuzz::Check(service::Json::accept(text), "the body is valid JSON");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view head = input.substr(0, lineEnd);
    const std::string_view body =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    const std::size_t space = head.find(' ');
    const std::string_view method = head.substr(0, space);
    const std::string_view path =
        space == std::string_view::npos ? std::string_view() : head.substr(space + 1);

    // The reply mapping alone takes any text.
    CheckAnswer({200, service::ReplyObject(body)});

    const HttpPlan plan = service::PlanRequest(method, path, body);
    if (plan.kind == HttpPlan::Kind::kRefused) {
        fuzz::Check(plan.lines.empty(), "a refused request runs nothing");
        fuzz::Check(!plan.error.code.empty(), "a refusal names its code");
        CheckAnswer(service::ErrorAnswer(plan.error.status, plan.error.code, plan.error.message));
        return 0;
    }
    if (plan.kind == HttpPlan::Kind::kEvents) {
        fuzz::Check(plan.lines.empty(), "a stream runs no command");
        return 0;
    }
    fuzz::Check(!plan.lines.empty(), "a plan runs a line");
    for (std::size_t i = 0; i < plan.lines.size(); ++i) {
        std::string error;
        const auto words = SplitCommandLine(plan.lines[i], error);
        fuzz::Check(words.has_value() || plan.lines[i].size() > kMaxCommandLineBytes,
                    "a line the routes make splits into words");
        if (!words)
            continue;
        fuzz::Check(!words->empty() && words->size() <= MostWords((*words)[0]),
                    "a body's string stays one word");
        if (plan.kind == HttpPlan::Kind::kFields) {
            fuzz::Check(words->size() == 4 && (*words)[0] == "SET" &&
                            (*words)[1] == std::to_string(plan.card) &&
                            (*words)[2] == plan.fields[i] && WordNumber((*words)[3]).has_value(),
                        "a PATCH sets one field of the card per line");
        }
    }

    test::FakeLink fake;
    CardRecords records;
    CardConfiguration config;
    config.inputCards = {{5, 129}};
    config.outputCards = {{1, 1}};
    records.Load(config, std::filesystem::path(KOV_DATA_DIR));
    AutoResetEvent stateChanged;
    CardEditor editor(records, fake.link, stateChanged);
    ControlCommands commands(editor, fake.link, std::filesystem::path("/nonexistent"));
    const ControlClient client{"fuzz", false};
    if (plan.kind == HttpPlan::Kind::kCommand) {
        CheckAnswer(service::AnswerOf(commands.Execute(plan.lines.front(), client)));
        return 0;
    }
    std::vector<ControlReply> replies;
    for (const std::string& line : plan.lines) {
        replies.push_back(commands.Execute(line, client));
        if (!replies.back().ok)
            break;
    }
    const service::HttpAnswer answer = service::FieldsAnswer(plan.card, plan.fields, replies);
    CheckAnswer(answer);
    fuzz::Check(answer.body.contains("fields"), "a PATCH answer lists the fields set");
    return 0;
}
