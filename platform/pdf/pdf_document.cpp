/*
 * Writes a PDF from front to back while its pages are being drawn. Drawing calls add operators to
 * mask_ or main_, flush_ops joins the two into content_, and end_page writes that out as the
 * page's stream; fonts, resources, the page tree and the cross-reference wait for finish, when it
 * is known what was used. Objects gather in buffer_ until flush_file hands them to the output, and
 * the sum of written_ and buffer_'s size is the current file offset, on which the cross-reference
 * depends. Drawing works only between begin_page and end_page, and finish closes a page still
 * open.
 */
#include "platform/pdf/pdf_document.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/pdf/pdf_syntax.h"
#include "platform/runtime/errors.h"

namespace tessaly::pdf {

namespace {

// Fixed ids, so that pages can name their parent and resources before finish writes them. The
// texts "2 0 R", "3 0 R", "1 0 R" and "4 0 R" further down repeat these numbers and must change
// with them. Id 0 is the free entry that every cross-reference starts with.
constexpr int kCatalog = 1, kPages = 2, kResources = 3, kInfo = 4, kFirstFree = 5;
// Dictionaries go into object streams this many at a time: a page's
// dictionary then costs the file a few compressed bytes, not a line of its
// own plus one of the cross-reference table.
constexpr size_t kPackSize = 100;
// 612 by 792 points, at 20 twips to the point.
constexpr double kPortraitWidth = 12240, kPortraitHeight = 15840;  // twips

// Red sits in the lowest byte: 0x0000FF comes out as 1, 0, 0. The caller adds the operator, rg for
// fills or RG for strokes.
void append_color(std::string& out, print::Color c) {
    for (int shift : {0, 8, 16}) {
        append_number(out, static_cast<double>((c >> shift) & 0xFF) / 255.0, 4);
        out += ' ';
    }
}

// Qt's dash patterns, in pen widths, so a dashed line looks as it did on
// every other printer.
const std::vector<double>& dash_pattern(int style) {
    static const std::vector<double> solid, dash{4, 2}, dot{1, 2}, dash_dot{4, 2, 1, 2}, dash_dot_dot{4, 2, 1, 2, 1, 2};
    switch (style) {
        case 1: return dash;
        case 2: return dot;
        case 3: return dash_dot;
        case 4: return dash_dot_dot;
        // An empty dash array is a solid line in PDF.
        default: return solid;
    }
}

// Deflates one plane of a picture a row at a time, so a large picture never
// needs a second uncompressed copy.
template <typename Row>
std::string deflate_rows(int height, size_t row_bytes, Row row) {
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::runtime_error("deflate failed");
    std::string out, line(row_bytes, '\0');
    char chunk[65536];
    // Runs once more than there are rows: the extra pass has no input and finishes the stream.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        if (!last) row(y, line);
        z.next_in = reinterpret_cast<Bytef*>(last ? nullptr : line.data());
        z.avail_in = last ? 0 : static_cast<uInt>(line.size());
        int rc;
        do {
            z.next_out = reinterpret_cast<Bytef*>(chunk);
            z.avail_out = sizeof chunk;
            rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (rc == Z_STREAM_ERROR) {
                // A z_stream does not free itself, so it is ended by hand before the throw.
                deflateEnd(&z);
                throw std::runtime_error("deflate failed");
            }
            // A full chunk may mean that more output is waiting, so deflate is called again until
            // it leaves room; the last pass goes on until the stream's end. A call that finds
            // nothing left to do returns Z_BUF_ERROR, which is harmless here.
            out.append(chunk, sizeof chunk - z.avail_out);
        } while (z.avail_out == 0 || (last && rc != Z_STREAM_END));
    }
    deflateEnd(&z);
    return out;
}

}  // namespace

// The face measures in points and the printing code in twips, hence the factor 20: 72 points are
// 1440 twips.
double FaceMetrics::text_width(const print::Font& font, std::string_view text, int) const {
    return faces_->face(font)->text_width(text, font.size) * 20.0;
}

