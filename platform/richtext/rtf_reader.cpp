#include "platform/richtext/rtf_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/richtext/cp1252.h"
#include "platform/runtime/byte_scan.h"
#include "platform/runtime/textfile.h"

namespace tessaly::richtext {

namespace {

enum class Dest { Text, Skip, FontTable, ColorTable };

struct ParaProps {
    Align align = Align::Left;
    std::vector<int> tabs;
    std::optional<int> shade_index;
    bool operator==(const ParaProps&) const = default;
};

struct State {
    Dest dest = Dest::Text;
    // The characters' format, its shade that of chr_shade_index in the
    // colour table as it was at shade_colors (a count of its changes).
    CharFormat chr;
    std::optional<int> chr_shade_index;
    std::uint64_t shade_colors = 0;
    ParaProps para;
    int uc = 1;  // fallback characters that follow a \u
};

constexpr std::size_t kMaxWordLength = 32;
constexpr int kMaxDigits = 10;
constexpr int kMaxTwips = 31680 * 4;  // 88 inches: well past any paper size

int clamp_twips(long long v, int lo) {
    return static_cast<int>(std::clamp<long long>(v, lo, kMaxTwips));
}

const std::array<std::string_view, 28> kSkippedDestinations = {
    "stylesheet", "info",       "pict",           "object",     "header",     "headerl",
    "headerr",    "headerf",    "footer",         "footerl",    "footerr",    "footerf",
    "footnote",   "listtable",  "listoverridetable", "revtbl",  "rsidtbl",    "xmlnstbl",
    "generator",  "themedata",  "colorschememapping", "datastore", "latentstyles", "fldinst",
    "filetbl",    "pgdsctbl",   "mmathPr",        "nonshppict"};

// A brace, a backslash or a line end: the reader's own business, not text.
constexpr bool ends_body_text_span(char c) { return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n'; }

// Control bytes other than a tab and a line break are no part of the text.
constexpr bool dropped_from_body_text(unsigned char c) { return c < 0x20 && c != '\t' && c != '\v'; }

// A control word against one the reader knows, compared in place: every
// control word of a document is held against a list of them.
template <std::size_t N>
bool word_is(std::string_view w, const char (&known)[N]) {
    return w.size() == N - 1 && std::memcmp(w.data(), known, N - 1) == 0;
}

// What a byte of body text is to the reader's text spans: text, the end of
// the span or a byte dropped from the text.
enum class ByteKind : std::uint8_t { Text, EndsSpan, Dropped };
constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        kinds[b] = ends_body_text_span(static_cast<char>(b)) ? ByteKind::EndsSpan
                   : dropped_from_body_text(b)               ? ByteKind::Dropped
                                                             : ByteKind::Text;
    }
    return kinds;
}();

// Marks the first of the eight bytes that a text span must look at by
// itself: a brace, a backslash or a control byte (a tab or a line break
// among them only costs that look).
inline std::uint64_t bytes_to_look_at(const char* p) {
    namespace b = rt::bytes;
    const std::uint64_t x = b::load8(p);
    return b::first_below(x, 0x20) | b::first_equal_to(x, '{') | b::first_equal_to(x, '}') |
           b::first_equal_to(x, '\\');
}

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in), size_hint_(in.size()) {}
    Reader(const ByteSource& source, std::size_t size_hint, std::size_t piece)
        : source_(&source), size_hint_(size_hint), piece_(std::max<std::size_t>(1, piece)) {}

    Document run() {
        while (has() && is_blank(in_[pos_])) ++pos_;
        const std::size_t start = offset();
        if (!fill(5) || in_.substr(pos_, 5) != "{\\rtf")
            throw RtfError("The file is not a rich-text (RTF) document: it does not begin with {\\rtf.",
                           start);
        doc_.fonts.clear();
        // A long report has tens of thousands of paragraphs: room for them at
        // once rather than moving them all each time the lists grow. Room
        // that is never written costs no memory.
        doc_.reserve(std::min<std::size_t>(size_hint_ / 32 + 1, 1u << 20),
                     std::min<std::size_t>(size_hint_, std::size_t{1} << 30));
        while (has()) {
            char c = in_[pos_];
            if (plain_text_here()) {
                text_span();
            } else if (c == '{') {
                ++pos_;
                open_group();
            } else if (c == '}') {
                ++pos_;
                close_group();
                if (stack_.empty()) break;
            } else if (c == '\\') {
                control();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                ++pos_;
                text_char(static_cast<unsigned char>(c));
            }
        }
        if (!stack_.empty())
            throw RtfError(
                "The rich-text (RTF) document is incomplete: it ends before all of its groups are "
                "closed (the file is cut short or a closing brace is missing).",
                offset());
        while (has()) {
            const char c = in_[pos_];
            if (!is_blank(c) && c != '\0')
                throw RtfError("The rich-text (RTF) document has unbalanced braces: text follows "
                               "the brace that closes the document at byte " +
                                   std::to_string(offset()) + ".",
                               offset());
            ++pos_;
        }
        finish();
        return std::move(doc_);
    }

