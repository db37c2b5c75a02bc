#pragma once
// What the bench's job programs share: the one line a job prints, the user
// who answers every box, the program's state on a program folder, small file
// helpers and the memory figures of /proc.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"

namespace tessaly::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start);
[[noreturn]] void fail(const std::string& text);
std::string read_file(const fs::path& p);
void write_file(const fs::path& p, const std::string& bytes);
void copy_tree(const fs::path& from, const fs::path& to);

// A value of /proc/self/status in KiB ("VmRSS", "VmHWM").
long status_kib(const char* key);
// Lets the peak-memory mark start from the present size.
void reset_peak();

// A job prints one line "seconds=S peak_kib=K bytes=B boxes=N" (and any
// "name=value" figures of its own after them): the time of the operation
// inside the process, its memory peak and what it made. The table times the
// whole process from outside; `seconds` is only the second column.
struct Report {
    double seconds = 0;
    long peak_kib = 0;
    long long bytes = 0;
    int boxes = 0;
    std::string more;  // " name=value ..."
};
void print_report(const Report& r);

// A figure "name=value" of a job's report line (0 when absent).
double figure_of(const std::string& line, const std::string& name);
double median(std::vector<double> v);
std::string fixed(double v, int places);

// A row of tessaly-bench's table: the job, both sides' figures, their ratio,
// a note, the goal and whether it was met.
struct Row {
    std::string job;
    std::string ours, reference, ratio, note, goal;
    bool met = true;
};

// Answers every box the way an analyst clicking through would (OK, Yes) and
// counts them, so a job that meets a message still ends and says so.
class QuietUser : public dialogs::Service {
public:
    int boxes = 0;
    dialogs::Answer message_box(const dialogs::Box& box) override;
    std::optional<std::string> input_box(const dialogs::InputRequest&) override { return std::nullopt; }
    dialogs::Choice open_file(const dialogs::FileRequest&) override { return std::nullopt; }
    dialogs::Choice save_file(const dialogs::FileRequest&) override { return std::nullopt; }
    dialogs::Choice choose_folder(const dialogs::FolderRequest&) override { return std::nullopt; }
};
QuietUser& quiet_user();

// Palvera's state for a job on the program folder `folder`, as start-up
// leaves it before it opens the scenario: the screens' modules installed as
// the program installs them (their statement rebuilds, writers and checks),
// and the holdings conversions the upgrade has of its own
// (bench_program.cpp, not linked by Ostrina's job).
void enter_program_folder(const fs::path& folder);

}  // namespace tessaly::bench
