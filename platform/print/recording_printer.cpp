/*
 * Records print jobs as lines of text and measures text as if every character had the same width.
 * RecordingPrinter passes a RecordingDevice to its Printer base and keeps a plain pointer to it
 * for the log and counter queries. Opening a document yields a RecordingSurface that writes
 * through references into the device's log and counters, so the device must outlive its surfaces.
 * A job runs from begin_page through drawing and end_page to finish; a surface destroyed before
 * finish leaves a KillDoc line instead of EndDoc.
 */
#include "platform/print/recording_printer.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace tessaly::print {

MonospaceMetrics::MonospaceMetrics() : MonospaceMetrics(Options{}) {}

MonospaceMetrics::MonospaceMetrics(Options options) : options_(std::move(options)) {}

std::vector<std::string> MonospaceMetrics::font_names() const { return options_.fonts; }

double MonospaceMetrics::text_width(const Font& font, std::string_view text, int dpi) const {
    double em = font.bold ? options_.bold_advance_em : options_.advance_em;
    double advance = em * font.size * 20.0;  // twips: 20 per point
    // The advance is rounded for one character before it is multiplied by the length, so the
    // rounding grows with the text. Courier New at 12 points is 144.02 twips, or 30.005 pixels at
    // 300 dpi; it snaps to 30 pixels, which is 144 twips. A dpi of zero or less leaves the advance
    // unrounded and keeps the division below valid.
    if (options_.snap_to_pixels && dpi > 0) {
        double pixels = std::round(advance * dpi / 1440.0);
        advance = pixels * 1440.0 / dpi;
    }
    // The length is counted in bytes, so the width holds for text with one byte per character.
    return advance * static_cast<double>(text.size());
}

double MonospaceMetrics::line_height(const Font& font, int dpi) const {
    double height = options_.height_em * font.size * 20.0;
    if (options_.snap_to_pixels && dpi > 0) height = std::round(height * dpi / 1440.0) * 1440.0 / dpi;
    return height;
}

std::string RecordingPrinter::format_number(double value) {
    char buf[64];
    // Two decimals are printed even for whole numbers, so the zero stripping below stops at the
    // point and cannot eat zeros of the integer part: 960 goes from "960.00" to "960." to "960",
    // and 12.5 from "12.50" to "12.5".
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A small negative such as -0.001 prints as "-0.00" and strips to "-0"; it must read the same
    // as zero in the log.
    if (s == "-0") s = "0";
    return s;
}

namespace {

std::string num(double v) { return RecordingPrinter::format_number(v); }

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // A quote inside the text is doubled, so the closing quote of a log line can still be told
        // from one in the text.
        if (c == '"') out += "\"\"";
        else out += c;
    }
    out += '"';
    return out;
}

std::string corners(double x1, double y1, double x2, double y2) {
    return num(x1) + "," + num(y1) + "-" + num(x2) + "," + num(y2);
}

std::string pen_text(const Pen& pen) {
    return "pen " + std::to_string(pen.color) + " w" + std::to_string(pen.width) + " s" + std::to_string(pen.style) +
           " m" + std::to_string(pen.mode);
}

bool only_blanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

class RecordingPrinter::RecordingDevice : public Device {
public:
    RecordingDevice(std::string name, Options options, std::shared_ptr<const FontMetrics> metrics)
        : name_(std::move(name)), options_(options), metrics_(std::move(metrics)) {
        // metrics() dereferences the pointer without a check, so a null argument is replaced here.
        if (!metrics_) metrics_ = std::make_shared<MonospaceMetrics>();
    }

    std::string device_name() const override { return name_; }
    const FontMetrics& metrics() const override { return *metrics_; }
    int resolution() const override { return options_.dpi; }
    PageSetup page_setup(Orientation o) const override {
        PageSetup p;
        p.orientation = o;
        p.dpi = options_.dpi;
        // With the default options a landscape page comes out as 15840 by 12240.
        p.width = o == Orientation::Portrait ? options_.page_width : options_.page_height;
        p.height = o == Orientation::Portrait ? options_.page_height : options_.page_width;
        return p;
    }
    std::unique_ptr<Surface> open_document(const std::string& job_name) override;
    void note(const std::string& setting) override { log_.push_back(setting); }

    // The log and both counters belong to the device rather than to a surface, so they carry on
    // from one job to the next and can be read after the surface is gone.
    std::vector<std::string> log_;
    int jobs_ = 0;
    int pages_sent_ = 0;
    std::string name_;
    Options options_;
    std::shared_ptr<const FontMetrics> metrics_;
};

namespace {

class RecordingSurface : public Surface {
public:
    RecordingSurface(std::vector<std::string>& log, int& jobs, int& pages_sent, bool skip_blanks)
        : log_(log), jobs_(jobs), pages_sent_(pages_sent), skip_blanks_(skip_blanks) {}
    ~RecordingSurface() override {
        if (!finished_) log_.push_back("KillDoc");
    }

