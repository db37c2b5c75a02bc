#include "platform/qt/richtext_qt_document.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTextOption>

#include "platform/richtext/cp1252.h"
#include "platform/runtime/encoding.h"

namespace tessaly::qtui {

namespace {

// What each byte of the program's text is drawn as.
const std::array<char16_t, 256>& shown_characters() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[static_cast<std::size_t>(b)] = static_cast<char16_t>(richtext::cp1252_to_unicode(static_cast<unsigned char>(b)));
        t[static_cast<unsigned char>('\v')] = QChar::LineSeparator;
        return t;
    }();
    return table;
}

QString shown_text(std::string_view bytes) {
    const std::array<char16_t, 256>& table = shown_characters();
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* at = reinterpret_cast<char16_t*>(out.data());
    for (const char c : bytes) *at++ = table[static_cast<unsigned char>(c)];
    return out;
}

QColor shown_color(const richtext::Color& c) { return QColor(c.red, c.green, c.blue); }

// The width the view gives a document holding these paragraphs of the model:
// laid out unwrapped, its widest line with the document's margins.
int widest_line_px(const richtext::Document& doc, ShownScale scale, const std::vector<std::size_t>& paragraphs) {
    const std::unique_ptr<QTextDocument> shown(new_shown_document(doc, scale, nullptr));
    {
        QtDocumentFiller filler(doc, scale, *shown);
        for (std::size_t i : paragraphs) filler.add_paragraph(i);
    }
    shown->setTextWidth(-1);
    return static_cast<int>(std::ceil(shown->idealWidth() + 2 * shown->documentMargin())) + 1;
}

// No line of a paragraph is wider than its characters each at the widest
// advance of their font, a tab going to the last tab stop or one default tab
// further: a bound found at the speed of a search for tabs, which leaves
// only the few lines that may pass the text width to be laid out (a
// report's fonts are fixed-pitch: there the bound is the width itself).
class WidthBound {
public:
    WidthBound(const richtext::Document& doc, ShownScale scale) : doc_(doc), scale_(scale) {
        default_tab_px_ = std::max(1.0, doc.default_tab * scale.px_per_twip);
    }

    double paragraph_px(std::size_t i) {
        const std::vector<int>& tabs = doc_.tabs(i);
        const double last_stop = tabs.empty() ? 0.0 : tabs.back() * scale_.px_per_twip;
        double x = 0;
        doc_.for_each_run(i, [&](const richtext::RunView& r) {
            const double advance = widest_advance(r.format);
            std::string_view rest = r.text;
            for (std::size_t tab; (tab = rest.find('\t')) != std::string_view::npos; rest.remove_prefix(tab + 1)) {
                x += static_cast<double>(tab) * advance;
                x = x < last_stop ? last_stop : x + default_tab_px_;
            }
            x += static_cast<double>(rest.size()) * advance;
        });
        // Rounding and the layout's own offsets, with room to spare.
        return x * 1.05 + 16;
    }

private:
    double widest_advance(const richtext::CharFormat& f) {
        // Runs in a row mostly share their format.
        if (&f == last_format_) return last_advance_;
        auto [at, added] = advances_.try_emplace(&f, 0.0);
        if (added) {
            QFont font = QGuiApplication::font();
            font.setFamilies({QString::fromStdString(rt::cp1252_to_utf8(doc_.font_name(f.font)))});
            font.setPointSizeF(std::max(1.0, f.half_points / 2.0 * scale_.zoom));
            font.setWeight(f.bold ? QFont::Bold : QFont::Normal);
            const QFontMetricsF metrics(font);
            if (QFontInfo(font).fixedPitch()) {
                at->second = std::max(metrics.horizontalAdvance(QChar('M')), metrics.horizontalAdvance(QChar('-')));
            } else {
                for (int b = 0; b < 256; ++b) {
                    const char byte = static_cast<char>(b);
                    at->second =
                        std::max(at->second, metrics.horizontalAdvance(shown_text(std::string_view(&byte, 1)).at(0)));
                }
            }
        }
        last_format_ = &f;
        return last_advance_ = at->second;
    }

    const richtext::Document& doc_;
    ShownScale scale_;
    double default_tab_px_ = 1;
    std::unordered_map<const richtext::CharFormat*, double> advances_;
    const richtext::CharFormat* last_format_ = nullptr;
    double last_advance_ = 0;
};

}  // namespace

QTextDocument* new_shown_document(const richtext::Document& doc, ShownScale scale, QObject* parent) {
    auto* shown = new QTextDocument(parent);
    shown->setUndoRedoEnabled(false);
    QTextOption option = shown->defaultTextOption();
    option.setTabStopDistance(std::max(1.0, doc.default_tab * scale.px_per_twip));
    shown->setDefaultTextOption(option);
    return shown;
}