double FaceMetrics::line_height(const print::Font& font, int) const {
    const auto face = faces_->face(font);
    // The descent is negative, so subtracting it adds its depth: Courier has 629 + 157 = 786,
    // which at size 10 is 7.86 points or 157.2 twips.
    return (face->ascent() - face->descent()) / 1000.0 * font.size * 20.0;
}

Document::Document(const Job& job, std::shared_ptr<const FaceSource> faces) : job_(job), faces_(std::move(faces)) {
    try {
        out_.emplace(job_.path);
    } catch (const rt::RuntimeError&) {
        fail();
    }
    // Entries are found by id, so entries_ and next_id_ start level, with the fixed ids already in
    // place.
    entries_.assign(kFirstFree, Entry{});
    next_id_ = kFirstFree;
    // Object streams and cross-reference streams need version 1.5. The four bytes above 127 in the
    // second line tell other programs that the file is binary.
    buffer_ = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
}

Document::~Document() = default;  // an unclosed writer drops its temporary

// Always throws, so the code after a catch block that calls it runs only when nothing went wrong.
void Document::fail() const { throw rt::RuntimeError(print::err::printer_error, job_.path); }

// A page that was begun but not drawn on still counts as blank. images_ is asked as well because
// draw_picture has by then moved both parts into content_ and left them empty.
bool Document::blank() const {
    return page_ids_.empty() && !run_.open && mask_.empty() && main_.empty() && images_.empty();
}

// May move entries_ in memory, so a reference to an entry must not be held across a call.
int Document::new_id() {
    entries_.emplace_back();
    return next_id_++;
}

void Document::begin_object(int id) {
    // Taken before the object's header goes in, since the cross-reference must point at the id
    // itself.
    entries_[static_cast<size_t>(id)].where = written_ + buffer_.size();
    buffer_ += std::to_string(id);
    buffer_ += " 0 obj\n";
}

void Document::end_object() { buffer_ += "\nendobj\n"; }

// For objects without a stream, which is all an object stream may hold. The body comes without
// "obj" and "endobj", and its entry is filled in only when write_pack runs.
void Document::packed_object(int id, std::string body) {
    pack_.emplace_back(id, std::move(body));
    if (pack_.size() >= kPackSize) write_pack();
}

void Document::write_pack() {
    if (pack_.empty()) return;
    const int id = new_id();
    std::string index, bodies;
    for (size_t i = 0; i < pack_.size(); ++i) {
        Entry& e = entries_[static_cast<size_t>(pack_[i].first)];
        e.packed = true;
        e.where = static_cast<std::uint64_t>(id);
        e.index = static_cast<std::uint32_t>(i);
        // The index pairs each id with its body's offset, counted from /First. Ids 7 and 9, the
        // first with a body of 20 bytes, give "7 0 9 21 " and a /First of 9; the 21 includes the
        // line break after the body.
        index += std::to_string(pack_[i].first) + " " + std::to_string(bodies.size()) + " ";
        bodies += pack_[i].second;
        bodies += '\n';
    }
    const std::string entries =
        "/Type /ObjStm /N " + std::to_string(pack_.size()) + " /First " + std::to_string(index.size());
    pack_.clear();
    write_stream(id, entries, index + bodies, true);
}

// /Length has to be the size as stored, so the data is compressed before the header is written.
void Document::write_stream(int id, std::string_view entries, std::string_view bytes, bool compress) {
    std::string packed;
    if (compress) packed = deflate(bytes);
    const std::string_view data = compress ? std::string_view(packed) : bytes;
    begin_object(id);
    buffer_ += "<< /Length " + std::to_string(data.size());
    if (compress) buffer_ += " /Filter /FlateDecode";
    if (!entries.empty()) {
        buffer_ += ' ';
        buffer_ += entries;
    }
    buffer_ += " >>\nstream\n";
    buffer_ += data;
    buffer_ += "\nendstream";
    end_object();
}

