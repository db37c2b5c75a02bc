#include "common/report_viewer.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "common/pdf_output.h"
#include "common/select_printer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/printers.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

#include "common/data_files.h"

namespace tessaly::common {

namespace {

constexpr int kButtonBarHeight = 492;
constexpr int kRulerHeight = 252;
constexpr int kStatusBarHeight = 492;
constexpr int kMinTextHeight = 100;
constexpr const char* kRtfFilter = "Rich Text Files (*.rtf) | *.rtf";

std::string zoom_item_name(int percent) { return "zoom" + std::to_string(percent); }

// The converted report handed from the conversion to its reader a piece at a
// time: the reader, on a thread of its own, builds the document while the
// rest of the report is converted. Only the pieces not yet read are held,
// and no more than kMaxHeld bytes of them: the conversion waits for room.
class RtfPipe {
public:
    // A piece of the file, as the converter wrote it.
    void put(std::string_view piece) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return held_ < kMaxHeld || reader_gone_; });
        // A reader that stopped (at a fault of its own) takes nothing more.
        if (reader_gone_ || piece.empty()) return;
        pieces_.emplace_back(piece);
        held_ += piece.size();
        ready_.notify_one();
    }
    // All of the file has been put: the reader reads to its end.
    void finish() {
        std::lock_guard lock(mutex_);
        finished_ = true;
        ready_.notify_all();
    }
    // The conversion failed: the reader ends where it is.
    void abandon() {
        std::lock_guard lock(mutex_);
        abandoned_ = finished_ = true;
        ready_.notify_all();
    }
    // The reader returned or failed.
    void reader_done() {
        std::lock_guard lock(mutex_);
        reader_gone_ = true;
        room_.notify_all();
    }
    // The reader's source: waits for a piece; 0 at the end.
    std::size_t read(char* into, std::size_t room) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !pieces_.empty() || finished_; });
        if (abandoned_ || pieces_.empty()) return 0;
        const std::string& front = pieces_.front();
        const std::size_t n = std::min(room, front.size() - offset_);
        std::memcpy(into, front.data() + offset_, n);
        offset_ += n;
        if (offset_ == front.size()) {
            held_ -= front.size();
            pieces_.pop_front();
            offset_ = 0;
            room_.notify_one();
        }
        return n;
    }

private:
    static constexpr std::size_t kMaxHeld = std::size_t{1} << 20;
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<std::string> pieces_;
    std::size_t offset_ = 0;  // read of the first piece
    std::size_t held_ = 0;
    bool finished_ = false, abandoned_ = false, reader_gone_ = false;
};

// The report converted into its rich-text file and that file read into a
// document, as parse_rtf_file() reads it, the reading done alongside the
// conversion. The conversion's error comes first: a reading cut short by it
// is no error of its own. Without a second thread the file is read after.
richtext::Document convert_and_read(ReportRtfConverter& converter) {
    // The room the document is given at once, from the report's size (the
    // file's size is not known until it is written): a report's rich text
    // is about a quarter more than its markup. More would lay a report's
    // tables on large pages it fills only in part; a denser report's text
    // grows past it once. Room only guides the allocation.
    std::size_t size_hint = 0;
    try {
        const auto report_size = static_cast<std::size_t>(rt::file_length(data_file_path(converter.report_file_name)));
        size_hint = report_size + report_size / 4;
    } catch (const rt::RuntimeError&) {
        // The conversion says what is wrong with the report.
    }
    RtfPipe pipe;
    std::optional<richtext::Document> doc;
    std::exception_ptr read_error;
    converter.on_written = [&pipe](std::string_view piece) { pipe.put(piece); };
    // Off the user-interface thread, as README.md's "Threads" says: the
    // reader has the pipe and the document alone, and is joined below.
    std::thread reader;
    try {
        reader = std::thread([&] {
            try {
                const richtext::ByteSource source = [&pipe](char* into, std::size_t room) {
                    return pipe.read(into, room);
                };
                doc = richtext::parse_rtf(source, size_hint);
            } catch (...) {
                read_error = std::current_exception();
            }
            pipe.reader_done();
        });
    } catch (const std::system_error&) {
        converter.on_written = nullptr;
        converter.rtf_convert_report();
        return richtext::parse_rtf_file(rt::join(program_folder, converter.rtf_file_name));
    }
    try {
        converter.rtf_convert_report();
    } catch (...) {
        converter.on_written = nullptr;
        pipe.abandon();
        reader.join();
        throw;
    }
    converter.on_written = nullptr;
    pipe.finish();
    reader.join();
    if (read_error) std::rethrow_exception(read_error);
    return std::move(*doc);
}

// The pointer goes back to the default however the work ends.
struct Hourglass {
    Hourglass() { forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass); }
    ~Hourglass() { forms::screen().set_mouse_pointer(forms::MousePointer::Default); }
};

}  // namespace

