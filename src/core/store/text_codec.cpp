/*
 * Converts between the UTF-8 the core keeps and UTF-16LE bytes, decoding one code point at a time
 * and encoding it in the other form. Bad input never stops a conversion: a malformed UTF-8
 * sequence or an unpaired surrogate becomes U+FFFD, and the scan goes on.
 */
#include "core/store/text_codec.h"

#include <cstdint>

namespace kov {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void PutUnit(std::string& out, std::uint16_t unit) {
    // The low byte goes first, so the output is little-endian whatever the host's byte order.
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

void PutUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one code point at pos and advances pos; malformed input gives U+FFFD.
char32_t NextUtf8(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // A stray continuation byte or a lead byte of 0xF8 or above matches no form; only that one
        // byte is consumed.
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        // On a missing or wrong continuation byte pos stays on it, so that byte is decoded again
        // as a new lead instead of being swallowed: "\xC3A" gives U+FFFD, then "A".
        if (pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[pos++]) & 0x3F);
    }
    // Overlong forms such as C0 80 for U+0000 are rejected, as are values past U+10FFFF and
    // surrogates.
    const bool overlong =
        (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

}  // namespace

std::string Utf8ToUtf16Le(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = NextUtf8(utf8, pos);
        if (cp >= 0x10000) {
            // A code point above U+FFFF splits into a surrogate pair: U+1F600 gives v = 0xF600,
            // high unit 0xD83D, low unit 0xDE00.
            const char32_t v = cp - 0x10000;
            PutUnit(out, static_cast<std::uint16_t>(0xD800 | (v >> 10)));
            PutUnit(out, static_cast<std::uint16_t>(0xDC00 | (v & 0x3FF)));
        } else {
            PutUnit(out, static_cast<std::uint16_t>(cp));
        }
    }
    return out;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unitAt(i);
        // A high surrogate pairs only with a low one in the next unit; otherwise it falls to the
        // replacement below, and the next unit is decoded on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char16_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                PutUtf8(out,
                        0x10000 + ((static_cast<char32_t>(u - 0xD800) << 10) | (low - 0xDC00)));
                ++i;
                continue;
            }
        }
        PutUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    return out;
}

bool HasUtf16Bom(std::string_view bytes) {
    // substr stops at the end of the input, so input shorter than two bytes compares unequal.
    return bytes.substr(0, 2) == kUtf16Bom;
}

}  // namespace kov
