/*
 * Builds the number, string and operator text of a PDF and packs finished bytes with zlib. The
 * append functions add to the caller's string, so one buffer can collect a whole content stream;
 * append_number() does the formatting for number() and append_operation(). Nothing is kept between
 * calls.
 */
#include "platform/pdf/pdf_syntax.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/runtime/encoding.h"

namespace tessaly::pdf {

void append_operation(std::string& out, std::initializer_list<double> operands, std::string_view op) {
    for (double operand : operands) {
        append_number(out, operand);
        out += ' ';
    }
    out += op;
    out += ' ';
}

void append_number(std::string& out, double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A value too long for the buffer, such as 1e70, is written as 0.
    if (ec != std::errc()) {
        out += '0';
        return;
    }
    // Zeros go only after a decimal point: 12.500 becomes 12.5, but 100 written with 0 decimals
    // must not shrink to 1.
    if (std::find(buffer, end, '.') != end) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    std::string_view text(buffer, static_cast<size_t>(end - buffer));
    // -0.0001 rounds to -0.000, which the trimming leaves as -0.
    if (text == "-0") text = "0";
    out += text;
}

std::string number(double value, int decimals) {
    std::string out;
    append_number(out, value, decimals);
    return out;
}

void append_literal(std::string& out, std::string_view bytes) {
    out += '(';
    for (char c : bytes) {
        switch (c) {
            case '(':
            case ')':
            case '\\': out += '\\'; out += c; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
    out += ')';
}

std::string text_string(std::string_view cp1252) {
    bool ascii = true;
    // Control characters count as not plain, so a text with a line end takes the hexadecimal form.
    for (unsigned char c : cp1252) ascii = ascii && c >= 0x20 && c < 0x7F;
    std::string out;
    if (ascii) {
        append_literal(out, cp1252);
        return out;
    }
    static const char* hex = "0123456789ABCDEF";
    auto unit = [&](unsigned value) {
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xF];
    };
    out += "<FEFF";
    // Windows-1252 has only characters of the Basic Multilingual Plane: one
    // UTF-16 unit each.
    for (unsigned char c : cp1252) unit(static_cast<unsigned>(rt::cp1252_code_point(c)));
    out += '>';
    return out;
}

std::string deflate(std::string_view bytes) {
    // compressBound() gives the worst case, so the output has room; compress2() then sets size to
    // the bytes used.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflate failed");
    out.resize(size);
    return out;
}

}  // namespace tessaly::pdf
