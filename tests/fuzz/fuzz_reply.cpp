// The replies of the device as the link accepts or rejects them. The first byte chooses
// the exchange, the rest is what the port delivers. An accepted reply passes the reply
// checks; an exchange never reads past what it asked for.

#include <cstdint>
#include <memory>
#include <span>

#include "core/link/exchange.h"
#include "core/link/serial_comm.h"
#include "fuzz_check.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"

namespace {

// The first input byte, taken modulo kCount, picks one of these six exchanges; kCount only counts
// them.
enum class Exchange : std::uint8_t {
    kShortReply,
    kQueryReply,
    kStatusReply,
    kStatusRetrying,
    kQueryTask,
    kQueryClock,
    kCount,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kov;
    // Without a first byte there is no exchange to choose.
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> reply(data + 1, size - 1);
    // The checks on their own, for replies of any length.
    IsValidReply(reply);
    IsValidStatusReply(reply);

    test::FakeClock clock;
    CSerialComm link;
    auto owned = std::make_unique<test::FakePort>();
    test::FakePort& port = *owned;
    link.SetPort(std::move(owned));
    link.SetClock(&clock);
    link.baudRate = 115200;
    link.timeout = 1;
    fuzz::Check(link.Open(), "the scripted port opens");
    // The port delivers the remaining bytes to whatever the exchange reads.
    port.Reply({reply.begin(), reply.end()});

    // For example, a first byte of 8 gives 8 % 6 = 2, which selects kStatusReply.
    const auto exchange = static_cast<Exchange>(data[0] % static_cast<int>(Exchange::kCount));
    std::span<const std::uint8_t> accepted;
    bool ok = false;
    switch (exchange) {
        case Exchange::kShortReply:
            ok = ReadReply(link, link.shortReply);
            accepted = link.shortReply;
            break;
        case Exchange::kQueryReply:
            ok = ReadReply(link, link.queryReply);
            accepted = link.queryReply;
            break;
        case Exchange::kStatusReply:
            ok = ReadStatusReply(link, link.statusReply);
            accepted = link.statusReply;
            break;
        case Exchange::kStatusRetrying:
            ok = ReadStatusReplyRetrying(link);
            accepted = link.statusReply;
            break;
        case Exchange::kQueryTask:
            ok = QueryDevice(link, 129, kSelectorReadTask, 0, 1);
            accepted = link.queryReply;
            break;
        case Exchange::kQueryClock:
            ok = QueryDevice(link, 1, kSelectorReadClock, 0, 0);
            accepted = link.shortReply;
            break;
        // The modulo never yields kCount, so this case does nothing.
        case Exchange::kCount:
            break;
    }
    // Which check applies depends on the size of the buffer the exchange filled.
    const bool status = accepted.size() == kStatusReplySize;
    if (ok) {
        fuzz::Check(status ? IsValidStatusReply(accepted) : IsValidReply(accepted),
                    "an accepted reply passes its check");
    }
    // Bytes consumed are the ones delivered minus the ones still waiting in the port.
    const std::size_t read = reply.size() - port.input.size();
    // The retrying read may go through up to kStatusReplyAttempts status replies, so its limit is
    // that count times the status size.
    const std::size_t asked = exchange == Exchange::kStatusRetrying
                                  ? kStatusReplySize * kStatusReplyAttempts
                                  : accepted.size();
    fuzz::Check(read <= asked, "an exchange reads no more than its replies");
    return 0;
}
