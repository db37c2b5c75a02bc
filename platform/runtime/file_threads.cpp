// The file layer's work spread over threads: the syncs of a unit's staged
// files and the unlinks of its drops. Each step is a system call on a file
// descriptor or a path the caller made; no step touches program state, and
// the caller waits for every step before it goes on (README.md, "Threads").
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/runtime/atomic_file.h"

namespace tessaly::rt::detail {

std::vector<int> sync_together(const std::vector<int>& fds) {
    // Which sync the test seam fails is settled here, in order, so that the
    // threads below only wait on the disk.
    std::vector<int> result(fds.size(), 0);
    for (size_t i = 0; i < fds.size(); ++i)
        if (injected_sync_failure()) result[i] = EIO;
    side_by_side(fds.size(), [&](size_t i) {
        if (result[i] == 0 && ::fsync(fds[i]) != 0) result[i] = errno;
    });
    return result;
}

void side_by_side(size_t n, const std::function<void(size_t)>& step) {
    // A disk that flushes its cache for each fsync, or discards each file's
    // blocks as it is freed, answers several waiting threads in little more
    // time than one; a few small steps do not pay for a thread.
    constexpr size_t steps_per_thread = 8;
    constexpr size_t most_threads = 8;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min({most_threads, (n + steps_per_thread - 1) / steps_per_thread, cores});
    if (threads <= 1) {
        for (size_t i = 0; i < n; ++i) step(i);
        return;
    }
    std::atomic<size_t> next{0};
    const auto take = [&] {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) step(i);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    try {
        for (size_t t = 1; t < threads; ++t) helpers.emplace_back(take);
    } catch (const std::system_error&) {
        // No thread to be had: the steps left are taken here all the same.
    }
    take();
    for (std::thread& h : helpers) h.join();
}

void sync_folder(const std::string& folder) {
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        counted_fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace tessaly::rt::detail
