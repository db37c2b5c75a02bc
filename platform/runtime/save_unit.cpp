#include "platform/runtime/save_unit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

#include "platform/runtime/atomic_file.h"
#include "platform/runtime/errors.h"

namespace tessaly::rt {

namespace {

// ---- The intent file ---------------------------------------------------------------
// ".~tsy.~unit.<pid>.<n>" in the folder of the unit's first file:
//
//     TESSALY SAVE UNIT 1
//     <number of files>
//     then for each file, in the order of its rename, four lines:
//     <device>:<inode> of the temporary (what the target holds once renamed),
//         or "removed" for a file the unit removes
//     the temporary (empty for a removal)
//     the old file kept for going back (empty: the target was not there)
//     the target
//     end
//
// A path in the intent file's own folder is given by its bare name, so that a
// program folder that was moved since is still settled; any other in full.

constexpr std::string_view intent_header = "TESSALY SAVE UNIT 1";
constexpr std::string_view intent_stem = "~unit";

// The temporaries' prefix, then the stem no data file's name starts with.
bool is_intent_name(std::string_view name) {
    return detail::is_temporary_name(name) && name.starts_with(".~tsy.~unit.");
}

std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder == "/" ? "/" + name : folder + "/" + name;
}

std::string bare(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Entry {
    std::string identity;  // "<device>:<inode>" of the new file, or removal_identity
    std::string temp;
    std::string old;       // empty: there was no target before
    std::string target;
};

constexpr std::string_view removal_identity = "removed";

bool is_removal(const Entry& e) { return e.identity == removal_identity; }

std::string identity_of(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return {};
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string relative_to(const std::string& folder, const std::string& path) {
    return detail::parent_of(path) == folder ? bare(path) : path;
}

std::string to_bytes(const std::vector<Entry>& entries, const std::string& folder) {
    std::string out = std::string(intent_header) + "\n" + std::to_string(entries.size()) + "\n";
    for (const Entry& e : entries) {
        out += e.identity + "\n" + relative_to(folder, e.temp) + "\n" +
               (e.old.empty() ? std::string() : relative_to(folder, e.old)) + "\n" + relative_to(folder, e.target) +
               "\n";
    }
    return out + "end\n";
}

// None when the file is not a whole intent file: it was then cut short
// before its sync, which comes before any rename.
std::optional<std::vector<Entry>> parse(const std::string& bytes, const std::string& folder) {
    size_t at = 0;
    bool ok = true;
    const auto line = [&]() -> std::string {
        const size_t end = bytes.find('\n', at);
        if (end == std::string::npos) {
            ok = false;
            return {};
        }
        std::string l = bytes.substr(at, end - at);
        at = end + 1;
        return l;
    };
    const auto path = [&](const std::string& l) { return l.empty() || l.find('/') != std::string::npos ? l : join(folder, l); };
    if (line() != intent_header || !ok) return std::nullopt;
    const std::string count = line();
    if (!ok || count.empty() || count.size() > 6 || count.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::vector<Entry> entries(std::stoul(count));
    for (Entry& e : entries) {
        e.identity = line();
        e.temp = path(line());
        e.old = path(line());
        e.target = path(line());
        if (!ok || e.identity.empty() || e.target.empty() || e.temp.empty() != is_removal(e)) return std::nullopt;
        if (is_removal(e) && e.old.empty()) return std::nullopt;
    }
    if (line() != "end" || !ok || at != bytes.size()) return std::nullopt;
    return entries;
}

std::optional<std::string> read_all(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        if (bytes.size() > (1u << 20)) break;  // no intent file is this long
    }
    ::close(fd);
    return bytes;
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// Each step that changes the folder passes the kill seam first, as the
// writers' renames and removes do.
bool renamed(const std::string& from, const std::string& to) {
    detail::count_replace();
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    detail::note_in_listings(from, false);
    detail::note_in_listings(to, true);
    return true;
}
bool removed(const std::string& path) {
    detail::count_replace();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    detail::note_in_listings(path, false);
    return true;
}

std::vector<std::string> folders_of(const std::vector<Entry>& entries);

// The scope that takes the drops of the units committed while it lives.
DropsInBackground*& drops_scope() {
    static thread_local DropsInBackground* scope = nullptr;
    return scope;
}

// Removes every path, side by side: each frees a file's blocks, which on
// some disks waits on the device.
void unlink_all(const std::vector<std::string>& paths) {
    detail::side_by_side(paths.size(), [&](size_t i) { ::unlink(paths[i].c_str()); });
}

// The paths whose removal passed the kill seam, each in turn, and were
// noted gone from the listings; a seam that ends the work (throws) leaves
// the rest, and what it threw in `ended`.
std::vector<std::string> counted_removals(const std::vector<const std::string*>& paths, std::exception_ptr& ended) {
    std::vector<std::string> taken;
    taken.reserve(paths.size());
    try {
        for (const std::string* p : paths) {
            detail::count_replace();
            taken.push_back(*p);
        }
    } catch (...) {
        ended = std::current_exception();
    }
    for (const std::string& p : taken) detail::note_in_listings(p, false);
    return taken;
}

// The old files kept for going back, those still there when `present_only`.
std::vector<const std::string*> olds_of(const std::vector<Entry>& entries, bool present_only) {
    std::vector<const std::string*> olds;
    for (const Entry& e : entries)
        if (!e.old.empty() && (!present_only || exists(e.old))) olds.push_back(&e.old);
    return olds;
}

// After the renames are durable: the kept old files go, and then the
// intent file (once they are all gone, so that a kill between leaves the
// recovery a record of what is left). Inside a DropsInBackground scope this
// happens on a thread of the scope's while the caller goes on; a kill in the
// meantime leaves the recovery a unit it finishes, as a kill here would.
void drop_kept(const std::vector<Entry>& entries, const std::string& intent) {
    std::vector<const std::string*> paths = olds_of(entries, false);
    paths.push_back(&intent);
    std::exception_ptr ended;
    std::vector<std::string> taken = counted_removals(paths, ended);
    const bool with_intent = !ended;
    if (with_intent) taken.pop_back();
    const auto drop = [olds = std::move(taken), last = with_intent ? intent : std::string()] {
        unlink_all(olds);
        if (!last.empty()) ::unlink(last.c_str());
    };
    if (ended) {
        drop();
        std::rethrow_exception(ended);
    }
    if (DropsInBackground* scope = drops_scope(); scope && scope->take(drop)) return;
    drop();
}

void sync_folders_of(const std::vector<Entry>& entries) {
    for (const std::string& f : folders_of(entries)) detail::sync_folder(f);
}

enum class Settled { Nothing, Finished, RolledBack, Stuck };

// Brings the files of one unit to all new (every temporary still there
// renamed, in order) or, when a temporary is gone while its target was never
// replaced, back to all old; then drops the old files and the intent file.
// Safe to repeat after a kill in the middle: each step leaves a state from
// which the same decision is taken again.
// `back`: put every file back even where the unit could be finished (the
// writing process saw one of its steps fail).
Settled settle(const std::vector<Entry>& entries, const std::string& intent, bool back = false) {
    // A removal is done once its target is gone, and can always go forward.
    const auto is_new = [](const Entry& e) {
        return is_removal(e) ? !exists(e.target) : identity_of(e.target) == e.identity;
    };
    const bool forward = !back && std::all_of(entries.begin(), entries.end(),
                                     [&](const Entry& e) { return is_removal(e) || exists(e.temp) || is_new(e); });
    bool changed = false;
    if (forward) {
        for (const Entry& e : entries) {
            if (is_removal(e)) {
                if (!exists(e.target)) continue;
                if (!removed(e.target)) return Settled::Stuck;
                changed = true;
                continue;
            }
            if (!exists(e.temp)) continue;
            if (!renamed(e.temp, e.target)) return Settled::Stuck;
            changed = true;
        }
    } else {
        // Every replaced target must have its old file before any is touched.
        for (const Entry& e : entries)
            if (is_new(e) && !e.old.empty() && !exists(e.old)) return Settled::Stuck;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (!is_new(*it)) continue;
            if (!(it->old.empty() ? removed(it->target) : renamed(it->old, it->target))) return Settled::Stuck;
            changed = true;
        }
        for (const Entry& e : entries)
            if (!e.temp.empty() && exists(e.temp) && !removed(e.temp)) return Settled::Stuck;
    }
    // The folders now hold the settled files for good; only then may the
    // record of how to go back go.
    if (changed) sync_folders_of(entries);
    std::exception_ptr ended;
    unlink_all(counted_removals(olds_of(entries, true), ended));
    if (ended) std::rethrow_exception(ended);
    if (!removed(intent)) return Settled::Stuck;
    if (!changed) return Settled::Nothing;
    return forward ? Settled::Finished : Settled::RolledBack;
}

// The old target kept beside it for going back: a second link, or a copy
// where the folder takes none. Empty when there is no target. Throws the
// runtime's error when neither can be made.
std::string keep_old(const std::string& target) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) return {};
    const std::string folder = detail::parent_of(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string old = join(folder, detail::new_temporary_name("~old." + bare(target)));
        if (::link(target.c_str(), old.c_str()) == 0) return old;
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV)
            throw RuntimeError(detail::error_for_errno(errno, err::path_file_access), target);
        const std::optional<std::string> bytes = read_all(target);
        if (!bytes) throw RuntimeError(detail::error_for_errno(errno, err::path_file_access), target);
        const int fd = ::open(old.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw RuntimeError(detail::error_for_errno(errno, err::path_file_access), target);
        }
        int e = detail::write_fully(fd, *bytes);
        if (!e && detail::counted_fsync(fd) != 0) e = detail::error_for_errno(errno, err::device_io);
        ::close(fd);
        if (e) {
            ::unlink(old.c_str());
            throw RuntimeError(e, target);
        }
        return old;
    }
    throw RuntimeError(err::path_file_access, target);
}

