/*
 * Turns a font's sfnt tables into the widths, descriptor figures and embedded program of a simple
 * PDF font. The public constructor runs read, which checks the tables and copies what it needs;
 * when read refuses them, become_courier fills in the Courier figures instead. The writer then
 * works from the set of bytes the job used: subset cuts the outlines down to those glyphs, and
 * base_name puts a tag worked out from the same glyphs in front of the name. Hand the same set to
 * base_name and to program, or the tag no longer matches the glyphs embedded.
 */
#include "platform/pdf/font_face.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/pdf/pdf_syntax.h"

namespace tessaly::pdf {

namespace {

// Big-endian reads that tell a table too short for them.
struct Reader {
    std::string_view bytes;
    bool ok = true;
    // A read past the end gives 0 and clears ok, which stays cleared, so a run of reads can be
    // checked once after the last of them.
    unsigned u16(size_t at) {
        if (at + 2 > bytes.size()) {
            ok = false;
            return 0;
        }
        return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
    }
    // The casts through 16 bits bring the sign back: bytes FF FE read as -2.
    int s16(size_t at) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16(at))); }
    std::uint32_t u32(size_t at) { return (static_cast<std::uint32_t>(u16(at)) << 16) | u16(at + 2); }
};

// Overwrites bytes that are there already; the caller makes sure at + 1 lies inside the string.
void put16(std::string& out, size_t at, unsigned value) {
    out[at] = static_cast<char>((value >> 8) & 0xFF);
    out[at + 1] = static_cast<char>(value & 0xFF);
}
void put32(std::string& out, size_t at, std::uint32_t value) {
    put16(out, at, value >> 16);
    put16(out, at + 2, value & 0xFFFF);
}
void append16(std::string& out, unsigned value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}
void append32(std::string& out, std::uint32_t value) {
    append16(out, value >> 16);
    append16(out, value & 0xFFFF);
}

