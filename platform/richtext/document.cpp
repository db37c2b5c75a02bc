/*
 * Stores a rich text document as one flat string with tables beside it: paragraph records point
 * into the text and into a shared run list, and runs, marks and styles are indices into tables of
 * distinct formats. Edits go through Paragraph values: the free functions copy a paragraph out,
 * cut and join its runs, and put the result back with replace_paragraphs, which shifts the records
 * behind it. Positions count bytes, with one '\n' between neighbouring paragraphs, so a break
 * takes one position. Text, runs and records must change together, or the starts no longer fit.
 */
#include "platform/richtext/document.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "platform/runtime/memory.h"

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

// An unknown number falls back to the default font's entry; nullptr comes back only when the table
// has neither.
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

std::string_view Document::paragraph_text(std::size_t i) const {
    return std::string_view(text_).substr(paras_[i].start, paragraph_length(i));
}

// Runs hold only their lengths, so the offset is summed over the k runs before this one: a
// paragraph at 10 with runs of 3, 4 and 2 puts run 2 at 17. The view's text points into text_ and
// must not be kept across a change to the document.
RunView Document::run(std::size_t i, std::size_t k) const {
    std::size_t at = paras_[i].start;
    const std::size_t first = paras_[i].first_run;
    for (std::size_t j = first; j < first + k; ++j) at += runs_[j].length;
    const RunSpan& r = runs_[first + k];
    return RunView{formats_[r.format], std::string_view(text_).substr(at, r.length)};
}

// The index found last is tried first, which spares the search when equal formats follow each
// other. New formats go at the end, so indices already stored in runs and marks stay valid.
std::uint32_t Document::intern_format(const CharFormat& f) {
    if (last_format_ < formats_.size() && formats_[last_format_] == f) return last_format_;
    for (std::size_t i = 0; i < formats_.size(); ++i)
        if (formats_[i] == f) return last_format_ = static_cast<std::uint32_t>(i);
    formats_.push_back(f);
    return last_format_ = static_cast<std::uint32_t>(formats_.size() - 1);
}

std::uint32_t Document::intern_style(const ParagraphStyle& s) {
    if (last_style_ < styles_.size() && styles_[last_style_] == s) return last_style_;
    for (std::size_t i = 0; i < styles_.size(); ++i)
        if (styles_[i] == s) return last_style_ = static_cast<std::uint32_t>(i);
    styles_.push_back(s);
    return last_style_ = static_cast<std::uint32_t>(styles_.size() - 1);
}

namespace {

// Positions are kept in 32 bits: far more than any report or file the
// control is given, and a refusal rather than a wrong position past it.
std::uint32_t narrow(std::size_t n) {
    if (n > UINT32_MAX) throw std::length_error("The document is too long for the text control.");
    return static_cast<std::uint32_t>(n);
}

}  // namespace

void Document::reserve(std::size_t paragraphs, std::size_t characters) {
    paras_.reserve(paragraphs);
    // A report's line is often a few runs.
    runs_.reserve(paragraphs * 2);
    text_.reserve(characters);
    // The reader fills the text once from start to end: a long report's
    // megabytes in large pages rather than a fault every few kilobytes (the
    // tables are laid on them by their allocator).
    rt::prefer_large_pages(text_.data(), text_.capacity());
}

// The text outgrowing its room moves once, onto large pages as the room it
// was given was, rather than into small ones that fault a page at a time.
void Document::grow_text_for(std::size_t more) {
    const std::size_t need = text_.size() + more;
    // A buffer below kGrowOnLargePages is left to the string's own growth.
    if (need <= text_.capacity() || text_.capacity() < kGrowOnLargePages) return;
    std::string grown;
    // The room at least doubles, so a long series of appends copies the text only a few times.
    grown.reserve(std::max(need, text_.capacity() * 2));
    rt::prefer_large_pages(grown.data(), grown.capacity());
    grown.append(text_);
    text_.swap(grown);
}

// The run formats, style and mark must be indices already interned in this document, and the run
// lengths must add up to the size of the text, since run() finds its text by summing them.
void Document::append_paragraph(std::string_view text, std::span<const RunSpan> runs, std::uint32_t style,
                                std::uint32_t mark, bool page_break_before) {
    // The break goes in before every paragraph but the first, and the start is taken after it, so
    // the text never ends in a break of its own.
    if (!paras_.empty()) text_ += '\n';
    ParaRec rec;
    rec.start = narrow(text_.size());
    rec.first_run = narrow(runs_.size());
    rec.style = style;
    rec.mark = mark;
    rec.page_break_before = page_break_before;
    // Called for its range check alone: the end of the paragraph must fit in 32 bits as well as
    // its start.
    narrow(text_.size() + text.size());
    grow_text_for(text.size());
    text_.append(text);
    runs_.insert(runs_.end(), runs.begin(), runs.end());
    paras_.push_back(rec);
}