// Writes the intent file and starts its write-back; returns its path, with
// `fd` left open for the unit's sync phase.
std::string write_intent(const std::vector<Entry>& entries, int& fd) {
    const std::string folder = detail::parent_of(entries.front().target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = join(folder, detail::new_temporary_name(intent_stem));
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw RuntimeError(detail::error_for_errno(errno, err::path_file_access), entries.front().target);
        }
        if (const int e = detail::write_fully(fd, to_bytes(entries, folder))) {
            ::close(fd);
            fd = -1;
            ::unlink(path.c_str());
            throw RuntimeError(e, entries.front().target);
        }
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        return path;
    }
    throw RuntimeError(err::path_file_access, entries.front().target);
}

// The folders of the unit's targets, each once, in the order first met.
std::vector<std::string> folders_of(const std::vector<Entry>& entries) {
    std::vector<std::string> folders;
    for (const Entry& e : entries) {
        const std::string f = detail::parent_of(e.target);
        if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
    }
    return folders;
}

// Descriptors that close themselves.
struct OpenFds {
    std::vector<int> fds;
    ~OpenFds() {
        for (const int fd : fds)
            if (fd >= 0) ::close(fd);
    }
};

}  // namespace

namespace detail {

std::vector<std::string> names_held_by_intents(const std::string& folder) {
    std::vector<std::string> held;
    for (const std::string& n : names_in(folder)) {
        if (!is_intent_name(n)) continue;
        const std::optional<std::string> bytes = read_all(join(folder, n));
        const auto entries = bytes ? parse(*bytes, folder) : std::nullopt;
        if (!entries) continue;  // cut short: nothing was renamed, it may go with the temporaries
        held.push_back(n);
        for (const Entry& e : *entries) {
            for (const std::string* p : {&e.temp, &e.old})
                if (!p->empty() && parent_of(*p) == folder) held.push_back(bare(*p));
        }
    }
    return held;
}

}  // namespace detail

