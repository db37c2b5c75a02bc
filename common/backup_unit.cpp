#include "common/backup_unit.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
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

struct Listed {
    long pid = 0;
    std::string folder;
};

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
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) continue;
        Listed row;
        try {
            row.pid = std::stol(line.substr(0, tab));
        } catch (const std::exception&) {
            continue;
        }
        row.folder = line.substr(tab + 1);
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
    ~CopyUnderWay() {
        if (!listed_) return;
        std::vector<Listed> rows = read_list();
        const long me = ::getpid();
        std::erase_if(rows, [&](const Listed& r) { return r.pid == me && r.folder == folder_; });
        write_list(rows);
    }
    CopyUnderWay(const CopyUnderWay&) = delete;
    CopyUnderWay& operator=(const CopyUnderWay&) = delete;

private:
    std::string folder_;
    bool listed_ = false;
};

}  // namespace

UnitCopy copy_files_as_unit(const std::string& target, const std::vector<std::string>& files) {
    UnitCopy copy;
    if (files.empty()) return copy;
    CopyUnderWay note(target);
    try {
        rt::SaveUnit unit;
        for (const std::string& file : files) unit.add(rt::join(target, last_step(file)), rt::read_whole_file(file));
        unit.commit();
    } catch (const rt::RuntimeError& e) {
        copy.disk_full = e.number() == rt::err::disk_full;
        copy.failure = e.what();
        for (const std::string& file : files) copy.missed.push_back(last_step(file));
    }
    return copy;
}

std::string unit_copy_failure_message(const std::string& target, const UnitCopy& copy) {
    const std::string kept = "No file was copied: " + target + " is as it was before.";
    if (copy.disk_full) return "The disk of " + target + " is full. " + kept;
    return "The copy could not be made (" + copy.failure + "). " + kept;
}

void finish_unit_copy(FolderPicker& screen, const std::string& target, const UnitCopy& copy) {
    if (copy.ok()) {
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
            settled = rt::exists_dir(r.folder) && settle(r.folder);
        } catch (const std::exception&) {
        }
        if (!settled) left.push_back(r);
    }
    // A copy that began meanwhile appended its own row: keep it.
    for (const Listed& now : read_list()) {
        bool known = false;
        for (const Listed& r : rows) known = known || (r.pid == now.pid && r.folder == now.folder);
        if (!known) left.push_back(now);
    }
    write_list(left);
}

}  // namespace tessaly::common
