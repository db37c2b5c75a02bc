/*
 * Keeps small text settings in one .ini file per application, found by section and key. Lookups
 * read and parse the whole file each time, so nothing is cached between calls. Saving and removing
 * read, parse, change the parsed document and write the whole file back through a renamed
 * temporary, and they skip the write when nothing changed. The free functions at the end pass each
 * call to the current store, which is a replacement set by the program or else a standard one in
 * the user's configuration folder.
 */
#include "platform/settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace tessaly::settings {

namespace {

// Both texts are held unescaped; escaping happens only in render() and is undone in parse().
struct Entry {
    std::string key;
    std::string value;
};

// Sections and entries keep their file order, so a rewrite does not shuffle them. Two sections may
// bear the same name, since parse() does not merge them.
struct Section {
    std::string name;
    std::vector<Entry> entries;
};

using Document = std::vector<Section>;

// Compares names without regard to case, for A to Z only: "Path" equals "PATH", while bytes
// outside ASCII must match exactly.
bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Every byte that could end a line or a field is written as a backslash pair,
// so any text (a Windows path full of backslashes included) reads back as stored.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\0': out += "\\0"; break;
            case '=': out += "\\="; break;
            case '[': out += "\\["; break;
            case ']': out += "\\]"; break;
            default: out += c;
        }
    }
    return out;
}

// Undoes escape(). A backslash before a character other than n, r or 0 yields that character, and
// a lone backslash at the end of the text is kept.
std::string unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            char n = text[++i];
            switch (n) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case '0': out += '\0'; break;
                default: out += n;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Position of the first `wanted` that is not escaped, or npos.
size_t find_unescaped(const std::string& line, char wanted, size_t from = 0) {
    for (size_t i = from; i < line.size(); ++i) {
        if (line[i] == '\\') {
            // Steps over the escaped character as well. In a\=b=c the search for '=' skips the one
            // at index 2 and returns 4.
            ++i;
            continue;
        }
        if (line[i] == wanted) return i;
    }
    return std::string::npos;
}

// Lines that are neither a section heading nor contain an unescaped '=' are left out of the
// document, so a later rewrite does not carry them over.
Document parse(const std::string& text) {
    Document doc;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Accepts files with CR LF line ends. A carriage return belonging to a value is not lost
        // here, because escape() stored it as a backslash and the letter r.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // A key that begins with '[' is not taken for a heading, because escape() puts a backslash
        // in front of it.
        if (line[0] == '[') {
            size_t close = find_unescaped(line, ']', 1);
            if (close == std::string::npos) continue;
            doc.push_back({unescape(line.substr(1, close - 1)), {}});
            continue;
        }
        if (doc.empty()) continue;  // a key before any section belongs nowhere
        size_t eq = find_unescaped(line, '=');
        if (eq == std::string::npos) continue;
        // Splits at the first unescaped '=', so a\=b=c gives the key a=b and the value c. Further
        // '=' signs stay in the value.
        doc.back().entries.push_back({unescape(line.substr(0, eq)), unescape(line.substr(eq + 1))});
    }
    return doc;
}

std::string render(const Document& doc) {
    std::string out;
    for (const Section& s : doc) {
        // A section whose last entry was removed disappears from the file, heading included.
        if (s.entries.empty()) continue;
        if (!out.empty()) out += '\n';
        out += '[' + escape(s.name) + "]\n";
        for (const Entry& e : s.entries) out += escape(e.key) + '=' + escape(e.value) + '\n';
    }
    return out;
}

// Missing and Failed are kept apart because save() may start a new file in the first case but must
// not overwrite in the second.
enum class ReadResult { Read, Missing, Failed };

ReadResult read_file(const std::filesystem::path& file, std::string& text) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    std::string bytes;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    // The caller's text is set only after a complete read; on Missing or Failed it stays as it
    // was.
    text = std::move(bytes);
    return ReadResult::Read;
}

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take fewer bytes than asked, so the loop goes on from the first unwritten
        // byte.
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the file whole: temporary in the same folder, synced, renamed over
// the old one. The temporary is created 0600: the store may hold a password.
Status replace_file(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return Status::failure("The settings folder " + file.parent_path().string() + " cannot be created.");
    // For demo.ini the pattern is .demo.ini.XXXXXX; mkstemp replaces the X's in place, hence the
    // writable, NUL-ended copy below.
    std::string pattern = (file.parent_path() / file.filename().string().insert(0, 1, '.').append(".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return Status::failure("The settings file " + file.string() + " cannot be written.");
    std::string temp(name.data());
    // The sync comes before the rename, so the new name does not point at content that has not
    // reached the disk.
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    // close() stands first in the condition so that the descriptor is released even when the write
    // or sync failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temp.c_str(), file.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return Status::failure("The settings file " + file.string() + " cannot be written.");
    }
    return {};
}

// The application name becomes part of a path: a slash could lead out of the settings folder, and
// a NUL would cut the name short in the system calls.
bool plain_file_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\0') return false;
    return true;
}

}  // namespace

