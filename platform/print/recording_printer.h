#pragma once
// A printer for tests: it draws nothing and logs every operation, one line of
// text per operation, with positions in twips, so a test can compare a job
// against an expected log byte for byte. Its text metrics come from a
// FontMetrics of the test's choosing: by default a monospaced face with the
// advance and height of Courier New (which Liberation Mono shares), so widths
// are exact and the same on every machine; a test may pin Qt's measurement of
// a real font instead (platform/qt install_qt_font_metrics).
//
// Log lines (numbers print with up to two decimals, trailing zeros dropped):
//   StartDoc "job"
//   Page 1 Portrait 12240x15840          page started: number, orientation, printable area
//   Font "Courier New" 12 B U            before the first text drawn in a changed font
//   Color 255                            before the first drawing in a changed ink colour
//   Text 960,500 "Title"                 text drawn with its top-left there
//   Line 0,0-100,100 pen 0 w1 s0 m13
//   Box 900,480-7300,760 pen 0 w2 s0 m9 fill 14737632   ("fill none" when not filled)
//   Picture 0,0-1440,1440 32x32
//   Native 0,0-1440,1440
//   EndPage 1
//   EndDoc 2                             job sent with its page count
//   KillDoc
//   Orientation 2, PrintQuality -2       property changes that do not show in a drawing
#include <memory>
#include <string>
#include <vector>

#include "platform/print/printer.h"

namespace tessaly::print {

// Every font of the list is measured as one monospaced face: a character is
// advance_em x size wide, a line height_em x size high. With dpi snapping on,
// a character's advance is rounded to whole device pixels, as a printer
// driver lays glyphs on its pixel grid.
class MonospaceMetrics : public FontMetrics {
public:
    struct Options {
        std::vector<std::string> fonts{"Courier New", "Liberation Mono", "Arial", "Times New Roman"};
        double advance_em = 1229.0 / 2048.0;        // Courier New and Liberation Mono
        double height_em = (1705.0 + 615.0) / 2048.0;  // ascent + descent
        double bold_advance_em = 1229.0 / 2048.0;   // monospaced: bold is as wide
        bool snap_to_pixels = false;
    };
    MonospaceMetrics();
    explicit MonospaceMetrics(Options options);

    std::vector<std::string> font_names() const override;
    double text_width(const Font& font, std::string_view text, int dpi) const override;
    double line_height(const Font& font, int dpi) const override;

private:
    Options options_;
};

class RecordingPrinter : public Printer {
public:
    struct Options {
        int dpi = 300;
        // Printable area of a portrait page in twips (letter paper, no margins);
        // landscape swaps the two.
        double page_width = 12240;
        double page_height = 15840;
        // Leave out texts that are only blanks (the typesetters print blanks
        // to measure and to open a page; they show nothing).
        bool skip_blank_text = false;
        // Make the next open_document() throw rt::RuntimeError 482, as a
        // printer that refuses the job.
        bool refuse_jobs = false;
    };

    // Metrics default to MonospaceMetrics.
    explicit RecordingPrinter(const std::string& device_name);
    RecordingPrinter(const std::string& device_name, Options options,
                     std::shared_ptr<const FontMetrics> metrics = nullptr);
    ~RecordingPrinter() override;

    // The log of every operation since creation (or clear_log()).
    const std::vector<std::string>& log() const;
    // The log as one text, each line ended by "\n".
    std::string log_text() const;
    void clear_log();
    // Jobs sent so far (EndDoc with something printed).
    int jobs_sent() const;
    // Pages of the last job sent.
    int pages_sent() const;

    void set_refuse_jobs(bool refuse);

    // Number formatting of the log ("960", "12.5", "-0.25").
    static std::string format_number(double value);

private:
    class RecordingDevice;
    RecordingDevice* recorder_;
};

}  // namespace tessaly::print
