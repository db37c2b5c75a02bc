#include "platform/richtext/layout.h"

#include <algorithm>
#include <cmath>

namespace tessaly::richtext {

print::Font print_font(const Document& doc, const CharFormat& format) {
    print::Font f;
    f.name = doc.font_name(format.font);
    if (f.name.empty()) f.name = "Courier New";
    f.size = format.half_points / 2.0;
    f.bold = format.bold;
    f.underline = format.underline;
    return f;
}

namespace {

enum class Kind { Word, Space, Tab, Break };

struct Item {
    Kind kind;
    CharFormat format;
    std::string text;
    std::size_t offset;  // in the paragraph
};

Kind kind_of(char c) {
    if (c == ' ') return Kind::Space;
    if (c == '\t') return Kind::Tab;
    if (c == '\v') return Kind::Break;
    return Kind::Word;
}

std::vector<Item> items_of(const Paragraph& p) {
    std::vector<Item> out;
    std::size_t offset = 0;
    for (const Run& r : p.runs) {
        for (char c : r.text) {
            Kind k = kind_of(c);
            bool joins = !out.empty() && out.back().kind == k && out.back().format == r.format &&
                         (k == Kind::Word || k == Kind::Space);
            if (joins)
                out.back().text += c;
            else
                out.push_back({k, r.format, std::string(1, c), offset});
            ++offset;
        }
    }
    return out;
}

class Builder {
public:
    Builder(const Document& doc, const print::FontMetrics& metrics, int dpi)
        : doc_(doc), metrics_(metrics), dpi_(dpi) {
        const PageGeometry& g = doc.page;
        left_ = g.margin_left;
        right_ = std::max<double>(left_ + 1, g.paper_width - g.margin_right);
        top_ = g.margin_top;
        bottom_ = g.paper_height - g.margin_bottom;
        // A report line is kept whole up to the paper's edge, running into
        // the right margin where its font is wider than its pitch, as the
        // viewer shows it; only what is wider than that wraps.
        wrap_ = std::max<double>(right_ - left_, g.paper_width - left_);
        layout_.pages.emplace_back();
        y_ = top_;
    }

    Layout run() {
        std::size_t para_start = 0;
        for (std::size_t i = 0; i < doc_.paragraph_count(); ++i) {
            const Paragraph p = doc_.paragraph(i);
            if (p.page_break_before) {
                // A break on a page that an overflow has just begun adds no empty page.
                if (!layout_.pages.back().lines.empty() || !page_from_overflow_) new_page(false);
            }
            paragraph(i, p, para_start);
            para_start += p.length() + 1;
        }
        return std::move(layout_);
    }

private:
    double width(const CharFormat& f, const std::string& text) const {
        return metrics_.text_width(print_font(doc_, f), text, dpi_);
    }
    double height(const CharFormat& f) const { return metrics_.line_height(print_font(doc_, f), dpi_); }

    void new_page(bool overflow) {
        layout_.pages.emplace_back();
        y_ = top_;
        page_from_overflow_ = overflow;
    }

    void paragraph(std::size_t index, const Paragraph& p, std::size_t para_start) {
        std::vector<Item> items = items_of(p);
        line_ = LayoutLine{};
        begin_line(index, p, para_start, 0);
        x_ = 0;
        std::size_t i = 0;
        while (i < items.size()) {
            const Item& it = items[i];
            if (it.kind == Kind::Break) {
                add(it.format, it.text, 0, it.offset);
                end_line(p);
                begin_line(index, p, para_start, it.offset + 1);
                ++i;
                continue;
            }
            if (it.kind == Kind::Space) {
                add(it.format, it.text, width(it.format, it.text), it.offset);
                ++i;
                continue;
            }
            if (it.kind == Kind::Tab) {
                double stop = next_tab(p, x_);
                add(it.format, it.text, stop - x_, it.offset);
                ++i;
                continue;
            }
            // A word may run over several items of different formats.
            std::size_t j = i;
            double w = 0;
            while (j < items.size() && items[j].kind == Kind::Word) {
                w += width(items[j].format, items[j].text);
                ++j;
            }
            // The screen measures a character a shade narrower than the
            // printer does, so a line the viewer shows whole at the paper's
            // edge (a rule of dashes in the larger pitch of the line before
            // it) may run past it on paper: while the last character stands
            // on the paper by more than half, the line stays whole.
            const Item& last = items[j - 1];
            const double avail = wrap_ + width(last.format, last.text.substr(last.text.size() - 1)) / 2;
            if (x_ + w > avail && has_ink_) {
                end_line(p);
                begin_line(index, p, para_start, items[i].offset);
            }
            for (std::size_t k = i; k < j; ++k) {
                const Item& word = items[k];
                double ww = width(word.format, word.text);
                if (x_ + ww <= avail || x_ + w <= avail) {
                    add(word.format, word.text, ww, word.offset);
                    has_ink_ = true;
                    continue;
                }
                // Longer than the line: break it between characters.
                for (std::size_t c = 0; c < word.text.size(); ++c) {
                    std::string ch(1, word.text[c]);
                    double cw = width(word.format, ch);
                    if (x_ + cw > avail && has_ink_) {
                        end_line(p);
                        begin_line(index, p, para_start, word.offset + c);
                    }
                    add(word.format, ch, cw, word.offset + c);
                    has_ink_ = true;
                }
            }
            i = j;
        }
        end_line(p);
    }

