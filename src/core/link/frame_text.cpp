/*
 * Turns bytes seen on the line into one-line English text and hex, and names command codes.
 * DescribeBytes sorts a buffer by size and header. A headed 13-byte frame goes to DescribeCommand,
 * which dispatches on byte 3 and uses byte 2 to pick the card kind and the target wording. 25-,
 * 26- and 29-byte buffers go to DescribeReply, which validates each before decoding the clock,
 * offline task or card detection layout. The catalogue backs CommandName and CatalogueCodes, while
 * CommandOfBytes maps a buffer to a command code by its size.
 */
#include "core/link/frame_text.h"

#include <array>
#include <cstdio>

#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/store/card_inventory.h"
#include "core/store/tables.h"

namespace kov {
namespace {

constexpr std::uint8_t kStoreTemplate = 0x00;
constexpr std::uint8_t kRecallTemplate = 0x01;
constexpr std::size_t kSlots = 14;

struct CatalogueEntry {
    std::uint8_t code;
    std::string_view name;
};

// One entry per code in cmd, 21 in all, in ascending code order; CommandName searches it and
// kCodes mirrors its order.
constexpr std::array<CatalogueEntry, 21> kCatalogue = {{
    {cmd::kDeviceQuery, "Device query"},
    {cmd::kTemplate, "Store / recall template"},
    {cmd::kResolution, "Set resolution"},
    {cmd::kPictureQuality, "Set picture quality"},
    {cmd::kOutputOrBaseMapWindow, "Set output window / base map window"},
    {cmd::kCaptureOrPicture2Window, "Set capture window / picture-2 window"},
    {cmd::kPictureDisplay, "Set picture display"},
    {cmd::kShowOutputPicture, "Show output picture"},
    {cmd::kHorizontalSplice, "Set horizontal splice"},
    {cmd::kVerticalSplice, "Set vertical splice"},
    {cmd::kSelectSource, "Select source"},
    {cmd::kAutoAdjust, "Auto adjust"},
    {cmd::kReset, "Reset to defaults"},
    {cmd::kPictureWord, "Set picture word"},
    {cmd::kFade, "Fade picture"},
    {cmd::kWriteOfflineTask, "Write offline task"},
    {cmd::kSetClock, "Set device clock"},
    {cmd::kPicture2HorizontalSplice, "Set picture-2 horizontal splice"},
    {cmd::kPicture2VerticalSplice, "Set picture-2 vertical splice"},
    {cmd::kPicture2Splice, "Set picture-2 splice"},
    {cmd::kDetectCards, "Detect cards"},
}};

// Built at compile time, so CatalogueCodes can hand out a span over storage that lives for the
// whole program.
constexpr auto kCodes = [] {
    std::array<std::uint8_t, kCatalogue.size()> codes{};
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
        codes[i] = kCatalogue[i].code;
    return codes;
}();

// The kind of card an address reaches; kBoth for the whole device, whose frames reach both.
enum class Kind { kInput, kOutput, kBoth };

// Any address other than the whole device, the input side or an input card ID counts as output,
// including the fade address 0x80.
Kind KindOf(std::uint8_t address) {
    if (address == kDeviceAddress)
        return Kind::kBoth;
    if (address == kInputSideAddress || IsInputCardId(address))
        return Kind::kInput;
    return Kind::kOutput;
}

// Text longer than 199 characters is cut short by snprintf.
std::string Format(const char* format, auto... values) {
    char text[200];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string Target(std::uint8_t address) {
    if (address == kDeviceAddress)
        return "all cards";
    if (address == kInputSideAddress)
        return "input side";
    // Addresses other than 0x00 and 0xF0 are named by kind, with the ID byte printed as a decimal
    // number.
    return Format(IsInputCardId(address) ? "input card %d" : "output card %d", address);
}

// Picks the text for the addressed kind; "a/b" when the frame goes to every card.
std::string ByKind(Kind kind, const char* input, const char* output) {
    if (kind == Kind::kInput)
        return input;
    if (kind == Kind::kOutput)
        return output;
    // For the whole device both names are given, output first, so command 0x04 reads as
    // "output/base map".
    return std::string(output) + "/" + input;
}

const char* OnOff(int value) {
    return value ? "on" : "off";
}

int WordAt(std::span<const std::uint8_t> bytes, std::size_t pos) {
    // Reads the high-byte-first 16-bit values written by PutWord; 0x07 0x80 gives 1920.
    return bytes[pos] << 8 | bytes[pos + 1];
}

std::string DateTimeText(int year, int month, int day, int hour, int minute, int second) {
    return Format("%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
}

// "Sun Mon Fri" from the weekday bits (bit 0 Sunday); "no days" when none is set.
std::string DaysText(std::uint8_t bits) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string text;
    for (int day = 0; day < 7; ++day) {
        if (!(bits & (1u << day)))
            continue;
        if (!text.empty())
            text += ' ';
        text += kDays[day];
    }
    return text.empty() ? "no days" : text;
}

std::string CycleText(int cycle) {
    switch (cycle) {
        case 0:
            return "off";
        case 1:
            return "daily";
        case 2:
            return "once";
        case 3:
            return "weekly";
        default:
            return Format("cycle %d", cycle);
    }
}

std::string TaskText(int year, int month, int day, int hour, int minute, int second, int cycle,
                     std::uint8_t days, int templateNumber) {
    std::string text =
        DateTimeText(year, month, day, hour, minute, second) + ", " + CycleText(cycle);
    // The weekday list only matters for the weekly cycle, code 3.
    if (cycle == 3)
        text += " on " + DaysText(days);
    return text + Format(", template %d", templateNumber);
}

std::string DescribeWindow(const CommandFrame& frame, const std::string& name) {
    return Format("set %s window %s: x=%d y=%d w=%d h=%d", name.c_str(), Target(frame[2]).c_str(),
                  WordAt(frame, 4), WordAt(frame, 6), WordAt(frame, 8), WordAt(frame, 10));
}

std::string DescribeSplice(const CommandFrame& frame, const char* name, const char* pos,
                           const char* size) {
    return Format("set %s splice %s: total=%d %s=%d %s=%d", name, Target(frame[2]).c_str(),
                  WordAt(frame, 4), pos, WordAt(frame, 6), size, WordAt(frame, 8));
}

std::string DescribeQuality(const CommandFrame& frame) {
    const std::string target = Target(frame[2]);
    // Item codes outside the enumerators fall out of the switch to the generic text below; every
    // item takes its value from byte 6.
    switch (static_cast<PictureItem>(frame[4])) {
        case PictureItem::kBrightness:
            return Format("set brightness %s: %d", target.c_str(), frame[6]);
        case PictureItem::kContrast:
            return Format("set contrast %s: %d", target.c_str(), frame[6]);
        case PictureItem::kSaturation:
            return Format("set saturation %s: %d", target.c_str(), frame[6]);
        case PictureItem::kDefinition:
            return Format("set definition %s: %d", target.c_str(), frame[6]);
        case PictureItem::kColorTemperature:
            return Format("set colour temperature %s: code %d", target.c_str(), frame[6]);
        case PictureItem::kGamma:
            return Format("set gamma %s: code %d", target.c_str(), frame[6]);
    }
    return Format("set picture quality %s: item 0x%02X value %d", target.c_str(), frame[4],
                  frame[6]);
}

std::string DescribeResolution(const CommandFrame& frame) {
    // Codes absent from the resolution table are still described, with the raw code.
    const ResolutionEntry* entry = FindResolution(frame[4]);
    if (!entry)
        return Format("set resolution %s: unknown code %d", Target(frame[2]).c_str(), frame[4]);
    return Format("set resolution %s: %s (code %d)", Target(frame[2]).c_str(),
                  std::string(entry->label).c_str(), frame[4]);
}

std::string DescribeDisplay(const CommandFrame& frame, Kind kind) {
    const std::string target = Target(frame[2]);
    if (kind == Kind::kInput) {
        return Format("set picture display %s: %s, transparency %d", target.c_str(),
                      frame[4] ? "shown" : "hidden", frame[5]);
    }
    if (kind == Kind::kOutput) {
        return Format("set picture display %s: picture 2 %s, transparency %d", target.c_str(),
                      OnOff(frame[4]), frame[5]);
    }
    // Sent to the whole device, byte 4 means different things on the two kinds, so it is shown as
    // a bare number.
    return Format("set picture display %s: %d, transparency %d", target.c_str(), frame[4],
                  frame[5]);
}

// "VGA (8)" from the table of the addressed kind; the bare code where the kind or the code is
// unknown.
std::string SourceText(Kind kind, int code) {
    std::string label;
    if (kind == Kind::kInput)
        label = InputSourceLabel(code);
    else if (kind == Kind::kOutput)
        label = OutputSourceLabel(code);
    // An address reaching both kinds has no single table, so the label stays empty and the bare
    // code is shown; an unknown code gives the same result.
    if (label.empty())
        return Format("source %d", code);
    return label + Format(" (%d)", code);
}

std::string DescribeSource(const CommandFrame& frame, Kind kind) {
    std::string layer;
    // Only layer bytes 0 and 1 have names, and their meaning depends on the kind; any other byte,
    // or any layer sent to the whole device, is shown as a number.
    if (kind == Kind::kInput && frame[4] <= 1)
        layer = frame[4] == kInputLayerPicture ? "picture" : "base map";
    else if (kind == Kind::kOutput && frame[4] <= 1)
        layer = frame[4] == kOutputLayerPicture2 ? "picture 2" : "picture 1";
    else
        layer = Format("layer %d", frame[4]);
    return Format("select source %s: %s from %s", Target(frame[2]).c_str(), layer.c_str(),
                  SourceText(kind, frame[5]).c_str());
}

std::string DescribeQuery(const CommandFrame& frame) {
    if (frame[4] == kSelectorReadClock)
        return Format("read clock of mother board %d", frame[2]);
    if (frame[4] == kSelectorReadTask)
        return Format("read offline task %d of mother board %d", frame[5], frame[2]);
    return Format("query selector 0x%02X of mother board %d", frame[4], frame[2]);
}

std::string DescribeTemplate(const CommandFrame& frame) {
    // The frame carries the template number minus one, so byte 5 = 0 is template 1.
    const int number = frame[5] + 1;
    if (frame[4] == kStoreTemplate)
        return Format("store template %d", number);
    if (frame[4] == kRecallTemplate)
        return Format("recall template %d", number);
    return Format("template operation 0x%02X on template %d", frame[4], number);
}

std::string DescribeTaskWrite(const CommandFrame& frame) {
    // Byte 5 holds years since 2000 in its upper seven bits and bit 3 of the month in bit 0. Byte
    // 6 holds the month's low three bits above a five-bit day, so 0x4F gives month low bits 2 and
    // day 15. Byte 10 packs the cycle in its high nibble and the template number minus one in its
    // low nibble, and byte 11 holds the weekday bits.
    const int year = 2000 + (frame[5] >> 1);
    const int month = ((frame[5] & 0x01) << 3) | (frame[6] >> 5);
    const std::string task = TaskText(year, month, frame[6] & 0x1F, frame[7], frame[8], frame[9],
                                      frame[10] >> 4, frame[11], (frame[10] & 0x0F) + 1);
    return Format("write offline task %d to mother board %d: ", frame[4], frame[2]) + task;
}

std::string DescribeClockReply(std::span<const std::uint8_t> reply) {
    // The clock reply carries years since 2000 in byte 18 and month through second in bytes 19-23.
    return "clock reply: " +
           DateTimeText(2000 + reply[18], reply[19], reply[20], reply[21], reply[22], reply[23]);
}

std::string DescribeTaskReply(std::span<const std::uint8_t> reply) {
    // Byte 18 is the task number, bytes 19-24 the date and time, 25 the cycle, 26 the weekday bits
    // and 27 the template number minus one.
    return Format("offline task %d reply: ", reply[18]) +
           TaskText(2000 + reply[19], reply[20], reply[21], reply[22], reply[23], reply[24],
                    reply[25], reply[26], reply[27] + 1);
}

// The fourteen card IDs of slots 1 to 14, in bytes 4-11 and 17-22.
std::string DescribeDetectionReply(std::span<const std::uint8_t> reply) {
    std::string text = "card detection reply:";
    int empty = 0;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        // Slot index 9 (slot 10) reads byte 17 + 1 = 18; an ID of 0 marks an empty slot.
        const int id = reply[slot < 8 ? 4 + slot : 17 + (slot - 8)];
        if (id == 0) {
            ++empty;
            continue;
        }
        text += Format(" slot %d %s %d,", static_cast<int>(slot + 1),
                       IsInputCardId(id) ? "input" : "output", id);
    }
    if (empty == static_cast<int>(kSlots))
        return text + " no cards";
    // With no empty slot the trailing comma is removed; otherwise the count of empty slots follows
    // it.
    if (empty == 0)
        text.pop_back();  // the last comma
    else
        text += Format(" %d empty", empty);
    return text;
}

std::string DescribeReply(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    // The 26-byte size belongs only to card detection; 25 and 29 bytes are told apart after
    // validation as clock and offline task replies.
    if (size == kStatusReplySize) {
        if (!IsValidStatusReply(bytes))
            return "bad card detection reply (header or checksums wrong)";
        return DescribeDetectionReply(bytes);
    }
    if (!IsValidReply(bytes)) {
        return Format("bad %s reply (header, length or checksum wrong)",
                      size == kShortReplySize ? "clock" : "offline task");
    }
    return size == kShortReplySize ? DescribeClockReply(bytes) : DescribeTaskReply(bytes);
}

bool IsReplySize(std::size_t size) {
    return size == kShortReplySize || size == kStatusReplySize || size == kQueryReplySize;
}

}  // namespace

std::string DescribeCommand(const CommandFrame& frame) {
    // Kind and target come from the address byte and are computed once for the cases that use them
    // directly.
    const Kind kind = KindOf(frame[2]);
    const std::string target = Target(frame[2]);
    switch (frame[3]) {
        case cmd::kDeviceQuery:
            return DescribeQuery(frame);
        case cmd::kTemplate:
            return DescribeTemplate(frame);
        case cmd::kResolution:
            return DescribeResolution(frame);
        case cmd::kPictureQuality:
            return DescribeQuality(frame);
        case cmd::kOutputOrBaseMapWindow:
            return DescribeWindow(frame, ByKind(kind, "base map", "output"));
        case cmd::kCaptureOrPicture2Window:
            return DescribeWindow(frame, ByKind(kind, "capture", "picture-2"));
        case cmd::kPictureDisplay:
            return DescribeDisplay(frame, kind);
        case cmd::kShowOutputPicture:
            return Format("show output picture %s: %s", target.c_str(),
                          frame[4] ? "shown" : "hidden");
        case cmd::kHorizontalSplice:
            return DescribeSplice(frame, "horizontal", "x", "w");
        case cmd::kVerticalSplice:
            return DescribeSplice(frame, "vertical", "y", "h");
        case cmd::kSelectSource:
            return DescribeSource(frame, kind);
        case cmd::kAutoAdjust:
            return "auto adjust " + target;
        case cmd::kReset:
            // A reset sent to the whole device is the factory reset; sent to any other address it
            // is a card reset.
            return frame[2] == kDeviceAddress ? "factory reset" : "reset " + target;
        case cmd::kPictureWord:
            return Format("set picture word %s: %s, mode %d, %s, %s, rgb %d,%d,%d", target.c_str(),
                          OnOff(frame[4]), frame[5], frame[6] ? "above" : "below",
                          frame[7] ? "or" : "and", frame[8], frame[9], frame[10]);
        case cmd::kFade:
            // Byte 5 holds the FadeTarget value, 0 for picture 1, so one is added for display;
            // byte 11 is the time in seconds.
            return Format("fade picture %d over %d s", frame[5] + 1, frame[11]);
        case cmd::kWriteOfflineTask:
            return DescribeTaskWrite(frame);
        case cmd::kSetClock:
            return Format("set clock of mother board %d: ", frame[2]) +
                   DateTimeText(2000 + frame[4], frame[5], frame[6], frame[7], frame[8], frame[9]);
        case cmd::kPicture2HorizontalSplice:
            return DescribeSplice(frame, "picture-2 horizontal", "x", "w");
        case cmd::kPicture2VerticalSplice:
            return DescribeSplice(frame, "picture-2 vertical", "y", "h");
        case cmd::kPicture2Splice:
            return Format("set picture-2 splice %s: %s", target.c_str(), OnOff(frame[4]));
        case cmd::kDetectCards:
            return "detect cards";
        default:
            return Format("unknown command 0x%02X to %s", frame[3], target.c_str());
    }
}

std::string DescribeBytes(std::span<const std::uint8_t> bytes) {
    // A failed read is recorded as an empty span, which is described here as no reply.
    if (bytes.empty())
        return "no reply";
    const bool header = bytes.size() >= 2 && bytes[0] == kHeader1 && bytes[1] == kHeader2;
    // A 13-byte buffer without the header is not taken as a frame and ends in the final message.
    if (bytes.size() == kFrameSize && header) {
        CommandFrame frame;
        std::copy(bytes.begin(), bytes.end(), frame.begin());
        const std::string meaning = DescribeCommand(frame);
        // The meaning is kept even when the checksum is wrong, prefixed with the byte found and
        // the one expected.
        if (IsValidFrame(frame))
            return meaning;
        return Format("bad checksum (0x%02X, should be 0x%02X): ", frame[12],
                      FrameChecksum(frame)) +
               meaning;
    }
    if (IsReplySize(bytes.size()))
        return DescribeReply(bytes);
    return Format("%d bytes, neither a frame nor a reply", static_cast<int>(bytes.size()));
}

std::string HexOf(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Each byte takes two hex digits, with a space between bytes, as in "ED CB 00".
    text.reserve(bytes.size() * 3);
    for (std::uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::optional<std::string_view> CommandName(std::uint8_t code) {
    // A linear search; codes not in the catalogue give nullopt.
    for (const CatalogueEntry& entry : kCatalogue) {
        if (entry.code == code)
            return entry.name;
    }
    return std::nullopt;
}

std::span<const std::uint8_t> CatalogueCodes() {
    return kCodes;
}

std::optional<std::uint8_t> CommandOfBytes(std::span<const std::uint8_t> bytes) {
    // Classified by size alone: a 13-byte buffer yields its byte 3 without any header or checksum
    // check, and 25- or 29-byte replies map to the query that asks for them.
    if (bytes.size() == kFrameSize)
        return bytes[3];
    if (bytes.size() == kStatusReplySize)
        return cmd::kDetectCards;
    if (bytes.size() == kShortReplySize || bytes.size() == kQueryReplySize)
        return cmd::kDeviceQuery;
    return std::nullopt;
}

}  // namespace kov
