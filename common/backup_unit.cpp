/*
 * Copies a set of files into a folder as one unit and reads a backup's files only after checking
 * that they are plain files of a permitted size. copy_files_as_unit notes its target in a list
 * file in the program folder, reads every source, hands the bytes to a save unit and commits once;
 * finish_unit_copy then closes the screen or shows the failure. The list is the state that running
 * copies and later starts share: a row is appended before a copy begins and withdrawn when it
 * ends, so settle_interrupted_copies can take up rows whose process is gone.
 */
#include "common/backup_unit.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "common/data_files.h"
#include "common/folder_picker.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

namespace {

std::string last_step(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string list_path() { return rt::join(program_folder, copies_under_way_name); }

// One row of the list: the process id, a tab, the folder, as in 4711, tab, /mnt/copy.
struct Listed {
    long pid = 0;
    std::string folder;
};

// Reads leniently: a missing or unreadable list counts as empty, and a malformed row is passed
// over without hiding the rows after it.
std::vector<Listed> read_list() {
    std::vector<Listed> rows;
    std::string bytes;
    try {
        if (!rt::exists_file(list_path())) return rows;
        bytes = rt::read_whole_file(list_path());
    } catch (const rt::RuntimeError&) {
        return rows;
    }
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto tab = line.find('\t');
        // The first tab divides the row, so a folder whose own name holds a tab is still read
        // whole.
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) continue;
        Listed row;
        try {
            row.pid = std::stol(line.substr(0, tab));
        } catch (const std::exception&) {
            continue;
        }
        row.folder = line.substr(tab + 1);
        // Zero and negative ids are dropped because kill() takes them for process groups, which
        // would make process_gone answer about something else. A row with a relative folder is
        // passed over too, and falls away at the next rewrite.
        if (row.pid > 0 && !row.folder.empty() && row.folder.front() == '/') rows.push_back(row);
    }
    return rows;
}

// The list is rewritten whole and not synced: it only finds the folders a
// kill left unsettled, and each folder's own intent file is what is synced.
void write_list(const std::vector<Listed>& rows) {
    try {
        if (rows.empty()) {
            if (rt::exists_file(list_path())) rt::remove_file(list_path());
            return;
        }
        std::string bytes;
        for (const Listed& r : rows) bytes += std::to_string(r.pid) + "\t" + r.folder + "\n";
        rt::write_whole_file(list_path(), bytes, rt::Durability::Staged);
    } catch (const rt::RuntimeError&) {
        // Left as it was: the next start looks at the folders again.
    }
}

// Signal 0 delivers nothing and only asks whether the process exists. Failing with EPERM means it
// runs under another user, so only ESRCH counts as gone.
bool process_gone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Notes the copy for the next start, and takes the note back once it is done.
class CopyUnderWay {
public:
    explicit CopyUnderWay(std::string folder) : folder_(std::move(folder)) {
        // A name with a line end could not be read back; such a folder is
        // copied all the same, unlisted.
        if (folder_.find_first_of("\r\n") != std::string::npos) return;
        listed_ = true;  // a failed append may still have made the file: tidied all the same
        try {
            rt::append_to_file(list_path(), std::to_string(::getpid()) + "\t" + folder_ + "\n");
        } catch (const rt::RuntimeError&) {
            // A program folder that takes no note: the copy is still one unit.
        }
    }
    // Reads the list again because other processes may have added rows since the constructor ran.
    // This also runs when the copy failed; only a process that ends without unwinding leaves its
    // row behind.
    ~CopyUnderWay() {
        if (!listed_) return;
        std::vector<Listed> rows = read_list();
        const long me = ::getpid();
        std::erase_if(rows, [&](const Listed& r) { return r.pid == me && r.folder == folder_; });
        write_list(rows);
    }
    // A second object would withdraw the row while the first one's copy is still under way.
    CopyUnderWay(const CopyUnderWay&) = delete;
    CopyUnderWay& operator=(const CopyUnderWay&) = delete;

private:
    std::string folder_;
    bool listed_ = false;
};

}  // namespace

