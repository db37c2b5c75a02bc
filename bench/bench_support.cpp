#include "bench/bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tessaly::bench {

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The job programs write and read through C stdio, not iostreams: the
// program's own code never starts the standard streams, so a job that did
// would time their start-up as the program's.
void fail(const std::string& text) {
    std::fprintf(stderr, "tessaly-bench: %s\n", text.c_str());
    std::fflush(nullptr);
    // A job fails with its screens still open: the program's statics are
    // not torn down under them, so the failure is what the table reports,
    // not a crash on the way out.
    std::_Exit(2);
}

std::string read_file(const fs::path& p) {
    std::FILE* in = std::fopen(p.c_str(), "rb");
    if (!in) fail("cannot read " + p.string());
    std::string bytes;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) bytes.append(buf, n);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) fail("cannot read " + p.string());
    return bytes;
}

void write_file(const fs::path& p, const std::string& bytes) {
    std::FILE* out = std::fopen(p.c_str(), "wb");
    if (!out) fail("cannot write " + p.string());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) fail("cannot write " + p.string());
}

void copy_tree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

long status_kib(const char* key) {
    std::FILE* in = std::fopen("/proc/self/status", "r");
    if (!in) return 0;
    const std::string prefix = std::string(key) + ":";
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, in)) {
        if (std::strncmp(line, prefix.c_str(), prefix.size()) == 0) {
            kib = std::atol(line + prefix.size());
            break;
        }
    }
    std::fclose(in);
    return kib;
}

void reset_peak() { write_file("/proc/self/clear_refs", "5"); }

void print_report(const Report& r) {
    std::printf("seconds=%.6f peak_kib=%ld bytes=%lld boxes=%d%s\n", r.seconds, r.peak_kib, r.bytes, r.boxes,
                r.more.c_str());
    std::fflush(stdout);
}

dialogs::Answer QuietUser::message_box(const dialogs::Box& box) {
    ++boxes;
    std::fprintf(stderr, "box: %s\n", box.text.c_str());
    switch (box.buttons) {
        case dialogs::Buttons::YesNo:
        case dialogs::Buttons::YesNoCancel: return dialogs::Answer::Yes;
        case dialogs::Buttons::RetryCancel: return dialogs::Answer::Cancel;
        case dialogs::Buttons::AbortRetryIgnore: return dialogs::Answer::Ignore;
        default: return dialogs::Answer::OK;
    }
}

QuietUser& quiet_user() {
    static QuietUser user;
    return user;
}

double figure_of(const std::string& line, const std::string& name) {
    const auto at = line.find(" " + name + "=");
    return at == std::string::npos ? 0 : std::atof(line.c_str() + at + name.size() + 2);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string fixed(double v, int places) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    return buf;
}

}  // namespace tessaly::bench