    double next_tab(const Paragraph& p, double x) const {
        for (int t : p.tabs)
            if (t > x + 0.5) return t;
        // Past the last stop of its own the paragraph uses the default stops.
        double step = std::max(1, doc_.default_tab);
        return (std::floor((x + 0.5) / step) + 1) * step;
    }

    void begin_line(std::size_t index, const Paragraph& p, std::size_t para_start, std::size_t offset) {
        line_ = LayoutLine{};
        line_.paragraph = index;
        line_.start = para_start + offset;
        line_.left = left_;
        line_.right = right_;
        line_.paragraph_shade = p.shade;
        x_ = 0;
        ink_right_ = 0;
        has_ink_ = false;
    }

    void add(const CharFormat& f, const std::string& text, double w, std::size_t /*offset*/) {
        if (!line_.fragments.empty() && line_.fragments.back().format == f && text != "\t" &&
            line_.fragments.back().text != "\t" && text != "\v" && line_.fragments.back().text != "\v") {
            line_.fragments.back().text += text;
            line_.fragments.back().width += w;
        } else {
            line_.fragments.push_back({x_, w, text, f});
        }
        x_ += w;
        line_.length += text.size();
        if (text.find_first_not_of(" \t\v") != std::string::npos) ink_right_ = x_;
    }

    void end_line(const Paragraph& p) {
        double h = 0;
        for (const LineFragment& f : line_.fragments) h = std::max(h, height(f.format));
        if (h <= 0) h = height(p.mark);
        if (h <= 0) h = 1;
        line_.height = h;
        double avail = right_ - left_;
        double shift = 0;
        if (p.align == Align::Center) shift = std::max(0.0, (avail - ink_right_) / 2);
        else if (p.align == Align::Right) shift = std::max(0.0, avail - ink_right_);
        // Drop what prints nothing: blanks, tabs and line-break marks.
        std::vector<LineFragment> kept;
        for (LineFragment& f : line_.fragments) {
            f.x += left_ + shift;
            bool blank = f.text.find_first_not_of(" \t\v") == std::string::npos;
            if (f.text.find_first_of("\t\v") != std::string::npos && blank) continue;
            if (blank && !f.format.shade && !f.format.underline) continue;
            kept.push_back(std::move(f));
        }
        line_.fragments = std::move(kept);
        // At least one line goes on every page, however little room it has.
        if (y_ + h > bottom_ && !layout_.pages.back().lines.empty()) new_page(true);
        line_.top = y_;
        y_ += h;
        layout_.pages.back().lines.push_back(std::move(line_));
        line_ = LayoutLine{};
    }

    const Document& doc_;
    const print::FontMetrics& metrics_;
    int dpi_;
    double left_, right_, top_, bottom_, wrap_;
    double y_ = 0, x_ = 0, ink_right_ = 0;
    bool has_ink_ = false;
    bool page_from_overflow_ = false;
    LayoutLine line_;
    Layout layout_;
};

}  // namespace

Layout layout_document(const Document& doc, const print::FontMetrics& metrics, int dpi) {
    return Builder(doc, metrics, dpi).run();
}

}  // namespace tessaly::richtext