void print_text_control_pages(const richtext::TextControl& control, print::Printer& printer) {
    const int pages = control.page_count();
    for (int n = 1; n <= pages; ++n) {
        printer.print_line();
        control.print_page(n, printer);
        printer.new_page();
    }
    printer.end_doc();
}

void print_doc(print::Orientation orientation, TextControl* viewer) {
    print::Printer& printer = print::current_printer();
    printer.set_orientation(orientation);
    if (!viewer || !viewer->loaded()) return printer.end_doc();
    print_text_control_pages(viewer->TXTextControl1.control(), printer);
}

bool opens_at_150_percent(const std::string& name) {
    return name == "almpt1d.rpt" || name == "almpt1f.rpt" || name == "almmulti.rpt";
}

TextControl::TextControl(ReportViewerContext context)
    : forms::Form("TextControl", forms::FormKind::MdiChild),
      TXButtonBar1(add<forms::PictureBox>("TXButtonBar1")),
      TXRuler1(add<forms::PictureBox>("TXRuler1")),
      TXTextControl1(add<richtext::TextControlBox>("TXTextControl1")),
      TXStatusBar1(add<forms::PictureBox>("TXStatusBar1")),
      context_(std::move(context)),
      converter_(context_.make_converter ? context_.make_converter(TXTextControl1.control())
                                         : std::make_unique<ReportRtfConverter>(TXTextControl1.control())) {
    set_caption("Report Editor");
    set_link_topic("TextControl");
    TXButtonBar1.set_height(kButtonBarHeight);
    TXRuler1.set_height(kRulerHeight);
    TXStatusBar1.set_height(kStatusBarHeight);
    build_menus();
    on_load = [this] { form_load(); };
    on_resize = [this] { form_resize(); };
}

void TextControl::build_menus() {
    // The menus open by their letters as the main menu bar's do: Alt+F,
    // Alt+E, Alt+O and Alt+Z.
    forms::MenuBar& bar = menu();
    forms::MenuItem& file = bar.add("file", "&File");
    file.add("mnuFileLoad", "Open").on_click = [this] { file_open(); };
    file.add("mnuFileSaveAs", "Save As").on_click = [this] { file_save_as(); };
    file.add("mnuFileSep1", "-");
    file.add("print_textcontrol", "Print").on_click = [this] { print_textcontrol(); };
    file.add("mnuViewToPDF", "Print to PDF").on_click = [this] {
        if (context_.show_view_to_pdf) context_.show_view_to_pdf();
    };
    file.add("separator1", "-");
    file.add("close", "Close").on_click = [this] { unload(); };

    richtext::TextControl& tc = TXTextControl1.control();
    forms::MenuItem& edit = bar.add("edit", "&Edit");
    edit.add("mnuEditUndo", "Undo").on_click = [&tc] { tc.undo(); };
    edit.add("mnuEditSep4", "-");
    edit.add("mnuEditCopy", "Copy").on_click = [&tc] { tc.copy(); };
    edit.add("mnuEditCut", "Cut").on_click = [&tc] { tc.cut(); };
    edit.add("mnuEditPaste", "Paste").on_click = [&tc] { tc.paste(); };
    edit.add("mnusep2", "-");
    edit.add("mnuEditFind", "Find").on_click = [this] {
        TXTextControl1.show_dialog(richtext::TextControlDialog::Find);
    };
    edit.add("mnuEditsep2", "-");
    edit.add("mnuEditReplace", "Replace").on_click = [this] {
        TXTextControl1.show_dialog(richtext::TextControlDialog::Replace);
    };
    edit.add("mnuEditSep3", "-");
    edit.add("mnuEditSelectAll", "Select All").on_click = [&tc] { tc.set_selection(0, 1000000); };

    forms::MenuItem& format = bar.add("mnuFormat", "F&ormat");
    format.add("mnuFormatCharacter", "Character").on_click = [this] {
        TXTextControl1.show_dialog(richtext::TextControlDialog::Character);
    };
    format.add("mnuFormatParagraph", "Paragraph").on_click = [this] {
        TXTextControl1.show_dialog(richtext::TextControlDialog::Paragraph);
    };

    forms::MenuItem& zoom = bar.add("zoom", "&Zoom");
    for (int percent : kZoomFactors) {
        zoom.add(zoom_item_name(percent), "Zoom " + std::to_string(percent) + "%").on_click = [this, percent] {
            zoom_to(percent);
        };
    }
    bar.item(zoom_item_name(100)).set_checked(true);
}

void TextControl::zoom_to(int percent) {
    TXTextControl1.control().set_zoom(percent);
    for (int p : kZoomFactors) menu().item(zoom_item_name(p)).set_checked(p == percent);
}

