#pragma once
// What every fuzz target shares: a scratch folder in memory for the readers
// that take a path, and a dialog service that answers nothing, so a reader
// that shows a message neither blocks nor fails the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tessaly::fuzz {

// The input as bytes.
inline std::string_view bytes_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process, made once (in /dev/shm where there is one).
const std::string& scratch_folder();

// Writes a file of the scratch folder (or of a folder below it) as plain
// bytes: the writer under test is not the thing fuzzed here.
void put_file(const std::string& relative, std::string_view bytes);

// Installs the silent dialog service once.
void quiet_dialogs();

// A finding that no sanitizer sees (a round trip that changed the bytes):
// says what differs and aborts, which libFuzzer records as a crash.
[[noreturn]] void fail(const char* what, std::string_view expected, std::string_view actual);

}  // namespace tessaly::fuzz
