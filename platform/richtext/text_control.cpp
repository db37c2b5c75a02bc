/*
 * Holds a document with a selection and turns editing calls into changes of both. An edit first
 * calls remember() for an undo snapshot, then erases and inserts through the document functions,
 * and ends in document_changed(), which drops the cached layout, fits the selection and tells the
 * listener. Searches work on the document's text by the same positions the selection uses, so a
 * hit can be selected directly. Page count and printing share one layout, built on first demand
 * and kept until the document, its page settings or the metrics change.
 */
#include "platform/richtext/text_control.h"

#include <algorithm>

#include "platform/dialogs/dialogs.h"
#include "platform/print/recording_printer.h"
#include "platform/richtext/clipboard.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/textfile.h"

namespace tessaly::richtext {

namespace {

// Each step holds a whole copy of the document, so this bounds memory as well as history.
constexpr std::size_t kUndoDepth = 100;

// Letters, digits and underscore in Windows-1252, whatever the locale. From 0xC0 up all are
// letters except the multiplication and division signs (0xD7, 0xF7); the single codes below are
// the accented letters and ligatures that lie under 0xA0.
bool is_word_char(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A ||
           c == 0x9C || c == 0x9E || c == 0x9F;
}

// The format of the character at `position` (the one after the caret).
CharFormat format_after(const Document& doc, std::size_t position) {
    // A one-character slice without a run has no character format to give; the paragraph's mark
    // stands in for it, and past the last paragraph the document's default.
    Document one = slice(doc, position, 1);
    if (!one.empty() && one.run_count(0) > 0) return one.run(0, 0).format;
    Place at = place_of(doc, position);
    if (at.paragraph < doc.paragraph_count()) return doc.mark(at.paragraph);
    return doc.default_format();
}

}  // namespace

// metrics_ must not be null, as layout() and print_page() dereference it; set_metrics() ignores a
// null pointer for the same reason.
TextControl::TextControl() : metrics_(std::make_shared<print::MonospaceMetrics>()) {}

void TextControl::changed(Change c) const {
    if (listener_) listener_(c);
}

// The listener comes last, so that it sees a fitting selection and a fresh layout. The start is
// clamped before the length, which depends on it: in a document of 10, start 12 with length 5
// becomes 10 with length 0.
void TextControl::document_changed() {
    layout_.reset();
    sel_start_ = std::min(sel_start_, length());
    sel_length_ = std::min(sel_length_, length() - sel_start_);
    changed(Change::Document);
}

void TextControl::set_document(Document doc) {
    doc_ = std::move(doc);
    undo_.clear();
    modified_ = false;
    sel_start_ = 0;
    sel_length_ = 0;
    document_changed();
}

// Parsing ends before set_document() begins, so an RtfError leaves document, selection and undo
// steps untouched.
void TextControl::load_rtf(std::string_view bytes) { set_document(parse_rtf(bytes)); }

std::string TextControl::rtf() const { return write_rtf(doc_); }

// Read in pieces: a long report is never held whole beside its document.
void TextControl::load_file(const std::string& path) { set_document(parse_rtf_file(path)); }

// Saving does not reset modified(); only set_document() does.
void TextControl::save_file(const std::string& path) const { rt::write_whole_file(path, rtf()); }

// Page changes keep no undo step and leave modified_ alone. The settings are part of the document,
// so undoing an edit also brings back the page of its snapshot.
void TextControl::set_page(const PageGeometry& page) {
    doc_.page = page;
    document_changed();
}

void TextControl::set_page_width(int twips) {
    doc_.page.paper_width = std::max(1, twips);
    document_changed();
}
void TextControl::set_page_height(int twips) {
    doc_.page.paper_height = std::max(1, twips);
    document_changed();
}
void TextControl::set_page_margin_left(int twips) {
    doc_.page.margin_left = std::max(0, twips);
    document_changed();
}
void TextControl::set_page_margin_top(int twips) {
    doc_.page.margin_top = std::max(0, twips);
    document_changed();
}
void TextControl::set_page_margin_right(int twips) {
    doc_.page.margin_right = std::max(0, twips);
    document_changed();
}
void TextControl::set_page_margin_bottom(int twips) {
    doc_.page.margin_bottom = std::max(0, twips);
    document_changed();
}

// The layout stays: it is made from document, metrics and dpi, and zoom is none of them.
void TextControl::set_zoom(int percent) {
    zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
    changed(Change::Zoom);
}

// The length is measured against what remains after the start, so start + len is never computed
// and cannot overflow. With 10 characters, (4, 1000000) gives 4 and 6.
void TextControl::set_selection(std::size_t start, std::size_t len) {
    std::size_t total = length();
    sel_start_ = std::min(start, total);
    sel_length_ = std::min(len, total - sel_start_);
    changed(Change::Selection);
}

std::string TextControl::selected_text() const { return doc_.text().substr(sel_start_, sel_length_); }

// Must run before doc_ is touched, since the snapshot is the state undo() returns to. Call it only
// once the edit is certain, or an undo step that changes nothing is left behind.
void TextControl::remember() {
    // Every edit keeps an undo step first: that is where an edit is noticed.
    modified_ = true;
    if (undo_.size() >= kUndoDepth) undo_.erase(undo_.begin());
    undo_.push_back({doc_, sel_start_, sel_length_});
}

// Expects remember() to have been called. The new text takes the format of the first replaced
// character, read before erase() removes it; with a bare caret and no given format, insert_text()
// gets null and decides itself.
void TextControl::replace_selection(const std::string& text, const CharFormat* format) {
    CharFormat f = sel_length_ ? format_after(doc_, sel_start_) : CharFormat{};
    erase(doc_, sel_start_, sel_length_);
    std::size_t end = insert_text(doc_, sel_start_, text, format ? format : (sel_length_ ? &f : nullptr));
    sel_start_ = end;
    sel_length_ = 0;
    document_changed();
}

bool TextControl::type_text(const std::string& text) {
    if (read_only_) return false;
    remember();
    replace_selection(text, nullptr);
    return true;
}

bool TextControl::delete_backward() {
    if (read_only_) return false;
    // A bare caret becomes a selection of the character before it: caret 5 turns into start 4,
    // length 1. This happens before remember(), so undo shows the restored character selected. At
    // the start of the document it returns before any undo step is kept.
    if (sel_length_ == 0) {
        if (sel_start_ == 0) return false;
        --sel_start_;
        sel_length_ = 1;
    }
    remember();
    erase(doc_, sel_start_, sel_length_);
    sel_length_ = 0;
    document_changed();
    return true;
}

bool TextControl::delete_forward() {
    if (read_only_) return false;
    if (sel_length_ == 0) {
        if (sel_start_ >= length()) return false;
        sel_length_ = 1;
    }
    remember();
    erase(doc_, sel_start_, sel_length_);
    sel_length_ = 0;
    document_changed();
    return true;
}

void TextControl::copy() const {
    if (sel_length_ == 0) return;
    Document part = slice(doc_, sel_start_, sel_length_);
    ClipData data;
    std::string plain = part.plain_text();
    // The plain form gets CR LF line ends, while the document uses a single LF for a paragraph
    // break.
    for (char c : plain) {
        if (c == '\n') data.text += "\r\n";
        else data.text += c;
    }
    data.rtf = write_rtf(part);
    clipboard().set(data);
}

bool TextControl::cut() {
    if (read_only_ || sel_length_ == 0) return false;
    // copy() reads the selection, so it has to come before the erase.
    copy();
    remember();
    erase(doc_, sel_start_, sel_length_);
    sel_length_ = 0;
    document_changed();
    return true;
}

bool TextControl::paste() {
    if (read_only_) return false;
    ClipData data = clipboard().get();
    if (data.text.empty() && data.rtf.empty()) return false;
    if (!data.rtf.empty()) {
        try {
            // Parsed before remember(), so rich text that fails to read adds no undo step and does
            // not mark the document modified before the plain text is tried.
            Document fragment = parse_rtf(data.rtf);
            remember();
            erase(doc_, sel_start_, sel_length_);
            sel_start_ = insert_fragment(doc_, sel_start_, fragment);
            sel_length_ = 0;
            document_changed();
            return true;
        } catch (const RtfError&) {
            // Rich text that does not read is pasted as its plain text.
        }
    }
    if (data.text.empty()) return false;
    remember();
    replace_selection(data.text, nullptr);
    return true;
}

// There is no redo: the snapshot is moved out and the present state is dropped.
bool TextControl::undo() {
    if (undo_.empty()) return false;
    Snapshot s = std::move(undo_.back());
    undo_.pop_back();
    doc_ = std::move(s.doc);
    sel_start_ = s.sel_start;
    sel_length_ = s.sel_length;
    document_changed();
    return true;
}

bool TextControl::is_match(const std::string& text, std::size_t at, const std::string& what,
                           FindOptions options) const {
    if (what.empty() || at + what.size() > text.size()) return false;
    std::string_view piece(text.data() + at, what.size());
    bool equal = options.match_case ? piece == what : rt::equal_nocase(piece, what);
    if (!equal) return false;
    // Only the neighbours of the match are tested, and both ends of the text count as boundaries:
    // "cat" matches in "a cat." but not in "cats".
    if (options.whole_word) {
        if (at > 0 && is_word_char(static_cast<unsigned char>(text[at - 1]))) return false;
        std::size_t end = at + what.size();
        if (end < text.size() && is_word_char(static_cast<unsigned char>(text[end]))) return false;
    }
    return true;
}

std::size_t TextControl::match_at(const std::string& text, std::size_t from, const std::string& what,
                                  FindOptions options) const {
    if (what.empty()) return std::string::npos;
    for (std::size_t at = from; at + what.size() <= text.size(); ++at)
        if (is_match(text, at, what, options)) return at;
    return std::string::npos;
}

bool TextControl::find(const std::string& what, FindOptions options) {
    const std::string& all = doc_.text();
    // Starting after the selection makes repeated calls advance; the search does not wrap round to
    // the start.
    std::size_t at = match_at(all, sel_start_ + sel_length_, what, options);
    if (at == std::string::npos) return false;
    set_selection(at, what.size());
    return true;
}

bool TextControl::replace(const std::string& what, const std::string& with, FindOptions options) {
    bool replaced = false;
    // The selection itself must match under the same options, so a first call usually just finds.
    // After a replacement the caret stands behind the new text, and the following find() does not
    // search inside it: replacing "a" by "aa" moves on.
    if (!read_only_ && sel_length_ == what.size() && is_match(doc_.text(), sel_start_, what, options)) {
        remember();
        replace_selection(with, nullptr);
        replaced = true;
    }
    find(what, options);
    return replaced;
}

int TextControl::replace_all(const std::string& what, const std::string& with, FindOptions options) {
    if (read_only_ || what.empty()) return 0;
    // A copy: the replacements below change the document's own text.
    std::string all = text();
    std::vector<std::size_t> hits;
    // Each search resumes behind the last hit, so hits do not overlap: "aa" in "aaaa" is found at
    // 0 and 2.
    for (std::size_t at = match_at(all, 0, what, options); at != std::string::npos;
         at = match_at(all, at + what.size(), what, options))
        hits.push_back(at);
    if (hits.empty()) return 0;
    remember();
    // From the end, so earlier positions stay valid.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        // Each match passes on the format of its own first character, read before it is erased.
        CharFormat f = format_after(doc_, *it);
        erase(doc_, *it, what.size());
        insert_text(doc_, *it, with, &f);
    }
    // Puts the caret behind the last replacement, moved by the length change of the hits before
    // it. For "cat" to "horse" with hits at 0, 4 and 8, shift is 2 * 2 = 4 and the caret lands at
    // 8 + 4 + 5 = 17. Signed, because the new text may be shorter.
    long long shift = (static_cast<long long>(with.size()) - static_cast<long long>(what.size())) *
                      static_cast<long long>(hits.size() - 1);
    sel_start_ = static_cast<std::size_t>(static_cast<long long>(hits.back()) + shift) + with.size();
    sel_length_ = 0;
    document_changed();
    return static_cast<int>(hits.size());
}