void Document::flush_file() {
    if (buffer_.empty()) return;
    out_->write_bytes(buffer_);
    // Moves on by just what buffer_ loses, so offsets worked out before and after a flush agree.
    written_ += buffer_.size();
    buffer_.clear();
    if (out_->failed()) fail();
}

void Document::begin_page(const print::PageSetup& page) {
    if (page_open_) end_page();
    page_ = page;
    page_open_ = true;
    // Square line ends and mitred corners. Set outside any q and Q, they hold for the whole page.
    content_ = "2 J 0 j\n";
    mask_.clear();
    main_.clear();
    // A page's stream starts from PDF's default graphics state, so nothing remembered from the
    // page before may suppress an operator.
    mask_state_ = main_state_ = GraphicsState{};
}

size_t Document::font_index(const print::Font& font) {
    std::shared_ptr<const FontFace> face = faces_->face(font);
    // Faces are told apart by address. The pointer kept in fonts_ holds the face alive, so its
    // address cannot pass to another face during the job.
    auto [it, added] = font_by_face_.emplace(face.get(), fonts_.size());
    if (added) {
        FontUse use;
        use.face = std::move(face);
        use.id = new_id();
        fonts_.push_back(std::move(use));
    }
    return it->second;
}

// Writes the colour only when it differs from the last one set; state must be the one that belongs
// to out.
void Document::set_fill(std::string& out, GraphicsState& state, print::Color color) {
    if (state.fill == color) return;
    state.fill = color;
    append_color(out, color);
    out += "rg\n";
}

void Document::set_stroke(std::string& out, GraphicsState& state, const print::Pen& pen) {
    if (state.stroke != pen.color) {
        state.stroke = pen.color;
        append_color(out, pen.color);
        out += "RG\n";
    }
    // The pen's width is in device pixels of the job's resolution.
    const double width = std::max(1, pen.width) * 72.0 / std::max(1, job_.dpi);
    const bool new_width = state.line_width != width;
    if (new_width) {
        state.line_width = width;
        append_number(out, width, 4);
        out += " w\n";
    }
    // Dashes are measured in pen widths.
    const int style = pen.style >= 1 && pen.style <= 4 ? pen.style : 0;
    // A new width makes the old dash lengths wrong, so a dashed style is written again with it. A
    // pen of 3 pixels at 300 dpi is 0.72 points wide, and its dash of 4 and 2 becomes 2.88 and
    // 1.44.
    if (state.dash != style || (style && new_width)) {
        state.dash = style;
        out += '[';
        for (double d : dash_pattern(style)) {
            append_number(out, d * width, 4);
            out += ' ';
        }
        out += "] 0 d\n";
    }
}