// Sums the data as big-endian 32-bit words, wrapping on overflow. Missing bytes of the last word
// count as 0, so a table gives the same sum with or without its padding.
std::uint32_t checksum(std::string_view data) {
    std::uint32_t sum = 0;
    for (size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// Font units to thousandths of the em, kept to three decimals: 1229 units of 2048 give 600.098.
double thousandths(double units, double per_em) { return std::round(units * 1000.0 / per_em * 1000.0) / 1000.0; }

// The PostScript name (name id 6), kept to the characters a PDF name may
// hold without escapes.
std::string postscript_name_of(std::string_view table) {
    Reader r{table};
    const unsigned count = r.u16(2), strings = r.u16(4);
    std::string best;
    for (unsigned i = 0; i < count && r.ok; ++i) {
        const size_t rec = 6 + 12 * static_cast<size_t>(i);
        const unsigned platform = r.u16(rec), name_id = r.u16(rec + 6);
        const unsigned length = r.u16(rec + 8), offset = r.u16(rec + 10);
        // A record cut off by the table's end clears r.ok, which also ends the loop; a string that
        // runs past the end costs only its own record.
        if (!r.ok || name_id != 6 || strings + offset + length > table.size()) continue;
        std::string_view raw = table.substr(strings + offset, length);
        std::string name;
        // These platforms store two-byte characters, high byte first. Only characters with a zero
        // high byte are kept, as their low byte.
        if (platform == 3 || platform == 0) {
            for (size_t k = 0; k + 1 < raw.size(); k += 2)
                if (raw[k] == 0) name += raw[k + 1];
        } else {
            name = std::string(raw);
        }
        // A name of platform 3 settles the search; without one the last non-empty name wins.
        if (!name.empty()) {
            best = name;
            if (platform == 3) break;
        }
    }
    std::string clean;
    for (char c : best)
        if (c > 32 && c < 127 && std::string_view("[](){}<>/%#").find(c) == std::string_view::npos) clean += c;
    return clean;
}

}  // namespace

// read sets bold_ before it checks anything, so a refused bold face still becomes Courier-Bold.
FontFace::FontFace(FaceTables tables) {
    if (!read(tables)) become_courier();
}

std::shared_ptr<const FontFace> FontFace::courier() {
    // Built at the first call and shared from then on. The default constructor is private, so
    // make_shared could not reach it.
    static const std::shared_ptr<const FontFace> face = [] {
        std::shared_ptr<FontFace> f(new FontFace());
        f->become_courier();
        return f;
    }();
    return face;
}

void FontFace::become_courier() {
    kind_ = Kind::Standard;
    postscript_name_ = bold_ ? "Courier-Bold" : "Courier";
    widths_.fill(600);
    tables_.clear();
    ascent_ = 629;
    descent_ = -157;
    underline_position_ = -100;
    underline_thickness_ = 50;
}

bool FontFace::read(const FaceTables& t) {
    bold_ = t.bold;
    // A missing table comes back as an empty view, so the first read from it clears ok just as a
    // short table does.
    auto table = [&](std::string_view tag) -> std::string_view {
        auto it = t.tables.find(tag);
        return it == t.tables.end() ? std::string_view() : std::string_view(it->second);
    };
    Reader head{table("head")}, hhea{table("hhea")}, maxp{table("maxp")}, hmtx{table("hmtx")};
    Reader post{table("post")}, os2{table("OS/2")};
    // Units per em, the number of full records in hmtx, and the number of glyphs.
    const double per_em = head.u16(18);
    const unsigned metrics = hhea.u16(34);
    glyph_count_ = static_cast<int>(maxp.u16(4));
    // With metrics at 0 the metrics - 1 below would wrap round to a huge index, and a tiny per_em
    // would blow up every figure divided by it.
    if (!head.ok || !hhea.ok || !maxp.ok || per_em < 16 || metrics == 0 || glyph_count_ == 0 ||
        hmtx.bytes.size() < 4u * metrics)
        return false;

    if (!table("glyf").empty() && !table("loca").empty()) {
        kind_ = Kind::TrueType;
        long_loca_ = head.s16(50) != 0;
        // loca has one entry more than there are glyphs, because a glyph's length is the next
        // entry less its own.
        const size_t entries = static_cast<size_t>(glyph_count_) + 1;
        if (table("loca").size() < entries * (long_loca_ ? 4 : 2)) return false;
    } else if (!table("CFF ").empty()) {
        kind_ = Kind::Cff;
    } else {
        return false;
    }

    glyphs_ = t.glyphs;
    for (int b = 0; b < 256; ++b) {
        unsigned g = glyphs_[b];
        // An index beyond the font's glyphs is set to 0 in glyphs_ itself, so subset and
        // subset_tag see the same glyph that is measured here.
        if (g >= static_cast<unsigned>(glyph_count_)) g = glyphs_[b] = 0;
        // Glyphs past the last full record share its advance: with 3 records, glyph 10 reads
        // record 2, at byte 8.
        const unsigned advance = hmtx.u16(4 * std::min<size_t>(g, metrics - 1));
        widths_[b] = thousandths(advance, per_em);
    }
    ascent_ = thousandths(hhea.s16(4), per_em);
    descent_ = thousandths(hhea.s16(6), per_em);
    bbox_ = {thousandths(head.s16(36), per_em), thousandths(head.s16(38), per_em),
             thousandths(head.s16(40), per_em), thousandths(head.s16(42), per_em)};
    // Bits of the descriptor's /Flags: 32 is a nonsymbolic font, 1 fixed pitch, 64 italic.
    flags_ = 32;
    if (post.ok && post.bytes.size() >= 16) {
        // The angle is a signed 16.16 number: FFF40000 is -12 degrees.
        italic_angle_ = static_cast<std::int32_t>(post.u32(4)) / 65536.0;
        underline_position_ = thousandths(post.s16(8), per_em);
        underline_thickness_ = thousandths(post.s16(10), per_em);
        if (post.u32(12) != 0) flags_ |= 1;
    } else {
        underline_position_ = -100;
        underline_thickness_ = 50;
    }
    if (italic_angle_ != 0) flags_ |= 64;
    const unsigned weight = os2.bytes.size() >= 6 ? os2.u16(4) : (bold_ ? 700 : 400);
    // The tables hold no stem width, so it is estimated from the weight: 400 gives 96, 700 gives
    // 169.
    stem_v_ = std::round(10 + 220 * (std::clamp(weight, 100u, 900u) - 50) / 900.0);
    // OS/2 has a capital height from its version 2 on; otherwise 70 percent of the ascent stands
    // in.
    cap_height_ = os2.bytes.size() >= 90 && os2.u16(0) >= 2 ? thousandths(os2.s16(88), per_em) : ascent_ * 0.7;
    if (underline_thickness_ <= 0) underline_thickness_ = 50;

    postscript_name_ = postscript_name_of(table("name"));
    // The family name takes over, without its spaces: a bold "Old Sans" becomes "OldSans,Bold".
    if (postscript_name_.empty()) {
        for (char c : t.family)
            if (c > 32 && c < 127 && std::string_view("[](){}<>/%#").find(c) == std::string_view::npos)
                postscript_name_ += c;
        if (postscript_name_.empty()) postscript_name_ = "Font";
        if (bold_) postscript_name_ += ",Bold";
    }
    // The face keeps its own copies, as it does not hold on to the FaceTables; tables not listed
    // here are left out of the embedded font.
    for (const char* keep : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cvt ", "fpgm", "prep", "cmap", "OS/2",
                             "post", "CFF "}) {
        auto it = t.tables.find(keep);
        if (it != t.tables.end()) tables_.emplace(it->first, it->second);
    }
    return true;
}

