#include "platform/runtime/files.h"

#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/runtime/atomic_file.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/textfile.h"

namespace tessaly::rt {

namespace {

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = fold(c);
    return out;
}

bool stat_path(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

// Another program (a PDF viewer, an office program) holds a lock on the file:
// the old runtime could not delete such a file either.
bool locked_by_another(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    bool locked = ::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK;
    if (!locked) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::flock(fd, LOCK_UN);
        } else {
            locked = errno == EWOULDBLOCK;
        }
    }
    ::close(fd);
    return locked;
}

bool is_dir(const std::string& path) {
    struct stat st;
    return stat_path(path, st) && S_ISDIR(st.st_mode);
}

bool is_file(const std::string& path) {
    struct stat st;
    return stat_path(path, st) && !S_ISDIR(st.st_mode);
}

bool is_entry(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

struct DirEntry {
    std::string name;
    unsigned char type;  // d_type: DT_UNKNOWN where the file system does not say
    bool operator<(const DirEntry& other) const { return name < other.name; }
};

std::vector<DirEntry> dir_entries(const std::string& folder) {
    std::vector<DirEntry> entries;
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return entries;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        entries.push_back({std::move(n), e->d_type});
    }
    ::closedir(d);
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> entry_names(const std::string& folder) {
    std::vector<std::string> names;
    for (DirEntry& e : dir_entries(folder)) names.push_back(std::move(e.name));
    return names;
}

bool wildcard(std::string_view name, std::string_view pat) {
    std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || fold(pat[p]) == fold(name[n]))) {
            ++n;
            ++p;
        } else if (p < pat.size() && pat[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

// resolve() of a name not there as given (below, with the job's listings).
std::string resolve_absent(const std::string& folder, std::string_view name, std::string exact);

}  // namespace

// ---- detail ------------------------------------------------------------------

namespace detail {

std::pair<std::string, std::string> split_last(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {std::string(), path};
    if (slash == 0) return {"/", path.substr(1)};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

int error_for_errno(int e, int missing) {
    switch (e) {
    case ENOENT: return missing;
    case ENOTDIR: return err::path_not_found;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return err::permission_denied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return err::disk_full;
    case EIO: return err::device_io;
    case EEXIST: return err::file_already_exists;
    default: return err::path_file_access;
    }
}

namespace {

// locate() of a path already looked at and not there as given.
std::string locate_missing(const std::string& path) {
    auto [parent, name] = split_last(path);
    if (name.empty() || name == "." || name == "..") return path;
    std::string located_parent = parent.empty() ? parent : locate(parent);
    // In the folder as given, the name was just looked for as given.
    if (located_parent == parent) return resolve_absent(parent, name, join(parent, name));
    return resolve(located_parent, name);
}

}  // namespace

std::string locate(const std::string& path) {
    if (path.empty() || is_entry(path)) return path;
    return locate_missing(path);
}

namespace {
constexpr std::string_view temp_prefix = ".~tsy.";
}

bool is_temporary_name(std::string_view name) { return name.substr(0, temp_prefix.size()) == temp_prefix; }

std::string new_temporary_name(std::string_view name) {
    static unsigned counter = 0;
    return std::string(temp_prefix) + std::string(name) + "." + std::to_string(::getpid()) + "." +
           std::to_string(++counter);
}

std::string parent_of(const std::string& path) { return split_last(path).first; }

namespace {
std::set<std::string>& open_for_writing() {
    static std::set<std::string> files;
    return files;
}
std::string registry_key(const std::string& path) {
    std::string abs = path;
    if (abs.empty() || abs[0] != '/') {
        char buf[4096];
        if (::getcwd(buf, sizeof buf)) abs = std::string(buf) + "/" + path;
    }
    return folded(abs);
}
}  // namespace

bool is_open_for_writing(const std::string& p) { return open_for_writing().count(registry_key(p)) > 0; }
void mark_open_for_writing(const std::string& p) { open_for_writing().insert(registry_key(p)); }
void unmark_open_for_writing(const std::string& p) { open_for_writing().erase(registry_key(p)); }

int write_fully(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return error_for_errno(errno, err::device_io);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

std::size_t read_some(int fd, char* into, std::size_t room, const std::string& name) {
    for (;;) {
        const ssize_t n = ::read(fd, into, room);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw RuntimeError(error_for_errno(errno, err::device_io), name);
    }
}

}  // namespace detail

using detail::parent_of;
using detail::split_last;


// ---- names and lookup ---------------------------------------------------------

std::string join(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    std::size_t skip = 0;
    while (skip < name.size() && name[skip] == '/') ++skip;
    out += name.substr(skip);
    return out;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

namespace {

EntryType type_of(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return EntryType::Link;
    return S_ISDIR(st.st_mode) ? EntryType::Folder : EntryType::File;
}

// ---- a job's listings ----------------------------------------------------------

// One folder as a job listed it: each name folded to one case, with the
// spellings the folder holds of it in name order.
using FolderNames = std::unordered_map<std::string, std::set<std::string>>;

struct Listings {
    std::mutex mutex;
    int jobs = 0;  // JobListings alive
    // By the folder's device and inode: one folder reached by two paths is
    // one listing.
    std::map<std::pair<dev_t, ino_t>, FolderNames> folders;
    // The identity of each folder path the job has looked in: a job looks
    // in the same few folders for every name. Forgotten whenever this
    // program makes, removes or renames an entry that may be a folder.
    std::unordered_map<std::string, std::pair<dev_t, ino_t>> ids;
};

Listings& listings() {
    static Listings l;
    return l;
}

std::atomic<long> folder_passes{0};

// With the listings' mutex held.
bool folder_identity(Listings& l, const std::string& folder, std::pair<dev_t, ino_t>& id) {
    if (const auto known = l.ids.find(folder); known != l.ids.end()) {
        id = known->second;
        return true;
    }
    struct stat st;
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    id = {st.st_dev, st.st_ino};
    l.ids.emplace(folder, id);
    return true;
}

void forget_folder_identities() {
    Listings& l = listings();
    std::lock_guard<std::mutex> hold(l.mutex);
    l.ids.clear();
}

// The spelling of `name` in the job's listing of `folder` (listed now when
// the job has not listed it yet): the first in name order, empty when the
// folder has none. Nothing when no job is listing, or the folder cannot be
// read.
std::optional<std::string> listed_spelling(const std::string& folder, std::string_view name) {
    Listings& l = listings();
    std::lock_guard<std::mutex> hold(l.mutex);
    if (l.jobs == 0) return std::nullopt;
    std::pair<dev_t, ino_t> id;
    if (!folder_identity(l, folder, id)) return std::nullopt;
    auto at = l.folders.find(id);
    if (at == l.folders.end()) {
        DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!d) return std::nullopt;
        ++folder_passes;
        FolderNames names;
        while (const dirent* e = ::readdir(d)) {
            const std::string_view n = e->d_name;
            if (n == "." || n == ".." || detail::is_temporary_name(n)) continue;
            names[folded(n)].emplace(n);
        }
        ::closedir(d);
        at = l.folders.emplace(id, std::move(names)).first;
    }
    const auto spellings = at->second.find(folded(name));
    if (spellings == at->second.end() || spellings->second.empty()) return std::string();
    return *spellings->second.begin();
}

// resolve(); `looked` is filled, and `hit` set, when the name is there as
// given.
// resolve() of a name known not to be there as given (`exact`, its path).
std::string resolve_absent(const std::string& folder, std::string_view name, std::string exact) {
    if (const std::optional<std::string> listed = listed_spelling(folder, name))
        return listed->empty() ? exact : join(folder, *listed);
    // Most names looked up this way are not there at all (a file a save is
    // about to create): one pass over the folder, keeping only the first
    // match in name order, as a sorted listing would give it.
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return exact;
    ++folder_passes;
    std::string found;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view n = e->d_name;
        if (n == "." || n == ".." || !same_name(n, name) || detail::is_temporary_name(n)) continue;
        if (found.empty() || n < found) found = n;
    }
    ::closedir(d);
    return found.empty() ? exact : join(folder, found);
}

std::string resolve_looked(const std::string& folder, std::string_view name, struct stat& looked, bool& hit) {
    std::string exact = join(folder, name);
    hit = false;
    if (name.empty()) return exact;
    if (::lstat(exact.c_str(), &looked) == 0) {
        hit = true;
        return exact;
    }
    return resolve_absent(folder, name, std::move(exact));
}

}  // namespace

JobListings::JobListings() {
    Listings& l = listings();
    std::lock_guard<std::mutex> hold(l.mutex);
    ++l.jobs;
}

JobListings::~JobListings() {
    Listings& l = listings();
    std::lock_guard<std::mutex> hold(l.mutex);
    if (--l.jobs == 0) {
        l.folders.clear();
        l.ids.clear();
    }
}

long folder_passes_so_far() { return folder_passes.load(); }

void detail::note_in_listings(const std::string& path, bool present) {
    Listings& l = listings();
    std::lock_guard<std::mutex> hold(l.mutex);
    if (l.jobs == 0 || l.folders.empty()) return;
    const auto [folder, name] = split_last(path);
    if (name.empty() || name == "." || name == ".." || is_temporary_name(name)) return;
    std::pair<dev_t, ino_t> id;
    if (!folder_identity(l, folder, id)) return;
    const auto at = l.folders.find(id);
    if (at == l.folders.end()) return;
    const std::string key = folded(name);
    if (present) {
        at->second[key].insert(name);
        return;
    }
    const auto spellings = at->second.find(key);
    if (spellings == at->second.end()) return;
    spellings->second.erase(name);
    if (spellings->second.empty()) at->second.erase(spellings);
}

std::string resolve(const std::string& folder, std::string_view name) {
    struct stat st;
    bool hit = false;
    return resolve_looked(folder, name, st, hit);
}

EntryType entry_type(const std::string& path) {
    struct stat st;
    if (!path.empty() && ::lstat(path.c_str(), &st) == 0) return type_of(st);
    // Not there as given: found, if at all, in another case.
    const std::string located = path.empty() ? path : detail::locate_missing(path);
    if (located == path) return EntryType::Missing;
    return ::lstat(located.c_str(), &st) == 0 ? type_of(st) : EntryType::Missing;
}

EntryLook look_at(const std::string& path) {
    struct stat st;
    if (path.empty()) return {};
    if (::lstat(path.c_str(), &st) != 0) {
        const std::string located = detail::locate_missing(path);
        if (located == path || ::lstat(located.c_str(), &st) != 0) return {};
    }
    EntryLook look;
    look.type = type_of(st);
    look.special = S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode);
    if (look.type == EntryType::File) look.size = static_cast<std::int64_t>(st.st_size);
    return look;
}

std::string resolve(const std::string& folder, std::string_view name, EntryType& type) {
    struct stat st;
    bool hit = false;
    const std::string path = resolve_looked(folder, name, st, hit);
    // A name found in another case, or not at all, is looked up again as
    // entry_type() looks it up.
    type = hit ? type_of(st) : entry_type(path);
    return path;
}

const std::string* spelling_in(const std::vector<std::string>& listing, std::string_view name) {
    // As resolve(): the name's own spelling when the folder has it, else
    // the first in name order that differs only in case.
    const std::string* found = nullptr;
    for (const std::string& n : listing) {
        if (n == name) return &n;
        if (same_name(n, name) && (!found || n < *found)) found = &n;
    }
    return found;
}

std::string resolve_path(const std::string& base, std::string_view relative) {
    if (!relative.empty() && (relative[0] == '/' || relative[0] == '\\'))
        throw RuntimeError(err::path_file_access, std::string(relative));
    if (relative.size() >= 2 && relative[1] == ':') throw RuntimeError(err::path_file_access, std::string(relative));
    std::string cur = base;
    std::size_t i = 0;
    while (i <= relative.size()) {
        std::size_t j = relative.find_first_of("/\\", i);
        if (j == std::string_view::npos) j = relative.size();
        std::string_view step = relative.substr(i, j - i);
        if (step == "..") throw RuntimeError(err::path_file_access, std::string(relative));
        if (!step.empty() && step != ".") cur = resolve(cur, step);
        i = j + 1;
    }
    return cur;
}

bool is_plain_data_name(std::string_view name) {
    if (name.empty()) return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    return true;
}

bool is_plain_folder_name(std::string_view name) { return name != "." && is_plain_data_name(name); }

bool is_symbolic_link(const std::string& path) {
    struct stat st;
    return ::lstat(detail::locate(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool is_special_file(const std::string& path) {
    struct stat st;
    if (::lstat(detail::locate(path).c_str(), &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode);
}

const std::string& checked_data_name(const std::string& name) {
    if (!is_plain_data_name(name)) throw RuntimeError(err::path_file_access, name);
    return name;
}

// ---- queries -------------------------------------------------------------------

namespace {

// `is_wanted` of what `path` names, looked up as locate() looks it up: an
// entry there as given is what locate() gives unchanged, and its own look
// answers unless it is a link, which is judged by what it leads to.
bool is_kind(const std::string& path, bool (*is_wanted)(const std::string&), bool dir) {
    struct stat st;
    if (path.empty()) return is_wanted(path);
    if (::lstat(path.c_str(), &st) != 0) return is_wanted(detail::locate_missing(path));
    if (S_ISLNK(st.st_mode)) return is_wanted(path);
    return S_ISDIR(st.st_mode) == dir;
}

}  // namespace

bool exists_file(const std::string& path) { return is_kind(path, is_file, false); }
bool exists_dir(const std::string& path) { return is_kind(path, is_dir, true); }
bool exists_entry(const std::string& path) { return is_entry(detail::locate(path)); }

std::int64_t file_length(const std::string& path) {
    std::string p = detail::locate(path);
    struct stat st;
    if (!stat_path(p, st)) throw RuntimeError(err::file_not_found, path);
    if (S_ISDIR(st.st_mode)) throw RuntimeError(err::file_not_found, path);
    return static_cast<std::int64_t>(st.st_size);
}

namespace {
std::function<std::int64_t(const std::string&)>& free_bytes_seam() {
    static std::function<std::int64_t(const std::string&)> seam;
    return seam;
}
}  // namespace

void set_free_bytes_for_tests(std::function<std::int64_t(const std::string& path)> free) {
    free_bytes_seam() = std::move(free);
}

std::int64_t free_bytes(const std::string& path) {
    if (path.empty()) return -1;
    if (free_bytes_seam()) return free_bytes_seam()(path);
    struct statvfs vfs;
    if (::statvfs(detail::locate(path).c_str(), &vfs) != 0) return -1;
    return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

// ---- changes -------------------------------------------------------------------

namespace {

// Fails with the number the old runtime gave for a missing file in `path`: 76
// when its folder is missing, 53 otherwise.
[[noreturn]] void throw_missing(const std::string& path) {
    std::string parent = parent_of(path);
    if (!parent.empty() && !is_dir(parent)) throw RuntimeError(err::path_not_found, path);
    throw RuntimeError(err::file_not_found, path);
}

}  // namespace

namespace {

// The two ends of a copy, located and judged as copy_file promises.
struct CopyEnds {
    std::string source;
    std::string target;
    // The target's own entry (not what a link leads to), when there is one.
    bool target_there = false;
    struct stat target_entry {};
};

CopyEnds copy_ends(const std::string& source, const std::string& target) {
    // Each path is looked at once where it is there as given (the source
    // mostly is, the target mostly is not): a copy of a whole folder pays
    // for every look again per file.
    CopyEnds ends{source, target};
    struct stat st;
    if (source.empty() || ::lstat(source.c_str(), &st) != 0) {
        ends.source = detail::locate_missing(source);
        if (!stat_path(ends.source, st)) throw_missing(ends.source);
    } else if (S_ISLNK(st.st_mode) && !stat_path(ends.source, st)) {
        throw_missing(ends.source);
    }
    if (S_ISDIR(st.st_mode)) throw RuntimeError(err::path_file_access, source);
    if (target.empty() || ::lstat(target.c_str(), &ends.target_entry) != 0) {
        ends.target = detail::locate_missing(target);
        ends.target_there = ends.target != target && ::lstat(ends.target.c_str(), &ends.target_entry) == 0;
    } else {
        ends.target_there = true;
    }
    const mode_t mode = ends.target_entry.st_mode;
    if (ends.target_there && (S_ISDIR(mode) || (S_ISLNK(mode) && is_dir(ends.target))))
        throw RuntimeError(err::path_file_access, target);
    if (detail::is_open_for_writing(ends.source) || detail::is_open_for_writing(ends.target))
        throw RuntimeError(err::permission_denied, target);
    return ends;
}

int open_source(const CopyEnds& ends, const std::string& source) {
    const int in = ::open(ends.source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw RuntimeError(detail::error_for_errno(errno, err::file_not_found), source);
    return in;
}

void copy_located(const CopyEnds& ends, const std::string& source, const std::string& target,
                  Durability durability) {
    const int in = open_source(ends, source);
    try {
        detail::AtomicFile out(ends.target, durability);
        char buf[65536];
        while (const std::size_t n = detail::read_some(in, buf, sizeof buf, source))
            if (int e = out.write(std::string_view(buf, n))) throw RuntimeError(e, target);
        out.commit();
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}

// The working copy is written into the old one's storage, moved behind a
// temporary name meanwhile so that its own name never shows a part-written
// file. Freeing a file's blocks and finding new ones costs more than writing
// the bytes where some filesystems discard every freed block at once. False
// when the old copy is not one this program can take for it (a link, a file
// of several names, a read-only one): then it is replaced the ordinary way.
bool write_over_working_copy(const CopyEnds& ends, const std::string& source, const std::string& target) {
    const struct stat& old = ends.target_entry;
    if (!ends.target_there || !S_ISREG(old.st_mode) || old.st_nlink != 1 || !(old.st_mode & S_IWUSR)) return false;
    const auto [folder, name] = split_last(ends.target);
    std::string temp;
    for (int attempt = 0; attempt < 100 && temp.empty(); ++attempt) {
        std::string candidate = (folder.empty() ? std::string() : folder + "/") + detail::new_temporary_name(name);
        if (::renameat2(AT_FDCWD, ends.target.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0)
            temp = std::move(candidate);
        else if (errno != EEXIST)
            return false;
    }
    if (temp.empty()) return false;
    detail::count_replace();
    detail::note_in_listings(ends.target, false);
    int error = 0;
    const int out = ::open(temp.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat now;
    if (out < 0 || ::fstat(out, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino ||
        now.st_nlink != 1) {
        // Not the file that was judged: it goes back under its name untouched.
        if (out >= 0) ::close(out);
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, ends.target.c_str(), RENAME_NOREPLACE) == 0) {
            detail::note_in_listings(ends.target, true);
            return false;
        }
        throw RuntimeError(err::path_file_access, target);
    }
    int in = -1;
    try {
        in = open_source(ends, source);
        char buf[65536];
        off_t written = 0;
        while (const std::size_t n = detail::read_some(in, buf, sizeof buf, source)) {
            if (detail::injected_write_failure()) {
                error = err::disk_full;
                break;
            }
            if ((error = detail::write_fully(out, std::string_view(buf, n))) != 0) break;
            written += static_cast<off_t>(n);
        }
        if (!error && ::ftruncate(out, written) != 0) error = detail::error_for_errno(errno, err::device_io);
    } catch (...) {
        if (in >= 0) ::close(in);
        ::close(out);
        ::unlink(temp.c_str());
        throw;
    }
    ::close(in);
    if (::close(out) != 0 && !error) error = detail::error_for_errno(errno, err::device_io);
    if (!error && ::rename(temp.c_str(), ends.target.c_str()) != 0)
        error = detail::error_for_errno(errno, err::path_file_access);
    if (error) {
        ::unlink(temp.c_str());
        throw RuntimeError(error, target);
    }
    detail::note_in_listings(ends.target, true);
    return true;
}

}  // namespace

void copy_file(const std::string& source, const std::string& target, Durability durability) {
    copy_located(copy_ends(source, target), source, target, durability);
}

void copy_working_copy(const std::string& source, const std::string& target) {
    const CopyEnds ends = copy_ends(source, target);
    if (!write_over_working_copy(ends, source, target)) copy_located(ends, source, target, Durability::Staged);
}

void remove_file(const std::string& path) {
    // The look that finds the file is the one that judges it.
    struct stat st;
    std::string p = path;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        p = path.empty() ? path : detail::locate_missing(path);
        if (::lstat(p.c_str(), &st) != 0) throw_missing(p);
    }
    if (S_ISDIR(st.st_mode)) throw RuntimeError(err::path_file_access, path);
    if (detail::is_open_for_writing(p)) throw RuntimeError(err::path_file_access, path);
    if (locked_by_another(p)) throw RuntimeError(err::file_already_open, path);
    detail::count_replace();
    if (::unlink(p.c_str()) != 0) throw RuntimeError(detail::error_for_errno(errno, err::file_not_found), path);
    detail::note_in_listings(p, false);
}

bool locked_by_another_program(const std::string& path) { return locked_by_another(detail::locate(path)); }

void remove_files(const std::string& folder, std::string_view pattern) {
    const std::string dir = detail::locate(folder);
    if (!folder.empty() && !is_dir(dir)) throw RuntimeError(err::path_not_found, folder);
    std::vector<std::string> names = list(dir, pattern, EntryKind::Files);
    if (names.empty()) throw RuntimeError(err::file_not_found, join(folder, pattern));
    for (const std::string& n : names) remove_file(join(dir, n));
}

void rename(const std::string& from, const std::string& to) {
    forget_files_read();
    const std::string src = detail::locate(from);
    if (!is_entry(src)) throw_missing(src);
    const std::string dst = detail::locate(to);
    std::string dst_parent = parent_of(dst);
    if (!dst_parent.empty() && !is_dir(dst_parent)) throw RuntimeError(err::path_not_found, to);
    if (is_entry(dst)) {
        struct stat a, b;
        bool same = ::lstat(src.c_str(), &a) == 0 && ::lstat(dst.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
                    a.st_ino == b.st_ino;
        if (!same) throw RuntimeError(err::file_already_exists, to);
    }
    if (detail::is_open_for_writing(src)) throw RuntimeError(err::path_file_access, from);
    // A change of case only: the new spelling is the one given.
    const std::string final_target = is_entry(dst) ? join(dst_parent, split_last(to).second) : dst;
    if (::rename(src.c_str(), final_target.c_str()) != 0)
        throw RuntimeError(detail::error_for_errno(errno, err::path_not_found), to);
    forget_folder_identities();
    detail::note_in_listings(src, false);
    detail::note_in_listings(final_target, true);
}

void make_dir(const std::string& path) {
    forget_files_read();
    const std::string p = detail::locate(path);
    if (is_entry(p)) throw RuntimeError(err::path_file_access, path);
    std::string parent = parent_of(p);
    if (!parent.empty() && !is_dir(parent)) throw RuntimeError(err::path_not_found, path);
    if (::mkdir(p.c_str(), 0777) != 0) throw RuntimeError(detail::error_for_errno(errno, err::path_not_found), path);
    forget_folder_identities();
    detail::note_in_listings(p, true);
}

void remove_dir(const std::string& path) {
    forget_files_read();
    const std::string p = detail::locate(path);
    struct stat st;
    if (!stat_path(p, st)) throw RuntimeError(err::path_not_found, path);
    if (!S_ISDIR(st.st_mode)) throw RuntimeError(err::path_file_access, path);
    if (::rmdir(p.c_str()) != 0) throw RuntimeError(detail::error_for_errno(errno, err::path_not_found), path);
    forget_folder_identities();
    detail::note_in_listings(p, false);
}

bool matches_pattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*") return true;
    return wildcard(name, pattern);
}

namespace {

// The writing process of a temporary ".~tsy.<name>.<pid>.<n>"; 0 when the
// name does not say.
long temporary_owner(std::string_view name) {
    const std::size_t last = name.find_last_of('.');
    if (last == std::string_view::npos || last == 0) return 0;
    const std::size_t before = name.find_last_of('.', last - 1);
    if (before == std::string_view::npos) return 0;
    const std::string_view pid = name.substr(before + 1, last - before - 1);
    if (pid.empty() || pid.size() > 9) return 0;
    long value = 0;
    for (char c : pid) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool process_gone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

bool detail::temporary_owner_gone(std::string_view name) { return process_gone(temporary_owner(name)); }

int remove_stale_temporaries(const std::string& folder) {
    int removed = 0;
    const std::string dir = detail::locate(folder);
    const std::vector<std::string> held = detail::names_held_by_intents(dir);
    for (const std::string& n : entry_names(dir)) {
        if (!detail::is_temporary_name(n) || !process_gone(temporary_owner(n))) continue;
        if (std::find(held.begin(), held.end(), n) != held.end()) continue;
        const std::string path = join(dir, n);
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

std::vector<std::string> list(const std::string& folder, std::string_view pattern, EntryKind kind) {
    const std::string dir = detail::locate(folder);
    std::vector<std::string> out;
    for (const DirEntry& e : dir_entries(dir)) {
        const std::string& n = e.name;
        if (detail::is_temporary_name(n) || !matches_pattern(n, pattern)) continue;
        // The listing says what most entries are; a link is judged by what
        // it leads to, as is an entry the file system leaves untyped.
        const bool d = e.type == DT_DIR || ((e.type == DT_LNK || e.type == DT_UNKNOWN) && is_dir(join(dir, n)));
        if ((kind == EntryKind::Files && d) || (kind == EntryKind::Folders && !d)) continue;
        out.push_back(n);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const std::string& a, const std::string& b) { return folded(a) < folded(b); });
    return out;
}

}  // namespace tessaly::rt