void Document::append_paragraph(const Paragraph& p) {
    std::vector<RunSpan> spans;
    spans.reserve(p.runs.size());
    std::string text;
    for (const Run& r : p.runs) {
        spans.push_back({narrow(r.text.size()), intern_format(r.format)});
        text += r.text;
    }
    const std::uint32_t style = intern_style(ParagraphStyle{p.align, p.tabs, p.shade});
    append_paragraph(text, spans, style, intern_format(p.mark), p.page_break_before);
}

// Indices handed out earlier are void after this, as the format and style tables are emptied too.
// Fonts, default tab and page settings stay.
void Document::clear_paragraphs() {
    text_.clear();
    paras_.clear();
    runs_.clear();
    formats_.clear();
    styles_.clear();
    last_format_ = last_style_ = 0;
}

// Rebuilding from nothing also drops formats and styles that no paragraph uses any more.
void Document::set_paragraphs(const std::vector<Paragraph>& paragraphs) {
    clear_paragraphs();
    for (const Paragraph& p : paragraphs) append_paragraph(p);
}

// Builds an independent copy; a change to it reaches the document only through replace_paragraphs
// or another call that stores it.
Paragraph Document::paragraph(std::size_t i) const {
    Paragraph p;
    const ParagraphStyle& s = style(i);
    p.align = s.align;
    p.tabs = s.tabs;
    p.shade = s.shade;
    p.page_break_before = paras_[i].page_break_before;
    p.mark = mark(i);
    p.runs.reserve(run_count(i));
    for_each_run(i, [&](const RunView& r) { p.runs.push_back({r.format, std::string(r.text)}); });
    return p;
}

std::vector<Paragraph> Document::paragraphs() const {
    std::vector<Paragraph> out;
    out.reserve(paras_.size());
    for (std::size_t i = 0; i < paras_.size(); ++i) out.push_back(paragraph(i));
    return out;
}

// Puts a list of paragraphs in the place of `count` existing ones. The new text, runs and records
// are built first with their final offsets, then spliced into the three tables, and the records
// behind them are shifted. Neither side may be empty, so a document that has paragraphs cannot
// lose its last one here.
void Document::replace_paragraphs(std::size_t first, std::size_t count, const std::vector<Paragraph>& with) {
    if (count == 0 || with.empty() || first + count > paras_.size())
        throw std::logic_error("replace_paragraphs: empty or outside range");
    const std::size_t last = first + count - 1;
    // The range stops before the break that follows the last replaced paragraph. That break stays,
    // and the new text needs breaks only between its own pieces.
    const std::size_t t0 = paras_[first].start, t1 = paragraph_end(last);
    const std::size_t r0 = paras_[first].first_run, r1 = run_end(last);

    std::string text;
    std::vector<RunSpan> spans;
    std::vector<ParaRec> recs;
    for (std::size_t i = 0; i < with.size(); ++i) {
        const Paragraph& p = with[i];
        if (i) text += '\n';
        ParaRec rec;
        rec.start = narrow(t0 + text.size());
        rec.first_run = narrow(r0 + spans.size());
        rec.style = intern_style(ParagraphStyle{p.align, p.tabs, p.shade});
        rec.mark = intern_format(p.mark);
        rec.page_break_before = p.page_break_before;
        for (const Run& r : p.runs) {
            spans.push_back({narrow(r.text.size()), intern_format(r.format)});
            text += r.text;
        }
        recs.push_back(rec);
    }
    // Checked before the splice, so a document that would grow too long throws while its text,
    // runs and records are still whole.
    narrow(text_.size() - (t1 - t0) + text.size());
    // Signed, because the new text may be shorter: 4 characters in place of 10 shift by -6, and a
    // following start of 20 becomes 14.
    const long long text_shift = static_cast<long long>(text.size()) - static_cast<long long>(t1 - t0);
    const long long run_shift = static_cast<long long>(spans.size()) - static_cast<long long>(r1 - r0);

    text_.replace(t0, t1 - t0, text);
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(r0), runs_.begin() + static_cast<std::ptrdiff_t>(r1));
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(r0), spans.begin(), spans.end());
    // The records are shifted while they still have their old indices; the erase and insert below
    // move them.
    for (std::size_t i = last + 1; i < paras_.size(); ++i) {
        paras_[i].start = static_cast<std::uint32_t>(paras_[i].start + text_shift);
        paras_[i].first_run = static_cast<std::uint32_t>(paras_[i].first_run + run_shift);
    }
    paras_.erase(paras_.begin() + static_cast<std::ptrdiff_t>(first),
                 paras_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    paras_.insert(paras_.begin() + static_cast<std::ptrdiff_t>(first), recs.begin(), recs.end());
}