InterruptedUnits recover_interrupted_units(const std::string& folder) {
    InterruptedUnits result;
    const std::string dir = detail::locate(folder);
    for (const std::string& n : names_in(dir)) {
        if (!is_intent_name(n) || !detail::temporary_owner_gone(n)) continue;
        const std::string intent = join(dir, n);
        const std::optional<std::string> bytes = read_all(intent);
        if (!bytes) {
            ++result.stuck;
            continue;
        }
        const auto entries = parse(*bytes, dir);
        if (!entries) {
            // Cut short before its sync: no rename had begun, and the
            // temporaries go with the stale ones.
            removed(intent);
            continue;
        }
        switch (settle(*entries, intent)) {
            case Settled::Nothing: break;
            case Settled::Finished: ++result.finished; break;
            case Settled::RolledBack: ++result.rolled_back; break;
            case Settled::Stuck: ++result.stuck; break;
        }
    }
    return result;
}

SaveUnit::~SaveUnit() { discard(); }

TextWriter& SaveUnit::add(TextWriter writer) {
    if (done_) throw RuntimeError(err::bad_file_name, writer.path());
    writers_.push_back(std::make_unique<TextWriter>(std::move(writer)));
    return *writers_.back();
}

void SaveUnit::add(const std::string& path, std::string_view bytes, Durability durability) {
    add(TextWriter(path, OpenMode::Output, durability)).write_bytes(bytes);
}

void SaveUnit::remove(const std::string& path) {
    if (done_) throw RuntimeError(err::bad_file_name, path);
    removals_.push_back(path);
}

