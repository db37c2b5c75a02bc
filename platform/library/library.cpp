/*
 * Calls entries of shared libraries by name and reports a missing library or entry as a CallResult
 * with a message. loader() gives the loader in force: the one passed to set_loader() or else a
 * DlLoader created on first use. In DlLoader the calls and probes go through bind(), which gets
 * the handle from open() and looks up the entry; handles are kept by lower-case name until the
 * loader is destroyed. FakeLoader answers from a table of functions and records the calls made,
 * though not the probes.
 */
#include "platform/library/library.h"

#include <dlfcn.h>

#include <cstdlib>

namespace tessaly::library {

namespace {

// Changes ASCII letters only, so the result does not depend on the locale and other bytes stay as
// they are.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The entries' real types: a call through any other type is undefined (and
// stopped by the function sanitizer). The engine's entry is `int vorsk()`;
// its number says nothing the outputs do not, so it is not used.
using NoArgument = int (*)();
using TextArgument = void (*)(char*);

// A name is a product name, never a path: "../x" or "/tmp/evil" find nothing.
bool plain_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\0') return false;
    return true;
}

CallResult success() {
    CallResult r;
    r.ok = true;
    return r;
}

CallResult failure(std::string message) {
    CallResult r;
    r.message = std::move(message);
    return r;
}

}  // namespace

// "Vorsk" gives "libvorsk.so". open() compares this with lower-case file names, so it must stay in
// lower case.
std::string file_name_of(const std::string& library) { return "lib" + lower(library) + ".so"; }

std::string missing_library_message(const std::string& library, const std::vector<std::filesystem::path>& folders) {
    std::string where;
    for (size_t i = 0; i < folders.size(); ++i) {
        // The last folder is joined with "or" and those before it with commas: "a or b", "a, b or
        // c".
        if (i) where += i + 1 == folders.size() ? " or " : ", ";
        where += folders[i].string();
    }
    std::string text = "The library " + library + " (" + file_name_of(library) + ") was not found";
    if (!where.empty()) text += " in " + where;
    return text + ".";
}

std::string missing_entry_message(const std::string& library, const std::string& entry) {
    return "The library " + library + " has no entry " + entry + ".";
}

// Empty when the link cannot be read; the constructor below then simply leaves the folder out.
std::filesystem::path executable_folder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

// The program folder is searched first, so a library there wins over one beside the executable.
// The body uses the member because the parameter has been moved from.
DlLoader::DlLoader(std::filesystem::path program_folder) : program_folder_(std::move(program_folder)) {
    folders_.push_back(program_folder_);
    std::filesystem::path exe = executable_folder();
    if (!exe.empty() && exe != program_folder_) folders_.push_back(exe);
}

// Closing the handles ends the use of any symbol obtained through them, so the loader must outlive
// the calls.
DlLoader::~DlLoader() {
    for (auto& [name, handle] : handles_) ::dlclose(handle);
}

// Replaces the whole list but affects only libraries not opened yet, since open() looks among its
// kept handles first.
void DlLoader::set_search_folders(std::vector<std::filesystem::path> folders) { folders_ = std::move(folders); }

// message is set only when the result is null. Failures are not remembered, so a library that
// turns up later is found by the next call.
void* DlLoader::open(const std::string& library, std::string& message) {
    std::string key = lower(library);
    auto cached = handles_.find(key);
    if (cached != handles_.end()) return cached->second;
    if (!plain_name(library)) {
        message = missing_library_message(library, folders_);
        return nullptr;
    }
    const std::string wanted = file_name_of(library);
    for (const std::filesystem::path& folder : folders_) {
        std::error_code ec;
        std::filesystem::directory_iterator it(folder, ec), end;
        // A folder that is missing or cannot be listed is passed over, and the search goes on with
        // the next one.
        if (ec) continue;
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            // The folder is listed, not asked for one path, because file names here are
            // case-sensitive: "VORSK" also finds "libVorsk.so".
            if (lower(it->path().filename().string()) != wanted) continue;
            std::string path = it->path().string();
            // RTLD_NOW resolves the library's functions at once, so a missing one shows up here as
            // a message and not in the middle of a call. RTLD_LOCAL keeps its symbols from serving
            // libraries loaded later.
            void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            // A matching file that will not load ends the search; later folders are not tried, so
            // the message names the real cause.
            if (!handle) {
                // dlerror() clears its text when read, so it is called once and the result kept.
                const char* why = ::dlerror();
                message = "The library " + library + " (" + path + ") could not be loaded: " +
                          (why ? why : "unknown reason") + ".";
                return nullptr;
            }
            handles_[key] = handle;
            return handle;
        }
    }
    message = missing_library_message(library, folders_);
    return nullptr;
}