    void begin_page(const PageSetup& page) override {
        ++pages_;
        log_.push_back("Page " + std::to_string(pages_) + " " +
                       (page.orientation == Orientation::Portrait ? "Portrait" : "Landscape") + " " +
                       num(page.width) + "x" + num(page.height));
    }
    void draw_text(double x, double y, std::string_view text, const Font& font, Color color) override {
        // Leaving before the font and colour checks means a skipped text logs no Font or Color
        // line and does not alter the remembered state. An empty text counts as blank too.
        if (skip_blanks_ && only_blanks(text)) return;
        // The remembered font is not reset by begin_page, so a font that carries over to the next
        // page is not logged again.
        if (!font_ || !(*font_ == font)) {
            font_ = font;
            std::string line = "Font " + quoted(font.name) + " " + num(font.size);
            if (font.bold) line += " B";
            if (font.underline) line += " U";
            log_.push_back(line);
        }
        note_color(color);
        log_.push_back("Text " + num(x) + "," + num(y) + " " + quoted(text));
    }
    void draw_line(double x1, double y1, double x2, double y2, const Pen& pen) override {
        log_.push_back("Line " + corners(x1, y1, x2, y2) + " " + pen_text(pen));
    }
    void draw_box(double x1, double y1, double x2, double y2, const Pen& pen, const Fill& fill) override {
        log_.push_back("Box " + corners(x1, y1, x2, y2) + " " + pen_text(pen) + " fill " +
                       (fill.filled ? std::to_string(fill.color) : std::string("none")));
    }
    void draw_picture(const Rect& r, const Picture& picture) override {
        log_.push_back("Picture " + corners(r.left, r.top, r.right, r.bottom) + " " + std::to_string(picture.width) +
                       "x" + std::to_string(picture.height));
    }
    bool paint_native(const Rect& r, const NativePaint&) override {
        log_.push_back("Native " + corners(r.left, r.top, r.right, r.bottom));
        // The request is logged but the native paint object is left unused, and the result is
        // false in each case.
        return false;
    }
    void end_page() override { log_.push_back("EndPage " + std::to_string(pages_)); }
    void finish() override {
        // Set so that the destructor does not add KillDoc after EndDoc.
        finished_ = true;
        ++jobs_;
        // Overwritten rather than added to, unlike the job count: jobs of 3 and then 2 pages leave
        // 2 here.
        pages_sent_ = pages_;
        log_.push_back("EndDoc " + std::to_string(pages_));
    }

private:
    // Called from draw_text alone; lines and boxes write their pen colour in their own log line
    // and do not touch the remembered one. Texts in black, 255 and black again give two Color
    // lines, the second for the return to black.
    void note_color(Color color) {
        if (color_ && *color_ == color) return;
        // Black is the ink every job starts with; only a change is worth a line.
        if (!color_ && color == kBlack) {
            color_ = color;
            return;
        }
        color_ = color;
        log_.push_back("Color " + std::to_string(color));
    }

    std::vector<std::string>& log_;
    int& jobs_;
    int& pages_sent_;
    bool skip_blanks_;
    bool finished_ = false;
    int pages_ = 0;
    std::optional<Font> font_;
    std::optional<Color> color_;
};

}  // namespace

std::unique_ptr<Surface> RecordingPrinter::RecordingDevice::open_document(const std::string& job_name) {
    // Thrown before StartDoc is logged, so a refused job leaves the log and the counters as they
    // were.
    if (options_.refuse_jobs) throw rt::RuntimeError(err::printer_error, name_);
    log_.push_back("StartDoc " + quoted(job_name));
    return std::make_unique<RecordingSurface>(log_, jobs_, pages_sent_, options_.skip_blank_text);
}

RecordingPrinter::RecordingPrinter(const std::string& device_name) : RecordingPrinter(device_name, Options{}) {}

RecordingPrinter::RecordingPrinter(const std::string& device_name, Options options,
                                   std::shared_ptr<const FontMetrics> metrics)
    : Printer(std::make_shared<RecordingDevice>(device_name, options, std::move(metrics))) {
    // The base was just given a RecordingDevice, which makes this downcast valid. The pointer does
    // not own the device; the shared pointer handed to the base does.
    recorder_ = static_cast<RecordingDevice*>(&device());
}

RecordingPrinter::~RecordingPrinter() = default;

// The reference is to the live log, so later drawing and clear_log() show through it; copy it to
// keep a snapshot.
const std::vector<std::string>& RecordingPrinter::log() const { return recorder_->log_; }

std::string RecordingPrinter::log_text() const {
    std::string out;
    for (const auto& line : recorder_->log_) {
        out += line;
        out += '\n';
    }
    return out;
}

// Empties the lines alone; the job and page counters keep their values.
void RecordingPrinter::clear_log() { recorder_->log_.clear(); }

int RecordingPrinter::jobs_sent() const { return recorder_->jobs_; }

int RecordingPrinter::pages_sent() const { return recorder_->pages_sent_; }

// The flag is read when a document is opened, so a surface already open can still finish its job.
void RecordingPrinter::set_refuse_jobs(bool refuse) { recorder_->options_.refuse_jobs = refuse; }

}  // namespace tessaly::print
