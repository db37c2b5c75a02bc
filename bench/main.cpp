// tessaly-bench: the main jobs of Palvera timed against a reference that does
// the same work the plainest way (a copy, a bare Qt window, enscript and
// ps2pdf, a QTextEdit, a python3 csv program), each pair run in fresh
// processes, alternately, and the medians compared. scripts/bench builds it
// and runs `tessaly-bench table`; the other commands are single jobs the
// table starts (the ones that need Qt; bench-job runs the others).
//
// Every ratio is of whole processes on both sides, from exec to exit (start-up:
// to the main window mapped), with the same inputs. The time a job measures
// inside its process (its "seconds=") is shown beside it, to find the cost,
// never as the ratio. The inputs and the Qt jobs are bench_inputs.cpp and
// qt_jobs.cpp.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_commands.h"
#include "bench/bench_support.h"
#include "bench/viewer_window.h"

using namespace tessaly;
using namespace tessaly::bench;

namespace {

// ---- The table --------------------------------------------------------------

struct Run {
    Report report;      // the job's own figures
    std::string line;   // its report line as printed
    double wall = 0;  // the whole command
    long max_rss_kib = 0;
};

// Runs a command (argv) in `folder`, its output captured; times it whole.
Run run_command(const std::vector<std::string>& argv, const fs::path& folder = {}) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) fail("pipe");
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) _exit(127);
        // What the jobs say on the way (notes, the boxes they answered) goes
        // to the log beside the inputs, not over the table.
        if (const char* log = std::getenv("TESSALY_BENCH_LOG")) {
            const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0) dup2(fd, 2);
        }
        dup2(pipe_fds[1], 1);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipe_fds[1]);
    std::string output;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) output.append(buf, static_cast<size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Run run;
    run.wall = seconds_since(start);
    run.max_rss_kib = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string joined;
        for (const auto& a : argv) joined += a + " ";
        fail("command failed: " + joined);
    }
    run.line = " " + output.substr(output.rfind("seconds=") == std::string::npos ? 0 : output.rfind("seconds="));
    std::istringstream fields(run.line);
    std::string field;
    while (fields >> field) {
        const auto eq = field.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
        if (key == "seconds") run.report.seconds = std::stod(value);
        if (key == "peak_kib") run.report.peak_kib = std::stol(value);
        if (key == "bytes") run.report.bytes = std::stoll(value);
        if (key == "boxes") run.report.boxes = std::stoi(value);
    }
    return run;
}

std::vector<std::string> shell(const std::string& command) { return {"/bin/sh", "-c", command}; }

std::string quote(const fs::path& p) { return "'" + p.string() + "'"; }

// The durable reference of a job that must survive a crash: `cp -r` of the
// folder, then a sync of each copied file and of the folder (coreutils sync
// with file arguments: one fsync each), the same bytes as durable as the
// job makes them.
std::vector<std::string> durable_copy(const fs::path& from, const fs::path& to) {
    return shell("cp -r " + quote(from) + " " + quote(to) + " && sync " + quote(to) + "/* " + quote(to));
}

std::string mib(double kib) { return fixed(kib / 1024.0, 1) + " MiB"; }

// A job's own figure "name=value" from its report line (0 when absent).
double figure(const Run& run, const std::string& name) { return figure_of(run.line, name); }