// Paragraphs can share a style entry, so a changed copy is interned and only this paragraph's
// index moves to it.
void Document::set_align(std::size_t i, Align align) {
    ParagraphStyle s = style(i);
    s.align = align;
    paras_[i].style = intern_style(s);
}

// Maps every old format index to its first equal entry and rebuilds the run list by that map. With
// formats A, B, A the map is 0, 1, 0, so neighbouring runs of 3 in format 0 and 4 in format 2
// become one run of 7. Empty runs are dropped; the text and the paragraph starts do not change.
void Document::rejoin_formats() {
    // Entries made equal by the change become one, so equal runs are seen as such.
    std::vector<std::uint32_t> to(formats_.size());
    std::vector<CharFormat> kept;
    for (std::size_t i = 0; i < formats_.size(); ++i) {
        std::size_t j = 0;
        while (j < kept.size() && !(kept[j] == formats_[i])) ++j;
        if (j == kept.size()) kept.push_back(formats_[i]);
        to[i] = static_cast<std::uint32_t>(j);
    }
    formats_ = std::move(kept);
    last_format_ = 0;
    decltype(runs_) runs;
    runs.reserve(runs_.size());
    for (std::size_t i = 0; i < paras_.size(); ++i) {
        const std::size_t from = paras_[i].first_run, end = run_end(i);
        paras_[i].mark = to[paras_[i].mark];
        const std::size_t own = runs.size();
        for (std::size_t k = from; k < end; ++k) {
            RunSpan r{runs_[k].length, to[runs_[k].format]};
            if (r.length == 0) continue;
            // The comparison with own keeps a paragraph's first run from merging into the last run
            // of the paragraph before it.
            if (runs.size() > own && runs.back().format == r.format) runs.back().length += r.length;
            else runs.push_back(r);
        }
        // The next paragraph's first run is read before this one is rewritten.
        paras_[i].first_run = static_cast<std::uint32_t>(own);
    }
    runs_ = std::move(runs);
}

// Formats and styles are compared by value, as two documents may have interned the same ones in a
// different order. The division into runs counts: the same text in one run or in two of equal
// format is not equal.
bool Document::operator==(const Document& o) const {
    if (!(fonts == o.fonts && default_font == o.default_font && default_tab == o.default_tab && page == o.page &&
          paras_.size() == o.paras_.size() && text_ == o.text_))
        return false;
    for (std::size_t i = 0; i < paras_.size(); ++i) {
        const ParaRec &a = paras_[i], &b = o.paras_[i];
        if (a.start != b.start || a.page_break_before != b.page_break_before || !(style(i) == o.style(i)) ||
            !(mark(i) == o.mark(i)) || run_count(i) != o.run_count(i))
            return false;
        for (std::size_t k = 0, n = run_count(i); k < n; ++k) {
            const RunSpan &x = runs_[a.first_run + k], &y = o.runs_[b.first_run + k];
            if (x.length != y.length || !(formats_[x.format] == o.formats_[y.format])) return false;
        }
    }
    return true;
}

// Turns a position into a paragraph and an offset. For "abc" and "de", which start at 0 and 4,
// position 3 is offset 3 of the first, 4 is offset 0 of the second, and 6 or more is clamped to
// the end of the second.
Place place_of(const Document& doc, std::size_t position) {
    const std::size_t n = doc.paragraph_count();
    if (n == 0) return {};
    if (position >= doc.length()) return {n - 1, doc.paragraph_length(n - 1)};
    // The last paragraph that starts at or before the position; a position on
    // a break belongs to the end of the paragraph before it.
    std::size_t lo = 0, hi = n;
    // Paragraph lo starts at or before the position throughout, and hi is either n or a paragraph
    // that starts after it. This holds at the outset because the first paragraph starts at 0.
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (doc.paragraph_start(mid) <= position) lo = mid;
        else hi = mid;
    }
    return {lo, position - doc.paragraph_start(lo)};
}

// Undoes place_of. A paragraph index past the last counts as a paragraph after one more break:
// with a length of 6 it gives 7 plus the offset. The offset itself is not clamped.
std::size_t position_of(const Document& doc, Place place) {
    std::size_t pos = 0;
    if (place.paragraph < doc.paragraph_count()) pos = doc.paragraph_start(place.paragraph);
    else if (doc.paragraph_count() > 0) pos = doc.length() + 1;
    return pos + place.offset;
}