IniStore::IniStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

// An empty path means the name was refused; callers test for it before touching the disk.
std::filesystem::path IniStore::file_of(const std::string& application) const {
    if (!plain_file_name(application)) return {};
    return folder_ / (application + ".ini");
}

// The first match in file order wins. A refused name, a missing file and an unreadable one all
// give nullopt, so the caller cannot tell them apart.
std::optional<std::string> IniStore::find(const std::string& application, const std::string& section,
                                          const std::string& key) const {
    std::filesystem::path file = file_of(application);
    if (file.empty()) return std::nullopt;
    std::string text;
    if (read_file(file, text) != ReadResult::Read) return std::nullopt;
    for (const Section& s : parse(text)) {
        if (!same_name(s.name, section)) continue;
        for (const Entry& e : s.entries)
            if (same_name(e.key, key)) return e.value;
    }
    return std::nullopt;
}

Status IniStore::save(const std::string& application, const std::string& section, const std::string& key,
                      const std::string& value) {
    std::filesystem::path file = file_of(application);
    if (file.empty()) return Status::failure("\"" + application + "\" is not a valid settings application name.");
    if (section.empty() || key.empty()) return Status::failure("A setting needs a section and a key.");
    std::string text;
    // An unreadable file is not rewritten: that would drop every other value in it.
    if (read_file(file, text) == ReadResult::Failed)
        return Status::failure("The settings file " + file.string() + " cannot be read.");
    // With no file yet, text is still empty and parses to an empty document, so the first save
    // creates the file.
    Document doc = parse(text);
    Section* target = nullptr;
    for (Section& s : doc)
        if (same_name(s.name, section)) {
            target = &s;
            break;
        }
    if (!target) {
        doc.push_back({section, {}});
        // The pointer is taken after push_back, which may move the sections; no section is added
        // after this point.
        target = &doc.back();
    }
    bool found = false;
    for (Entry& e : target->entries)
        if (same_name(e.key, key)) {
            // Start-up stores the same folder on every start: a value the
            // store holds already costs no rewrite.
            if (e.value == value) return {};
            // The key keeps the spelling it was first stored with; only the value changes.
            e.value = value;
            found = true;
            break;
        }
    if (!found) target->entries.push_back({key, value});
    return replace_file(file, render(doc));
}

// Removes every match, duplicates included, since a remaining duplicate would otherwise turn up in
// the next find(). Removing something that is not there counts as success.
Status IniStore::remove(const std::string& application, const std::string& section, const std::string& key) {
    std::filesystem::path file = file_of(application);
    if (file.empty()) return Status::failure("\"" + application + "\" is not a valid settings application name.");
    std::string text;
    ReadResult r = read_file(file, text);
    if (r == ReadResult::Missing) return {};
    if (r == ReadResult::Failed) return Status::failure("The settings file " + file.string() + " cannot be read.");
    Document doc = parse(text);
    bool changed = false;
    for (auto s = doc.begin(); s != doc.end();) {
        if (!same_name(s->name, section)) {
            ++s;
            continue;
        }
        // An empty key stands for the whole section. erase() returns the next element, so the loop
        // continues without advancing.
        if (key.empty()) {
            s = doc.erase(s);
            changed = true;
            continue;
        }
        for (auto e = s->entries.begin(); e != s->entries.end();) {
            if (same_name(e->key, key)) {
                e = s->entries.erase(e);
                changed = true;
            } else {
                ++e;
            }
        }
        ++s;
    }
    if (!changed) return {};
    return replace_file(file, render(doc));
}

std::filesystem::path default_folder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask, and HOME is used instead;
    // without HOME the folder lies under the current directory.
    if (xdg && *xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "tessaly";
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home && *home) ? std::filesystem::path(home) : std::filesystem::path(".");
    return base / ".config" / "tessaly";
}

namespace {
Store* g_store = nullptr;
}

Store& store() {
    if (g_store) return *g_store;
    // Built on the first call that finds no replacement, so the environment is read once, at that
    // moment.
    static IniStore standard(default_folder());
    return standard;
}

// The store is not owned and must outlive its use here; nullptr brings the standard store back.
void set_store(Store* s) { g_store = s; }

std::string get_setting(const std::string& application, const std::string& section, const std::string& key,
                        const std::string& default_value) {
    // The default applies only when nothing is found: a value stored as empty text is returned
    // empty.
    return store().find(application, section, key).value_or(default_value);
}

Status save_setting(const std::string& application, const std::string& section, const std::string& key,
                    const std::string& value) {
    return store().save(application, section, key, value);
}

Status delete_setting(const std::string& application, const std::string& section, const std::string& key) {
    return store().remove(application, section, key);
}

}  // namespace tessaly::settings
