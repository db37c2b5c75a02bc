#pragma once
// Lines and pages of a document: paragraphs are broken into lines at blanks
// to fit between the side margins, lines are stacked from the top margin and
// a page ends where the next line would pass the bottom margin or where a
// paragraph starts with a page break. Measurement comes from a font metrics
// of the printing layer, so the page count and the printed pages agree.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/printer.h"
#include "platform/richtext/document.h"

namespace tessaly::richtext {

struct LineFragment {
    double x = 0;  // twips from the left edge of the paper
    double width = 0;
    std::string text;
    CharFormat format;
};

struct LayoutLine {
    double top = 0;  // twips from the top edge of the paper
    double height = 0;
    double left = 0;   // text area of the line (the page's margins)
    double right = 0;
    std::size_t paragraph = 0;
    std::size_t start = 0;   // document position of the first character
    std::size_t length = 0;  // characters on the line
    std::optional<Color> paragraph_shade;
    std::vector<LineFragment> fragments;
};

struct LayoutPage {
    std::vector<LayoutLine> lines;
};

struct Layout {
    std::vector<LayoutPage> pages;  // never empty: an empty document has one page
};

// The printing layer's font of a character format.
print::Font print_font(const Document& doc, const CharFormat& format);

Layout layout_document(const Document& doc, const print::FontMetrics& metrics, int dpi = 1440);

}  // namespace tessaly::richtext