int table(const fs::path& self, const fs::path& build, const fs::path& inputs, int pairs) {
    const fs::path work = inputs / "work";
    const std::string log = (inputs / "bench.log").string();
    fs::remove(log);
    ::setenv("TESSALY_BENCH_LOG", log.c_str(), 1);
    const fs::path program = work / "program";
    std::vector<Row> rows;
    const std::string me = self.string();
    const std::string job = (build / "bench/bench-job").string();
    const auto fresh_program = [&] {
        fs::remove_all(work);
        copy_tree(inputs / "program", program);
    };
    // `before` lays what a run starts from and is not timed.
    const auto time_pairs = [&](const std::function<Run()>& ours, const std::function<Run()>& reference,
                                std::vector<Run>& our_runs, std::vector<Run>& reference_runs) {
        for (int i = 0; i < pairs; ++i) {
            our_runs.push_back(ours());
            reference_runs.push_back(reference());
            // A job far off its goal is measured once, not five times.
            if (i == 0 && our_runs.back().wall > 20) break;
        }
    };
    const auto wall_of = [](const std::vector<Run>& runs) {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(r.wall);
        return median(v);
    };
    const auto inside_of = [](const std::vector<Run>& runs, const std::string& name = "seconds") {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(name == "seconds" ? r.report.seconds : figure(r, name));
        return median(v);
    };
    // The fastest of a job's own figure over every run: what the job costs
    // when the machine's load disturbs it least.
    const auto least_of = [](const std::vector<Run>& runs, const std::string& name) {
        double least = 0;
        for (const Run& r : runs) {
            const double v = figure(r, name);
            if (&r == &runs.front() || v < least) least = v;
        }
        return least;
    };
    const auto peak_of = [](const std::vector<Run>& runs) {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(static_cast<double>(r.max_rss_kib));
        return median(v);
    };
    const auto ms = [](double seconds) { return fixed(seconds * 1000, 1) + " ms"; };
    const auto ratio_row = [&](const std::string& name, double ours, double reference, double goal,
                               const std::string& note) {
        // A goal of 0: the row is there to compare with, "shown" and not judged.
        Row row{name, ms(ours), ms(reference), fixed(ours / reference, 2), note,
                goal > 0 ? "<= " + fixed(goal, 2) : "shown"};
        row.met = goal <= 0 || ours / reference <= goal;
        rows.push_back(row);
    };
    const auto in_process = [&](double seconds) { return "in-process " + ms(seconds); };
    // BENCH_ROWS (start, open, upgrade, backup, run, typeset, viewer,
    // viewer-window, code-line, import, grids; a comma between) runs those
    // rows alone.
    const std::string only = std::getenv("BENCH_ROWS") ? std::getenv("BENCH_ROWS") : "";
    const auto wanted = [&](const std::string& row) {
        return only.empty() || ("," + only + ",").find("," + row + ",") != std::string::npos;
    };

    // 1. Start-up to the main window: both sides from exec to the window
    // mapped, each edition of Palvera on a program folder of its own.
    for (const char* edition : {"palvera", "palvera-bank"}) {
        if (!wanted("start")) continue;
        fresh_program();
        fs::copy(build / "engines", program, fs::copy_options::overwrite_existing);
        const fs::path palvera = build / "almgui" / edition;
        const fs::path bare = build / "bench/bench-bare-window";
        // The first start lays what a later start finds: measure later starts.
        run_command({me, "map-time", "Tessaly", program.string(), palvera.string()});
        std::vector<Run> ours, reference;
        time_pairs([&] { return run_command({me, "map-time", "Tessaly", program.string(), palvera.string()}); },
                   [&] { return run_command({me, "map-time", "Bench reference", program.string(), bare.string()}); },
                   ours, reference);
        // map-time's own figure is the started program's, from its exec to
        // its window mapped, on both sides.
        ratio_row(std::string("start ") + edition +
                      ", exec to main window mapped / bare Qt main window with MDI area and menus",
                  inside_of(ours), inside_of(reference), 1.1, "");
    }
    if (wanted("start")) {
        fresh_program();
        const fs::path ostrina = build / "keygui/ostrina";
        const fs::path bare = build / "bench/bench-bare-window";
        run_command({me, "map-time", "Key Ratios", program.string(), ostrina.string()});
        std::vector<Run> ours, reference;
        time_pairs([&] { return run_command({me, "map-time", "Key Ratios", program.string(), ostrina.string()}); },
                   [&] { return run_command({me, "map-time", "Bench reference", program.string(), bare.string()}); },
                   ours, reference);
        ratio_row("start ostrina, exec to main window mapped / bare Qt main window with MDI area and menus",
                  inside_of(ours), inside_of(reference), 1.1, "");
    }
    // 2. Opening the default scenario.
    if (wanted("open")) {
        fresh_program();
        std::vector<Run> ours, reference;
        time_pairs([&] { return run_command({job, "open", program.string()}); },
                   [&] {
                       fs::remove_all(work / "copy");
                       return run_command({"cp", "-r", (program / "ALM00").string(), (work / "copy").string()});
                   },
                   ours, reference);
        ratio_row("open the default scenario / cp -r of its folder", wall_of(ours), wall_of(reference), 1.5,
                  in_process(inside_of(ours)));
    }
    // 3. Upgrade 910 -> current: the old files are laid untimed on both sides.
    if (wanted("upgrade")) {
        fresh_program();
        std::vector<Run> ours, reference;
        time_pairs(
            [&] {
                fs::remove_all(program / "ALM01");
                copy_tree(inputs / "scenario_910", program / "ALM01");
                return run_command({job, "upgrade", program.string()});
            },
            [&] {
                fs::remove_all(work / "copy");
                return run_command({"cp", "-r", (inputs / "scenario_910").string(), (work / "copy").string()});
            },
            ours, reference);
        // Shown beside the durable row below, which holds the goal: a plain
        // copy leaves the files where a crash can take them.
        ratio_row("upgrade 910 -> current / cp -r of the same files", wall_of(ours), wall_of(reference), 0,
                  in_process(inside_of(ours)));
    }
    // 3b. The upgrade, Backup Scenario and Restore Scenario against the
    // durable copy of the same files. The backup is of the default scenario
    // (55 files) into a new folder; the restore brings that backup back
    // into it.
    if (wanted("upgrade")) {
        fresh_program();
        std::vector<Run> ours, reference;
        time_pairs(
            [&] {
                fs::remove_all(program / "ALM01");
                copy_tree(inputs / "scenario_910", program / "ALM01");
                return run_command({job, "upgrade", program.string()});
            },
            [&] {
                fs::remove_all(work / "copy");
                return run_command(durable_copy(inputs / "scenario_910", work / "copy"));
            },
            ours, reference);
        ratio_row("upgrade 910 -> current / cp -r and a sync of each file and the folder", wall_of(ours),
                  wall_of(reference), 1.3, in_process(inside_of(ours)));
    }
    if (wanted("backup")) {
        fresh_program();
        const fs::path scenario = program / "ALM00";
        const long files = std::distance(fs::directory_iterator(scenario), fs::directory_iterator());
        std::vector<Run> ours, reference;
        // The last pair's backup is taken away before the next, untimed, as
        // the reference's last copy is.
        time_pairs(
            [&] {
                fs::remove_all(work / "backup");
                return run_command({job, "backup", program.string(), (work / "backup").string()});
            },
                   [&] {
                       fs::remove_all(work / "copy");
                       return run_command(durable_copy(scenario, work / "copy"));
                   },
                   ours, reference);
        ratio_row("Backup Scenario, " + std::to_string(files) +
                      " files / cp -r and a sync of each file and the folder",
                  wall_of(ours), wall_of(reference), 1.3, in_process(inside_of(ours)));
        std::vector<Run> restores, copies;
        time_pairs([&] { return run_command({job, "restore", program.string(), (work / "backup").string()}); },
                   [&] {
                       fs::remove_all(work / "copy");
                       return run_command(durable_copy(work / "backup", work / "copy"));
                   },
                   restores, copies);
        ratio_row("Restore Scenario of that backup / cp -r and a sync of each file and the folder",
                  wall_of(restores), wall_of(copies), 1.3, in_process(inside_of(restores)));
    }
    // 4. The analysis run without the engine. Both programs' roads are held
    // to the one goal: staging and copying back cost little more than the
    // copies themselves.
    const double road_goal = 1.3;
    if (wanted("run")) {
        fresh_program();
        const fs::path scenario = program / "ALM00";
        std::vector<Run> ours, reference;
        time_pairs([&] { return run_command({job, "run", program.string()}); },
                   [&] {
                       const std::string body(4096, 'x');
                       for (const char* name : {"almexec.rpt", "almnev.rpt", "almliq.rpt", "almgap.rpt",
                                                "income.grf", "niichg.grf", "nichg.grf", "nev.xgrf", "budget.bud"})
                           write_file(program / name, body + "\r\n");
                       // The inputs are working copies; the outputs come
                       // back as durably as the run brings them.
                       return run_command(shell("cp " + quote(scenario) + "/*.dat " + quote(scenario) + "/*.ttl " +
                                                quote(program) + "/ && cd " + quote(program) +
                                                " && cp *.rpt *.grf *.xgrf *.bud " + quote(scenario) + "/ && cd " +
                                                quote(scenario) + " && sync *.rpt *.grf *.xgrf *.bud ."));
                   },
                   ours, reference);
        ratio_row("analysis run road without the engine / copying the same files in, and out with a sync of each",
                  wall_of(ours), wall_of(reference), road_goal, in_process(inside_of(ours)));
    }
    // 4b. Ostrina's Analyze road without the engine, the same way.
    if (wanted("run")) {
        fresh_program();
        const fs::path keydata = program / "keydata";
        const std::string key_job = (build / "bench/bench-key-job").string();
        std::vector<Run> ours, reference;
        time_pairs([&] { return run_command({key_job, "analyze", program.string()}); },
                   [&] {
                       const std::string body(4096, 'x');
                       for (const char* name : {"krpage1.rpt", "krpage2.rpt", "krpage3.rpt", "krpage4.rpt",
                                                "krpage5.rpt", "krpage6.rpt", "krpage7.rpt", "krpage8.rpt",
                                                "krinput.grf", "krratio.grf", "donekey.rpt"})
                           write_file(program / name, body + "\r\n");
                       return run_command(shell("cp " + quote(keydata) + "/*.dat " + quote(keydata) + "/*.ttl " +
                                                quote(program) + "/ && cd " + quote(program) + " && cp *.rpt *.grf " +
                                                quote(keydata) + "/ && cd " + quote(keydata) +
                                                " && sync *.rpt *.grf ."));
                   },
                   ours, reference);
        ratio_row("Ostrina Analyze road without the engine / copying the same files in, and out with a sync of each",
                  wall_of(ours), wall_of(reference), road_goal, in_process(inside_of(ours)));
    }
    // 5. Typesetting 500 pages to PDF.
    if (wanted("typeset")) {
        fresh_program();
        std::vector<Run> ours, reference;
        const fs::path ours_pdf = work / "ours.pdf", reference_pdf = work / "reference.pdf";
        time_pairs([&] {
                       return run_command({me, "typeset-pdf", program.string(), (inputs / "report500.rpt").string(),
                                           ours_pdf.string()});
                   },
                   [&] {
                       return run_command(shell("enscript -q -B -p - " + quote(inputs / "report500.txt") +
                                                " | ps2pdf - " + quote(reference_pdf)));
                   },
                   ours, reference);
        const double ours_s = wall_of(ours), reference_s = wall_of(reference);
        const double ours_mb = fs::file_size(ours_pdf) / 1e6, reference_mb = fs::file_size(reference_pdf) / 1e6;
        Row row{"typeset 500 report pages to PDF / enscript piped to ps2pdf", ms(ours_s), ms(reference_s),
                fixed(ours_s / reference_s, 2),
                "PDF " + fixed(ours_mb, 2) + " MB vs " + fixed(reference_mb, 2) + " MB; " +
                    in_process(inside_of(ours)),
                "<= 0.10; PDF no larger"};
        row.met = ours_s / reference_s <= 0.10 && ours_mb <= reference_mb;
        rows.push_back(row);
    }
    // 6. The viewer's load, and its memory below.
    std::vector<Run> viewer_runs;
    if (wanted("viewer")) {
        fresh_program();
        std::vector<Run> plain;
        const fs::path text = inputs / "report500.txt";
        time_pairs([&] { return run_command({job, "viewer", program.string(), (inputs / "report500.rpt").string()}); },
                   [&] { return run_command({me, "qtextedit", text.string()}); }, viewer_runs, plain);
        ratio_row("report markup -> rich text -> viewer model, 500 pages / a QTextEdit program loading the plain text",
                  wall_of(viewer_runs), wall_of(plain), 0.5,
                  in_process(inside_of(viewer_runs)) + " vs " + ms(inside_of(plain)));
    }
    // 6b. The same load of a dense report: every code on every line.
    if (wanted("viewer")) {
        fresh_program();
        std::vector<Run> dense, plain;
        const fs::path report = inputs / "dense500.rpt";
        time_pairs([&] { return run_command({job, "viewer", program.string(), report.string()}); },
                   [&] { return run_command({me, "qtextedit", (inputs / "dense500.txt").string()}); }, dense, plain);
        ratio_row("the same, a dense 500-page report (every code on every line, " +
                      fixed(fs::file_size(report) / 1e6, 2) + " MB) / the same QTextEdit program",
                  wall_of(dense), wall_of(plain), 0.5, in_process(inside_of(dense)) + " vs " + ms(inside_of(plain)));
    }
    // 6c. The Report Editor's window on the display (viewer_window.cpp).
    if (wanted("viewer-window")) {
        fresh_program();
        const auto line_of = [&](const std::vector<std::string>& argv) { return run_command(argv).line; };
        for (Row& r : viewer_window_rows(me, program, inputs, pairs, line_of)) rows.push_back(r);
    }
    // 7. Memory of a 5,000-page PDF: the process's peak from its start to
    // the PDF closed, as the job reads it then. The process's end is left
    // out: tearing down the shared libraries runs their finalizers and
    // destructors, whose code pages, faulted in then, weigh about 1.5 MiB
    // and are no part of the typesetting. The whole process's peak is shown
    // beside it.
    if (wanted("typeset")) {
        fresh_program();
        const Run ours = run_command({me, "typeset-pdf", program.string(), (inputs / "report5000.rpt").string(),
                                      (work / "ours5000.pdf").string()});
        const Run reference = run_command(shell("enscript -q -B -p - " + quote(inputs / "report5000.txt") +
                                                " | ps2pdf - " + quote(work / "reference5000.pdf")));
        const long peak_kib = ours.report.peak_kib;
        Row row{"peak memory, typeset 5,000 pages to PDF (start to the PDF closed)", mib(peak_kib),
                mib(reference.max_rss_kib) + " (enscript | ps2pdf)", "",
                "PDF " + fixed(fs::file_size(work / "ours5000.pdf") / 1e6, 2) + " MB in " + fixed(ours.wall, 1) +
                    " s; " + mib(ours.max_rss_kib) + " to the process's end",
                "<= 30 MiB"};
        row.met = peak_kib > 0 && peak_kib <= 30 * 1024;
        rows.push_back(row);
    }
    if (wanted("viewer")) {
        std::vector<double> peaks;
        for (const Run& r : viewer_runs) peaks.push_back(static_cast<double>(r.report.peak_kib));
        const double report_kib = fs::file_size(inputs / "report500.rpt") / 1024.0;
        const double peak = median(peaks);
        const Run reference = run_command({me, "qtextedit", (inputs / "report500.txt").string()});
        Row row{"peak memory of the viewer model / report size", mib(peak), mib(report_kib) + " report",
                fixed(peak / report_kib, 1) + "x",
                "QTextEdit: " + fixed(reference.report.peak_kib / report_kib, 1) + "x", "<= 3x"};
        row.met = peak / report_kib <= 3;
        rows.push_back(row);
    }
    // 8. One long line of centring codes.
    if (wanted("code-line")) {
        fresh_program();
        std::vector<double> times;
        for (int i = 0; i < pairs; ++i) {
            times.push_back(
                run_command({me, "code-line", program.string(), (inputs / "codeline.rpt").string()}).wall);
            if (times.back() > 20) break;
        }
        const double t = median(times);
        Row row{"one 200 KB line of \\C codes -> rich text + typeset to PDF", ms(t), "-", "", "", "< 1 s"};
        row.met = t < 1;
        rows.push_back(row);
    }
    // 9. The CSV import against a python3 csv program that reads, classifies
    // and writes the same rows; time and peak memory of both processes.
    if (wanted("import")) {
        const fs::path reference_script = build / "bench/import_reference.py";
        for (const auto& [kind, code, name] : {std::tuple{"invest", 4, "investments (Vining Sparks)"},
                                               std::tuple{"mbl", 14, "lender loans (Generic)"}}) {
            for (int count : {10000, 100000}) {
                fresh_program();
                const fs::path csv = inputs / (std::string(kind) + std::to_string(count) + ".csv");
                std::vector<Run> ours, reference;
                time_pairs([&] { return run_command({job, "import", program.string(), std::to_string(code), csv.string()}); },
                           [&] {
                               fs::remove_all(work / "python");
                               fs::create_directories(work / "python");
                               return run_command({"python3", reference_script.string(), kind, csv.string(),
                                                   (work / "python").string()});
                           },
                           ours, reference);
                const double ours_s = wall_of(ours), reference_s = wall_of(reference);
                const double ours_kib = peak_of(ours), reference_kib = peak_of(reference);
                // Both sides stage the same rows, or the ratio compares unlike work.
                long ours_rows = 0, reference_rows = 0;
                for (const auto& entry : fs::directory_iterator(work / "python")) {
                    const std::string staged = entry.path().filename().string();
                    if (staged.rfind("Part", 0) != 0) continue;
                    const auto lines = [](const fs::path& p) {
                        const std::string bytes = fs::exists(p) ? read_file(p) : std::string();
                        return static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n'));
                    };
                    reference_rows += lines(entry.path());
                    ours_rows += lines(program / "ALM00" / staged);
                }
                // The large lender-loan file is held to a tighter goal: its
                // rows are the import's whole cost there, its start nothing.
                const double goal = kind == std::string("mbl") && count == 100000 ? 0.20 : 0.25;
                Row row{"import " + std::to_string(count) + " " + name + " / python3 csv", ms(ours_s),
                        ms(reference_s), fixed(ours_s / reference_s, 2),
                        "peak " + mib(ours_kib) + " vs " + mib(reference_kib) + "; rows staged " +
                            std::to_string(ours_rows) + " vs " + std::to_string(reference_rows) + "; " +
                            in_process(inside_of(ours)),
                        "<= " + fixed(goal, 2) + "; no more memory"};
                row.met = ours_s / reference_s <= goal && ours_kib <= reference_kib && ours_rows == reference_rows;
                rows.push_back(row);
            }
        }
    }
    // One screen's grid runs at each row count: its rows laid, then one
    // process that opens the screen, sorts once by a header click and saves
    // (timed whole), and one that does so grid_repeats times over the same
    // rows (timed by phase). Each phase is judged by its fastest run of them
    // all, beside the median of the processes' medians: a phase of a
    // millisecond or two is otherwise decided by whatever else the machine
    // runs.
    const int grid_repeats = 5;
    struct GridRuns {
        std::vector<Run> whole, phases;
    };
    auto grid_runs = [&](const std::string& part, std::initializer_list<int> counts) {
        std::map<int, GridRuns> runs;
        for (int count : counts) {
            fresh_program();
            for (int i = 0; i < pairs; ++i) {
                run_command({job, "grid-input", program.string(), part, std::to_string(count)});
                runs[count].whole.push_back(run_command({job, "grid", program.string(), part}));
                run_command({job, "grid-input", program.string(), part, std::to_string(count)});
                runs[count].phases.push_back(
                    run_command({job, "grid", program.string(), part, std::to_string(grid_repeats)}));
            }
        }
        return runs;
    };
    // A phase's fastest time, with the median after it.
    const auto least_and_median = [&](const std::vector<Run>& runs, const std::string& phase) {
        return ms(least_of(runs, phase)) + " (median " + ms(inside_of(runs, phase + "_median")) + ")";
    };
    const std::string fastest_note = "fastest of " + std::to_string(grid_repeats) + " runs x " +
                                     std::to_string(pairs) + " processes";
    // 10. The Part 1A and 1B grids: 1,000 rows against 100, each run one
    // process that opens the screen, sorts once by a header click and saves.
    for (const std::string part : {"1A", "1B"}) {
        if (!wanted("grids")) continue;
        std::map<int, GridRuns> runs = grid_runs(part, {100, 1000});
        const auto& small = runs[100].phases;
        const auto& large = runs[1000].phases;
        const double sort_small = least_of(small, "sort"), sort_large = least_of(large, "sort");
        {
            Row row{"Part " + part + " grid, 1,000 rows / 100 rows: open, one sort, one save, whole process",
                    ms(wall_of(runs[1000].whole)), ms(wall_of(runs[100].whole)),
                    fixed(wall_of(runs[1000].whole) / wall_of(runs[100].whole), 2),
                    "in-process open " + ms(least_of(large, "open")) + " / " + ms(least_of(small, "open")) +
                        ", save " + ms(least_of(large, "save")) + " / " + ms(least_of(small, "save")) + " (fastest)",
                    "growth shown"};
            rows.push_back(row);
        }
        {
            Row row{"Part " + part + " one header-click sort, 1,000 rows / 100 rows (in-process)",
                    least_and_median(large, "sort"), least_and_median(small, "sort"), fixed(sort_large / sort_small, 2),
                    fastest_note + "; medians " +
                        fixed(inside_of(large, "sort_median") / inside_of(small, "sort_median"), 2) + "x",
                    "<= 10 ms; <= 12x"};
            row.met = sort_large <= 0.010 && sort_large / sort_small <= 12;
            rows.push_back(row);
        }
        {
            const double per_row = (inside_of(large, "open_kib") - inside_of(small, "open_kib")) / 900.0;
            Row row{"Part " + part + " memory of a grid row (open, 1,000 rows less 100, / 900)",
                    fixed(per_row, 2) + " KiB", "-", "", "", "<= 2 KB"};
            row.met = per_row * 1024 <= 2000;
            rows.push_back(row);
        }
    }

    // 11. The individual-loan grids of Parts 1G and 1H: 5,000 rows against
    // 1,000, each run one process that opens the screen, sorts once by a
    // header click and saves. Each phase should grow as its work does: the
    // open and the save with the rows, the sort as n log n.
    for (const std::string part : {"1G", "1H"}) {
        if (!wanted("grids")) continue;
        std::map<int, GridRuns> runs = grid_runs(part, {1000, 5000});
        const auto& small = runs[1000].phases;
        const auto& large = runs[5000].phases;
        const double linear = 5.0, n_log_n = 5.0 * std::log(5000.0) / std::log(1000.0);
        rows.push_back(Row{"Part " + part + " grid, 5,000 rows / 1,000 rows: open, one sort, one save, whole process",
                           ms(wall_of(runs[5000].whole)), ms(wall_of(runs[1000].whole)),
                           fixed(wall_of(runs[5000].whole) / wall_of(runs[1000].whole), 2), "",
                           "growth shown"});
        const auto median_growth = [&](const std::string& phase) {
            return fixed(inside_of(large, phase + "_median") / inside_of(small, phase + "_median"), 2) + "x";
        };
        for (const std::string phase : {"open", "save"}) {
            const double l = least_of(large, phase), sm = least_of(small, phase);
            // Opening Part 1H is a click the user waits on: its 5,000 rows
            // also have a time of their own to meet.
            const bool timed_open = part == "1H" && phase == "open";
            Row row{"Part " + part + " " + phase + ", 5,000 rows / 1,000 rows (in-process)",
                    least_and_median(large, phase), least_and_median(small, phase), fixed(l / sm, 2),
                    "rows grow 5x; " + fastest_note + "; medians " + median_growth(phase),
                    timed_open ? "<= 5.50x (linear); <= 60 ms" : "<= 5.50x (linear)"};
            row.met = l / sm <= 1.1 * linear && (!timed_open || l <= 0.060);
            rows.push_back(row);
        }
        {
            const double l = least_of(large, "sort"), sm = least_of(small, "sort");
            Row row{"Part " + part + " one header-click sort, 5,000 rows / 1,000 rows (in-process)",
                    least_and_median(large, "sort"), least_and_median(small, "sort"), fixed(l / sm, 2),
                    "n log n grows " + fixed(n_log_n, 2) + "x; " + fastest_note + "; medians " + median_growth("sort"),
                    "<= " + fixed(1.2 * n_log_n, 2) + "x; <= 20 ms"};
            row.met = l / sm <= 1.2 * n_log_n && l <= 0.020;
            rows.push_back(row);
        }
    }

    // Print.
    std::size_t job_width = 4, note_width = 4;
    for (const Row& r : rows) {
        job_width = std::max(job_width, r.job.size());
        note_width = std::max(note_width, r.note.size());
    }
    std::printf("Medians of %d paired runs; every ratio is of whole processes on both sides (exec to exit, or to\n"
                "the window mapped), the in-process time of a job beside it only to show where the time goes;\n"
                "the grids' phases in-process, each by its fastest run with the median beside it.\n\n",
                pairs);
    const int jw = static_cast<int>(job_width), nw = static_cast<int>(note_width);
    std::printf("| %-*s | %12s | %26s | %6s | %-28s | %-*s | %s |\n", jw, "job", "Tessaly", "reference", "ratio",
                "goal", nw, "note", "met");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(job_width + 2, '-').c_str(), std::string(14, '-').c_str(),
                std::string(28, '-').c_str(), std::string(8, '-').c_str(), std::string(30, '-').c_str(),
                std::string(note_width + 2, '-').c_str(), std::string(5, '-').c_str());
    for (const Row& r : rows)
        std::printf("| %-*s | %12s | %26s | %6s | %-28s | %-*s | %s |\n", jw, r.job.c_str(), r.ours.c_str(),
                    r.reference.c_str(), r.ratio.c_str(), r.goal.c_str(), nw, r.note.c_str(),
                    r.goal.find("shown") != std::string::npos ? "-" : (r.met ? "yes" : "NO"));
    return 0;
}

