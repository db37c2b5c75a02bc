#include "platform/richtext/document.h"

#include <algorithm>

namespace tessaly::richtext {

std::string Paragraph::text() const {
    std::string out;
    for (const Run& r : runs) out += r.text;
    return out;
}

std::size_t Paragraph::length() const {
    std::size_t n = 0;
    for (const Run& r : runs) n += r.text.size();
    return n;
}

const Font* Document::font(int number) const {
    for (const Font& f : fonts)
        if (f.number == number) return &f;
    for (const Font& f : fonts)
        if (f.number == default_font) return &f;
    return nullptr;
}

std::string Document::font_name(int number) const {
    const Font* f = font(number);
    return f ? f->name : std::string();
}

CharFormat Document::default_format() const {
    CharFormat f;
    f.font = default_font;
    return f;
}

std::string Document::plain_text() const {
    std::string out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i) out += '\n';
        out += paragraphs[i].text();
    }
    return out;
}

std::size_t Document::length() const {
    if (paragraphs.empty()) return 0;
    std::size_t n = paragraphs.size() - 1;
    for (const Paragraph& p : paragraphs) n += p.length();
    return n;
}

Place place_of(const Document& doc, std::size_t position) {
    if (doc.paragraphs.empty()) return {};
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        std::size_t len = doc.paragraphs[i].length();
        if (position <= len) return {i, position};
        position -= len + 1;
    }
    std::size_t last = doc.paragraphs.size() - 1;
    return {last, doc.paragraphs[last].length()};
}

std::size_t position_of(const Document& doc, Place place) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < place.paragraph && i < doc.paragraphs.size(); ++i)
        pos += doc.paragraphs[i].length() + 1;
    return pos + place.offset;
}

void normalize(Paragraph& p) {
    // In place: a paragraph read from a file is nearly always normal already.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < p.runs.size(); ++i) {
        Run& r = p.runs[i];
        if (r.text.empty()) continue;
        if (kept > 0 && p.runs[kept - 1].format == r.format) {
            p.runs[kept - 1].text += r.text;
        } else {
            if (kept != i) p.runs[kept] = std::move(r);
            ++kept;
        }
    }
    p.runs.erase(p.runs.begin() + static_cast<std::ptrdiff_t>(kept), p.runs.end());
}

namespace {

// Splits the paragraph's runs at `offset` into the part before and after.
void split_runs(const Paragraph& p, std::size_t offset, std::vector<Run>& before,
                std::vector<Run>& after) {
    std::size_t at = 0;
    for (const Run& r : p.runs) {
        std::size_t end = at + r.text.size();
        if (end <= offset) {
            before.push_back(r);
        } else if (at >= offset) {
            after.push_back(r);
        } else {
            before.push_back({r.format, r.text.substr(0, offset - at)});
            after.push_back({r.format, r.text.substr(offset - at)});
        }
        at = end;
    }
}

// Format a character typed at `offset` takes: that of the character before it,
// else of the first run, else of the paragraph mark.
CharFormat format_at(const Paragraph& p, std::size_t offset) {
    std::size_t at = 0;
    for (const Run& r : p.runs) {
        if (!r.text.empty() && offset > at && offset <= at + r.text.size()) return r.format;
        at += r.text.size();
    }
    if (!p.runs.empty()) return p.runs.front().format;
    return p.mark;
}

Paragraph properties_of(const Paragraph& p) {
    Paragraph q = p;
    q.runs.clear();
    q.page_break_before = false;
    return q;
}

void ensure_paragraph(Document& doc) {
    if (doc.paragraphs.empty()) {
        Paragraph p;
        p.mark = doc.default_format();
        doc.paragraphs.push_back(p);
    }
}

}  // namespace

Document slice(const Document& doc, std::size_t start, std::size_t length) {
    Document out;
    out.fonts = doc.fonts;
    out.default_font = doc.default_font;
    out.default_tab = doc.default_tab;
    out.page = doc.page;
    std::size_t total = doc.length();
    if (start > total) start = total;
    length = std::min(length, total - start);
    if (doc.paragraphs.empty()) return out;
    Place a = place_of(doc, start);
    Place b = place_of(doc, start + length);
    for (std::size_t i = a.paragraph; i <= b.paragraph; ++i) {
        const Paragraph& p = doc.paragraphs[i];
        std::size_t from = i == a.paragraph ? a.offset : 0;
        std::size_t to = i == b.paragraph ? b.offset : p.length();
        std::vector<Run> before, mid, after, tail;
        split_runs(p, from, before, mid);
        Paragraph piece = properties_of(p);
        if (i != a.paragraph) piece.page_break_before = p.page_break_before;
        Paragraph rest;
        rest.runs = mid;
        split_runs(rest, to - from, piece.runs, tail);
        normalize(piece);
        out.paragraphs.push_back(piece);
    }
    return out;
}