QtDocumentFiller::QtDocumentFiller(const richtext::Document& doc, ShownScale scale, QTextDocument& into)
    : doc_(doc), scale_(scale), cursor_(&into) {}

std::size_t QtDocumentFiller::length() const {
    if (next_ == 0) return 0;
    return doc_.paragraph_start(next_ - 1) + doc_.paragraph_length(next_ - 1);
}

const QTextCharFormat& QtDocumentFiller::char_format(const richtext::CharFormat& f) {
    auto [at, added] = char_formats_.try_emplace(&f);
    if (added) {
        QTextCharFormat& cf = at->second;
        cf.setFontFamilies({QString::fromStdString(rt::cp1252_to_utf8(doc_.font_name(f.font)))});
        cf.setFontPointSize(std::max(1.0, f.half_points / 2.0 * scale_.zoom));
        cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
        cf.setFontUnderline(f.underline);
        // A report's text is fixed-pitch Latin with no ligatures or kerning
        // that shows: shaping each run through the font's tables cost a third
        // of a dense report's layout and changed no pixel.
        cf.setFontStyleStrategy(QFont::PreferNoShaping);
        if (f.shade) cf.setBackground(shown_color(*f.shade));
    }
    return at->second;
}

const QTextBlockFormat& QtDocumentFiller::block_format(std::size_t i) {
    auto [at, added] = block_formats_.try_emplace(&doc_.style(i));
    if (added) {
        QTextBlockFormat bf;
        switch (doc_.align(i)) {
            case richtext::Align::Center: bf.setAlignment(Qt::AlignHCenter); break;
            case richtext::Align::Right: bf.setAlignment(Qt::AlignRight); break;
            case richtext::Align::Justify: bf.setAlignment(Qt::AlignJustify); break;
            case richtext::Align::Left: bf.setAlignment(Qt::AlignLeft); break;
        }
        QList<QTextOption::Tab> tabs;
        for (int t : doc_.tabs(i)) tabs.append(QTextOption::Tab(t * scale_.px_per_twip, QTextOption::LeftTab));
        bf.setTabPositions(tabs);
        if (doc_.shade(i)) bf.setBackground(shown_color(*doc_.shade(i)));
        at->second.first = bf;
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        at->second.second = bf;
    }
    return doc_.page_break_before(i) ? at->second.second : at->second.first;
}

void QtDocumentFiller::add_paragraph(std::size_t i) {
    const QTextBlockFormat& bf = block_format(i);
    const QTextCharFormat& mark = char_format(doc_.mark(i));
    if (empty_) {
        cursor_.setBlockFormat(bf);
        cursor_.setBlockCharFormat(mark);
        empty_ = false;
    } else {
        cursor_.insertBlock(bf, mark);
    }
    doc_.for_each_run(i, [&](const richtext::RunView& r) {
        cursor_.insertText(shown_text(r.text), char_format(r.format));
    });
}

void QtDocumentFiller::add(std::size_t at_least, std::chrono::steady_clock::time_point until) {
    const std::size_t count = doc_.paragraph_count();
    if (next_ == count) return;
    cursor_.beginEditBlock();
    while (next_ < count) {
        add_paragraph(next_++);
        // The clock is read now and then: a paragraph takes microseconds.
        if (next_ >= at_least && next_ % 16 == 0 && std::chrono::steady_clock::now() >= until) break;
    }
    cursor_.endEditBlock();
}

int wrap_width_px(const richtext::Document& doc, ShownScale scale, int text_px, int paper_px) {
    // Only a line that may be wider than the text is measured, the widest
    // first, until no line left can pass the widest found.
    WidthBound bound(doc, scale);
    const auto px_of = [](double line_px) { return static_cast<int>(std::ceil(line_px + 8)) + 1; };
    std::vector<std::pair<int, std::size_t>> wide;  // bound, paragraph
    for (std::size_t i = 0; i < doc.paragraph_count(); ++i) {
        const int most = px_of(bound.paragraph_px(i));
        if (most > text_px) wide.emplace_back(most, i);
    }
    std::sort(wide.begin(), wide.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = text_px;
    std::size_t at = 0;
    while (at < wide.size() && wide[at].first > widest && widest < paper_px) {
        std::vector<std::size_t> batch;
        for (; at < wide.size() && batch.size() < 64 && wide[at].first > widest; ++at) batch.push_back(wide[at].second);
        widest = std::max(widest, widest_line_px(doc, scale, batch));
    }
    return std::clamp(widest, text_px, paper_px);
}

}  // namespace tessaly::qtui
