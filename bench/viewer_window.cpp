#include "bench/viewer_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdlib>

#include "almgui/core/program_state.h"
#include "almgui/shell/main_window_commands.h"
#include "platform/forms/forms.h"
#include "platform/qt/program_views.h"
#include "platform/qt/richtext_view.h"

namespace tessaly::bench {

namespace {

// The window's application on the display scripts/bench starts (offscreen
// without one), so that the window is drawn as the user's is.
QApplication& window_app() {
    static int argc = 1;
    static char name[] = "tessaly-bench";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 0);
    static QApplication app(argc, argv);
    return app;
}

// Watches every event for the first paint of a text view's page with text
// on it: the paint is handed on at once, and its time taken once drawn.
class FirstPaint : public QObject {
public:
    Clock::time_point start;
    QTextEdit* view = nullptr;
    double seconds = 0;

    bool eventFilter(QObject* target, QEvent* event) override {
        if (view || inside_ || event->type() != QEvent::Paint) return false;
        auto* page = qobject_cast<QWidget*>(target);
        auto* edit = page ? qobject_cast<QTextEdit*>(page->parentWidget()) : nullptr;
        if (!edit || edit->viewport() != page || edit->document()->isEmpty()) return false;
        inside_ = true;
        QCoreApplication::sendEvent(target, event);
        inside_ = false;
        seconds = seconds_since(start);
        view = edit;
        return true;
    }

private:
    bool inside_ = false;
};

// Runs the event loop until `done`; the longest the loop was held by one
// step is what a click made meanwhile would have waited.
double run_until(QApplication& app, const std::function<bool()>& done, double limit_seconds) {
    const auto start = Clock::now();
    double longest = 0;
    while (!done()) {
        if (seconds_since(start) > limit_seconds) fail("the window did not finish in time");
        const auto step = Clock::now();
        app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        longest = std::max(longest, seconds_since(step));
    }
    return longest;
}

// Lets the window just shown settle, then gives the command and runs the
// event loop until a page with text on it is painted.
void paint_after(QApplication& app, FirstPaint& paint, const std::function<void()>& command) {
    const auto shown = Clock::now();
    run_until(app, [&] { return seconds_since(shown) > 0.3; }, 10);
    paint.start = Clock::now();
    app.installEventFilter(&paint);
    command();
    run_until(app, [&] { return paint.view != nullptr; }, 60);
}

// The whole document laid out (its size forces what the layout has left),
// and the job's line.
void print_window_report(const FirstPaint& paint, double longest) {
    (void)paint.view->document()->documentLayout()->documentSize();
    const double whole = seconds_since(paint.start);
    Report r;
    r.seconds = paint.seconds;
    r.peak_kib = status_kib("VmHWM");
    r.bytes = paint.view->document()->characterCount();
    r.more = " whole=" + fixed(whole, 4) + " longest=" + fixed(longest, 4);
    print_report(r);
}

}  // namespace

int job_viewer_window(const fs::path& program, const fs::path& report, const fs::path& shown_text) {
    QApplication& app = window_app();
    enter_program_folder(program);
    alm::current_scenario = 0;
    qtui::install_program_views(alm::program_folder);
    fs::copy_file(report, fs::path(alm::program_folder) / "ALM00/almbench.rpt", fs::copy_options::overwrite_existing);
    forms::Form main("main", forms::FormKind::MdiMain);
    main.set_caption("Tessaly bench");
    main.set_window_state(forms::WindowState::Maximized);
    main.show();
    FirstPaint paint;
    paint_after(app, paint, [] { alm::view_report("almbench.rpt"); });
    auto* view = qobject_cast<qtui::RichTextView*>(paint.view);
    if (!view) fail("the first page painted is not the Report Editor's");
    const double longest = run_until(app, [&] { return !view->building(); }, 60);
    print_window_report(paint, longest);
    if (!shown_text.empty()) write_file(shown_text, view->document()->toPlainText().toStdString());
    std::fflush(nullptr);
    // The program's windows and statics are left to the process's end.
    std::_Exit(0);
}

int job_qtextedit_window(const fs::path& text_file) {
    QApplication& app = window_app();
    const QString text = QString::fromStdString(read_file(text_file));
    QTextEdit edit;
    edit.setWindowTitle("Bench reference");
    edit.showMaximized();
    FirstPaint paint;
    paint_after(app, paint, [&] { edit.setPlainText(text); });
    print_window_report(paint, 0);
    return 0;
}

std::vector<Row> viewer_window_rows(const std::string& bench, const fs::path& program, const fs::path& inputs,
                                    int pairs, const std::function<std::string(const std::vector<std::string>&)>& run) {
    std::vector<Row> rows;
    const auto ms = [](double seconds) { return fixed(seconds * 1000, 1) + " ms"; };
    for (const auto& [name, what] : {std::pair<std::string, std::string>{"report500", "500 pages"},
                                     {"dense500", "dense 500 pages (every code on every line)"}}) {
        // The reference is given the very text the viewer showed.
        const fs::path shown = program.parent_path() / (name + ".shown.txt");
        std::vector<std::string> ours, reference;
        for (int i = 0; i < pairs; ++i) {
            ours.push_back(
                run({bench, "viewer-window", program.string(), (inputs / (name + ".rpt")).string(), shown.string()}));
            reference.push_back(run({bench, "qtextedit-window", shown.string()}));
        }
        const auto median_of = [](const std::vector<std::string>& lines, const std::string& figure) {
            std::vector<double> v;
            for (const std::string& line : lines) v.push_back(figure_of(line, figure));
            return median(v);
        };
        const double first = median_of(ours, "seconds"), first_ref = median_of(reference, "seconds");
        const double whole = median_of(ours, "whole"), whole_ref = median_of(reference, "whole");
        Row paint{"Report Editor, View Reports to the first page painted, " + what +
                      " (in-process) / a QTextEdit window given the text it shows, to its first paint",
                  ms(first), ms(first_ref), fixed(first / first_ref, 2),
                  "longest event-loop step while the rest is laid out: " + ms(median_of(ours, "longest")),
                  "<= 200 ms"};
        paint.met = first <= 0.200;
        rows.push_back(paint);
        Row all{"the same, to the whole document laid out / the QTextEdit window, the same", ms(whole),
                ms(whole_ref), fixed(whole / whole_ref, 2), "", "<= 1.00"};
        all.met = whole <= whole_ref;
        rows.push_back(all);
    }
    return rows;
}

}  // namespace tessaly::bench
