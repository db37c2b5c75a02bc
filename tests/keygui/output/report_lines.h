#pragma once
// A report's lines as a reader of the printed page sees them, to find them in
// what a printer drew or in what pdftotext reads out of a PDF.
#include <sstream>
#include <string>
#include <vector>

namespace tessaly::test {

// The text lines of a report as the key-ratio typesetter prints them: the
// codes (a backslash and one character) left out, runs of blanks as one,
// blank lines dropped.
inline std::vector<std::string> printed_lines(const std::string& markup) {
    std::vector<std::string> out;
    std::istringstream in(markup);
    std::string line;
    while (std::getline(in, line)) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\') {
                ++i;
                text += ' ';
                continue;
            }
            if (line[i] != '\r') text += line[i];
        }
        std::string squeezed;
        for (char c : text)
            if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += c;
        while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
        if (!squeezed.empty()) out.push_back(squeezed);
    }
    return out;
}

inline std::string squeezed_blanks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\f' || c == '\t') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
        if (c == '\n' && !out.empty() && out.back() == ' ') out.pop_back();
        out += c;
    }
    return out;
}

}  // namespace tessaly::test
