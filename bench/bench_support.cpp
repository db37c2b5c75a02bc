#include "bench/bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

namespace tessaly::bench {

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void fail(const std::string& text) {
    std::cerr << "tessaly-bench: " << text << "\n";
    std::exit(2);
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) fail("cannot read " + p.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) fail("cannot write " + p.string());
}

void copy_tree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

long status_kib(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    }
    return 0;
}

void reset_peak() { write_file("/proc/self/clear_refs", "5"); }

void print_report(const Report& r) {
    std::printf("seconds=%.6f peak_kib=%ld bytes=%lld boxes=%d%s\n", r.seconds, r.peak_kib, r.bytes, r.boxes,
                r.more.c_str());
    std::fflush(stdout);
}

dialogs::Answer QuietUser::message_box(const dialogs::Box& box) {
    ++boxes;
    std::cerr << "box: " << box.text << "\n";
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

}  // namespace tessaly::bench
