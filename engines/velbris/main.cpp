// Stand-in for the outside print program VELBRIS: `VELBRIS <file>` prints one
// report markup file through the same typesetter as the workbench's own
// printing and exits, 0 when the job was sent, non-zero with the reason on
// standard error otherwise. The workbench starts it minimised, in the program
// folder, and does not wait for it.
//
// Where it prints: the printer named in the settings store (application
// "ZometApps", section "VELBRIS", key "Printer") when the system has it, else
// the system's default printer, else a PDF beside the report file
// (<file>.pdf), so a machine without printers still shows what was printed.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "common/print_settings.h"
#include "common/typesetter.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/qt/print_qt.h"
#include "platform/settings/settings.h"

namespace {

namespace fs = std::filesystem;
using namespace tessaly;

int fail(const std::string& message) {
    std::fprintf(stderr, "VELBRIS: %s\n", message.c_str());
    return 1;
}

// A real printer to print on; empty when there is none.
std::string chosen_printer() {
    print::Printers& system = print::printers();
    const std::string named = settings::get_setting("ZometApps", "VELBRIS", "Printer", "");
    if (!named.empty() && system.contains(named) && !print::same_device_name(named, pdf::kPrinterName))
        return named;
    const std::string fallback = system.default_name();
    if (!fallback.empty() && !print::same_device_name(fallback, pdf::kPrinterName)) return fallback;
    for (const std::string& name : system.device_names())
        if (!print::same_device_name(name, pdf::kPrinterName)) return name;
    return {};
}

void typeset(const std::string& file, bool to_pdf) {
    common::Typesetter& typesetter = common::velbris();
    typesetter.typeset_file_name = file;
    typesetter.program_folder = fs::current_path().string();
    typesetter.report_font_name = common::report_font_setting(typesetter.program_folder);
    typesetter.printing_to_pdf = to_pdf;
    typesetter.run_job(print::current_printer());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') return fail("usage: VELBRIS <report file>");
    const std::string file = argv[1];
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return fail("the report file " + file + " does not exist");

    // It never shows a window: the platform plugin only has to measure fonts.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    qtui::install_qt_printers();

    try {
        const std::string printer = chosen_printer();
        if (!printer.empty()) {
            if (!print::printers().set_current(printer)) return fail("the printer " + printer + " is gone");
            typeset(file, false);
            return 0;
        }
        const fs::path target = fs::absolute(fs::path(file)).replace_extension(".pdf");
        const pdf::Handle handle = print::printers().contains(pdf::kPrinterName, print::Match::Exact)
                                       ? pdf::DriverInit(pdf::kPrinterName)
                                       : pdf::PDFDriverInit(pdf::kPrinterName);
        pdf::SetDefaultFileName(handle, target.string());
        pdf::SetFileNameOptions(handle, 3);
        pdf::EnablePrinter(handle);
        if (!print::printers().set_current(pdf::kPrinterName)) return fail("the PDF printer is not available");
        typeset(file, true);
        pdf::DriverEnd(handle);
        if (!fs::is_regular_file(target, ec) || fs::file_size(target, ec) == 0)
            return fail("no printer is available and " + target.string() + " could not be written");
        return 0;
    } catch (const std::exception& e) {
        return fail("the report " + file + " could not be printed: " + e.what());
    }
}
