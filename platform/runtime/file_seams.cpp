// The seams that fail the Nth write, sync or replace of the file layer, and
// its counts: what the tests of a failed save go through. Every counted
// write, sync and replace of files.cpp, atomic_file.cpp and save_unit.cpp
// passes here.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/runtime/atomic_file.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/files.h"

namespace tessaly::rt {

namespace detail {

namespace {
int& write_countdown() {
    static int n = 0;
    return n;
}
int& replace_countdown() {
    static int n = 0;
    return n;
}
std::function<void()>& replace_end() {
    static std::function<void()> end;
    return end;
}
std::int64_t& write_count() {
    static std::int64_t n = 0;
    return n;
}
}  // namespace

void count_replace() {
    // The folder is about to change: a file read before may not be what
    // the disk holds any more.
    forget_files_read();
    int& n = replace_countdown();
    if (n <= 0 || --n != 0 || !replace_end()) return;
    replace_end()();
}

namespace {
long& sync_count() {
    static long n = 0;
    return n;
}

int& sync_countdown() {
    static int n = 0;
    return n;
}

}  // namespace

bool injected_sync_failure() {
    ++sync_count();
    int& n = sync_countdown();
    return n > 0 && --n == 0;
}

int counted_fsync(int fd) {
    if (injected_sync_failure()) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

bool injected_write_failure() {
    ++write_count();
    int& n = write_countdown();
    if (n <= 0) return false;
    if (--n == 0) return true;
    return false;
}

}  // namespace detail

void fail_nth_write_for_tests(int n) { detail::write_countdown() = n; }
void fail_nth_sync_for_tests(int n) { detail::sync_countdown() = n; }
std::int64_t writes_counted_for_tests() { return detail::write_count(); }

void end_at_nth_replace_for_tests(int n, std::function<void()> end) {
    detail::replace_end() = std::move(end);
    detail::replace_countdown() = detail::replace_end() ? n : 0;
}

long syncs_so_far() { return detail::sync_count(); }

}  // namespace tessaly::rt
