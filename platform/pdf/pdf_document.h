#pragma once
// The PDF file of one job, written as its pages are made: each page's content
// goes to the file (Flate-compressed) when the page ends, and only the page
// being drawn is held in memory. The file grows as a temporary beside the
// target and replaces it only when the job finishes well; a job that fails or
// is dropped leaves the old file as it was.
//
// Text is one string per draw_text (texts that go on exactly where the last
// one ended join it), its Windows-1252 bytes shown in one piece in a simple
// font with WinAnsiEncoding whose /Widths are the face's own advances, so
// what FaceMetrics measures is where the reader places the glyphs. Texts
// that follow each other share a text object. Each face is embedded once per job, at the end, cut down to the
// glyphs the job used.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pdf/font_face.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printer.h"
#include "platform/runtime/textfile.h"

namespace tessaly::pdf {

// The faces the file draws fonts with (the toolkit layer knows the fonts).
class FaceSource {
public:
    virtual ~FaceSource() = default;
    // The same object for every font drawn with the same face.
    virtual std::shared_ptr<const FontFace> face(const print::Font& font) const = 0;
    // The font names the printer lists.
    virtual std::vector<std::string> font_names() const = 0;
};

// Measures with the faces' advances: the same at every resolution, and the
// same as the file draws.
class FaceMetrics : public print::FontMetrics {
public:
    explicit FaceMetrics(std::shared_ptr<const FaceSource> faces) : faces_(std::move(faces)) {}
    std::vector<std::string> font_names() const override { return faces_->font_names(); }
    double text_width(const print::Font& font, std::string_view text, int dpi) const override;
    double line_height(const print::Font& font, int dpi) const override;

private:
    std::shared_ptr<const FaceSource> faces_;
};

class Document : public print::Surface {
public:
    // Throws rt::RuntimeError 482 when the file cannot be made.
    Document(const Job& job, std::shared_ptr<const FaceSource> faces);
    ~Document() override;

    void begin_page(const print::PageSetup& page) override;
    void draw_text(double x, double y, std::string_view text, const print::Font& font, print::Color color) override;
    void draw_line(double x1, double y1, double x2, double y2, const print::Pen& pen) override;
    void draw_box(double x1, double y1, double x2, double y2, const print::Pen& pen, const print::Fill& fill) override;
    void draw_picture(const print::Rect& where, const print::Picture& picture) override;
    // No toolkit painter here: the toolkit layer's surface draws such pages.
    bool paint_native(const print::Rect&, const print::NativePaint&) override { return false; }
    void end_page() override;
    void finish() override;

    // Nothing has been drawn yet: no page ended, nothing on the first one.
    bool blank() const;

private:
    // What a content stream last set, so that a run of texts in one colour
    // says the colour once.
    struct GraphicsState {
        std::optional<print::Color> fill, stroke;
        double line_width = -1;
        int dash = -1;
        // Text state: inside a text object, where its last text went (points),
        // and the font, which lasts beyond the text object.
        bool in_text = false;
        double text_x = 0, text_y = 0;
        size_t font = SIZE_MAX;
        double font_size = -1;
    };
    struct Entry {
        std::uint64_t where = 0;  // the offset, or the object stream holding it
        std::uint32_t index = 0;  // in its object stream
        bool packed = false;
    };
    // The text object being gathered.
    struct Run {
        bool open = false;
        size_t font = 0;
        double size = 0;
        print::Color color = 0;
        double left = 0, baseline = 0, end = 0;  // points
        std::string bytes;
    };
    struct FontUse {
        std::shared_ptr<const FontFace> face;
        int id = 0;
        std::array<bool, 256> used{};
    };

    double top(double y_twips) const { return page_.height / 20.0 - y_twips / 20.0; }
    size_t font_index(const print::Font& font);
    void set_fill(std::string& out, GraphicsState& state, print::Color color);
    void set_stroke(std::string& out, GraphicsState& state, const print::Pen& pen);
    // The page's drawing so far into its content, mask-pen work first: a
    // PDF cannot AND a box into the page, and a light box under black text
    // gives what the AND gives.
    void flush_ops();
    void flush_run();
    void end_text(std::string& out, GraphicsState& state);
    // Where a line or box of that draw mode goes: mask-pen ones before the
    // page's text, the others over what came before, in order with the texts.
    struct Layer {
        std::string& out;
        GraphicsState& state;
    };
    Layer layer_for(int draw_mode);
    int new_id();
    void begin_object(int id);
    void end_object();
    // A dictionary for the next object stream, written when it is full.
    void packed_object(int id, std::string body);
    void write_pack();
    void write_stream(int id, std::string_view dictionary_entries, std::string_view bytes, bool compress);
    int write_image(const print::Picture& picture);
    // Hands what is buffered to the file; throws 482 when writing failed.
    void flush_file();
    [[noreturn]] void fail() const;

    Job job_;
    std::shared_ptr<const FaceSource> faces_;
    std::optional<rt::TextWriter> out_;
    std::string buffer_;
    std::uint64_t written_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::pair<int, std::string>> pack_;
    int next_id_ = 0;
    std::vector<int> page_ids_;
    std::vector<FontUse> fonts_;
    std::map<const FontFace*, size_t> font_by_face_;
    std::vector<int> images_;

    bool page_open_ = false;
    print::PageSetup page_;
    std::string content_, mask_, main_;
    GraphicsState mask_state_, main_state_;
    Run run_;
    bool finished_ = false;
};

}  // namespace tessaly::pdf
