#pragma once
// The report viewer, window "TextControl" with the caption "Report Editor": a
// child of the main window that shows one report of the engine as editable
// rich text. Its load converts the report into temp.rtf (report_rtf.h), loads
// that into its text control and zooms; its own menus print page by page on a
// chosen printer, hand the document to the PDF dialog, edit, find and
// replace, open and save rich-text files and zoom.
//
// Both programs carry the viewer; each feeds it what its own state holds
// through a ReportViewerContext.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/report_rtf.h"
#include "platform/forms/forms.h"
#include "platform/print/printer.h"
#include "platform/richtext/text_control_box.h"

namespace tessaly::common {

struct ReportViewerContext {
    // report_file_name: the bare name of the report to show, read at each load.
    std::function<std::string()> report_file_name;
    // read_printer_font: reads fontname.ctl afresh and gives report_font_name.
    std::function<std::string()> read_printer_font;
    // Shows SelectPrinter modally: the chosen printer's name, or nothing when
    // the choice was cancelled. Unset, the viewer shows the dialog itself.
    std::function<std::optional<std::string>()> select_printer;
    // Shows view_to_PDF (not modal).
    std::function<void()> show_view_to_pdf;
    // The program's converter over the viewer's text control. Unset, the
    // workbench's (ReportRtfConverter with its tables).
    std::function<std::unique_ptr<ReportRtfConverter>(richtext::TextControl& page)> make_converter;
    // The zoom a loaded report opens at. Unset, the workbench's rule
    // (opens_at_150_percent, else 125).
    std::function<int(const std::string& report_file_name)> opening_zoom;
};

// The viewer's page loop, shared by its Print, the PDF dialog and the main
// window's print command: each page is opened with an empty print, printed by
// the control and closed; the job is ended after the last page.
void print_text_control_pages(const richtext::TextControl& control, print::Printer& printer);

// Reports that open at 150%; every other opens at 125%.
bool opens_at_150_percent(const std::string& report_file_name);

inline constexpr std::array<int, 9> kZoomFactors{25, 50, 75, 100, 125, 150, 200, 300, 400};

class TextControl : public forms::Form {
public:
    explicit TextControl(ReportViewerContext context);

    // Controls; all fill the window's width.
    forms::PictureBox& TXButtonBar1;
    forms::PictureBox& TXRuler1;
    richtext::TextControlBox& TXTextControl1;
    forms::PictureBox& TXStatusBar1;

    // The conversion state of the report being shown.
    ReportRtfConverter& converter() { return *converter_; }
    std::string& rtf_file_name() { return converter_->rtf_file_name; }

    // Public members the other windows call.
    static bool IsReportType(std::string_view code) { return ReportRtfConverter::IsReportType(code); }
    void set_font_18cpi() { converter_->set_font_18cpi(); }

    // Menu actions (the menu items call these).
    void zoom_to(int percent);
    void print_textcontrol();
    void file_open();
    void file_save_as();

    ReportViewerContext& context() { return context_; }

private:
    void form_load();
    void form_resize();
    void build_menus();

    ReportViewerContext context_;
    std::unique_ptr<ReportRtfConverter> converter_;
    std::string fallback_printer_name_;
    bool fallback_cancelled_ = true;
};

// The viewer's document onto the current printer, given the orientation
// first: every page, then the job is ended. Without a loaded viewer the job
// is only ended.
void print_doc(print::Orientation orientation, TextControl* viewer);

}  // namespace tessaly::common