// Size and result are in points: ten bytes of width 600 at size 12 make 72.
double FontFace::text_width(std::string_view text, double size) const {
    double total = 0;
    for (unsigned char c : text) total += widths_[c];
    return total * size / 1000.0;
}

std::string FontFace::subset(const std::array<bool, 256>& used) const {
    const std::string& glyf = tables_.at("glyf");
    Reader loca{tables_.at("loca")};
    // The short form of loca stores half of each offset in two bytes, the long form the whole
    // offset in four.
    auto offset = [&](size_t g) -> size_t { return long_loca_ ? loca.u32(4 * g) : 2 * loca.u16(2 * g); };

    std::vector<bool> keep(static_cast<size_t>(glyph_count_), false);
    // Glyph 0 is drawn for missing characters, so it goes in whatever the job used.
    std::vector<unsigned> pending{0};
    for (int b = 0; b < 256; ++b)
        if (used[b]) pending.push_back(glyphs_[b]);
    // Composite glyphs are drawn from other glyphs: those go in too.
    while (!pending.empty()) {
        const unsigned g = pending.back();
        pending.pop_back();
        // Skipping glyphs already kept also ends the walk when composites refer to each other in a
        // circle.
        if (g >= keep.size() || keep[g]) continue;
        keep[g] = true;
        const size_t from = offset(g), to = offset(g + 1);
        if (to <= from || to > glyf.size()) continue;
        Reader glyph{std::string_view(glyf).substr(from, to - from)};
        // The first field counts contours; a negative count marks a composite, whose list of parts
        // follows the ten-byte header.
        if (glyph.s16(0) >= 0) continue;
        size_t at = 10;
        for (int guard = 0; guard < 1000 && glyph.ok; ++guard) {
            const unsigned flags = glyph.u16(at), component = glyph.u16(at + 2);
            if (!glyph.ok) break;
            pending.push_back(component);
            // Steps over one part: flags, glyph and two arguments, of two bytes each with 0x0001
            // and one byte otherwise, then a scale of 2, 4 or 8 bytes. Flags 0x0029 make 4 + 4 + 2
            // = 10 bytes, and 0x0020 says that another part follows.
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008) at += 2;
            else if (flags & 0x0040) at += 4;
            else if (flags & 0x0080) at += 8;
            if (!(flags & 0x0020)) break;
        }
    }

    std::string new_glyf, new_loca;
    // Glyphs keep their numbers, since cmap, hmtx and the composites refer to them by number. A
    // glyph left out gets two equal offsets, which means an empty outline.
    for (size_t g = 0; g < keep.size(); ++g) {
        append32(new_loca, static_cast<std::uint32_t>(new_glyf.size()));
        const size_t from = offset(g), to = offset(g + 1);
        if (keep[g] && to > from && to <= glyf.size()) {
            new_glyf.append(glyf, from, to - from);
            while (new_glyf.size() % 4) new_glyf += '\0';
        }
    }
    append32(new_loca, static_cast<std::uint32_t>(new_glyf.size()));

    // The map sorts by tag, the order the sfnt directory has to be in.
    std::map<std::string, std::string> out_tables;
    for (const auto& [tag, bytes] : tables_) {
        if (tag == "CFF ") continue;
        out_tables[tag] = bytes;
    }
    // The glyph names of the post table are for printers of PostScript; a
    // reader of the PDF finds glyphs through the encoding and cmap.
    auto post = out_tables.find("post");
    if (post != out_tables.end() && post->second.size() >= 32) {
        post->second.resize(32);
        put32(post->second, 0, 0x00030000);
    }
    out_tables["glyf"] = std::move(new_glyf);
    out_tables["loca"] = std::move(new_loca);
    std::string& head = out_tables["head"];
    if (head.size() >= 54) {
        put32(head, 8, 0);   // checkSumAdjustment, set below
        put16(head, 50, 1);  // the new loca has long offsets
    }

    // The sfnt: directory, then each table on a four-byte boundary.
    const unsigned count = static_cast<unsigned>(out_tables.size());
    // The directory's search fields come from the largest power of two within count: 10 tables
    // give 8, so 128, 3 and 32 are written.
    unsigned power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    std::string font;
    append32(font, 0x00010000);
    append16(font, count);
    append16(font, power * 16);
    append16(font, log2);
    append16(font, count * 16 - power * 16);
    size_t data_at = 12 + 16 * static_cast<size_t>(count);
    size_t head_at = 0;
    for (const auto& [tag, bytes] : out_tables) {
        font += tag.substr(0, 4);
        append32(font, checksum(bytes));
        append32(font, static_cast<std::uint32_t>(data_at));
        append32(font, static_cast<std::uint32_t>(bytes.size()));
        // Offsets start after the directory, so head_at stays 0 only when there is no head table.
        if (tag == "head") head_at = data_at;
        data_at += (bytes.size() + 3) / 4 * 4;
    }
    for (const auto& [tag, bytes] : out_tables) {
        font += bytes;
        while (font.size() % 4) font += '\0';
    }
    // The adjustment makes the whole font sum to 0xB1B0AFBA. It has to come last and be worked out
    // while the field still holds 0.
    if (head_at && head.size() >= 54) put32(font, head_at + 8, 0xB1B0AFBAu - checksum(font));
    return font;
}