void* DlLoader::bind(const std::string& library, const std::string& entry, std::string& message) {
    void* handle = open(library, message);
    if (!handle) return nullptr;
    ::dlerror();
    // An empty entry name is treated as missing without asking dlsym().
    void* symbol = entry.empty() ? nullptr : ::dlsym(handle, entry.c_str());
    // The program folder is put in the environment before the caller runs the symbol, replacing
    // any earlier value. A missing entry leaves the environment alone.
    if (!symbol) message = missing_entry_message(library, entry);
    else if (!program_folder_.empty()) ::setenv(kProgramFolderVariable, program_folder_.c_str(), 1);
    return symbol;
}

CallResult DlLoader::call(const std::string& library, const std::string& entry) {
    std::string message;
    void* symbol = bind(library, entry, message);
    if (!symbol) return failure(message);
    static_cast<void>(reinterpret_cast<NoArgument>(symbol)());
    return success();
}

CallResult DlLoader::call_with_text(const std::string& library, const std::string& entry, std::string& text) {
    std::string message;
    void* symbol = bind(library, entry, message);
    if (!symbol) return failure(message);
    std::string buffer = text;  // our own copy with its NUL after the last byte
    reinterpret_cast<TextArgument>(symbol)(buffer.data());
    // The text keeps its length whatever the entry wrote: if it puts "x" and a NUL over "abc", the
    // caller gets three bytes, x, NUL and c. The caller therefore sizes the text for the longest
    // answer beforehand.
    text.assign(buffer.data(), text.size());
    return success();
}

// Loads the library and looks up the entry but does not run it. The library stays open for later
// calls.
CallResult DlLoader::probe(const std::string& library, const std::string& entry) {
    std::string message;
    return bind(library, entry, message) ? success() : failure(message);
}

CallResult FakeLoader::probe(const std::string& library, const std::string& entry) {
    auto lib = libraries_.find(lower(library));
    if (lib == libraries_.end()) return failure(missing_library_message(library, {}));
    if (lib->second.find(entry) == lib->second.end()) return failure(missing_entry_message(library, entry));
    return success();
}

// An empty function is replaced by one that does nothing, so invoke() can call whatever it finds.
// Adding the same entry again replaces the earlier function.
void FakeLoader::add(const std::string& library, const std::string& entry, Entry fn) {
    libraries_[lower(library)][entry] = fn ? std::move(fn) : Entry([](std::string*) {});
}

CallResult FakeLoader::invoke(const std::string& library, const std::string& entry, std::string* text) {
    // Recorded before the lookup, so failed calls are listed too, and with the text as it was
    // before the function could change it.
    calls_.push_back({library, entry, text != nullptr, text ? *text : std::string()});
    auto lib = libraries_.find(lower(library));
    if (lib == libraries_.end()) return failure(missing_library_message(library, {}));
    auto fn = lib->second.find(entry);  // entries keep their case, as dlsym does
    if (fn == lib->second.end()) return failure(missing_entry_message(library, entry));
    fn->second(text);
    return success();
}

CallResult FakeLoader::call(const std::string& library, const std::string& entry) {
    return invoke(library, entry, nullptr);
}

CallResult FakeLoader::call_with_text(const std::string& library, const std::string& entry, std::string& text) {
    std::string copy = text;
    CallResult r = invoke(library, entry, &copy);
    // Keeps the fixed length that DlLoader has: a longer answer is cut and a shorter one filled
    // with NULs. On failure the caller's text is left as it was.
    copy.resize(text.size());
    if (r) text = copy;
    return r;
}

namespace {
Loader* g_loader = nullptr;
}

Loader& loader() {
    // The current folder is read once, at the first call that finds no loader set, and later
    // changes of folder have no effect on it.
    if (g_loader) return *g_loader;
    // The programs start in their program folder and never leave it.
    static DlLoader standard(std::filesystem::current_path());
    return standard;
}

// The pointer is not owned, so the loader must live as long as it is set; nullptr brings the
// standard one back.
void set_loader(Loader* l) { g_loader = l; }

}  // namespace tessaly::library
