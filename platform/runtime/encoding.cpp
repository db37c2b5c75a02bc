/*
 * Converts single-byte Windows-1252 text to UTF-8 and back, and folds case, trims and pads the
 * single-byte form. Both conversions pass through a code point: one table serves bytes 80..9F in
 * either direction, and the other bytes equal their code points. Folding maps one byte to one
 * byte, so lengths never change and equal_nocase() can compare sizes first. No state is kept
 * between calls.
 */
#include "platform/runtime/encoding.h"

#include <algorithm>
#include <cstdint>

namespace tessaly::rt {

namespace {

// Code points of bytes 80..9F; the undefined ones keep their own value.
constexpr char32_t high_table[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough: the largest code point in the table is 0x2122. For example 0x20AC
// becomes E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

unsigned char upper_byte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // F7 (the division sign) is left out, or it would turn into D7, the multiplication sign. DF
    // lies below the range and stays as it is, having no capital in this code page.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 16);
    // The capital of FF sits among bytes 80..9F, so neither offset above reaches it.
    if (c == 0xFF) return 0x9F;
    return c;
}

// Undoes upper_byte() pair by pair, with the same exceptions: 8A gives 9A, and 9F gives FF.
unsigned char lower_byte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
    if (c == 0x9F) return 0xFF;
    return c;
}

}  // namespace

char32_t cp1252_code_point(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return high_table[b - 0x80];
    return b;
}

int cp1252_byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    // Code point 0x80 is not in the table and gives -1, while 0x81 is found at index 1 and gives
    // byte 81.
    for (int i = 0; i < 32; ++i)
        if (high_table[i] == cp) return 0x80 + i;
    return -1;
}

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    // Only a lower bound: a byte from 80 up takes two or three bytes in UTF-8.
    out.reserve(bytes.size());
    for (char c : bytes) append_utf8(out, cp1252_code_point(static_cast<unsigned char>(c)));
    return out;
}

// The lead byte gives the length and the top bits, and each continuation byte adds six more: C3 A9
// gives 3, then 0xE9, one byte out.
std::string utf8_to_cp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        std::size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else {
            // A continuation byte with no lead, or F8..FF.
            out += '?';
            ++i;
            continue;
        }
        // Checked before the loop, so a sequence cut off by the end of the text is never read past
        // it.
        bool ok = i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            unsigned char cb = static_cast<unsigned char>(text[i + k]);
            if ((cb & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cb & 0x3F);
        }
        // Overlong forms are malformed, too.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000))) ok = false;
        if (!ok) {
            out += '?';
            // Skips the lead byte alone, since the next may start a good character: E2 41 gives
            // "?A".
            ++i;
            continue;
        }
        int byte = cp1252_byte(cp);
        // A well-formed character without a byte gives a single "?", because the whole sequence is
        // skipped.
        out += byte < 0 ? '?' : static_cast<char>(byte);
        i += len;
    }
    return out;
}

std::string ucase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(upper_byte(static_cast<unsigned char>(c)));
    return out;
}

std::string lcase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(lower_byte(static_cast<unsigned char>(c)));
    return out;
}

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper_byte(static_cast<unsigned char>(a[i])) != upper_byte(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string ltrim(std::string_view text) {
    std::size_t s = text.find_first_not_of(' ');
    // substr() throws when it starts at npos, so blank or empty text is answered apart.
    return s == std::string_view::npos ? std::string() : std::string(text.substr(s));
}

std::string rtrim(std::string_view text) {
    std::size_t e = text.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(text.substr(0, e + 1));
}

std::string trim(std::string_view text) { return rtrim(ltrim(text)); }

void trim_in_place(std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    // The tail goes first, while `first` still holds; a nonblank exists here, so the search cannot
    // fail.
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
}

std::string fixed_width(std::string_view text, std::size_t width) {
    std::string out;
    append_fixed_width(out, text, width);
    return out;
}

void append_fixed_width(std::string& out, std::string_view text, std::size_t width) {
    const std::size_t kept = std::min(text.size(), width);
    out.append(text.data(), kept);
    // `kept` is at most `width`, so the unsigned difference cannot wrap.
    out.append(width - kept, ' ');
}

}  // namespace tessaly::rt