// Hashes the name and the used glyphs in byte order, then takes six base-26 digits. A hash that
// runs out early is refilled: 27 gives B, B and then goes on from the new value.
std::string FontFace::subset_tag(const std::array<bool, 256>& used) const {
    std::uint32_t hash = 2166136261u;
    auto mix = [&](unsigned value) {
        hash ^= value;
        hash *= 16777619u;
    };
    for (char c : postscript_name_) mix(static_cast<unsigned char>(c));
    for (int b = 0; b < 256; ++b)
        if (used[b]) mix(glyphs_[b] + 1);
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += static_cast<char>('A' + hash % 26);
        hash /= 26;
        if (hash == 0) hash = 2166136261u + static_cast<std::uint32_t>(i);
    }
    return tag;
}

// A tag announces a subset, so a Cff face, embedded whole, goes by its plain name.
std::string FontFace::base_name(const std::array<bool, 256>& used) const {
    if (kind_ == Kind::TrueType) return subset_tag(used) + "+" + postscript_name_;
    return postscript_name_;
}

std::string FontFace::font_dictionary(const std::string& name, int descriptor_id) const {
    std::string out = "<< /Type /Font /Subtype /";
    out += kind_ == Kind::TrueType ? "TrueType" : "Type1";
    out += " /BaseFont /" + name + " /FirstChar 0 /LastChar 255 /Widths [";
    for (int b = 0; b < 256; ++b) {
        if (b) out += ' ';
        append_number(out, widths_[b]);
    }
    out += "] /Encoding /WinAnsiEncoding";
    if (kind_ != Kind::Standard) out += " /FontDescriptor " + std::to_string(descriptor_id) + " 0 R";
    out += " >>";
    return out;
}

// Meant for the embedded kinds only: name must be the one given to font_dictionary, and program_id
// the stream that will hold the font program.
std::string FontFace::descriptor(const std::string& name, int program_id) const {
    std::string out = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags_) +
                      " /FontBBox [";
    for (size_t i = 0; i < bbox_.size(); ++i) {
        if (i) out += ' ';
        append_number(out, std::round(bbox_[i]), 0);
    }
    out += "] /ItalicAngle " + number(italic_angle_) + " /Ascent " + number(ascent_) + " /Descent " +
           number(descent_) + " /CapHeight " + number(cap_height_) + " /StemV " + number(stem_v_);
    out += kind_ == Kind::TrueType ? " /FontFile2 " : " /FontFile3 ";
    out += std::to_string(program_id) + " 0 R >>";
    return out;
}

FontFace::Program FontFace::program(const std::array<bool, 256>& used) const {
    Program p;
    if (kind_ == Kind::TrueType) {
        p.bytes = subset(used);
        // /Length1 is the size before compression; the stream's own /Length counts the compressed
        // bytes.
        p.entries = "/Length1 " + std::to_string(p.bytes.size());
    } else if (kind_ == Kind::Cff) {
        p.bytes = tables_.at("CFF ");
        p.entries = "/Subtype /Type1C";
    }
    return p;
}

}  // namespace tessaly::pdf
