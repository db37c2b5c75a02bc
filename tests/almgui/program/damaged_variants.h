// The hostile copies of a data file that the damaged-file tables try on
// every reader: built in memory from the shipped file itself.
#pragma once

#include <random>
#include <string>

namespace tessaly::test::damaged {

enum class Variant { Empty, CutInHalf, RandomBytes, NulInside, LfOnly, CrOnly, HugeLine, CountMinus5, CountHuge, FirstField1E39 };

inline const char* variant_name(Variant v) {
    switch (v) {
        case Variant::Empty: return "Empty";
        case Variant::CutInHalf: return "CutInHalf";
        case Variant::RandomBytes: return "RandomBytes";
        case Variant::NulInside: return "NulInside";
        case Variant::LfOnly: return "LfOnly";
        case Variant::CrOnly: return "CrOnly";
        case Variant::HugeLine: return "HugeLine";
        case Variant::CountMinus5: return "CountMinus5";
        case Variant::CountHuge: return "CountHuge";
        case Variant::FirstField1E39: return "FirstField1E39";
    }
    return "?";
}

inline std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

// The whole of line `line` (from 1) replaced by `text`.
inline std::string with_line_replaced(const std::string& bytes, int line, const std::string& text) {
    size_t start = 0;
    for (int l = 1; l < line; ++l) start = bytes.find("\r\n", start) + 2;
    return bytes.substr(0, start) + text + bytes.substr(bytes.find("\r\n", start));
}

// The first run of non-blanks replaced by `field`.
inline std::string with_first_field(const std::string& bytes, const std::string& field) {
    const size_t start = bytes.find_first_not_of(" ");
    const size_t end = bytes.find_first_of(" \r\n", start);
    return bytes.substr(0, start) + field + bytes.substr(end);
}

// Where a file's count and its first number stand, for the variants that
// replace them (0: the file has no count; the first field of the file).
struct Layout {
    int count_line = 0;
    int first_number_line = 0;
};

inline std::string variant_bytes(const std::string& original, Variant v, Layout layout, unsigned seed) {
    switch (v) {
        case Variant::Empty: return {};
        case Variant::CutInHalf: return original.substr(0, original.size() / 2);
        case Variant::RandomBytes: {
            std::mt19937 random(seed);
            std::string out(4096, '\0');
            for (char& c : out) c = static_cast<char>(random() & 0xFF);
            return out;
        }
        case Variant::NulInside: return original.substr(0, 1) + std::string(3, '\0') + original.substr(1);
        case Variant::LfOnly: return replace_all(original, "\r\n", "\n");
        case Variant::CrOnly: return replace_all(original, "\r\n", "\r");
        case Variant::HugeLine: return std::string(10'000'000, '9') + "\r\n" + original;
        case Variant::CountMinus5: return with_line_replaced(original, layout.count_line, " -5 ");
        case Variant::CountHuge: return with_line_replaced(original, layout.count_line, " 99999999 ");
        case Variant::FirstField1E39:
            return layout.first_number_line ? with_line_replaced(original, layout.first_number_line, " 1E+39 ")
                                            : with_first_field(original, "1E+39");
    }
    return original;
}

}  // namespace tessaly::test::damaged