// Drops empty runs and merges neighbours of equal format. The first `kept` runs are finished, and
// kept never passes i, so no unread run is overwritten.
void normalize(Paragraph& p) {
    // In place: a paragraph read from a file is nearly always normal already.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < p.runs.size(); ++i) {
        Run& r = p.runs[i];
        if (r.text.empty()) continue;
        if (kept > 0 && p.runs[kept - 1].format == r.format) {
            p.runs[kept - 1].text += r.text;
        } else {
            // A run already in its place is not moved onto itself, which could lose its text.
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
    // Runs "abc" and "de" split at 4 give "abc", "d" and "e". A cut on a run boundary divides no
    // run, and an offset past the end puts everything in `before`.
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
    // With "abc" bold and "de" plain, offset 3 is still bold and 4 is plain. Offset 0 has no
    // character before it and falls through to the first run.
    std::size_t at = 0;
    for (const Run& r : p.runs) {
        if (!r.text.empty() && offset > at && offset <= at + r.text.size()) return r.format;
        at += r.text.size();
    }
    if (!p.runs.empty()) return p.runs.front().format;
    return p.mark;
}

// The page break is cleared so that pieces made from one paragraph do not each begin a new page.
Paragraph properties_of(const Paragraph& p) {
    Paragraph q = p;
    q.runs.clear();
    q.page_break_before = false;
    return q;
}

// Gives an empty document one paragraph, so that the insert functions have a host to split.
void ensure_paragraph(Document& doc) {
    if (doc.empty()) {
        Paragraph p;
        p.mark = doc.default_format();
        doc.append_paragraph(p);
    }
}

// The font table is copied whole, so font numbers keep their meaning in a slice.
Document settings_of(const Document& doc) {
    Document out;
    out.fonts = doc.fonts;
    out.default_font = doc.default_font;
    out.default_tab = doc.default_tab;
    out.page = doc.page;
    return out;
}

}  // namespace

// Copies a range into a document of its own, clamped to the text. A break inside the range becomes
// a paragraph boundary: "abc" and "de" sliced from 2 for 3 positions give "c" and "d". An empty
// range of a document with paragraphs gives one empty paragraph.
Document slice(const Document& doc, std::size_t start, std::size_t length) {
    Document out = settings_of(doc);
    std::size_t total = doc.length();
    if (start > total) start = total;
    length = std::min(length, total - start);
    if (doc.empty()) return out;
    Place a = place_of(doc, start);
    Place b = place_of(doc, start + length);
    for (std::size_t i = a.paragraph; i <= b.paragraph; ++i) {
        const Paragraph p = doc.paragraph(i);
        std::size_t from = i == a.paragraph ? a.offset : 0;
        std::size_t to = i == b.paragraph ? b.offset : p.length();
        std::vector<Run> before, mid, after, tail;
        split_runs(p, from, before, mid);
        Paragraph piece = properties_of(p);
        // The first piece may begin in mid-paragraph and goes without its page break; later
        // paragraphs are entered at their start and keep theirs.
        if (i != a.paragraph) piece.page_break_before = p.page_break_before;
        Paragraph rest;
        rest.runs = mid;
        // The offset is relative to `from`, because rest begins there.
        split_runs(rest, to - from, piece.runs, tail);
        normalize(piece);
        out.append_paragraph(piece);
    }
    return out;
}

// Joins the head of the first paragraph touched to the tail of the last. Erasing 3 positions from
// 2 in "abc" and "de" leaves "abe", with the alignment, tabs and shade of the first.
void erase(Document& doc, std::size_t start, std::size_t length) {
    std::size_t total = doc.length();
    if (start >= total || length == 0 || doc.empty()) return;
    length = std::min(length, total - start);
    Place a = place_of(doc, start);
    Place b = place_of(doc, start + length);
    Paragraph first = doc.paragraph(a.paragraph);
    const Paragraph last = b.paragraph == a.paragraph ? first : doc.paragraph(b.paragraph);
    std::vector<Run> keep, dropped, drop2, tail;
    split_runs(first, a.offset, keep, dropped);
    split_runs(last, b.offset, drop2, tail);
    CharFormat mark = last.mark;
    keep.insert(keep.end(), tail.begin(), tail.end());
    first.runs = std::move(keep);
    // The break that remains is the one that ended the last paragraph, so its mark comes along.
    if (b.paragraph != a.paragraph) first.mark = mark;
    normalize(first);
    doc.replace_paragraphs(a.paragraph, b.paragraph - a.paragraph + 1, {first});
}

