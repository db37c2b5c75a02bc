#pragma once
// Helpers every test suite shares: a scratch folder per test and byte-exact
// file comparison that points at the first differing line and column.
#include <filesystem>
#include <functional>
#include <string>

namespace tessaly::test {

// A fresh, empty folder that is removed again when the object goes.
class TempDir {
public:
    TempDir();
    // Below `base` instead of the system's temporary folder.
    explicit TempDir(const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes bytes exactly as given (no line-end translation).
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// A folder in memory where the machine has one (else the temporary folder),
// for tests that replace thousands of files: every replacement is synced.
std::filesystem::path memory_scratch_base();

std::string read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::string& bytes);

// Empty when equal; otherwise "line L, column C: expected ... got ...".
std::string describe_difference(const std::string& expected, const std::string& actual);

// Standard output of a command run through the shell (the poppler tools the
// PDF tests read their output back with); empty when it cannot start.
std::string run_command(const std::string& command);
// A path as one shell word, for those commands.
std::string shell_quoted(const std::filesystem::path& p);
// Runs of blanks as one blank, so a tool's column alignment does not matter.
std::string squeezed(const std::string& text);

// Run at the end of every test, where a failure is the test's (the Qt suites
// add the check for a modal window left open).
void add_end_of_test_check(std::function<void()> check);

// Path of a file under tests/fixtures or tests/golden.
std::filesystem::path fixture(const std::string& relative);
std::filesystem::path golden(const std::string& relative);

// Compares `actual` byte for byte with tests/golden/<relative> and fails the
// test where they first differ. With TESSALY_REGENERATE_GOLDEN=1 in the
// environment it writes `actual` there instead (an explicit local step:
// review the diff before committing it).
void expect_golden(const std::string& relative, const std::string& actual);
inline constexpr const char* regenerate_golden_variable = "TESSALY_REGENERATE_GOLDEN";

}  // namespace tessaly::test

// Compares two byte strings and prints where they first differ.
#define EXPECT_BYTES_EQ(expected, actual) \
    EXPECT_EQ(::tessaly::test::describe_difference((expected), (actual)), std::string())
