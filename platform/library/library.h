#pragma once
// Outside libraries (the engines and formatters) are loaded by their product
// name and their entries called by name, bound at the first call. "Quenlor"
// is the file libquenlor.so (name compared without regard to case), looked
// for in the program folder first and then beside our own executable.
//
// An entry takes no argument, or one 8-bit text buffer (the program folder's
// path as the caller builds it); its result is never used. A missing library
// or entry is a Result with a message naming it, never a crash.
//
// The entries take no folder, so before a call the loader puts the program
// folder into the environment as TESSALY_PROGRAM_FOLDER: that is where an
// engine reads its inputs and writes its outputs (our stand-ins fall back to
// their working folder when it is unset).
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tessaly::library {

// The environment variable an engine reads its working folder from.
inline constexpr const char* kProgramFolderVariable = "TESSALY_PROGRAM_FOLDER";

struct CallResult {
    bool ok = false;
    // Why the call did not happen: names the library and, when it was found,
    // the entry.
    std::string message;
    explicit operator bool() const { return ok; }
};

// "Quenlor" -> "libquenlor.so".
std::string file_name_of(const std::string& library);

class Loader {
public:
    virtual ~Loader() = default;
    // Calls `entry` of `library` with no arguments: `int entry()`, as the
    // engine declares its entry.
    virtual CallResult call(const std::string& library, const std::string& entry) = 0;
    // Calls `entry` with a pointer to a NUL-ended 8-bit copy of `text`; the
    // entry may overwrite the text, and its bytes (same length) are copied
    // back into `text`.
    virtual CallResult call_with_text(const std::string& library, const std::string& entry, std::string& text) = 0;
    // Finds and binds `entry` without calling it, so a caller can refuse to
    // start work that only makes sense when the call can happen.
    virtual CallResult probe(const std::string& library, const std::string& entry) = 0;
};

// Loads real shared libraries with dlopen. Libraries stay loaded until the
// loader goes.
class DlLoader : public Loader {
public:
    // `program_folder` is searched first; then the executable's folder.
    explicit DlLoader(std::filesystem::path program_folder);
    ~DlLoader() override;
    DlLoader(const DlLoader&) = delete;
    DlLoader& operator=(const DlLoader&) = delete;

    // Folders searched, in order (the executable's folder can be replaced for tests).
    void set_search_folders(std::vector<std::filesystem::path> folders);
    const std::vector<std::filesystem::path>& search_folders() const { return folders_; }

    CallResult call(const std::string& library, const std::string& entry) override;
    CallResult call_with_text(const std::string& library, const std::string& entry, std::string& text) override;
    CallResult probe(const std::string& library, const std::string& entry) override;

private:
    // Finds and binds the entry; on failure fills `message`.
    void* bind(const std::string& library, const std::string& entry, std::string& message);
    void* open(const std::string& library, std::string& message);

    std::filesystem::path program_folder_;
    std::vector<std::filesystem::path> folders_;
    std::map<std::string, void*> handles_;  // by lower-case library name
};

// The folder of the running executable (from /proc/self/exe); empty if unknown.
std::filesystem::path executable_folder();

// Test double: entries are functions registered by name; unregistered ones
// fail with the same messages as the real loader. Every call is logged.
class FakeLoader : public Loader {
public:
    struct Call {
        std::string library;
        std::string entry;
        bool with_text = false;
        std::string text;  // the argument as passed in
    };
    using Entry = std::function<void(std::string* text)>;

    // Registers an entry (`text` is nullptr for a call without argument).
    void add(const std::string& library, const std::string& entry, Entry fn = {});
    CallResult call(const std::string& library, const std::string& entry) override;
    CallResult call_with_text(const std::string& library, const std::string& entry, std::string& text) override;
    // Not logged as a call.
    CallResult probe(const std::string& library, const std::string& entry) override;
    const std::vector<Call>& calls() const { return calls_; }

private:
    CallResult invoke(const std::string& library, const std::string& entry, std::string* text);
    std::map<std::string, std::map<std::string, Entry>> libraries_;  // by lower-case library name
    std::vector<Call> calls_;
};

// Messages shared by both loaders, so a test of the fake sees the real text.
std::string missing_library_message(const std::string& library, const std::vector<std::filesystem::path>& folders);
std::string missing_entry_message(const std::string& library, const std::string& entry);

// The loader in force: until one is installed, a DlLoader on the folder the
// program was started in (its program folder).
Loader& loader();
void set_loader(Loader* l);  // not owned; nullptr removes it

}  // namespace tessaly::library
