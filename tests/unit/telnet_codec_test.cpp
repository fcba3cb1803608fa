#include "core/platform/telnet_codec.h"

#include <gtest/gtest.h>

namespace kov {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace telnet;

Bytes Escaped(const Bytes& data) {
    Bytes out;
    TelnetCodec::Escape(data.data(), data.size(), out);
    return out;
}

TEST(TelnetCodec, EveryFfDataByteIsDoubledOnTheWayOut) {
    const std::pair<Bytes, Bytes> cases[] = {
        {{}, {}},
        {{0x01, 0x02}, {0x01, 0x02}},
        {{0xFF}, {0xFF, 0xFF}},
        {{0xED, 0xCB, 0xFF, 0x38, 0xFF, 0xFF},
         {0xED, 0xCB, 0xFF, 0xFF, 0x38, 0xFF, 0xFF, 0xFF, 0xFF}},
        {{0xFE, 0xFA, 0xF0}, {0xFE, 0xFA, 0xF0}},
    };
    for (const auto& [data, wire] : cases)
        EXPECT_EQ(Escaped(data), wire);
}

// Whatever the data, escaping and receiving give it back, however the wire bytes are cut
// into reads.
TEST(TelnetCodec, DoubledBytesComeBackAsOneWhereverTheReadsAreCut) {
    Bytes data;
    for (int i = 0; i < 300; ++i)
        data.push_back(static_cast<std::uint8_t>(i % 3 == 0 ? 0xFF : i));
    const Bytes wire = Escaped(data);
    for (std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{7}, wire.size()}) {
        TelnetCodec codec;
        Bytes got;
        Bytes reply;
        for (std::size_t at = 0; at < wire.size(); at += cut)
            codec.Receive(wire.data() + at, std::min(cut, wire.size() - at), got, reply);
        EXPECT_EQ(got, data) << "reads of " << cut;
        EXPECT_TRUE(reply.empty());
    }
}

TEST(TelnetCodec, GreetingOffersBinarySuppressGoAheadAndComPortControl) {
    TelnetCodec codec;
    EXPECT_EQ(codec.Greeting(),
              (Bytes{kIac, kWill, kBinary, kIac, kWill, kSuppressGoAhead, kIac, kWill, kComPort,
                     kIac, kDo, kBinary, kIac, kDo, kSuppressGoAhead}));
    EXPECT_EQ(codec.ComPort(), ComPortAnswer::kPending);
}

TEST(TelnetCodec, LineSettingsAre9600EightNoneOneWithoutFlowControl) {
    EXPECT_EQ(TelnetCodec::LineSettings(9600),
              (Bytes{kIac, kSb, kComPort, 1, 0, 0,    0x25, 0x80, kIac, kSe,  // 9600 baud
                     kIac, kSb, kComPort, 2, 8, kIac, kSe,                    // 8 data bits
                     kIac, kSb, kComPort, 3, 1, kIac, kSe,                    // no parity
                     kIac, kSb, kComPort, 4, 1, kIac, kSe,                    // one stop bit
                     kIac, kSb, kComPort, 5, 1, kIac, kSe}));                 // no flow control
    // A baud rate with an 0xFF byte is escaped inside the sub-negotiation too.
    const Bytes settings = TelnetCodec::LineSettings(0xFF);
    EXPECT_EQ(Bytes(settings.begin(), settings.begin() + 11),
              (Bytes{kIac, kSb, kComPort, 1, 0, 0, 0, 0xFF, 0xFF, kIac, kSe}));
}

// A server's negotiation, as ser2net in RFC 2217 mode sends it, interleaved with data:
// what we asked for is agreed silently, what we do not do is refused once, and the data
// arrives with its 0xFF bytes whole.
TEST(TelnetCodec, NegotiationAgainstScriptedServerBytes) {
    struct Case {
        const char* name;
        Bytes server;
        Bytes data;
        Bytes reply;
        ComPortAnswer comPort;
    };
    const Case cases[] = {
        {"agrees to what we offered",
         {kIac, kDo, kComPort, kIac, kDo, kBinary, kIac, kWill, kBinary, kIac, kDo,
          kSuppressGoAhead, kIac, kWill, kSuppressGoAhead},
         {},
         {},
         ComPortAnswer::kAccepted},
        {"offers echo and asks for terminal type",
         {kIac, kWill, 1, kIac, kDo, 24, kIac, kDo, kComPort},
         {},
         {kIac, kDont, 1, kIac, kWont, 24},
         ComPortAnswer::kAccepted},
        {"refuses COM-port control", {kIac, kDont, kComPort}, {}, {}, ComPortAnswer::kRefused},
        {"data with 0xFF around commands",
         {0xED, kIac, kIac, kIac, 0xF1 /* NOP */, 0x05, kIac, kDo, kComPort, kIac, kIac},
         {0xED, 0xFF, 0x05, 0xFF},
         {},
         ComPortAnswer::kAccepted},
        {"answers to the line settings are not data",
         {kIac, kDo,  kComPort, kIac,     kSb, kComPort, 101,  0,    0,    0x25,
          0x80, kIac, kSe,      kIac,     kSb, kComPort, 102,  8,    kIac, kSe,
          0x42, kIac, kSb,      kComPort, 107, kIac,     kIac, kIac, kSe,  0x43},
         {0x42, 0x43},
         {},
         ComPortAnswer::kAccepted},
        {"a server asking again after agreeing gets no second answer",
         {kIac, kDo, kComPort, kIac, kDo, kComPort, kIac, kWill, kBinary, kIac, kWill, kBinary},
         {},
         {},
         ComPortAnswer::kAccepted},
    };
    for (const Case& c : cases) {
        TelnetCodec codec;
        codec.Greeting();
        Bytes data;
        Bytes reply;
        codec.Receive(c.server.data(), c.server.size(), data, reply);
        EXPECT_EQ(data, c.data) << c.name;
        EXPECT_EQ(reply, c.reply) << c.name;
        EXPECT_EQ(codec.ComPort(), c.comPort) << c.name;
    }
}

TEST(TelnetCodec, ServerAnswerToTheBaudRateIsRead) {
    TelnetCodec codec;
    codec.Greeting();
    const Bytes server = {kIac, kDo, kComPort, kIac, kSb,  kComPort, 101,
                          0,    0,   0x25,     0x80, kIac, kSe};
    Bytes data;
    Bytes reply;
    codec.Receive(server.data(), server.size(), data, reply);
    EXPECT_EQ(codec.ServerBaud(), 9600);
}

// Options nobody asked for, offered by a server we never greeted, are refused; options we
// do are agreed with one answer each.
TEST(TelnetCodec, UnaskedOffersAreAnsweredOnce) {
    TelnetCodec codec;
    const Bytes server = {kIac, kDo, kBinary, kIac, kWill, kSuppressGoAhead, kIac, kDo, 31};
    Bytes data;
    Bytes reply;
    codec.Receive(server.data(), server.size(), data, reply);
    EXPECT_EQ(reply, (Bytes{kIac, kWill, kBinary, kIac, kDo, kSuppressGoAhead, kIac, kWont, 31}));
    // A later WONT of an agreed option is acknowledged.
    reply.clear();
    const Bytes wont = {kIac, kWont, kSuppressGoAhead};
    codec.Receive(wont.data(), wont.size(), data, reply);
    EXPECT_EQ(reply, (Bytes{kIac, kDont, kSuppressGoAhead}));
}

}  // namespace
}  // namespace kov