private:
    static bool is_blank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }
    static bool is_letter(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    State& st() { return stack_.back(); }

    // ---- input ----------------------------------------------------------------
    // The input is a window: the whole of it for bytes in memory, the unread
    // rest of the last pieces for a source. Nothing keeps a view into the
    // window across a call that may fill it.
    std::size_t offset() const { return base_ + pos_; }
    bool has() { return pos_ < in_.size() || fill(1); }
    // At least `need` unread bytes in the window, unless the input ends first.
    bool fill(std::size_t need) {
        if (in_.size() - pos_ >= need) return true;
        if (!source_ || ended_) return false;
        buf_.erase(0, pos_);
        base_ += pos_;
        pos_ = 0;
        while (buf_.size() < need && !ended_) {
            const std::size_t old = buf_.size();
            buf_.resize(old + piece_);
            const std::size_t n = (*source_)(buf_.data() + old, piece_);
            buf_.resize(old + std::min(n, piece_));
            if (n == 0) ended_ = true;
        }
        in_ = buf_;
        return in_.size() >= need;
    }

    // Body text with nothing pending that takes characters one by one.
    bool plain_text_here() const {
        if (stack_.empty() || skip_fallback_ > 0 || stack_.back().dest != Dest::Text) return false;
        return !ends_body_text_span(in_[pos_]);
    }

    // The characters up to the next brace, backslash or line end (or the end
    // of the window), taken as text_char takes them, in one go: eight bytes
    // at a look, as a report's text is most of what the reader reads.
    void text_span() {
        fresh_group_ = false;
        const std::uint32_t format = format_of(st());
        const char* const window = in_.data();
        const std::size_t end = in_.size();
        std::size_t from = pos_;
        std::size_t i = pos_;
        while (i < end) {
            // Eight bytes at a time, on to the first one that is not plain text.
            if constexpr (rt::bytes::kWordScan) {
                if (end - i >= 8) {
                    const std::uint64_t marks = bytes_to_look_at(window + i);
                    if (marks == 0) {
                        i += 8;
                        continue;
                    }
                    i += static_cast<std::size_t>(rt::bytes::first(marks));
                }
            }
            const ByteKind kind = kByteKinds[static_cast<unsigned char>(window[i])];
            if (kind == ByteKind::EndsSpan) break;
            if (kind == ByteKind::Dropped) {
                append_text(format, std::string_view(window + from, i - from));
                from = i + 1;
            }
            ++i;
        }
        append_text(format, std::string_view(window + from, i - from));
        pos_ = i;
    }

    void open_group() {
        if (static_cast<int>(stack_.size()) >= kMaxGroupDepth)
            throw RtfError("The rich-text (RTF) document nests its groups more than " +
                               std::to_string(kMaxGroupDepth) + " levels deep.",
                           offset() - 1);
        State s = stack_.empty() ? State{} : stack_.back();
        stack_.push_back(s);
        skip_fallback_ = 0;
        fresh_group_ = true;
    }

    void close_group() {
        if (stack_.empty()) return;
        fresh_group_ = false;
        Dest d = st().dest;
        // Text after the last \par still makes a paragraph, in the settings in force.
        if (stack_.size() == 1 && (!para_text_.empty() || break_pending_)) paragraph_end();
        stack_.pop_back();
        skip_fallback_ = 0;
        // An entry closed without its ';' still counts.
        if (d == Dest::FontTable) commit_font();
    }

    // --- control words ---------------------------------------------------

    void control() {
        std::size_t at = offset();
        ++pos_;  // the backslash
        if (!has()) return;  // the missing closing brace is reported by run()
        char c = in_[pos_];
        bool fresh = fresh_group_;
        fresh_group_ = false;
        if (!is_letter(c)) {
            ++pos_;
            if (c == '*' && fresh) {
                // Optional destination: we understand none of them.
                st().dest = Dest::Skip;
                return;
            }
            symbol(c, at);
            return;
        }
        if (word_in_window(fresh)) return;
        // The word is copied: the window may move while its parameter is read.
        char letters[kMaxWordLength];
        std::size_t length = 0;
        while (has() && is_letter(in_[pos_]) && length < kMaxWordLength) letters[length++] = in_[pos_++];
        const std::string_view word(letters, length);
        // A word longer than any RTF word: pass over the rest of its letters.
        while (has() && is_letter(in_[pos_])) ++pos_;
        bool negative = false;
        std::optional<long long> param;
        if (has() && in_[pos_] == '-' && fill(2) && is_digit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        if (has() && is_digit(in_[pos_])) {
            long long v = 0;
            int digits = 0;
            while (has() && is_digit(in_[pos_])) {
                if (digits < kMaxDigits) v = v * 10 + (in_[pos_] - '0');
                ++digits;
                ++pos_;
            }
            param = negative ? -v : v;
        }
        if (has() && in_[pos_] == ' ') ++pos_;
        word_control(word, param, fresh);
    }

    // A control word (at pos_, its first letter) read as control() reads it,
    // when the window holds all of it and the byte after it: a report has
    // several on every line, too many to ask for each byte whether the
    // window has it. False, and nothing read, when the window ends first.
    bool word_in_window(bool fresh) {
        const char* const start = in_.data() + pos_;
        const char* const end = in_.data() + in_.size();
        const char* p = start;
        while (p < end && is_letter(*p)) ++p;
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(p - start), kMaxWordLength);
        bool negative = false;
        if (p < end && *p == '-') {
            if (end - p < 2) return false;
            if (is_digit(p[1])) {
                negative = true;
                ++p;
            }
        }
        std::optional<long long> param;
        if (p < end && is_digit(*p)) {
            long long v = 0;
            int digits = 0;
            for (; p < end && is_digit(*p); ++p, ++digits)
                if (digits < kMaxDigits) v = v * 10 + (*p - '0');
            param = negative ? -v : v;
        }
        if (p == end) return false;
        if (*p == ' ') ++p;
        pos_ += static_cast<std::size_t>(p - start);
        // The word is read in place: the one word that moves the window
        // (bin, as it passes over its data) is done with it by then.
        word_control(std::string_view(start, length), param, fresh);
        return true;
    }

    void symbol(char c, std::size_t at) {
        switch (c) {
            case '\\': case '{': case '}': text_char(static_cast<unsigned char>(c)); break;
            case '~': text_char(0xA0); break;
            case '_': text_char('-'); break;
            case '-': break;  // optional hyphen
            case '\r': case '\n': paragraph_end(); break;
            case '\'': {
                int value = 0;
                for (int i = 0; i < 2; ++i) {
                    if (!has()) return;
                    int h = hex(in_[pos_]);
                    if (h < 0) return;  // a broken escape is dropped
                    value = value * 16 + h;
                    ++pos_;
                }
                text_char(static_cast<unsigned char>(value));
                break;
            }
            default: (void)at; break;
        }
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void word_control(std::string_view w, std::optional<long long> param, bool fresh) {
        if (stack_.empty()) return;
        State& s = st();
        long long p = param.value_or(1);
        bool on = !param || *param != 0;

        if (word_is(w, "bin")) {
            // Binary data: pass over it, never further than the input goes.
            std::size_t n = static_cast<std::size_t>(std::max<long long>(0, param.value_or(0)));
            while (n > 0 && has()) {
                const std::size_t k = std::min(n, in_.size() - pos_);
                pos_ += k;
                n -= k;
            }
            return;
        }
        if (s.dest == Dest::Skip) return;
        // A control word stands for one fallback character of a \u.
        if (skip_fallback_ > 0 && s.dest == Dest::Text) {
            --skip_fallback_;
            if (!word_is(w, "par") && !word_is(w, "page") && !word_is(w, "sect") && !word_is(w, "row")) return;
        }

        // A destination word only counts where it opens its group.
        if (fresh)
            for (std::string_view d : kSkippedDestinations)
                if (w == d) {
                    s.dest = Dest::Skip;
                    return;
                }
        if (word_is(w, "fonttbl")) { s.dest = Dest::FontTable; return; }
        if (word_is(w, "colortbl")) {
            s.dest = Dest::ColorTable;
            colors_.clear();
            ++colors_version_;
            color_ = {};
            return;
        }

        if (s.dest == Dest::FontTable) {
            font_word(w, param);
            return;
        }
        if (s.dest == Dest::ColorTable) {
            int v = static_cast<int>(std::clamp<long long>(p, 0, 255));
            if (word_is(w, "red")) { color_.color.red = static_cast<std::uint8_t>(v); color_.set = true; }
            else if (word_is(w, "green")) { color_.color.green = static_cast<std::uint8_t>(v); color_.set = true; }
            else if (word_is(w, "blue")) { color_.color.blue = static_cast<std::uint8_t>(v); color_.set = true; }
            return;
        }

        // The words a report has on every line are told apart by their
        // first letter before they are compared; the document settings come
        // once.
        switch (w.empty() ? '\0' : w.front()) {
            case 'p':
                if (word_is(w, "par")) { paragraph_end(); return; }
                if (word_is(w, "page")) { page_break(); return; }
                if (word_is(w, "plain")) {
                    s.chr = CharFormat{};
                    s.chr.font = doc_.default_font;
                    s.chr_shade_index.reset();
                    s.shade_colors = colors_version_;
                    return;
                }
                if (word_is(w, "pard")) { s.para = ParaProps{}; return; }
                if (word_is(w, "paperw")) { doc_.page.paper_width = clamp_twips(p, 1); return; }
                if (word_is(w, "paperh")) { doc_.page.paper_height = clamp_twips(p, 1); return; }
                return;
            case 's':
                if (word_is(w, "sect")) paragraph_end();
                return;
            case 'r':
                if (word_is(w, "row")) { paragraph_end(); return; }
                if (word_is(w, "rquote")) { text_char(0x92); return; }
                if (word_is(w, "rdblquote")) { text_char(0x94); return; }
                return;
            case 'b':
                if (word_is(w, "b")) { s.chr.bold = on; return; }
                if (word_is(w, "bullet")) { text_char(0x95); return; }
                return;
            case 'u':
                if (word_is(w, "ul") || word_is(w, "uld") || word_is(w, "uldb") || word_is(w, "ulw") ||
                    word_is(w, "uldash") || word_is(w, "ulth") || word_is(w, "ulwave")) {
                    s.chr.underline = on;
                    return;
                }
                if (word_is(w, "ulnone")) { s.chr.underline = false; return; }
                if (word_is(w, "u")) { unicode_char(param.value_or(0), s.uc); return; }
                if (word_is(w, "uc")) { s.uc = static_cast<int>(std::clamp<long long>(p, 0, 10)); return; }
                return;
            case 'f':
                if (word_is(w, "f")) { s.chr.font = static_cast<int>(std::clamp<long long>(p, 0, 32767)); return; }
                if (word_is(w, "fs")) { s.chr.half_points = static_cast<int>(std::clamp<long long>(param.value_or(24), 2, 3276)); return; }
                return;
            case 'h':
            case 'c':
                if (word_is(w, "highlight") || word_is(w, "chcbpat") || word_is(w, "cb")) {
                    if (p > 0) s.chr_shade_index = static_cast<int>(std::min<long long>(p, 1 << 20));
                    else s.chr_shade_index.reset();
                    s.chr.shade = color_at(s.chr_shade_index);
                    s.shade_colors = colors_version_;
                    return;
                }
                if (word_is(w, "cbpat")) {
                    if (p > 0) s.para.shade_index = static_cast<int>(std::min<long long>(p, 1 << 20));
                    else s.para.shade_index.reset();
                    return;
                }
                if (word_is(w, "cell")) { text_char('\t'); return; }
                return;
            case 'q':
                if (word_is(w, "ql")) { s.para.align = Align::Left; return; }
                if (word_is(w, "qc")) { s.para.align = Align::Center; return; }
                if (word_is(w, "qr")) { s.para.align = Align::Right; return; }
                if (word_is(w, "qj")) { s.para.align = Align::Justify; return; }
                return;
            case 't':
                if (word_is(w, "tx") || word_is(w, "tb")) {
                    if (s.para.tabs.size() < 256) s.para.tabs.push_back(clamp_twips(p, 0));
                    return;
                }
                if (word_is(w, "tab")) { text_char('\t'); return; }
                return;
            case 'l':
                if (word_is(w, "line")) { text_char('\v'); return; }
                if (word_is(w, "lquote")) { text_char(0x91); return; }
                if (word_is(w, "ldblquote")) { text_char(0x93); return; }
                if (word_is(w, "landscape")) { doc_.page.landscape = true; return; }
                return;
            case 'e':
                if (word_is(w, "emdash")) { text_char(0x97); return; }
                if (word_is(w, "endash")) { text_char(0x96); return; }
                return;
            case 'd':
                if (word_is(w, "deff")) { doc_.default_font = static_cast<int>(std::clamp<long long>(p, 0, 32767)); return; }
                if (word_is(w, "deftab")) { doc_.default_tab = clamp_twips(p, 1); return; }
                return;
            case 'm':
                if (word_is(w, "margl")) { doc_.page.margin_left = clamp_twips(p, 0); return; }
                if (word_is(w, "margr")) { doc_.page.margin_right = clamp_twips(p, 0); return; }
                if (word_is(w, "margt")) { doc_.page.margin_top = clamp_twips(p, 0); return; }
                if (word_is(w, "margb")) { doc_.page.margin_bottom = clamp_twips(p, 0); return; }
                return;
            default:
                break;
        }

        // Every other word is passed over.
    }

    // The character of a "u" word: its Windows-1252 byte, or else the
    // fallback characters that follow stand in for it.
    void unicode_char(long long v, int uc) {
        if (v < 0) v += 65536;
        std::optional<unsigned char> b =
            (v >= 0 && v <= 0x10FFFF) ? unicode_to_cp1252(static_cast<char32_t>(v)) : std::nullopt;
        if (b) {
            text_char(*b);
            skip_fallback_ = uc;
        } else if (uc == 0) {
            text_char('?');
        }
    }

    void font_word(std::string_view w, std::optional<long long> param) {
        if (word_is(w, "f")) {
            commit_font();
            font_ = Font{};
            font_.number = static_cast<int>(std::clamp<long long>(param.value_or(0), 0, 32767));
            font_open_ = true;
            return;
        }
        if (!font_open_) return;
        if (word_is(w, "fnil")) font_.family = FontFamily::Nil;
        else if (word_is(w, "froman")) font_.family = FontFamily::Roman;
        else if (word_is(w, "fswiss")) font_.family = FontFamily::Swiss;
        else if (word_is(w, "fmodern")) font_.family = FontFamily::Modern;
        else if (word_is(w, "fscript")) font_.family = FontFamily::Script;
        else if (word_is(w, "fdecor")) font_.family = FontFamily::Decor;
        else if (word_is(w, "ftech")) font_.family = FontFamily::Tech;
        else if (word_is(w, "fcharset")) font_.charset = static_cast<int>(std::clamp<long long>(param.value_or(0), 0, 255));
        else if (word_is(w, "fprq")) font_.pitch = static_cast<int>(std::clamp<long long>(param.value_or(0), 0, 2));
    }

    void commit_font() {
        if (!font_open_) return;
        font_open_ = false;
        std::string name = font_.name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        font_.name = name;
        for (Font& f : doc_.fonts)
            if (f.number == font_.number) {
                f = font_;
                return;
            }
        if (doc_.fonts.size() < 4096) doc_.fonts.push_back(font_);
    }

    // --- text --------------------------------------------------------------

    void text_char(unsigned char c) {
        fresh_group_ = false;
        if (stack_.empty()) return;
        State& s = st();
        switch (s.dest) {
            case Dest::Skip: return;
            case Dest::FontTable:
                if (!font_open_) return;
                // A control byte is no part of a font's name (the writer
                // could only spell it as a control word, which reads back as
                // nothing).
                if (c == ';') commit_font();
                else if (c >= 0x20 && font_.name.size() < 256) font_.name += static_cast<char>(c);
                return;
            case Dest::ColorTable:
                if (c == ';') {
                    if (colors_.size() < 4096) {
                        colors_.push_back(color_.set ? std::optional<Color>(color_.color) : std::nullopt);
                        ++colors_version_;
                    }
                    color_ = {};
                }
                return;
            case Dest::Text: break;
        }
        if (skip_fallback_ > 0) {
            --skip_fallback_;
            return;
        }
        if (dropped_from_body_text(c)) return;
        const char ch = static_cast<char>(c);
        append_text(format_of(s), std::string_view(&ch, 1));
    }

    // The entry of the format table for the characters of `s`. The format is
    // looked up in place: it is asked for at every run of text, and a copy
    // built field by field only to be compared costs more than the lookup.
    std::uint32_t format_of(State& s) {
        if (s.shade_colors != colors_version_) {
            s.chr.shade = color_at(s.chr_shade_index);
            s.shade_colors = colors_version_;
        }
        return doc_.intern_format(s.chr);
    }

    // Text of the open paragraph: it joins the last run when that has the
    // same format (so the runs come out normal: no empty run, no two equal
    // ones side by side).
    void append_text(std::uint32_t format, std::string_view text) {
        if (text.empty()) return;
        if (!para_runs_.empty() && para_runs_.back().format == format)
            para_runs_.back().length += static_cast<std::uint32_t>(text.size());
        else
            para_runs_.push_back({static_cast<std::uint32_t>(text.size()), format});
        para_text_.append(text);
    }

    std::optional<Color> color_at(std::optional<int> index) const {
        if (!index || *index <= 0 || static_cast<std::size_t>(*index) >= colors_.size()) return std::nullopt;
        return colors_[static_cast<std::size_t>(*index)];
    }

    void paragraph_end() {
        if (stack_.empty() || st().dest != Dest::Text) return;
        skip_fallback_ = 0;
        State& s = st();
        // A report's paragraphs nearly all have the settings of the one
        // before: its entry is taken again while they and the colours stay.
        if (!last_style_ || !(last_para_ == s.para) || last_style_colors_ != colors_version_) {
            ParagraphStyle style{s.para.align, s.para.tabs, color_at(s.para.shade_index)};
            std::sort(style.tabs.begin(), style.tabs.end());
            style.tabs.erase(std::unique(style.tabs.begin(), style.tabs.end()), style.tabs.end());
            last_style_ = doc_.intern_style(style);
            last_para_ = s.para;
            last_style_colors_ = colors_version_;
        }
        const std::uint32_t mark = format_of(s);
        // The document counts its positions in 32 bits.
        if (doc_.length() + para_text_.size() + 1 > UINT32_MAX)
            throw RtfError("The rich-text (RTF) document is too long for the text control.", offset());
        doc_.append_paragraph(para_text_, para_runs_, *last_style_, mark, break_pending_);
        break_pending_ = false;
        para_text_.clear();
        para_runs_.clear();
    }

    void page_break() {
        if (stack_.empty() || st().dest != Dest::Text) return;
        // A break inside a paragraph ends it: the text after it starts the next page.
        if (!para_text_.empty()) paragraph_end();
        if (break_pending_) {
            // Two breaks in a row leave an empty page between them.
            paragraph_end();
        }
        break_pending_ = true;
    }

    void finish() {
        // Runs that differed only by a font the table lacks become one run;
        // left apart, writing and reading again would join them.
        doc_.map_fonts([this](int number) { return known_font(number); });
    }

    int known_font(int number) const {
        for (const Font& f : doc_.fonts)
            if (f.number == number) return number;
        return doc_.default_font;
    }

    struct PendingColor {
        Color color;
        bool set = false;
    };

    std::string_view in_;
    std::size_t pos_ = 0;
    std::size_t base_ = 0;  // offset of the window's first byte in the input
    const ByteSource* source_ = nullptr;
    std::size_t size_hint_ = 0;
    std::size_t piece_ = 65536;
    std::string buf_;
    bool ended_ = false;
    std::vector<State> stack_;
    Document doc_;
    std::string para_text_;
    std::vector<RunSpan> para_runs_;
    bool break_pending_ = false;
    int skip_fallback_ = 0;
    Font font_;
    bool font_open_ = false;
    std::vector<std::optional<Color>> colors_;
    std::uint64_t colors_version_ = 0;  // counts the changes of colors_
    // The style entry of the last paragraph, the settings and colours it was for.
    std::optional<std::uint32_t> last_style_;
    ParaProps last_para_;
    std::uint64_t last_style_colors_ = 0;
    PendingColor color_;
    bool fresh_group_ = false;
};

}  // namespace

Document parse_rtf(std::string_view bytes) { return Reader(bytes).run(); }

Document parse_rtf(const ByteSource& source, std::size_t size_hint, std::size_t piece) {
    return Reader(source, size_hint, piece).run();
}

Document parse_rtf_file(const std::string& path) {
    rt::ByteReader file(path);
    const ByteSource source = [&file](char* into, std::size_t room) { return file.read(into, room); };
    return parse_rtf(source, file.size());
}

}  // namespace tessaly::richtext
