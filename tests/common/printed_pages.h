#pragma once
// What a recording printer's log put on each page, as a reader of the paper
// sees it: every text that shows, with the room it takes, and every shaded
// box. The room of a text follows the recording printer's default metrics
// (a character 1229/2048 em wide, a line 2320/2048 em high).
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace tessaly::test {

struct PrintedText {
    double x = 0, y = 0, right = 0, bottom = 0;
    std::string text;
};

struct PrintedBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct PrintedPage {
    double height = 0;  // the printable area's
    std::vector<PrintedText> texts;
    std::vector<PrintedBox> boxes;
};

inline std::vector<PrintedPage> printed_pages(const std::string& log) {
    std::vector<PrintedPage> pages;
    double size = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Page ", 0) == 0) {
            pages.emplace_back();
            pages.back().height = std::stod(line.substr(line.rfind('x') + 1));
        } else if (line.rfind("Font \"", 0) == 0) {
            size = std::stod(line.substr(line.find('"', 6) + 2));
        } else if (line.rfind("Text ", 0) == 0 && !pages.empty()) {
            PrintedText t;
            const std::size_t comma = line.find(',');
            const std::size_t quote = line.find('"');
            t.x = std::stod(line.substr(5, comma - 5));
            t.y = std::stod(line.substr(comma + 1, quote - comma - 2));
            t.text = line.substr(quote + 1, line.size() - quote - 2);
            t.right = t.x + static_cast<double>(t.text.size()) * size * 20 * 1229.0 / 2048.0;
            t.bottom = t.y + size * 20 * 2320.0 / 2048.0;
            if (t.text.find_first_not_of(' ') != std::string::npos) pages.back().texts.push_back(t);
        } else if (line.rfind("Box ", 0) == 0 && !pages.empty()) {
            PrintedBox b;
            char dash = 0, c1 = 0, c2 = 0;
            std::istringstream corners(line.substr(4));
            corners >> b.left >> c1 >> b.top >> dash >> b.right >> c2 >> b.bottom;
            pages.back().boxes.push_back(b);
        }
    }
    return pages;
}

// Two texts of one page that share some of the paper.
inline bool overlap(const PrintedText& a, const PrintedText& b) {
    const double tiny = 0.01;  // texts that only touch do not overlap
    return a.x < b.right - tiny && b.x < a.right - tiny && a.y < b.bottom - tiny && b.y < a.bottom - tiny;
}

// The first pair of texts on any page that overlap, as a message; empty when
// none do.
inline std::string first_overlap(const std::vector<PrintedPage>& pages) {
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto& texts = pages[p].texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (overlap(texts[i], texts[j]))
                    return "page " + std::to_string(p + 1) + ": \"" + texts[i].text + "\" and \"" + texts[j].text +
                           "\"";
    }
    return {};
}

// Line n of a long report: it runs across the middle of the text line, where
// the page number stands.
inline std::string long_report_line(int n) { return "Line " + std::to_string(n) + " of the body   1,234,567.89"; }

// A report of `lines` centred lines after its layout code and no page-break
// code before its last line.
inline std::string long_report_markup(const std::string& layout, int lines) {
    std::string markup = layout + "\r\n";
    for (int i = 1; i <= lines; ++i) markup += "\\C" + long_report_line(i) + "\\c\r\n";
    return markup + "\\F\r\n";
}

// Every text of every page, in page and printing order.
inline std::vector<std::string> texts_in_order(const std::vector<PrintedPage>& pages) {
    std::vector<std::string> out;
    for (const PrintedPage& page : pages)
        for (const PrintedText& t : page.texts) out.push_back(t.text);
    return out;
}

}  // namespace tessaly::test
