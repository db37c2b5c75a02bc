#include "common/identification_file.h"

#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"

namespace tessaly::common {

const std::array<IdentificationLine, 8>& identification_lines() {
    static const std::array<IdentificationLine, 8> lines = {{
        {"Institution Name", 48},
        {"Address", 42},
        {"City, State", 28},
        {"  ZIP", 10},
        {"Person Responsible", 30},
        {"Title", 30},
        {"Telephone", 19},
        {"E-mail", 50},
    }};
    return lines;
}

namespace {

[[noreturn]] void refuse_ident_line(const std::string& name, int line, const std::string& what) {
    throw rt::RuntimeError(rt::err::type_mismatch, name + ", line " + std::to_string(line) + ": " + what);
}

// A byte that is no character a field can be typed with: the C0 controls
// (a tab, a lone CR and the Ctrl-Z that would hide what follows it among
// them), DEL, and the bytes Windows-1252 leaves undefined, which stand for
// C1 controls.
bool ident_control_byte(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return true;
    const char32_t shown = rt::cp1252_code_point(c);
    return shown >= 0x80 && shown < 0xA0;
}

}  // namespace

void read_identification_file(std::string_view bytes, const std::string& name) {
    const auto& lines = identification_lines();
    std::size_t at = 0;
    for (int line = 1; at < bytes.size(); ++line) {
        if (line > static_cast<int>(lines.size()))
            refuse_ident_line(name, line, "the file holds more than the eight lines of the identification");
        const IdentificationLine& field = lines[static_cast<std::size_t>(line - 1)];
        const std::string shown = std::string("\"") + field.field + "\"";
        std::size_t end = bytes.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        if (end > at && bytes[end - 1] == '\r' && end < bytes.size()) --end;  // CR LF
        const std::string_view text = bytes.substr(at, end - at);
        for (const char c : text)
            if (ident_control_byte(static_cast<unsigned char>(c)))
                refuse_ident_line(name, line,
                                  "the field " + shown + " holds a control byte (" +
                                      std::to_string(static_cast<unsigned char>(c)) + ")");
        if (text.size() > field.width)
            refuse_ident_line(name, line,
                              "the field " + shown + " holds " + std::to_string(text.size()) + " characters, more than the " +
                                  std::to_string(field.width) + " it can be typed with");
        at = next;
    }
    // A shorter file leaves the last fields empty, as the screen takes it.
}

}  // namespace tessaly::common
