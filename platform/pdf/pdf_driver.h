#pragma once
// The PDF printer driver: a virtual printer "ZOMETPDF450" in the printers
// collection that writes the next job printed on it to the file last named
// with SetDefaultFileName, as one PDF with its fonts embedded.
//
// The calls keep the driver's own names and arguments. Handles are positive;
// a call on a handle that DriverEnd closed, or never opened, is logged and
// does nothing. No call's result needs examining: the program goes on
// whatever they give back.
//
// The PDF itself is drawn by a writer that the Qt layer installs
// (platform/qt install_qt_pdf_writer: pdf_document.h with the faces Qt
// finds). Without one, as in headless tests, a job is written as the
// recording printer's log text, so callers can still see that a file
// appeared and what went into it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/printer.h"

namespace tessaly::pdf {

inline constexpr const char* kPrinterName = "ZOMETPDF450";

using Handle = std::int32_t;

// Connects to the driver of an installed printer (start-up when the printer
// is present, and the dialogs after a failed print). Gives a new handle.
Handle DriverInit(const std::string& printer_name);
// Installs the virtual printer of that name into the printers collection when
// it is missing, then connects as DriverInit does.
Handle PDFDriverInit(const std::string& printer_name);
void SetResolution(Handle handle, int dots_per_inch);
// Back to the defaults: 300 dpi, fonts embedded, no file name options.
void SetDefaultConfig(Handle handle);
// -1 (true) embeds the fonts, 0 does not (the writer embeds them either way:
// a font left out would make the file look different on another machine).
void SetFontEmbedding(Handle handle, int embed);
// The file the next job goes to (a full path, single-byte text).
void SetDefaultFileName(Handle handle, const std::string& path);
// 3: no prompt for a name, use the default file name.
void SetFileNameOptions(Handle handle, int options);
// Enables the driver for the print that follows.
void EnablePrinter(Handle handle);
void DriverEnd(Handle handle);

// What a job on the virtual printer is to produce.
struct Job {
    std::string path;      // the file last named
    int dpi = 300;
    bool embed_fonts = true;
    std::string job_name;
};

// The driver's current settings (of its most recent open connection).
struct DriverState {
    bool connected = false;
    Handle handle = 0;
    int dpi = 300;
    bool embed_fonts = true;
    int file_name_options = 0;
    std::string file_name;
    bool enabled = false;
};
DriverState driver_state();

// Every driver call in order, e.g. "DriverInit(\"ZOMETPDF450\") = 1",
// "SetResolution(1, 300)", "SetDefaultFileName(1, \"/x/a.pdf\")", and one
// line "Job \"/x/a.pdf\" 2 pages" per job written.
const std::vector<std::string>& call_log();
void clear_call_log();
// Forgets every connection and setting and empties the log (tests).
void reset_driver();

// Draws PDF files. The Qt layer installs one.
class Writer {
public:
    virtual ~Writer() = default;
    // Text measurement at the job's resolution, also before any job.
    virtual const print::FontMetrics& metrics() const = 0;
    // Page size of the virtual printer (printable area, twips).
    virtual print::PageSetup page_setup(print::Orientation orientation, int dpi) const = 0;
    // Starts writing the job; its finish() replaces job.path whole. Throws
    // rt::RuntimeError 482 when the file cannot be written.
    virtual std::unique_ptr<print::Surface> open(const Job& job) = 0;
};
// Installs the writer (nullptr: back to the headless stand-in).
void install_writer(std::shared_ptr<Writer> writer);

// The virtual printer object, for adding it to the printers collection (the
// Qt layer adds it after the system's printers).
std::shared_ptr<print::Printer> make_pdf_printer(const std::string& printer_name = kPrinterName);

}  // namespace tessaly::pdf
