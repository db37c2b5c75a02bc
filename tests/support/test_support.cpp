/*
 * Gives each test scratch folders and untranslated byte reads and writes, and compares results
 * with stored golden files. A golden check runs from expect_golden through read_bytes to
 * describe_difference, whose empty string means equal. Files that cannot be opened throw, while a
 * missing or differing golden file is recorded as a test failure and the test runs on.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <cstdio>
#include <stdexcept>

#include <unistd.h>

namespace tessaly::test {

namespace fs = std::filesystem;

TempDir::TempDir() : TempDir(fs::temp_directory_path()) {}

TempDir::TempDir(const fs::path& base) {
    static std::atomic<int> counter{0};
    // create_directory returns false for a folder that already exists, so a leftover with the same
    // process id is skipped and the next number tried; other errors throw and end the loop.
    for (;;) {
        auto candidate = base / ("tessaly-test-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            break;
        }
    }
}

TempDir::~TempDir() {
    // The error_code overload does not throw on a file system error, which would end the process
    // if it left a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    // Names must be relative: an absolute one would replace path_ and land outside the folder.
    auto target = path_ / name;
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    write_bytes(target, bytes);
}

std::string TempDir::read(const std::string& name) const { return read_bytes(path_ / name); }

fs::path memory_scratch_base() {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    if (fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
    return fs::temp_directory_path();
}

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream out;
    // An empty file sets failbit on `out` here, yet str() still returns the empty string.
    out << in.rdbuf();
    return out.str();
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    out << bytes;
}

static std::string visible(const std::string& s) {
    std::string r;
    // Unsigned, so that byte 0xE9 prints as \xE9 and not as a sign-extended negative number.
    for (unsigned char c : s) {
        if (c == '\r') r += "\\r";
        else if (c == '\n') r += "\\n";
        else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            r += buf;
        } else r += static_cast<char>(c);
    }
    return r;
}

std::string describe_difference(const std::string& expected, const std::string& actual) {
    if (expected == actual) return {};
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    size_t line = 1, col = 1;
    size_t line_start = 0;
    for (size_t k = 0; k < i; ++k) {
        if (expected[k] == '\n') {
            ++line;
            col = 1;
            line_start = k + 1;
        } else {
            ++col;
        }
    }
    // line_start never passes i, which is within both strings, so substr cannot throw. The newline
    // is kept, so a differing line end shows.
    auto line_of = [&](const std::string& s) {
        size_t end = s.find('\n', line_start);
        return visible(s.substr(line_start, end == std::string::npos ? std::string::npos
                                                                      : end - line_start + 1));
    };
    std::ostringstream msg;
    msg << "line " << line << ", column " << col << ": expected \"" << line_of(expected)
        << "\" got \"" << line_of(actual) << "\" (sizes " << expected.size() << " and "
        << actual.size() << ")";
    return msg.str();
}

std::string run_command(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out;
}

fs::path fixture(const std::string& relative) { return fs::path(TESSALY_FIXTURES_DIR) / relative; }
fs::path golden(const std::string& relative) { return fs::path(TESSALY_GOLDEN_DIR) / relative; }

void expect_golden(const std::string& relative, const std::string& actual) {
    const fs::path path = golden(relative);
    // Only the exact value "1" rewrites the file, and then nothing is compared.
    if (const char* regenerate = std::getenv(regenerate_golden_variable); regenerate && std::string(regenerate) == "1") {
        fs::create_directories(path.parent_path());
        write_bytes(path, actual);
        return;
    }
    if (!fs::exists(path)) {
        ADD_FAILURE() << "no golden file " << path << " (" << regenerate_golden_variable << "=1 writes it)";
        return;
    }
    EXPECT_BYTES_EQ(read_bytes(path), actual) << "golden " << path;
}

std::string shell_quoted(const std::filesystem::path& p) {
    std::string out = "'";
    for (char c : p.string()) {
        // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Only spaces collapse; tabs and line ends stay.
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

}  // namespace tessaly::test