void Document::draw_text(double x, double y, std::string_view text, const print::Font& font, print::Color color) {
    if (!page_open_ || !(font.size > 0) || text.empty()) return;
    // Blanks without an underline leave no mark; the typesetter prints many
    // of them one by one to reach a column. Only a text they continue keeps
    // them.
    const bool blank = !font.underline && text.find_first_not_of(' ') == std::string_view::npos;
    // Leaving before font_index also keeps a font used only for such blanks out of the file.
    if (blank && !run_.open) return;
    const size_t index = font_index(font);
    // Taken after font_index, which may add to fonts_ and move its elements.
    FontUse& use = fonts_[index];
    const FontFace& face = *use.face;
    const double size = font.size;
    const double page_width = page_.width / 20.0;
    double left = x / 20.0;
    // What lies off the page's sides is not drawn: a line of megabytes
    // costs the file only what the page shows.
    size_t from = 0, to = text.size();
    // The length is tested before the width, so a huge text is not measured in full just to learn
    // that it is too wide.
    if (left < 0 || text.size() > 4096 || left + face.text_width(text, size) > page_width) {
        while (from < text.size()) {
            const double w = face.width(static_cast<unsigned char>(text[from])) * size / 1000.0;
            // A character partly on the page stays: from -10 with an advance of 7.2, the first
            // ends at -2.8 and is dropped, the second ends at 4.4 and is kept.
            if (left + w > 0) break;
            left += w;
            ++from;
        }
        double right = left;
        to = from;
        while (to < text.size() && right < page_width) {
            right += face.width(static_cast<unsigned char>(text[to])) * size / 1000.0;
            ++to;
        }
    }
    if (from >= to) return;
    const std::string_view shown = text.substr(from, to - from);
    const double baseline = top(y) - face.ascent() * size / 1000.0;
    const double width = face.text_width(shown, size);

    // A text that goes on where the last one ended, in the same font and
    // colour, joins its text object: the typesetter prints a rule or a
    // column one character at a time, each exactly one advance on.
    const bool continues = run_.open && run_.font == index && run_.size == size && run_.color == color &&
                           std::fabs(run_.baseline - baseline) < 1e-6 && std::fabs(run_.end - left) < 0.005;
    if (!continues) {
        // The open run stays open here, so a later text can still join it.
        if (blank) return;
        flush_run();
        run_.open = true;
        run_.font = index;
        run_.size = size;
        run_.color = color;
        run_.left = left;
        run_.baseline = baseline;
        run_.end = left;
    }
    run_.bytes += shown;
    // The end moves on by the unrounded advance, the value the next text's left edge is compared
    // with.
    run_.end += width;
    // Marks just the bytes that are shown; finish cuts the embedded font down to them.
    for (unsigned char c : shown) use.used[c] = true;

    // The rule goes out at once while its text waits in run_, so the next piece can still join
    // that text. Path operators are not allowed inside a text object, so an open one is ended
    // first. The font gives the middle of the rule: Courier at size 10 is 0.5 thick and its lower
    // edge lies 1.25 below the baseline.
    if (font.underline) {
        const double thickness = face.underline_thickness() * size / 1000.0;
        const double under = baseline + face.underline_position() * size / 1000.0 - thickness / 2;
        end_text(main_, main_state_);
        set_fill(main_, main_state_, color);
        append_operation(main_, {left, under, width, thickness}, "re");
        main_ += "f\n";
    }
}

// Font and colour outlast a text object in PDF, so state keeps them; only the position starts
// again, at the next BT.
void Document::end_text(std::string& out, GraphicsState& state) {
    if (!state.in_text) return;
    out += "ET\n";
    state.in_text = false;
}

void Document::flush_run() {
    if (!run_.open) return;
    run_.open = false;
    GraphicsState& state = main_state_;
    set_fill(main_, state, run_.color);
    // Texts that follow each other share one text object, each placed from
    // the last: the lines of a page then cost the file little beyond
    // their characters.
    if (!state.in_text) {
        main_ += "BT\n";
        state.in_text = true;
        state.text_x = state.text_y = 0;
    }
    if (state.font != run_.font || state.font_size != run_.size) {
        state.font = run_.font;
        state.font_size = run_.size;
        main_ += "/F";
        // Resource names count from 1; finish builds the same /F names from the order of fonts_.
        main_ += std::to_string(run_.font + 1);
        main_ += ' ';
        append_number(main_, run_.size, 4);
        main_ += " Tf ";
    }
    // Positions are rounded first and subtracted afterwards, so rounding errors do not add up down
    // a page. Baselines of 700.126 and 688.126 become 700.13 and 688.13, a step of exactly -12.
    const double x = std::round(run_.left * 100) / 100, y = std::round(run_.baseline * 100) / 100;
    append_number(main_, x - state.text_x, 2);
    main_ += ' ';
    append_number(main_, y - state.text_y, 2);
    main_ += " Td ";
    // Td counts from the start of the previous text and not from its end, so the start is what is
    // remembered.
    state.text_x = x;
    state.text_y = y;
    append_literal(main_, run_.bytes);
    main_ += " Tj\n";
    run_.bytes.clear();
}