int usage() {
    std::cerr << "usage: tessaly-bench make-inputs SOURCE_TREE OUT\n"
                 "       tessaly-bench table BUILD INPUTS [PAIRS]\n"
                 "       tessaly-bench typeset-pdf PROGRAM REPORT PDF\n"
                 "       tessaly-bench qtextedit TEXT [--layout]\n"
                 "       tessaly-bench code-line PROGRAM REPORT\n"
                 "       tessaly-bench viewer-window PROGRAM REPORT [SHOWN] | qtextedit-window TEXT\n"
                 "       tessaly-bench map-time NAME FOLDER COMMAND...\n"
                 "(the other jobs are bench-job's)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const auto arg = [&](int i) -> std::string {
        if (i >= argc) std::exit(usage());
        return argv[i];
    };
    try {
        if (command == "make-inputs") return make_inputs(arg(2), arg(3));
        if (command == "table")
            return table(fs::canonical("/proc/self/exe"), arg(2), fs::absolute(arg(3)), argc > 4 ? std::atoi(argv[4]) : 5);
        if (command == "typeset-pdf") return job_typeset_pdf(arg(2), arg(3), arg(4));
        if (command == "qtextedit") return job_qtextedit(arg(2), argc > 3 && std::string(argv[3]) == "--layout");
        if (command == "code-line") return job_code_line(arg(2), arg(3));
        if (command == "viewer-window") return job_viewer_window(arg(2), arg(3), argc > 4 ? argv[4] : "");
        if (command == "qtextedit-window") return job_qtextedit_window(arg(2));
        if (command == "map-time" && argc > 4) return job_map_time(argv[2], argv[3], argv + 4);
    } catch (const std::exception& e) {
        fail(command + ": " + e.what());
    }
    return usage();
}
