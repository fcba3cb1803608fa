// Latency of the HTTP control service: GET of a card's fields and PATCH of one field, each
// a request on a kept-alive connection to 127.0.0.1, against a two-card rack on a test
// port (the frames cost nothing; what is measured is the service).

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/card_editor.h"
#include "app/control_gate.h"
#include "core/store/auto_reset_event.h"
#include "latency_figures.h"
#include "service/http_server.h"
#include "support/fake_clock.h"
#include "support/fake_link.h"
#include "support/temp_dir.h"
#include "support/two_card_rack.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 1000;

template <class Request>
void Measure(const char* what, Request request) {
    std::vector<double> micros;
    micros.reserve(kRounds);
    for (int i = 0; i < kRounds; ++i) {
        const auto start = Clock::now();
        const httplib::Result result = request(i);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (!result || result->status != 200) {
            std::fprintf(stderr, "http_qt_bench: %s failed\n", what);
            std::exit(1);
        }
    }
    kov::bench::PrintLatency(what, std::move(micros));
}

}  // namespace

int main() {
    using namespace kov;
    test::TempDir dir;
    test::FakeClock clock;
    test::FakeLink fake;
    fake.link.SetClock(&clock);
    CardRecords records;
    if (!test::LoadTwoCardRack(records, dir)) {
        std::fprintf(stderr, "http_qt_bench: the rack could not be loaded\n");
        return 1;
    }
    AutoResetEvent stateChanged;
    CardEditor editor(records, fake.link, stateChanged);
    ControlGate gate(editor, fake.link, dir.Path());
    service::HttpServer server(gate, editor);
    std::string error;
    if (!server.Listen("127.0.0.1", 0, std::nullopt, error)) {
        std::fprintf(stderr, "http_qt_bench: %s\n", error.c_str());
        return 1;
    }
    httplib::Client client("127.0.0.1", server.Port());
    client.set_keep_alive(true);
    // Without it the client's headers and body wait for the server's delayed ACK: about
    // 40 ms for every request with a body.
    client.set_tcp_nodelay(true);
    Measure("GET /api/cards/129", [&](int) { return client.Get("/api/cards/129"); });
    Measure("PATCH /api/cards/129 {\"source\":n}", [&](int i) {
        fake.port->written.clear();
        return client.Patch("/api/cards/129", "{\"source\":" + std::to_string(1 + i % 2) + "}",
                            "application/json");
    });
    server.Stop();
    return 0;
}