namespace {

std::string link_refusal(const std::string& name) {
    return "The backup's file " + name + " is a symbolic link; a restore takes only the files the backup holds itself.";
}

std::string size_refusal(const std::string& name, std::int64_t size, std::int64_t bound) {
    return "The backup's file " + name + " holds " + std::to_string(size) + " bytes, more than a file " + name +
           " can ever hold (" + std::to_string(bound) + ").";
}

// An empty result means the entry is accepted. A bound of 0 or less sets no limit; with a bound of
// 100, a file of 100 bytes passes and one of 101 is refused.
std::string entry_refusal_of(const std::string& name, const struct stat& st, std::int64_t bound) {
    if (S_ISLNK(st.st_mode)) return link_refusal(name);
    if (S_ISDIR(st.st_mode)) return "The backup's entry " + name + " is a folder, not a file.";
    if (!S_ISREG(st.st_mode)) {
        const char* kind = S_ISFIFO(st.st_mode)                           ? "a FIFO (named pipe)"
                           : S_ISSOCK(st.st_mode)                         ? "a socket"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                          : "a special file";
        return "The backup's file " + name + " is " + kind +
               ", not a plain file; a restore never opens it.";
    }
    if (bound > 0 && static_cast<std::int64_t>(st.st_size) > bound)
        return size_refusal(name, static_cast<std::int64_t>(st.st_size), bound);
    return {};
}

}  // namespace

// lstat looks at the entry itself, so a link to a plain file is still refused as a link.
std::string backup_entry_refusal(const std::string& path, std::int64_t bound) {
    const std::string name = last_step(path);
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return "The backup's file " + name + " is not there.";
    return entry_refusal_of(name, st, bound);
}

// Here a missing entry is no refusal, and neither are files, folders and links: only FIFOs,
// sockets, devices and the like give a text.
std::string special_file_refusal(const std::string& path) {
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return {};
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)) return {};
    return entry_refusal_of(last_step(path), st, 0);
}

// Checks the path before opening, the open descriptor after it, and the byte count while reading,
// since the entry may change between these steps.
std::string read_backup_entry(const std::string& path, std::int64_t bound) {
    const std::string name = last_step(path);
    if (const std::string refusal = backup_entry_refusal(path, bound); !refusal.empty())
        throw BackupEntryRefused(refusal);
    // O_NONBLOCK: a FIFO put there since the look above is not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, before building the message can change errno.
        const int e = errno;
        // O_NOFOLLOW makes open fail with ELOOP when the last step is a link, so a link put there
        // since the first look gets the same message.
        if (e == ELOOP) throw BackupEntryRefused(link_refusal(name));
        throw BackupEntryRefused("The backup's file " + name + " cannot be read: " + std::strerror(e) + ".");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    // fstat describes the file actually opened, whatever the path names by now.
    if (::fstat(fd, &st) != 0)
        throw BackupEntryRefused("The backup's file " + name + " cannot be read: " + std::strerror(errno) + ".");
    if (const std::string refusal = entry_refusal_of(name, st, bound); !refusal.empty())
        throw BackupEntryRefused(refusal);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw BackupEntryRefused("The backup's file " + name + " cannot be read: " + std::strerror(errno) + ".");
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
        // The file may grow after fstat. Checking after each chunk keeps at most one buffer, 65536
        // bytes, beyond the bound in memory.
        if (bound > 0 && static_cast<std::int64_t>(bytes.size()) > bound)
            throw BackupEntryRefused(size_refusal(name, static_cast<std::int64_t>(bytes.size()), bound));
    }
    return bytes;
}

