// The jobs of tessaly-bench that need Qt: the PDF print, the QTextEdit
// reference, one code line, and the time to a mapped window.
#include <QApplication>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTextEdit>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/output/report_printing.h"
#include "bench/bench_commands.h"
#include "bench/bench_support.h"
#include "common/report_rtf.h"
#include "platform/dialogs/dialogs.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/qt/print_qt.h"
#include "platform/richtext/text_control.h"

namespace tessaly::bench {

namespace {

// ---- Jobs of their own (the Qt ones; the others are bench-job's) ------------

// Starts the Qt side the PDF printer needs, offscreen: the widgets' one for
// the jobs that show a widget, the GUI one alone for a job that only prints,
// as the print program (VELBRIS) starts it.
template <class Application>
Application& qt_application() {
    static int argc = 1;
    static char name[] = "tessaly-bench";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static Application app(argc, argv);
    return app;
}
QApplication& qt_app() { return qt_application<QApplication>(); }
QGuiApplication& qt_print_app() { return qt_application<QGuiApplication>(); }

// The program's road from a report to a PDF: the typesetter on the PDF printer.
void typeset_to_pdf(const fs::path& program, const fs::path& report, const fs::path& pdf_file) {
    const pdf::Handle handle = print::printers().contains(pdf::kPrinterName, print::Match::Exact)
                                   ? pdf::DriverInit(pdf::kPrinterName)
                                   : pdf::PDFDriverInit(pdf::kPrinterName);
    pdf::SetResolution(handle, 300);
    pdf::SetDefaultFileName(handle, fs::absolute(pdf_file).string());
    pdf::SetFileNameOptions(handle, 3);
    if (!print::printers().set_current(pdf::kPrinterName)) fail("no PDF printer");
    pdf::EnablePrinter(handle);
    alm::program_folder = fs::absolute(program).string();
    alm::printing_to_pdf = true;
    alm::print_with_typesetter(fs::absolute(report).string());
    alm::printing_to_pdf = false;
    pdf::DriverEnd(handle);
}

}  // namespace

int job_typeset_pdf(const fs::path& program, const fs::path& report, const fs::path& pdf_file) {
    qt_print_app();
    alm::reset_program_state();
    dialogs::set_service(&quiet_user());
    qtui::install_qt_printers();
    fs::remove(pdf_file);
    Report r;
    const auto start = Clock::now();
    typeset_to_pdf(program, report, pdf_file);
    r.seconds = seconds_since(start);
    r.peak_kib = status_kib("VmHWM");
    r.bytes = fs::exists(pdf_file) ? static_cast<long long>(fs::file_size(pdf_file)) : -1;
    r.boxes = quiet_user().boxes;
    print_report(r);
    return 0;
}

// The reference of the viewer: a QTextEdit given the report's plain text;
// with --layout it also lays the text out on letter pages.
int job_qtextedit(const fs::path& text_file, bool layout) {
    qt_app();
    const QString text = QString::fromLatin1(read_file(text_file).c_str());
    QTextEdit edit;
    reset_peak();
    const long before = status_kib("VmRSS");
    Report r;
    const auto start = Clock::now();
    edit.setPlainText(text);
    if (layout) {
        edit.document()->setPageSize(QSizeF(816, 1056));
        r.bytes = edit.document()->pageCount();
    }
    r.seconds = seconds_since(start);
    r.peak_kib = status_kib("VmHWM") - before;
    if (!layout) r.bytes = edit.document()->characterCount();
    print_report(r);
    return 0;
}

// One long line of centring codes, converted as the viewer converts it and
// typeset on the PDF printer.
int job_code_line(const fs::path& program, const fs::path& report) {
    qt_app();
    enter_program_folder(program);
    alm::current_scenario = 0;
    qtui::install_qt_printers();
    fs::copy_file(report, program / "ALM00/almbench.rpt", fs::copy_options::overwrite_existing);
    richtext::TextControl page;
    common::ReportRtfConverter converter(page);
    converter.report_file_name = "almbench.rpt";
    Report r;
    const auto start = Clock::now();
    converter.rtf_convert_report();
    const double converted = seconds_since(start);
    typeset_to_pdf(program, report, program / "codeline.pdf");
    r.seconds = seconds_since(start);
    std::cerr << "converted in " << converted << " s, typeset in " << r.seconds - converted << " s\n";
    r.peak_kib = status_kib("VmHWM");
    r.boxes = quiet_user().boxes;
    fs::remove(program / "ALM00/almbench.rpt");
    print_report(r);
    return 0;
}

// map-time NAME COMMAND...: starts the command and reports the time until a
// top-level window whose name holds NAME is mapped on $DISPLAY; then ends it.
std::string window_name(xcb_connection_t* c, xcb_window_t w) {
    auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::string name;
    if (reply) {
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return name;
}

int job_map_time(const std::string& name, const fs::path& folder, char** command) {
    // The command runs in `folder`: take its path before leaving this one.
    const std::string program = fs::absolute(command[0]).string();
    command[0] = const_cast<char*>(program.c_str());
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) fail("no X display");
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) _exit(127);
        execvp(command[0], command);
        _exit(127);
    }
    Report r;
    bool mapped = false;
    pollfd x{xcb_get_file_descriptor(c), POLLIN, 0};
    while (!mapped && seconds_since(start) < 60) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!mapped && window_name(c, m->window).find(name) != std::string::npos) {
                    r.seconds = seconds_since(start);
                    mapped = true;
                }
            }
            std::free(e);
        }
        if (mapped) break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) fail("the program ended before its window showed");
        ::poll(&x, 1, 20);
    }
    xcb_disconnect(c);
    ::kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    r.peak_kib = usage.ru_maxrss;
    if (!mapped) fail("no window named " + name);
    print_report(r);
    return 0;
}

}  // namespace tessaly::bench
