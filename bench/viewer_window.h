#pragma once
// The Report Editor's window timed on the display: from the View Reports
// command to the window's first paint, and to the whole document laid out,
// against a QTextEdit window given the text it shows. Each side is
// a job of tessaly-bench in a process of its own; the table's rows for them.
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace tessaly::bench {

// tessaly-bench viewer-window PROGRAM REPORT [SHOWN]: Palvera's main window,
// then the View Reports command on REPORT (copied into the default
// scenario); seconds= is the time to the viewer's first paint, whole= to the
// whole document laid out, longest= the longest step of the event loop
// meanwhile. The text shown is written to SHOWN (UTF-8) afterwards.
int job_viewer_window(const fs::path& program, const fs::path& report, const fs::path& shown_text);
// tessaly-bench qtextedit-window TEXT: the same of a QTextEdit window given
// the text of the file TEXT (UTF-8) as plain text.
int job_qtextedit_window(const fs::path& text_file);

// The rows of both reports, each pair of jobs run `pairs` times alternately.
// `run` runs a command and gives its report line.
std::vector<Row> viewer_window_rows(const std::string& bench, const fs::path& program,
                                          const fs::path& inputs, int pairs,
                                          const std::function<std::string(const std::vector<std::string>&)>& run);

}  // namespace tessaly::bench