UnitCopy copy_files_as_unit(const std::string& target, const std::vector<std::string>& files,
                            const UnitCopyRules& rules) {
    UnitCopy copy;
    if (files.empty()) return copy;
    // Declared outside the try block, so the row is withdrawn only after the save unit inside it
    // has been destroyed, on failure too.
    CopyUnderWay note(target);
    try {
        rt::SaveUnit unit;
        std::vector<std::string> written;
        for (const std::string& file : files) {
            const std::string name = last_step(file);
            std::string bytes;
            try {
                bytes = rules.source_bound > 0 ? read_backup_entry(file, rules.source_bound) : rt::read_whole_file(file);
            } catch (const BackupEntryRefused& e) {
                // Rethrown as a RuntimeError so that the one handler below turns refusals and file
                // errors alike into a UnitCopy.
                throw rt::RuntimeError(rt::Error{rt::err::path_file_access, e.what()});
            }
            unit.add(rt::join(target, name), bytes);
            written.push_back(name);
        }
        // The older backup's files that the new one does not hold (one of
        // another case is the file the new copy replaces).
        if (rules.older_backup_file) {
            // Removals join the same unit as the new files and take effect with its commit. Files
            // that rules.older_backup_file does not recognise stay untouched.
            for (const std::string& name : rt::list(target, "*", rt::EntryKind::Files)) {
                if (!rules.older_backup_file(name)) continue;
                if (std::any_of(written.begin(), written.end(),
                                [&](const std::string& w) { return rt::same_name(w, name); }))
                    continue;
                unit.remove(rt::join(target, name));
            }
        }
        unit.commit();
    } catch (const rt::RuntimeError& e) {
        copy.disk_full = e.number() == rt::err::disk_full;
        copy.failure = e.what();
        // Every file counts as missed, even those already added, because the unit stands or falls
        // as a whole.
        for (const std::string& file : files) copy.missed.push_back(last_step(file));
    }
    return copy;
}

std::string unit_copy_failure_message(const std::string& target, const UnitCopy& copy) {
    const std::string kept = "No file was copied: " + target + " is as it was before.";
    if (copy.disk_full) return "The disk of " + target + " is full. " + kept;
    return "The copy could not be made (" + copy.failure + "). " + kept;
}

// On failure the screen stays open behind the message, and no backup is noted as written.
void finish_unit_copy(FolderPicker& screen, const std::string& target, const UnitCopy& copy) {
    if (copy.ok()) {
        if (screen.member().backup) note_backup_written(target);
        screen.close();
        return;
    }
    dialogs::Box box;
    box.text = unit_copy_failure_message(target, copy);
    box.icon = dialogs::Icon::Exclamation;
    box.title = screen.message_title();
    for (const std::string& name : copy.missed) box.details += (box.details.empty() ? "" : "\n") + name;
    dialogs::service().message_box(box);
}

// The callback returns true once a folder needs no more attention, which drops its row; otherwise
// the row stays for a later start.
void settle_interrupted_copies(const std::function<bool(const std::string& folder)>& settle) {
    const std::vector<Listed> rows = read_list();
    if (rows.empty()) return;
    std::vector<Listed> left;
    for (const Listed& r : rows) {
        if (!process_gone(r.pid)) {
            left.push_back(r);
            continue;
        }
        bool settled = false;
        try {
            // A folder that is not there is not handed to the callback and keeps its row, as does
            // one whose callback throws.
            settled = rt::exists_dir(r.folder) && settle(r.folder);
        } catch (const std::exception&) {
        }
        if (!settled) left.push_back(r);
    }
    // A copy that began meanwhile appended its own row: keep it.
    for (const Listed& now : read_list()) {
        bool known = false;
        // Compared with the rows first read, not with those left, so a settled row does not come
        // back. If 10 /a was read first and the list now holds 10 /a and 12 /b, only 12 /b is
        // added.
        for (const Listed& r : rows) known = known || (r.pid == now.pid && r.folder == now.folder);
        if (!known) left.push_back(now);
    }
    write_list(left);
}

}  // namespace tessaly::common
