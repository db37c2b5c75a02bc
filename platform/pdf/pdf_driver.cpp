/*
 * Keeps the settings of a virtual PDF printer in one process-wide record and turns the jobs
 * printed on it into files. Calls that take a handle are logged first and change the record only
 * if that handle is open; the settings belong to the driver as a whole, not to a connection.
 * Opening a document copies the settings into a job, takes a drawing surface from the installed
 * writer or the plain-text fallback, and wraps it so that finishing is logged and ends the
 * enabling. A file name must be set before a document is opened.
 */
#include "platform/pdf/pdf_driver.h"

#include <set>

#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace tessaly::pdf {

namespace {

constexpr int kDefaultDpi = 300;

struct Driver {
    // Ordered, so that the last element is the newest connection still open; DriverEnd relies on
    // this.
    std::set<Handle> open_handles;
    Handle next_handle = 1;
    // 0 means that no connection is open, which is why handles are counted from 1.
    Handle latest = 0;
    int dpi = kDefaultDpi;
    bool embed_fonts = true;
    int file_name_options = 0;
    std::string file_name;
    bool enabled = false;
    std::vector<std::string> log;
    std::shared_ptr<Writer> writer;
};

Driver& driver() {
    static Driver d;
    return d;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Logs the call; true when the handle is an open connection.
bool call(const std::string& name, Handle handle, const std::string& args = {}) {
    Driver& d = driver();
    std::string line = name + "(" + std::to_string(handle) + (args.empty() ? "" : ", " + args) + ")";
    bool open = d.open_handles.count(handle) > 0;
    // The line is logged either way: with handle 1 closed, a resolution call gives
    // "SetResolution(1, 300) ignored".
    if (!open) line += " ignored";
    d.log.push_back(line);
    return open;
}

Handle connect(const std::string& call_name, const std::string& printer_name) {
    Driver& d = driver();
    // Numbers are not reused after DriverEnd, so a closed handle cannot come to mean a later
    // connection.
    Handle h = d.next_handle++;
    d.open_handles.insert(h);
    d.latest = h;
    d.log.push_back(call_name + "(" + quoted(printer_name) + ") = " + std::to_string(h));
    return h;
}

const print::FontMetrics& headless_metrics() {
    static print::MonospaceMetrics metrics;
    return metrics;
}

// Without a PDF writer (headless runs) a job is kept as a plain log of what
// was drawn, written whole to the named file when the job ends.
class HeadlessSurface : public print::Surface {
public:
    // The name is read from job_ because the parameter has already been moved from.
    explicit HeadlessSurface(Job job) : job_(std::move(job)) { text_ = "PDF job " + job_.job_name + "\r\n"; }
    void begin_page(const print::PageSetup& page) override {
        text_ += "Page " + std::to_string(++pages_) +
                 (page.orientation == print::Orientation::Portrait ? " Portrait" : " Landscape") + "\r\n";
    }
    void draw_text(double x, double y, std::string_view text, const print::Font&, print::Color) override {
        // Also true for empty text, so neither empty strings nor runs of spaces reach the log.
        if (text.find_first_not_of(' ') == std::string_view::npos) return;
        text_ += "Text " + print::RecordingPrinter::format_number(x) + "," +
                 print::RecordingPrinter::format_number(y) + " " + std::string(text) + "\r\n";
    }
    void draw_line(double, double, double, double, const print::Pen&) override { text_ += "Line\r\n"; }
    void draw_box(double, double, double, double, const print::Pen&, const print::Fill&) override {
        text_ += "Box\r\n";
    }
    void draw_picture(const print::Rect&, const print::Picture&) override { text_ += "Picture\r\n"; }
    bool paint_native(const print::Rect&, const print::NativePaint&) override { return false; }
    void end_page() override {}
    // Nothing touches the disk before this, so a job dropped halfway writes no file. Closing is
    // inside the try as well, so a runtime error from any of the three steps reaches the caller as
    // a printer error carrying the path.
    void finish() override {
        try {
            rt::TextWriter out(job_.path);
            out.write_bytes(text_);
            out.close();
        } catch (const rt::RuntimeError&) {
            throw rt::RuntimeError(print::err::printer_error, job_.path);
        }
    }

private:
    Job job_;
    std::string text_;
    int pages_ = 0;
};

// Counts the pages of a job and notes it in the call log once it is written.
class JobSurface : public print::Surface {
public:
    JobSurface(std::unique_ptr<print::Surface> inner, std::string path)
        : inner_(std::move(inner)), path_(std::move(path)) {}
    void begin_page(const print::PageSetup& page) override {
        inner_->begin_page(page);
        // Counted after the inner call, so a page that failed to begin is not included.
        ++pages_;
    }
    void draw_text(double x, double y, std::string_view text, const print::Font& font, print::Color color) override {
        inner_->draw_text(x, y, text, font, color);
    }
    void draw_line(double x1, double y1, double x2, double y2, const print::Pen& pen) override {
        inner_->draw_line(x1, y1, x2, y2, pen);
    }
    void draw_box(double x1, double y1, double x2, double y2, const print::Pen& pen, const print::Fill& fill) override {
        inner_->draw_box(x1, y1, x2, y2, pen, fill);
    }
    void draw_picture(const print::Rect& where, const print::Picture& picture) override {
        inner_->draw_picture(where, picture);
    }
    bool paint_native(const print::Rect& where, const print::NativePaint& paint) override {
        return inner_->paint_native(where, paint);
    }
    void end_page() override { inner_->end_page(); }
    void finish() override {
        // This must come first: if it throws, no job line is logged and the driver stays enabled.
        inner_->finish();
        Driver& d = driver();
        d.log.push_back("Job " + quoted(path_) + " " + std::to_string(pages_) + (pages_ == 1 ? " page" : " pages"));
        // One enabling serves one print.
        d.enabled = false;
    }

private:
    std::unique_ptr<print::Surface> inner_;
    std::string path_;
    int pages_ = 0;
};

class PdfDevice : public print::Device {
public:
    explicit PdfDevice(std::string name) : name_(std::move(name)) {}
    std::string device_name() const override { return name_; }
    const print::FontMetrics& metrics() const override {
        // The writer is looked up at each call, so one installed after this device was made is
        // used from then on.
        const Driver& d = driver();
        return d.writer ? d.writer->metrics() : headless_metrics();
    }
    int resolution() const override { return driver().dpi; }
    print::PageSetup page_setup(print::Orientation o) const override {
        const Driver& d = driver();
        if (d.writer) return d.writer->page_setup(o, d.dpi);
        // Letter paper, the whole sheet printable.
        print::PageSetup p;
        p.orientation = o;
        p.dpi = d.dpi;
        // In twips, 1440 to the inch: 12240 is 8.5 inches and 15840 is 11; landscape swaps the
        // two.
        p.width = o == print::Orientation::Portrait ? 12240 : 15840;
        p.height = o == print::Orientation::Portrait ? 15840 : 12240;
        return p;
    }
    std::unique_ptr<print::Surface> open_document(const std::string& job_name) override {
        Driver& d = driver();
        if (d.file_name.empty()) throw rt::RuntimeError(print::err::printer_error, "no PDF file name was given");
        // A snapshot: settings changed while the job is being drawn do not affect it.
        Job job{d.file_name, d.dpi, d.embed_fonts, job_name};
        std::unique_ptr<print::Surface> inner =
            d.writer ? d.writer->open(job) : std::make_unique<HeadlessSurface>(job);
        return std::make_unique<JobSurface>(std::move(inner), job.path);
    }

private:
    std::string name_;
};

}  // namespace

Handle DriverInit(const std::string& printer_name) { return connect("DriverInit", printer_name); }

Handle PDFDriverInit(const std::string& printer_name) {
    // The name is compared without regard to case, so a repeated call adds no second printer but
    // still gives a new handle.
    if (!print::printers().contains(printer_name, print::Match::IgnoreCase)) {
        print::printers().add(make_pdf_printer(printer_name));
    }
    return connect("PDFDriverInit", printer_name);
}

void SetResolution(Handle handle, int dots_per_inch) {
    // A resolution the writer cannot draw at would only fail the job later.
    if (call("SetResolution", handle, std::to_string(dots_per_inch)) && dots_per_inch >= 72 && dots_per_inch <= 2400)
        driver().dpi = dots_per_inch;
}

// The file name and the enabled flag are not touched.
void SetDefaultConfig(Handle handle) {
    if (!call("SetDefaultConfig", handle)) return;
    Driver& d = driver();
    d.dpi = kDefaultDpi;
    d.embed_fonts = true;
    d.file_name_options = 0;
}

void SetFontEmbedding(Handle handle, int embed) {
    // Anything but 0 counts as true, including the -1 that callers pass.
    if (call("SetFontEmbedding", handle, std::to_string(embed))) driver().embed_fonts = embed != 0;
}

void SetDefaultFileName(Handle handle, const std::string& path) {
    // The name outlasts both the job and the connection: a second job without a new name goes to
    // the same path.
    if (call("SetDefaultFileName", handle, quoted(path))) driver().file_name = path;
}

void SetFileNameOptions(Handle handle, int options) {
    if (call("SetFileNameOptions", handle, std::to_string(options))) driver().file_name_options = options;
}

void EnablePrinter(Handle handle) {
    if (call("EnablePrinter", handle)) driver().enabled = true;
}

void DriverEnd(Handle handle) {
    if (!call("DriverEnd", handle)) return;
    Driver& d = driver();
    d.open_handles.erase(handle);
    // With 1, 2 and 3 open, ending 3 makes 2 the latest, while ending 1 leaves 3. Ending the last
    // one gives 0; the settings stay as they were.
    if (d.latest == handle) d.latest = d.open_handles.empty() ? 0 : *d.open_handles.rbegin();
}

DriverState driver_state() {
    const Driver& d = driver();
    // Returned as a copy, so later driver calls do not alter it.
    DriverState s;
    s.connected = !d.open_handles.empty();
    s.handle = d.latest;
    s.dpi = d.dpi;
    s.embed_fonts = d.embed_fonts;
    s.file_name_options = d.file_name_options;
    s.file_name = d.file_name;
    s.enabled = d.enabled;
    return s;
}

// This is the live log, not a copy: it grows with later calls and is emptied by clear_call_log and
// reset_driver.
const std::vector<std::string>& call_log() { return driver().log; }

void clear_call_log() { driver().log.clear(); }

void reset_driver() {
    Driver& d = driver();
    // Held across the reset, since assigning a fresh record would drop the installed writer.
    // Handle numbers start at 1 again.
    auto writer = d.writer;
    d = Driver{};
    d.writer = writer;
}

// Takes effect from the next document opened; a job under way keeps the surface it was given.
void install_writer(std::shared_ptr<Writer> writer) { driver().writer = std::move(writer); }

std::shared_ptr<print::Printer> make_pdf_printer(const std::string& printer_name) {
    return std::make_shared<print::Printer>(std::make_shared<PdfDevice>(printer_name));
}

}  // namespace tessaly::pdf
