#pragma once
// The words of a PDF as `pdftotext -bbox` reads them out: where each stands
// on its page, to check what the file shows, not what the printing code
// believes it drew.
#include <string>
#include <vector>

namespace tessaly::test {

struct Word {
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    std::string text;
    int page = 0;  // from 1
};

// The words of `pdftotext -bbox` in page order; coordinates in points.
inline std::vector<Word> words_of(const std::string& html) {
    std::vector<Word> out;
    auto number = [&](size_t from, const char* key) {
        size_t at = html.find(key, from);
        return std::stod(html.substr(at + std::string(key).size()));
    };
    int page = 0;
    size_t next_page = html.find("<page ");
    for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        for (; next_page != std::string::npos && next_page < at; next_page = html.find("<page ", next_page + 1))
            ++page;
        Word w;
        w.page = page;
        w.x_min = number(at, "xMin=\"");
        w.y_min = number(at, "yMin=\"");
        w.x_max = number(at, "xMax=\"");
        w.y_max = number(at, "yMax=\"");
        size_t open = html.find('>', at) + 1;
        w.text = html.substr(open, html.find('<', open) - open);
        out.push_back(w);
    }
    return out;
}

// The number after each word `label`, in the file's order ("Line 17" gives 17).
inline std::vector<int> numbers_after(const std::vector<Word>& words, const std::string& label) {
    std::vector<int> out;
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == label) out.push_back(std::stoi(words[i + 1].text));
    return out;
}

// The first two words of one page whose boxes overlap, as a message; empty
// when none do.
inline std::string first_overlapping_words(const std::vector<Word>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        for (size_t j = i + 1; j < words.size() && words[j].page == w.page; ++j) {
            const Word& v = words[j];
            const bool apart = w.x_max <= v.x_min || v.x_max <= w.x_min || w.y_max <= v.y_min || v.y_max <= w.y_min;
            if (!apart) return "page " + std::to_string(w.page) + ": " + w.text + " and " + v.text;
        }
    }
    return {};
}

}  // namespace tessaly::test