void SaveUnit::commit() {
    if (done_) return;
    done_ = true;
    // Only files that are there are removed with the unit.
    std::erase_if(removals_, [](const std::string& p) { return !exists(p); });
    if (writers_.empty() && removals_.size() == 1) {
        if (!removed(removals_.front())) throw RuntimeError(detail::error_for_errno(errno, err::path_file_access), removals_.front());
        detail::sync_folder(detail::parent_of(removals_.front()));
        removals_.clear();
        return;
    }
    // Several files wait on the disk together, in the unit's sync phase.
    const bool together = writers_.size() + removals_.size() > 1;
    try {
        for (auto& w : writers_) w->prepare_close(together);
    } catch (...) {
        // Nothing is renamed yet: every target still holds its old bytes.
        writers_.clear();
        throw;
    }
    if (together) {
        publish_journaled();
        return;
    }
    // One file alone is replaced by one rename: nothing to journal.
    for (auto& w : writers_) detail::sync_folder(detail::parent_of(w->publish_close(false)));
    writers_.clear();
}

void SaveUnit::publish_journaled() {
    std::vector<Entry> entries;
    std::string intent;
    int intent_fd = -1;
    try {
        for (auto& w : writers_) {
            if (w->target_path().find('\n') != std::string::npos)
                throw RuntimeError(err::bad_file_name, w->target_path());
            entries.push_back(Entry{identity_of(w->temporary_path()), w->temporary_path(), {}, w->target_path()});
            entries.back().old = keep_old(w->target_path());
        }
        for (const std::string& path : removals_) {
            if (path.find('\n') != std::string::npos) throw RuntimeError(err::bad_file_name, path);
            entries.push_back(Entry{std::string(removal_identity), {}, {}, path});
            entries.back().old = keep_old(path);
            if (entries.back().old.empty()) entries.pop_back();  // gone meanwhile
        }
        if (entries.empty()) {
            writers_.clear();
            return;
        }
        intent = write_intent(entries, intent_fd);
        // The sync phase: the temporaries, the intent file and the folders
        // that list them and the old files are on the disk for good before
        // the first rename. Each is synced by itself, in one phase, so a
        // failed write-back elsewhere on the disk never fails this save.
        OpenFds folders;
        for (const std::string& f : folders_of(entries))
            folders.fds.push_back(::open(f.empty() ? "." : f.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        std::vector<int> fds;
        for (auto& w : writers_)
            if (const int fd = w->pending_sync_fd(); fd >= 0) fds.push_back(fd);
        const size_t files = fds.size();
        fds.push_back(intent_fd);
        for (const int fd : folders.fds)
            if (fd >= 0) fds.push_back(fd);
        const std::vector<int> synced = detail::sync_together(fds);
        size_t k = 0;
        for (auto& w : writers_)
            if (w->pending_sync_fd() >= 0) w->finish_sync(synced[k++]);
        int e = synced[files] != 0 ? detail::error_for_errno(synced[files], err::device_io) : 0;
        if (::close(intent_fd) != 0 && !e) e = detail::error_for_errno(errno, err::device_io);
        intent_fd = -1;
        if (e) throw RuntimeError(e, entries.front().target);
    } catch (...) {
        if (intent_fd >= 0) ::close(intent_fd);
        for (const Entry& e : entries)
            if (!e.old.empty()) ::unlink(e.old.c_str());
        if (!intent.empty()) ::unlink(intent.c_str());
        writers_.clear();
        throw;
    }
    try {
        for (auto& w : writers_) w->publish_close(false);
        for (const Entry& e : entries)
            if (is_removal(e) && !removed(e.target))
                throw RuntimeError(detail::error_for_errno(errno, err::path_file_access), e.target);
    } catch (...) {
        // Puts back what was renamed; should that fail too, the intent file
        // stays and the next opening of the folder does it.
        writers_.clear();
        settle(entries, intent, true);
        throw;
    }
    writers_.clear();
    sync_folders_of(entries);
    drop_kept(entries, intent);
}

DropsInBackground::DropsInBackground() : outer_(drops_scope()) { drops_scope() = this; }

DropsInBackground::~DropsInBackground() {
    for (std::thread& t : drops_) t.join();
    drops_scope() = outer_;
}

// Off the user-interface thread (README.md, "Threads"): a drop unlinks the
// paths it was given and nothing else.
bool DropsInBackground::take(const std::function<void()>& drop) {
    try {
        drops_.emplace_back(drop);
        return true;
    } catch (const std::exception&) {
        // No thread (or no room for one) to be had: the caller drops them
        // itself, and the unit that is in place is not reported as failed.
        return false;
    }
}

void SaveUnit::discard() {
    done_ = true;
    removals_.clear();
    for (auto& w : writers_) w->discard();
    writers_.clear();
}

}  // namespace tessaly::rt
