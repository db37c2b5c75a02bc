/*
 * Gives the fuzz targets one working folder, silent dialogs and the abort that marks a finding;
 * folder and dialog user are made on first use and last for the process, so a file put for one
 * input stays until overwritten.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/dialogs/dialogs.h"

namespace tessaly::fuzz {

const std::string& scratch_folder() {
    static const std::string folder = [] {
        std::error_code ec;
        const bool shm = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0;
        std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/tessaly-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

void put_file(const std::string& relative, std::string_view bytes) {
    const std::filesystem::path path = std::filesystem::path(scratch_folder()) / relative;
    // ofstream creates no folders, so a name like ALM00/index.dat needs its parent made first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void quiet_dialogs() {
    static dialogs::ScriptedUser* user = [] {
        auto* u = new dialogs::ScriptedUser();
        u->on_unexpected([](const std::string&) {});
        u->install();
        return u;
    }();
    (void)user;
}

void fail(const char* what, std::string_view expected, std::string_view actual) {
    // Stops at the shorter length when one text begins the other: "abc" against "abcd" reports 3.
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    std::fprintf(stderr, "%s: the bytes differ at %zu (%zu against %zu bytes)\n", what, at, expected.size(),
                 actual.size());
    std::abort();
}

}  // namespace tessaly::fuzz