void TextControl::form_load() {
    set_top(0);
    set_height(forms::screen().height() - 1700);
    set_width(forms::screen().width() - 100);
    set_left(50);

    richtext::TextControl& tc = TXTextControl1.control();
    // Each load starts from a fresh control, as a newly created window would.
    tc.set_document(richtext::Document{});
    zoom_to(100);

    converter_->rtf_file_name = "temp.rtf";
    converter_->report_file_name = context_.report_file_name ? context_.report_file_name() : std::string();
    converter_->read_printer_font = context_.read_printer_font;
    const std::string& name = converter_->report_file_name;
    {
        Hourglass hourglass;
        try {
            richtext::Document doc = convert_and_read(*converter_);
            // The file brings its own page record; the page the report's
            // layout codes set is the one that counts.
            const richtext::PageGeometry page = tc.page();
            if (converter_->page_set()) {
                // The file's landscape flag stays.
                doc.page.paper_width = page.paper_width;
                doc.page.paper_height = page.paper_height;
                doc.page.margin_left = page.margin_left;
                doc.page.margin_top = page.margin_top;
                doc.page.margin_right = page.margin_right;
                doc.page.margin_bottom = page.margin_bottom;
            }
            // The zoom first, then the document with its page in one change:
            // each change of a shown control rebuilds the whole view, so a
            // long report is built into it once rather than three times.
            zoom_to(context_.opening_zoom ? context_.opening_zoom(name) : opens_at_150_percent(name) ? 150 : 125);
            tc.set_document(std::move(doc));
        } catch (const rt::RuntimeError& e) {
            if (e.number() == 53)
                dialogs::msgbox("Report " + name + " is Missing. Run an Analysis before Viewing Reports.",
                                dialogs::Buttons::OK, dialogs::Icon::Exclamation);
            else
                dialogs::msgbox("The report " + name + " could not be shown. " + e.what(), dialogs::Buttons::OK,
                                dialogs::Icon::Exclamation);
            unload();
            return;
        } catch (const richtext::RtfError& e) {
            dialogs::msgbox("The report " + name + " could not be shown. " + e.what(), dialogs::Buttons::OK,
                            dialogs::Icon::Exclamation);
            unload();
            return;
        }
    }
    form_resize();
}

void TextControl::form_resize() {
    const int inner = scale_height();
    if (inner <= 0) return;
    const int width = scale_width();
    int text_height = inner - TXRuler1.height() - TXStatusBar1.height() - TXButtonBar1.height();
    if (text_height <= kMinTextHeight) text_height = kMinTextHeight;
    TXButtonBar1.move(0, 0, width, kButtonBarHeight);
    TXRuler1.move(0, kButtonBarHeight, width, kRulerHeight);
    TXTextControl1.move(0, kButtonBarHeight + kRulerHeight, width, text_height);
    TXStatusBar1.move(0, std::max(kButtonBarHeight + kRulerHeight + text_height, inner - kStatusBarHeight), width,
                      kStatusBarHeight);
}

void TextControl::print_textcontrol() {
    print::Printers& system = print::printers();
    const print::Orientation orientation = system.current().orientation();

    std::optional<std::string> chosen;
    if (context_.select_printer) {
        chosen = context_.select_printer();
    } else {
        show_select_printer(fallback_printer_name_, fallback_cancelled_, print_to_pdf_way_out);
        if (!fallback_cancelled_) chosen = fallback_printer_name_;
    }
    if (!chosen) return;

    const std::string previous = system.current_name();
    system.set_current(*chosen, print::Match::Exact);
    if (!pdf_printer_print_may_go_on()) {
        system.set_current(previous, print::Match::Exact);
        return;
    }
    print::Printer& printer = system.current();
    printer.set_orientation(orientation);
    try {
        print_text_control_pages(TXTextControl1.control(), printer);
    } catch (const rt::RuntimeError& e) {
        if (printer.document_open()) printer.kill_doc();
        system.set_current(previous, print::Match::Exact);
        dialogs::msgbox("The report could not be printed on " + printer.device_name() + ". " + e.what(),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation);
        return;
    }
    system.set_current(previous, print::Match::Exact);
}

void TextControl::file_open() {
    dialogs::FileRequest request;
    request.title = "Open";
    request.filter = kRtfFilter;
    const dialogs::Choice path = dialogs::service().open_file(request);
    if (!path) return;
    try {
        TXTextControl1.control().load_file(*path);
    } catch (const std::runtime_error& e) {
        dialogs::msgbox("The file " + *path + " could not be opened. " + e.what(), dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation);
    }
}

void TextControl::file_save_as() {
    dialogs::FileRequest request;
    request.title = "Save As";
    request.filter = kRtfFilter;
    const dialogs::Choice path = dialogs::service().save_file(request);
    if (!path) return;
    try {
        TXTextControl1.control().save_file(*path);
    } catch (const std::runtime_error& e) {
        dialogs::msgbox("The file " + *path + " could not be saved. " + e.what(), dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation);
    }
}

}  // namespace tessaly::common