// Reported as a document change because line and page breaks may move although the text does not.
void TextControl::set_metrics(std::shared_ptr<const print::FontMetrics> metrics, int dpi) {
    if (metrics) metrics_ = std::move(metrics);
    dpi_ = dpi > 0 ? dpi : 1440;
    layout_.reset();
    changed(Change::Document);
}

// The reference is good until the next document, page or metrics change discards the layout.
const Layout& TextControl::layout() const {
    if (!layout_) layout_ = std::make_unique<Layout>(layout_document(doc_, *metrics_, dpi_));
    return *layout_;
}

int TextControl::page_count() const { return static_cast<int>(layout().pages.size()); }

bool TextControl::print_page(int n, print::Printer& printer) const {
    const Layout& l = layout();
    if (n < 1 || n > static_cast<int>(l.pages.size())) return false;
    const LayoutPage& page = l.pages[static_cast<std::size_t>(n - 1)];
    auto shade = [&](double x1, double y1, double x2, double y2, const Color& c) {
        // Mask pen: the shade darkens the page without hiding what is on it.
        int mode = printer.draw_mode();
        printer.set_draw_mode(print::draw_mode::mask_pen);
        printer.line(x1, y1, x2, y2, print::rgb(c.red, c.green, c.blue), print::LineKind::FilledBox);
        printer.set_draw_mode(mode);
    };
    // Within a line, paragraph shade comes first, then fragment shades, then all the text, so no
    // shade is drawn after text it shares the line with.
    for (const LayoutLine& line : page.lines) {
        if (line.paragraph_shade)
            shade(line.left, line.top, line.right, line.top + line.height, *line.paragraph_shade);
        for (const LineFragment& f : line.fragments)
            if (f.format.shade) shade(f.x, line.top, f.x + f.width, line.top + line.height, *f.format.shade);
        for (const LineFragment& f : line.fragments) {
            print::Font font = print_font(doc_, f.format);
            printer.set_font_name(font.name);
            printer.set_font_size(font.size);
            printer.set_font_bold(font.bold);
            printer.set_font_underline(font.underline);
            printer.set_fore_color(print::kBlack);
            // Smaller text on a line of larger text stands on the same bottom.
            double h = metrics_->line_height(font, dpi_);
            printer.set_current_x(f.x);
            printer.set_current_y(line.top + std::max(0.0, line.height - h));
            printer.print(f.text);
        }
    }
    return true;
}

// As find() does not wrap, the message also appears when the only matches lie before the
// selection's end.
bool find_next(TextControl& control, const std::string& what, FindOptions options) {
    if (control.find(what, options)) return true;
    dialogs::msgbox("The text \"" + what + "\" was not found.", dialogs::Buttons::OK,
                    dialogs::Icon::Information);
    return false;
}

}  // namespace tessaly::richtext