Document::Layer Document::layer_for(int draw_mode) {
    // The mask goes ahead of the main part whatever the order of the calls, so the waiting text
    // can stay open.
    if (draw_mode == print::draw_mode::mask_pen) return {mask_, mask_state_};
    // What is drawn over the page keeps its order with the texts.
    flush_run();
    end_text(main_, main_state_);
    return {main_, main_state_};
}

void Document::draw_line(double x1, double y1, double x2, double y2, const print::Pen& pen) {
    // Pen style 5 draws no line; draw_box leaves out the outline for it but still fills.
    if (!page_open_ || pen.style == 5) return;
    Layer layer = layer_for(pen.mode);
    std::string& out = layer.out;
    GraphicsState& state = layer.state;
    set_stroke(out, state, pen);
    append_operation(out, {x1 / 20.0, top(y1)}, "m");
    append_operation(out, {x2 / 20.0, top(y2)}, "l");
    out += "S\n";
}

void Document::draw_box(double x1, double y1, double x2, double y2, const print::Pen& pen, const print::Fill& fill) {
    if (!page_open_) return;
    Layer layer = layer_for(pen.mode);
    std::string& out = layer.out;
    GraphicsState& state = layer.state;
    // The corners may come in any order. Twips grow downwards and PDF points upwards, so the
    // larger y is the bottom edge.
    const double left = std::min(x1, x2) / 20.0, width = std::fabs(x2 - x1) / 20.0;
    const double bottom = top(std::max(y1, y2)), height = std::fabs(y2 - y1) / 20.0;
    auto rect = [&] { append_operation(out, {left, bottom, width, height}, "re"); };
    // The fill goes first so that the outline lies on top of it. Both f and S use up the path,
    // which is why the rectangle is written twice.
    if (fill.filled) {
        set_fill(out, state, fill.color);
        rect();
        out += "f\n";
    }
    if (pen.style != 5) {
        set_stroke(out, state, pen);
        rect();
        out += "S\n";
    }
}

void Document::flush_ops() {
    // flush_run may open a text object, so end_text has to follow it; the stream must not be left
    // inside one when a picture or the page's end comes next.
    flush_run();
    end_text(main_, main_state_);
    content_ += mask_;
    content_ += main_;
    mask_.clear();
    main_.clear();
    // The two parts follow each other in one stream: what one set, the
    // other cannot rely on.
    mask_state_ = main_state_ = GraphicsState{};
}

int Document::write_image(const print::Picture& picture) {
    const int w = picture.width, h = picture.height;
    const auto& argb = picture.argb;
    // Only the first w * h pixels belong to the picture; argb may be longer. A single pixel that
    // is not fully opaque is enough to need a mask.
    const bool alpha = std::any_of(argb.begin(), argb.begin() + static_cast<std::ptrdiff_t>(w) * h,
                                   [](std::uint32_t p) { return (p >> 24) != 0xFF; });
    std::string size = "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
                       std::to_string(h) + " /BitsPerComponent 8";
    // new_id starts at 5, so 0 can stand for no mask.
    int mask_id = 0;
    if (alpha) {
        // PDF keeps transparency in a grey image of its own, which the colour image names as its
        // /SMask.
        mask_id = new_id();
        const std::string plane =
            deflate_rows(h, static_cast<size_t>(w), [&](int y, std::string& line) {
                const std::uint32_t* row = argb.data() + static_cast<size_t>(y) * w;
                for (int x = 0; x < w; ++x) line[static_cast<size_t>(x)] = static_cast<char>(row[x] >> 24);
            });
        begin_object(mask_id);
        buffer_ += "<< " + size + " /ColorSpace /DeviceGray /Length " + std::to_string(plane.size()) +
                   " /Filter /FlateDecode >>\nstream\n" + plane + "\nendstream";
        end_object();
    }
    const int id = new_id();
    // The pixel 0x80FF4000 gives the bytes FF 40 00 here and 80 in the mask.
    const std::string plane = deflate_rows(h, static_cast<size_t>(w) * 3, [&](int y, std::string& line) {
        const std::uint32_t* row = argb.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            line[3 * static_cast<size_t>(x)] = static_cast<char>((row[x] >> 16) & 0xFF);
            line[3 * static_cast<size_t>(x) + 1] = static_cast<char>((row[x] >> 8) & 0xFF);
            line[3 * static_cast<size_t>(x) + 2] = static_cast<char>(row[x] & 0xFF);
        }
    });
    // The data is deflated already, so the stream is put together here and not by write_stream,
    // which would compress it again.
    begin_object(id);
    buffer_ += "<< " + size + " /ColorSpace /DeviceRGB";
    if (mask_id) buffer_ += " /SMask " + std::to_string(mask_id) + " 0 R";
    buffer_ += " /Length " + std::to_string(plane.size()) + " /Filter /FlateDecode >>\nstream\n" + plane +
               "\nendstream";
    end_object();
    images_.push_back(id);
    // Sends the picture out at once, so that pictures do not pile up in buffer_.
    flush_file();
    // Counts from 1; finish builds the same /Im names from the order of images_.
    return static_cast<int>(images_.size());
}

