/*
 * Implements the list-type controls and the table of drive letters that the folder and file lists
 * work on. Selection changes run through ListControl::set_list_index, which stores the index and
 * then calls the list_index_changed hook, where list boxes, combo boxes and drive lists update
 * their own state, before any on_click. Paths given by the program pass through resolve_folder,
 * which maps a letter to a root folder and throws before a control has changed anything. The drive
 * table is shared by all these controls, so set_drives affects every later lookup, while a
 * DriveListBox shows the new table only after its refresh().
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include <pwd.h>
#include <unistd.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace fs = std::filesystem;

namespace tessaly::forms {

namespace {
constexpr int kDiskNotReady = rt::err::disk_not_ready;

// Folds one byte at a time for comparisons. The cast to unsigned char is needed because
// std::tolower is undefined for negative values other than EOF, which a plain char above 127 can
// be.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Built on first use, so it exists even when another static object asks for it early. Until
// set_drives is called there is one drive, c:, whose root is the whole file system.
std::vector<DriveInfo>& drive_table() {
    static std::vector<DriveInfo> table{DriveInfo{'c', "/", true, ""}};
    return table;
}

// "a:" or "a:\..." names a drive by its letter.
const DriveInfo* drive_by_letter(char letter) {
    // The result points into the shared table, so it must not be kept across a call of set_drives.
    for (const auto& d : drive_table())
        if (std::tolower(static_cast<unsigned char>(d.letter)) ==
            std::tolower(static_cast<unsigned char>(letter)))
            return &d;
    return nullptr;
}

// Turns a path the program gives into a folder on this machine, checking
// the drive it lies on.
std::string resolve_folder(const std::string& p) {
    std::string path = p;
    const DriveInfo* drive = nullptr;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        drive = drive_by_letter(path[0]);
        if (!drive) throw rt::RuntimeError(rt::err::path_not_found, p);
        // With the root "/home/user", "c:\data\logs" leaves "\data\logs", which becomes
        // "data/logs" and then "/home/user/data/logs". The leading slashes have to go because
        // fs::path's operator/ drops the left side when the right side is absolute.
        std::string rest = path.substr(2);
        std::replace(rest.begin(), rest.end(), '\\', '/');
        while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
        path = (fs::path(drive->root) / rest).string();
    } else {
        drive = drive_of(path);
    }
    // Readiness is tested before existence, so a folder on a drive that is not ready reports the
    // disk error rather than a missing path. A path under no drive's root skips this test.
    if (drive && !drive->ready) throw rt::RuntimeError(kDiskNotReady, p);
    if (!rt::exists_dir(path)) throw rt::RuntimeError(rt::err::path_not_found, p);
    std::string clean = fs::path(path).lexically_normal().string();
    // Normalizing keeps a trailing slash, which is cut here, except for "/" itself, so that the
    // callers' comparison with path_ recognizes the same folder however it was written.
    if (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    return clean;
}
}  // namespace

// Replaces the contents of the table, which invalidates DriveInfo pointers obtained earlier.
// Existing drive lists keep their old entries until they are refreshed.
void set_drives(std::vector<DriveInfo> drives) { drive_table() = std::move(drives); }

namespace {
// Listing a folder needs read permission and entering it needs execute permission, so both are
// asked for. The error_code overload turns a failed lookup into false instead of an exception.
bool readable_dir(const std::string& p) {
    std::error_code ec;
    return fs::is_directory(p, ec) && ::access(p.c_str(), R_OK | X_OK) == 0;
}
}  // namespace

// Hands out letters from c: in a fixed order: program folder, home, mounted volumes, whole file
// system. With "/opt/app", "/home/user" and one volume "/mnt/disk" the letters are c:, d: and e:,
// and "/" gets f:. An unreadable folder still gets a letter but is marked not ready.
std::vector<DriveInfo> place_drives(const std::string& program_folder, const std::string& home,
                                    const std::vector<std::string>& mount_parents) {
    std::vector<DriveInfo> out;
    std::vector<std::string> roots;
    char next = 'c';
    auto add = [&](const std::string& root, const std::string& what) {
        // Letters end at z, so at most 24 places fit and further ones are dropped.
        if (root.empty() || next > 'z') return;
        const std::string clean = fs::path(root).lexically_normal().string();
        const std::string bare = clean.size() > 1 && clean.back() == '/' ? clean.substr(0, clean.size() - 1) : clean;
        // A place already listed is skipped before a letter is used up, so duplicates leave no
        // gap. The comparison uses the form without trailing slash, which makes "/opt/app/" and
        // "/opt/app" the same root.
        if (std::find(roots.begin(), roots.end(), bare) != roots.end()) return;
        roots.push_back(bare);
        out.emplace_back(next++, bare, readable_dir(bare), "", what + "  " + bare);
    };
    add(program_folder, "Program folder");
    add(home, "Home folder");
    for (const std::string& parent : mount_parents) {
        std::error_code ec;
        std::vector<std::string> found;
        // A parent that does not exist sets ec in the constructor, so the loop body never runs and
        // that parent simply adds no volumes.
        for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code kind;
            if (it->is_directory(kind)) found.push_back(it->path().string());
        }
        // Directory iteration has no defined order; sorting gives the same set of volumes the same
        // letters each time.
        std::sort(found.begin(), found.end());
        for (const std::string& volume : found) add(volume, "Volume");
    }
    // Last, the whole file system: a folder outside every place above (a
    // second disk mounted elsewhere, a shared folder) is reached from it.
    add("/", "File system");
    return out;
}

std::vector<std::string> mount_parents_of_this_machine() {
    std::vector<std::string> parents;
    // getpwuid may return null for a user without an account entry; then just the general parents
    // below are used.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name) {
        parents.push_back(std::string("/media/") + pw->pw_name);
        parents.push_back(std::string("/run/media/") + pw->pw_name);
    }
    parents.push_back("/media");
    parents.push_back("/mnt");
    return parents;
}
const std::vector<DriveInfo>& drives() { return drive_table(); }

const DriveInfo* drive_of(const std::string& path) {
    const DriveInfo* best = nullptr;
    for (const auto& d : drive_table()) {
        const std::string& r = d.root;
        if (r.empty()) continue;
        // The character after the root must be a separator, so "/mnt/usb" does not claim
        // "/mnt/usb2/x". A root that ends in "/" already supplies it.
        bool inside = path.compare(0, r.size(), r) == 0 &&
                      (path.size() == r.size() || r.back() == '/' || path[r.size()] == '/');
        // The longest matching root wins: with roots "/" and "/home/user", the path
        // "/home/user/docs" belongs to the second. On equal roots the earlier entry stays.
        if (inside && (!best || r.size() > best->root.size())) best = &d;
    }
    return best;
}

// ---- ListControl ----

void ListControl::add_item(const std::string& text, int index) {
    // An index equal to the count appends. A negative one lets the list choose the place, and
    // sorting applies in that case alone; an explicit index is obeyed even in a sorted list.
    int n = list_count();
    if (index > n) throw std::out_of_range("list index " + std::to_string(index));
    if (index < 0) {
        index = n;
        if (sorted_) {
            // The binary search relies on the items already being in case-blind order. Equal texts
            // go after those present: adding "Beta" to "alpha", "beta", "gamma" gives index 2.
            auto it = std::upper_bound(items_.begin(), items_.end(), lower(text),
                                       [](const std::string& t, const Item& i) { return t < lower(i.text); });
            index = static_cast<int>(it - items_.begin());
        }
    }
    items_.insert(items_.begin() + index, Item{text, 0});
    new_index_ = index;
    // Keeps the same item selected when one is inserted at or before it. With no selection, -1 is
    // below every index and stays.
    if (list_index_ >= index) ++list_index_;
    changed();
}

void ListControl::remove_item(int index) {
    if (index < 0 || index >= list_count()) throw std::out_of_range("list index " + std::to_string(index));
    items_.erase(items_.begin() + index);
    // Removing the selected item leaves nothing selected and tells the hook, but runs no on_click.
    // Removing one before it shifts the index down so that the same item stays selected.
    if (list_index_ == index) {
        list_index_ = -1;
        list_index_changed();
    } else if (list_index_ > index) {
        --list_index_;
    }
    changed();
}

void ListControl::clear() {
    items_.clear();
    bool had = list_index_ != -1;
    list_index_ = -1;
    top_index_ = 0;
    if (had) list_index_changed();
    changed();
}

// Unlike the setters, this answers an index outside the list with an empty string, so
// list(list_index()) also works when nothing is selected.
std::string ListControl::list(int index) const {
    if (index < 0 || index >= list_count()) return {};
    return items_[static_cast<size_t>(index)].text;
}

void ListControl::set_list(int index, const std::string& text) {
    if (index < 0 || index >= list_count()) throw std::out_of_range("list index " + std::to_string(index));
    items_[static_cast<size_t>(index)].text = text;
    // The hook runs although the index is the same, so that a combo box showing this item takes
    // over its new text.
    if (index == list_index_) list_index_changed();
    changed();
}

std::int32_t ListControl::item_data(int index) const {
    if (index < 0 || index >= list_count()) throw std::out_of_range("list index " + std::to_string(index));
    return items_[static_cast<size_t>(index)].data;
}

void ListControl::set_item_data(int index, std::int32_t v) {
    if (index < 0 || index >= list_count()) throw std::out_of_range("list index " + std::to_string(index));
    items_[static_cast<size_t>(index)].data = v;
}

// Selecting the current index again does nothing, not even a click. Otherwise the hook runs first,
// so on_click already sees the derived control's updated state; clearing with -1 runs no on_click.
void ListControl::set_list_index(int i) {
    if (i < -1 || i >= list_count()) throw std::out_of_range("list index " + std::to_string(i));
    if (i == list_index_) return;
    list_index_ = i;
    list_index_changed();
    changed();
    if (i >= 0 && on_click) on_click();
}

void ListControl::set_top_index(int i) {
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs a range
    // that is not reversed.
    top_index_ = std::clamp(i, 0, std::max(0, list_count() - 1));
    changed();
}

void ListControl::user_select(int i) {
    if (!enabled() || !really_visible()) return;
    set_focus();
    set_list_index(i);
}

void ListControl::user_dbl_click() {
    if (enabled() && really_visible() && on_dbl_click) on_dbl_click();
}

// ---- ListBox ----

bool ListBox::selected(int i) const {
    // With single selection the answer comes from list_index() alone; selected_ is used just for
    // multiple selection, where it holds indexes in the order they were chosen.
    if (!multi_select_) return i >= 0 && i == list_index();
    return std::find(selected_.begin(), selected_.end(), i) != selected_.end();
}

void ListBox::set_selected(int i, bool v) {
    if (i < 0 || i >= list_count()) throw std::out_of_range("list index " + std::to_string(i));
    if (!multi_select_) {
        if (v) set_list_index(i);
        else if (i == list_index()) set_list_index(-1);
        return;
    }
    auto it = std::find(selected_.begin(), selected_.end(), i);
    if (v && it == selected_.end()) selected_.push_back(i);
    if (!v && it != selected_.end()) selected_.erase(it);
    changed();
}

void ListBox::list_index_changed() {
    // In a multi-select list, making an item current also adds it to the selection. The selected()
    // test keeps an index from being stored twice.
    if (multi_select_ && list_index() >= 0 && !selected(list_index())) selected_.push_back(list_index());
}

// ---- ComboBox ----

void ComboBox::set_style(ComboStyle s) {
    style_ = s;
    changed();
}

// For a drop-down list this is a selection: the first item equal but for case is chosen, text_
// takes that item's spelling through the hook, and an unknown text throws. In the other styles the
// text is free, leaves list_index() alone, and on_change runs only when it differs.
void ComboBox::set_text(std::string t) {
    if (style_ == ComboStyle::DropDownList) {
        for (int i = 0; i < list_count(); ++i)
            if (lower(list(i)) == lower(t)) {
                set_list_index(i);
                return;
            }
        throw std::invalid_argument("not an item of " + name() + ": " + t);
    }
    if (t == text_) return;
    text_ = std::move(t);
    changed();
    if (on_change) on_change();
}

void ComboBox::user_edit(const std::string& t) {
    if (style_ == ComboStyle::DropDownList || !enabled()) return;
    set_text(t);
}

// Writes text_ directly, so picking an item does not run on_change. When the selection is lost, an
// editable combo box keeps its text and a drop-down list empties it.
void ComboBox::list_index_changed() {
    if (list_index() >= 0) text_ = list(list_index());
    else if (style_ == ComboStyle::DropDownList) text_.clear();
}

// ---- DriveListBox ----

DriveListBox::DriveListBox(Form& f, std::string name, int index) : ListControl(f, std::move(name), index) {
    refresh();
}

std::string DriveListBox::drive() const {
    std::string out{letter_, ':'};
    if (const DriveInfo* d = drive_by_letter(letter_); d && !d->label.empty())
        out += " [" + d->label + "]";
    return out;
}

namespace {
// The list shows the drives in the table's order, one entry each.
int entry_of_letter(char letter) {
    const auto& table = drives();
    for (size_t i = 0; i < table.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(table[i].letter)) == std::tolower(static_cast<unsigned char>(letter)))
            return static_cast<int>(i);
    return -1;
}
}  // namespace

void DriveListBox::set_drive(const std::string& d) {
    // Only the first character counts, so the text returned by drive(), with its label, can be
    // passed back in.
    if (d.empty() || !drive_by_letter(d[0])) throw std::invalid_argument("no drive " + d);
    const int i = entry_of_letter(d[0]);
    if (i >= 0 && i < list_count()) set_list_index(i);
}

void DriveListBox::refresh() {
    // Clearing reports index -1, which list_index_changed ignores, so letter_ survives and can be
    // selected again below.
    clear();
    for (const auto& d : drives()) {
        std::string entry{static_cast<char>(std::tolower(static_cast<unsigned char>(d.letter))), ':'};
        if (!d.label.empty()) entry += " [" + d.label + "]";
        add_item(d.place.empty() ? entry : d.place);
    }
    // A drive of its own choosing when the table has none of its letter.
    if (entry_of_letter(letter_) < 0 && !drives().empty())
        letter_ = static_cast<char>(std::tolower(static_cast<unsigned char>(drives().front().letter)));
    if (const int i = entry_of_letter(letter_); i >= 0 && i < list_count()) {
        // Quietly: the list is only being rebuilt.
        auto keep = std::move(on_click);
        set_list_index(i);
        on_click = std::move(keep);
    }
}

void DriveListBox::list_index_changed() {
    if (list_index() < 0) return;
    if (static_cast<size_t>(list_index()) >= drives().size()) return;
    const char letter =
        static_cast<char>(std::tolower(static_cast<unsigned char>(drives()[static_cast<size_t>(list_index())].letter)));
    // refresh() sets letter_ before it selects the entry, so a rebuild ends here and on_change
    // stays silent.
    if (letter == letter_) return;
    letter_ = letter;
    if (on_change) on_change();
}

// ---- DirListBox ----

DirListBox::DirListBox(Form& f, std::string name, int index) : ListControl(f, std::move(name), index) {
    // Starts at the first drive's root, as the old list started somewhere.
    if (!drives().empty() && drives().front().ready) path_ = drives().front().root;
    reload();
}

void DirListBox::set_path(const std::string& p) {
    std::string folder = resolve_folder(p);  // throws; the path then stays
    if (folder == path_) return;
    path_ = folder;
    reload();
    if (on_change) on_change();
}

std::vector<std::string> DirListBox::sub_folders() const {
    if (path_.empty()) return {};
    return rt::list(path_, "*", rt::EntryKind::Folders);
}

void DirListBox::reload() {
    auto keep = std::move(on_click);
    clear();
    // The way up, except at the root of the folder's drive: the list shows
    // only sub-folders otherwise, and the user could never leave the folder.
    if (!path_.empty()) {
        const fs::path here(path_);
        const DriveInfo* drive = drive_of(path_);
        // Roots are those of drive_of, the deepest match. With a drive at "/home/user", that
        // folder gets no ".." although it has a parent, while "/home/user/docs" does. The first
        // test covers "/", whose parent is itself.
        const bool at_root = here.parent_path() == here || (drive && fs::path(drive->root) == here);
        if (!at_root) add_item("..");
    }
    for (const auto& s : sub_folders()) add_item(s);
    on_click = std::move(keep);
    changed();
}

void DirListBox::user_open(const std::string& sub) {
    if (sub == "..") {
        set_path(fs::path(path_).parent_path().string());
        return;
    }
    set_path((fs::path(path_) / sub).string());
}

// ---- FileListBox ----

FileListBox::FileListBox(Form& f, std::string name, int index) : ListControl(f, std::move(name), index) {
    if (!drives().empty() && drives().front().ready) path_ = drives().front().root;
    refresh();
}

// A failing path throws before path_ changes, so the old folder and its files stay listed.
void FileListBox::set_path(const std::string& p) {
    std::string folder = resolve_folder(p);
    if (folder == path_) return;
    path_ = folder;
    refresh();
}

void FileListBox::set_pattern(const std::string& p) {
    pattern_ = p.empty() ? "*.*" : p;
    refresh();
}

void FileListBox::refresh() {
    auto keep = std::move(on_click);
    clear();
    if (!path_.empty()) {
        // Several patterns may be joined by ";"; each name is listed once.
        std::vector<std::string> names = rt::list(path_, "*", rt::EntryKind::Files);
        for (const auto& n : names) {
            // Tries each part in turn: for "*.bak;*.txt" the first runs from 0 to 5 and the second
            // starts at 6. The first match ends the search, which is what keeps a name from
            // appearing twice.
            size_t start = 0;
            for (;;) {
                size_t end = pattern_.find(';', start);
                std::string one = pattern_.substr(start, end == std::string::npos ? end : end - start);
                if (rt::matches_pattern(n, one)) {
                    add_item(n);
                    break;
                }
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
    }
    on_click = std::move(keep);
    changed();
}

// The folder list goes first because it validates the folder; if it throws, the drive list is
// untouched. The drive's on_change is set aside so that matching the letter to the folder does not
// count as a drive change, though its on_click still runs if the selection moves.
void open_folder_lists(DirListBox& dir, DriveListBox& drive, const std::string& folder) {
    const std::string before = dir.path();
    dir.set_path(folder);
    // A window opened again on the folder it showed last lists it as it is
    // now: a backup copied in since then is there to pick.
    if (dir.path() == before) dir.refresh();
    if (const DriveInfo* d = drive_of(dir.path())) {
        auto keep = std::move(drive.on_change);
        drive.set_drive(std::string(1, d->letter));
        drive.on_change = std::move(keep);
    }
}

}  // namespace tessaly::forms