// Makes a fragment with one paragraph per line, in the properties of the host paragraph, and
// leaves the splice to insert_fragment. The result is the position just behind the new text.
std::size_t insert_text(Document& doc, std::size_t position, const std::string& text,
                        const CharFormat* format) {
    ensure_paragraph(doc);
    position = std::min(position, doc.length());
    Place at = place_of(doc, position);
    const Paragraph host = doc.paragraph(at.paragraph);
    CharFormat fmt = format ? *format : format_at(host, at.offset);

    Document frag;
    // insert_fragment matches fonts by name through the fragment's own table, so the fragment
    // needs the document's fonts.
    frag.fonts = doc.fonts;
    frag.default_font = doc.default_font;
    Paragraph props = properties_of(host);
    std::vector<Paragraph> pieces{props};
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // CR LF, a lone CR and a lone LF each end one paragraph. The CR of a pair is skipped and
        // its LF makes the break, so a pair does not leave an empty paragraph.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r') {
            pieces.back().mark = fmt;
            pieces.push_back(props);
            continue;
        }
        Paragraph& p = pieces.back();
        // A run is started only when a line has a character, so an empty line stays a paragraph
        // without runs.
        if (p.runs.empty()) p.runs.push_back({fmt, {}});
        p.runs.back().text += c;
    }
    pieces.back().mark = fmt;
    frag.set_paragraphs(pieces);
    return insert_fragment(doc, position, frag);
}

// Splits the host paragraph at the position and joins the fragment's ends to the two halves. "X"
// and "Y" put into "abcd" at 2 give "abX" and "Ycd", and the result is 5: the position, two
// characters and one break.
std::size_t insert_fragment(Document& doc, std::size_t position, const Document& fragment) {
    ensure_paragraph(doc);
    if (fragment.empty()) return std::min(position, doc.length());
    position = std::min(position, doc.length());

    // Font numbers of the fragment refer to its own table: match them by name.
    auto map_font = [&](int number) {
        const Font* f = fragment.font(number);
        if (!f) return doc.default_font;
        for (const Font& g : doc.fonts)
            if (g.name == f->name) return g.number;
        Font added = *f;
        // A font new to the document gets one more than the highest number in use, so numbers 0
        // and 3 give 4 and no existing run changes its font.
        int next = 0;
        for (const Font& g : doc.fonts) next = std::max(next, g.number + 1);
        added.number = next;
        doc.fonts.push_back(added);
        return added.number;
    };
    std::vector<Paragraph> pieces = fragment.paragraphs();
    for (Paragraph& p : pieces) {
        for (Run& r : p.runs) r.format.font = map_font(r.format.font);
        p.mark.font = map_font(p.mark.font);
    }

    Place at = place_of(doc, position);
    const Paragraph host = doc.paragraph(at.paragraph);
    std::vector<Run> before, after;
    split_runs(host, at.offset, before, after);
    Paragraph tail_props = host;
    tail_props.runs.clear();
    tail_props.page_break_before = false;

    std::size_t inserted = 0;
    for (const Paragraph& p : pieces) inserted += p.length();
    inserted += pieces.size() - 1;

    // A single piece brings no break, so the host keeps its own mark and paragraph properties.
    if (pieces.size() == 1) {
        Paragraph joined = host;
        joined.runs = before;
        joined.runs.insert(joined.runs.end(), pieces[0].runs.begin(), pieces[0].runs.end());
        joined.runs.insert(joined.runs.end(), after.begin(), after.end());
        normalize(joined);
        doc.replace_paragraphs(at.paragraph, 1, {joined});
        return position + inserted;
    }
    // The first piece joins the text before the position, the last the text after it.
    std::vector<Paragraph> result;
    result.reserve(pieces.size());
    // The host's alignment, tabs, shade and page break stay with the first half, but its mark now
    // comes from the piece whose break ends it.
    Paragraph first = host;
    first.runs = before;
    first.runs.insert(first.runs.end(), pieces[0].runs.begin(), pieces[0].runs.end());
    first.mark = pieces[0].mark;
    normalize(first);
    result.push_back(std::move(first));
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        normalize(pieces[i]);
        result.push_back(std::move(pieces[i]));
    }
    Paragraph last = std::move(pieces.back());
    // The text after the position still ends at the host's old break and keeps that mark;
    // alignment, tabs and shade are those of the last piece.
    last.mark = tail_props.mark;
    last.runs.insert(last.runs.end(), after.begin(), after.end());
    normalize(last);
    result.push_back(std::move(last));
    doc.replace_paragraphs(at.paragraph, 1, result);
    return position + inserted;
}

}  // namespace tessaly::richtext