void Document::draw_picture(const print::Rect& where, const print::Picture& picture) {
    if (!page_open_ || picture.width <= 0 || picture.height <= 0 ||
        picture.argb.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return;
    // The page so far goes down first, so a picture covers what came before
    // it and not what comes after.
    flush_ops();
    int number;
    try {
        number = write_image(picture);
    } catch (const std::runtime_error&) {
        fail();
    }
    const double left = std::min(where.left, where.right) / 20.0;
    const double bottom = top(std::max(where.top, where.bottom));
    // An image fills a square of one by one, which cm stretches to the wanted size and moves to
    // the lower left corner: 2880 by 1440 twips give 144 and 72. q and Q keep this from reaching
    // what is drawn afterwards.
    content_ += "q ";
    append_number(content_, std::fabs(where.right - where.left) / 20.0);
    content_ += " 0 0 ";
    append_number(content_, std::fabs(where.bottom - where.top) / 20.0);
    content_ += ' ';
    append_number(content_, left);
    content_ += ' ';
    append_number(content_, bottom);
    content_ += " cm /Im" + std::to_string(number) + " Do Q\n";
}

void Document::end_page() {
    if (!page_open_) return;
    flush_ops();
    page_open_ = false;
    const int contents = new_id(), page = new_id();
    try {
        write_stream(contents, {}, content_, true);
    } catch (const std::runtime_error&) {
        fail();
    }
    content_.clear();
    // Gives the memory back as well, since clear alone keeps the capacity of the largest page.
    content_.shrink_to_fit();
    // The page tree gives every page a portrait letter sheet and the
    // resources; a page says only what differs.
    std::string body = "<< /Type /Page /Parent 2 0 R";
    if (page_.width != kPortraitWidth || page_.height != kPortraitHeight) {
        body += " /MediaBox [0 0 ";
        append_number(body, page_.width / 20.0);
        body += ' ';
        append_number(body, page_.height / 20.0);
        body += ']';
    }
    body += " /Contents " + std::to_string(contents) + " 0 R >>";
    packed_object(page, std::move(body));
    // The order here is the order of the pages in /Kids.
    page_ids_.push_back(page);
    // Each page leaves memory as soon as it ends, apart from its small dictionary, which may wait
    // in pack_.
    flush_file();
}

void Document::finish() {
    if (finished_) return;
    if (page_open_) end_page();
    try {
        // Fonts come after the last page because the used bytes are complete only then.
        for (const FontUse& use : fonts_) {
            const FontFace& face = *use.face;
            const std::string name = face.base_name(use.used);
            int descriptor = 0;
            if (face.kind() != FontFace::Kind::Standard) descriptor = new_id();
            packed_object(use.id, face.font_dictionary(name, descriptor));
            // Courier is not embedded: it has neither descriptor nor program. For the others the
            // program's id is taken before its stream is written, so the descriptor can name it.
            if (!descriptor) continue;
            const int program = new_id();
            packed_object(descriptor, face.descriptor(name, program));
            const FontFace::Program p = face.program(use.used);
            write_stream(program, p.entries, p.bytes, true);
            flush_file();
        }

        std::string resources = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
        for (size_t i = 0; i < fonts_.size(); ++i)
            resources += " /F" + std::to_string(i + 1) + " " + std::to_string(fonts_[i].id) + " 0 R";
        resources += " >>";
        if (!images_.empty()) {
            resources += " /XObject <<";
            for (size_t i = 0; i < images_.size(); ++i)
                resources += " /Im" + std::to_string(i + 1) + " " + std::to_string(images_[i]) + " 0 R";
            resources += " >>";
        }
        resources += " >>";
        packed_object(kResources, std::move(resources));

        std::string pages = "<< /Type /Pages /Count " + std::to_string(page_ids_.size()) + " /MediaBox [0 0 ";
        append_number(pages, kPortraitWidth / 20.0);
        pages += ' ';
        append_number(pages, kPortraitHeight / 20.0);
        pages += "] /Resources 3 0 R /Kids [";
        for (size_t i = 0; i < page_ids_.size(); ++i) {
            // A line break before every tenth page keeps the list from becoming one endless line.
            if (i) pages += i % 10 ? " " : "\n";
            pages += std::to_string(page_ids_[i]) + " 0 R";
        }
        pages += "] >>";
        packed_object(kPages, std::move(pages));
        packed_object(kCatalog, "<< /Type /Catalog /Pages 2 0 R >>");
        packed_object(kInfo, "<< /Title " + text_string(job_.job_name) + " /Creator (Tessaly) /Producer (Tessaly) >>");
        // Has to follow the last packed_object and come before the rows are built: it takes an id
        // itself and fills in the entries of the objects it writes.
        write_pack();

        // The cross-reference stream: for each object its type (0 free, 1 at
        // an offset, 2 in an object stream), offset or stream, and index.
        const int xref = new_id();
        // The stream lists itself, so its offset is needed before write_stream sets it. Nothing is
        // added to buffer_ in between, so both come to the same value.
        const std::uint64_t xref_at = written_ + buffer_.size();
        entries_[static_cast<size_t>(xref)].where = xref_at;
        std::string rows;
        rows.reserve(entries_.size() * 7);
        for (size_t id = 0; id < entries_.size(); ++id) {
            const Entry& e = entries_[id];
            // The header comes before the first object, so an offset of 0 can only mean an id that
            // was never written.
            const int type = e.packed ? 2 : (e.where != 0 ? 1 : 0);
            rows += static_cast<char>(type);
            // Each row is 1 + 4 + 2 bytes, as /W says. The third body in object stream 40 gives
            // 02, 00 00 00 28, 00 02.
            for (int shift = 24; shift >= 0; shift -= 8) rows += static_cast<char>((e.where >> shift) & 0xFF);
            // Entry 0 heads the list of free objects and by the PDF rules carries generation
            // 65535.
            const unsigned third = type == 0 && id == 0 ? 0xFFFFu : e.index;
            rows += static_cast<char>((third >> 8) & 0xFF);
            rows += static_cast<char>(third & 0xFF);
        }
        write_stream(xref,
                     "/Type /XRef /Size " + std::to_string(entries_.size()) +
                         " /W [1 4 2] /Root 1 0 R /Info 4 0 R",
                     rows, true);
        buffer_ += "startxref\n" + std::to_string(xref_at) + "\n%%EOF\n";
    } catch (const std::runtime_error&) {
        // The font code looks tables up with at and cuts them with substr, both of which throw
        // out_of_range, so that is caught below as well.
        fail();
    } catch (const std::out_of_range&) {
        fail();
    }
    flush_file();
    // Set before close, so a second call after a failed close does not write the end of the file
    // again.
    finished_ = true;
    try {
        out_->close();
    } catch (const rt::RuntimeError&) {
        fail();
    }
}

}  // namespace tessaly::pdf
