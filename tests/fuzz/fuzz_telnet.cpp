// What a telnet (RFC 2217) server sends, as the network port's codec takes it. The first
// byte chooses where the bytes are cut into two reads. Whatever the cut, the data and the
// answers are the same; every answer is one whole negotiation command; no more data comes
// out than went in; and data escaped for the wire comes back unchanged.

#include <cstdint>
#include <vector>

#include "core/platform/telnet_codec.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kov;
    if (size == 0)
        return 0;
    const std::uint8_t* bytes = data + 1;
    const std::size_t n = size - 1;
    const std::size_t cut = n == 0 ? 0 : data[0] % (n + 1);

    TelnetCodec whole;
    whole.Greeting();
    std::vector<std::uint8_t> wholeData;
    std::vector<std::uint8_t> wholeReply;
    whole.Receive(bytes, n, wholeData, wholeReply);

    TelnetCodec split;
    split.Greeting();
    std::vector<std::uint8_t> splitData;
    std::vector<std::uint8_t> splitReply;
    split.Receive(bytes, cut, splitData, splitReply);
    split.Receive(bytes + cut, n - cut, splitData, splitReply);

    fuzz::Check(wholeData == splitData, "the data does not depend on where the reads are cut");
    fuzz::Check(wholeReply == splitReply, "the answers do not depend on where the reads are cut");
    fuzz::Check(whole.ComPort() == split.ComPort(), "neither does COM-port control");
    fuzz::Check(wholeData.size() <= n, "no more data comes out than went in");
    fuzz::Check(wholeReply.size() % 3 == 0, "answers are whole commands");
    for (std::size_t i = 0; i < wholeReply.size(); i += 3) {
        fuzz::Check(wholeReply[i] == telnet::kIac, "an answer starts with IAC");
        fuzz::Check(wholeReply[i + 1] >= telnet::kWill && wholeReply[i + 1] <= telnet::kDont,
                    "an answer is WILL, WONT, DO or DONT");
    }

    std::vector<std::uint8_t> wire;
    TelnetCodec::Escape(bytes, n, wire);
    TelnetCodec back;
    std::vector<std::uint8_t> again;
    std::vector<std::uint8_t> none;
    back.Receive(wire.data(), wire.size(), again, none);
    fuzz::Check(again == std::vector<std::uint8_t>(bytes, bytes + n),
                "escaped data comes back unchanged");
    fuzz::Check(none.empty(), "escaped data asks for no answer");
    return 0;
}