void erase(Document& doc, std::size_t start, std::size_t length) {
    std::size_t total = doc.length();
    if (start >= total || length == 0 || doc.paragraphs.empty()) return;
    length = std::min(length, total - start);
    Place a = place_of(doc, start);
    Place b = place_of(doc, start + length);
    Paragraph& first = doc.paragraphs[a.paragraph];
    const Paragraph& last = doc.paragraphs[b.paragraph];
    std::vector<Run> keep, dropped, drop2, tail;
    split_runs(first, a.offset, keep, dropped);
    split_runs(last, b.offset, drop2, tail);
    CharFormat mark = last.mark;
    keep.insert(keep.end(), tail.begin(), tail.end());
    first.runs = std::move(keep);
    if (b.paragraph != a.paragraph) first.mark = mark;
    normalize(first);
    doc.paragraphs.erase(doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(a.paragraph) + 1,
                         doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(b.paragraph) + 1);
}

std::size_t insert_text(Document& doc, std::size_t position, const std::string& text,
                        const CharFormat* format) {
    ensure_paragraph(doc);
    position = std::min(position, doc.length());
    Place at = place_of(doc, position);
    CharFormat fmt = format ? *format : format_at(doc.paragraphs[at.paragraph], at.offset);

    Document frag;
    frag.fonts = doc.fonts;
    frag.default_font = doc.default_font;
    Paragraph props = properties_of(doc.paragraphs[at.paragraph]);
    frag.paragraphs.push_back(props);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r') {
            frag.paragraphs.back().mark = fmt;
            frag.paragraphs.push_back(props);
            continue;
        }
        Paragraph& p = frag.paragraphs.back();
        if (p.runs.empty()) p.runs.push_back({fmt, {}});
        p.runs.back().text += c;
    }
    frag.paragraphs.back().mark = fmt;
    return insert_fragment(doc, position, frag);
}

std::size_t insert_fragment(Document& doc, std::size_t position, const Document& fragment) {
    ensure_paragraph(doc);
    if (fragment.paragraphs.empty()) return std::min(position, doc.length());
    position = std::min(position, doc.length());

    // Font numbers of the fragment refer to its own table: match them by name.
    auto map_font = [&](int number) {
        const Font* f = fragment.font(number);
        if (!f) return doc.default_font;
        for (const Font& g : doc.fonts)
            if (g.name == f->name) return g.number;
        Font added = *f;
        int next = 0;
        for (const Font& g : doc.fonts) next = std::max(next, g.number + 1);
        added.number = next;
        doc.fonts.push_back(added);
        return added.number;
    };
    std::vector<Paragraph> pieces = fragment.paragraphs;
    for (Paragraph& p : pieces) {
        for (Run& r : p.runs) r.format.font = map_font(r.format.font);
        p.mark.font = map_font(p.mark.font);
    }

    Place at = place_of(doc, position);
    Paragraph& host = doc.paragraphs[at.paragraph];
    std::vector<Run> before, after;
    split_runs(host, at.offset, before, after);
    Paragraph tail_props = host;
    tail_props.runs.clear();
    tail_props.page_break_before = false;

    std::size_t inserted = 0;
    for (const Paragraph& p : pieces) inserted += p.length();
    inserted += pieces.size() - 1;

    if (pieces.size() == 1) {
        host.runs = before;
        host.runs.insert(host.runs.end(), pieces[0].runs.begin(), pieces[0].runs.end());
        host.runs.insert(host.runs.end(), after.begin(), after.end());
        normalize(host);
        return position + inserted;
    }
    // The first piece joins the text before the position, the last the text after it.
    std::vector<Paragraph> result;
    Paragraph first = host;
    first.runs = before;
    first.runs.insert(first.runs.end(), pieces[0].runs.begin(), pieces[0].runs.end());
    first.mark = pieces[0].mark;
    normalize(first);
    result.push_back(first);
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        Paragraph p = pieces[i];
        normalize(p);
        result.push_back(p);
    }
    Paragraph last = pieces.back();
    last.mark = tail_props.mark;
    last.runs.insert(last.runs.end(), after.begin(), after.end());
    normalize(last);
    result.push_back(last);
    doc.paragraphs.erase(doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(at.paragraph));
    doc.paragraphs.insert(doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(at.paragraph),
                          result.begin(), result.end());
    return position + inserted;
}

}  // namespace tessaly::richtext
