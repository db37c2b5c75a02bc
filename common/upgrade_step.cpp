#include "common/upgrade_step.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"

namespace tessaly::common {

UpgradeError::UpgradeError(std::string file, int number, const std::string& what)
    : std::runtime_error(what), file_(std::move(file)), number_(number) {}

UpgradeError upgrade_file_error(const std::string& file, const rt::RuntimeError& e) {
    return UpgradeError(file, e.number(), file + ": " + e.description());
}

UpgradeWriter& UpgradeWriter::print(std::string_view text) {
    bytes_.append(text);
    return *this;
}

UpgradeWriter& UpgradeWriter::print(rt::Integer value) { return print(rt::print_form(value)); }
UpgradeWriter& UpgradeWriter::print(rt::Long value) { return print(rt::print_form(value)); }
UpgradeWriter& UpgradeWriter::print(rt::Single value) { return print(rt::print_form(value)); }

UpgradeWriter& UpgradeWriter::end_line() { return print("\r\n"); }

UpgradeWriter& UpgradeWriter::write_line(std::string_view text) { return print(text).end_line(); }

namespace {

// The last step of a path: the name the user knows the file by.
std::string bare_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "frbonds.dat" -> "frbonds.tmp", "financex.ttl" -> "financex.tmp".
std::string tmp_name(const std::string& name) {
    const auto dot = name.find_last_of('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".tmp";
}

// ---- The journal of a step ------------------------------------------------------
// upgrade.jnl in the data folder, there only while a step replaces files:
// a header line, the version the step writes, then one entry per file with
// how to put its old content back. Files are named by bare names only.

std::string content_check(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return std::to_string(bytes.size()) + ":" + std::to_string(h);
}

struct StepJournal {
    enum class Kind { Copy, Bytes, Absent };
    struct Entry {
        Kind kind = Kind::Absent;
        std::string name;
        std::string copy_name;  // Copy: the .tmp copy holding the old content
        std::string check;      // Copy: length and hash of that content
        std::string bytes;      // Bytes: the old content itself
    };
    std::string to_version;
    std::vector<Entry> entries;

    static constexpr const char* header = "TESSALY UPGRADE JOURNAL 1";

    std::string to_bytes() const {
        std::string out = std::string(header) + "\n" + "to " + to_version + "\n";
        for (const Entry& e : entries) {
            switch (e.kind) {
                case Kind::Copy: out += "copy " + e.name + " " + e.copy_name + " " + e.check + "\n"; break;
                case Kind::Absent: out += "absent " + e.name + "\n"; break;
                case Kind::Bytes:
                    out += "bytes " + e.name + " " + std::to_string(e.bytes.size()) + "\n" + e.bytes + "\n";
                    break;
            }
        }
        return out + "end\n";
    }

    // Throws UpgradeError naming the journal when it is not one we wrote.
    static StepJournal parse(const std::string& bytes) {
        const auto damaged = [] {
            return UpgradeError(step_journal_name, rt::err::type_mismatch,
                                std::string(step_journal_name) + ": not a journal of this program");
        };
        size_t at = 0;
        const auto line = [&]() -> std::string {
            const size_t end = bytes.find('\n', at);
            if (end == std::string::npos) throw damaged();
            std::string l = bytes.substr(at, end - at);
            at = end + 1;
            return l;
        };
        const auto words = [](const std::string& l) {
            std::vector<std::string> w;
            size_t i = 0;
            while (i < l.size()) {
                const size_t j = l.find(' ', i);
                w.push_back(l.substr(i, j == std::string::npos ? std::string::npos : j - i));
                if (j == std::string::npos) break;
                i = j + 1;
            }
            return w;
        };
        StepJournal journal;
        if (line() != header) throw damaged();
        const std::vector<std::string> to = words(line());
        if (to.empty() || to.size() > 2 || to[0] != "to") throw damaged();
        if (to.size() == 2) journal.to_version = to[1];
        for (;;) {
            const std::vector<std::string> w = words(line());
            if (w.size() == 1 && w[0] == "end") break;
            Entry e;
            if (w.size() == 4 && w[0] == "copy") {
                e = Entry{Kind::Copy, w[1], w[2], w[3], {}};
            } else if (w.size() == 2 && w[0] == "absent") {
                e = Entry{Kind::Absent, w[1], {}, {}, {}};
            } else if (w.size() == 3 && w[0] == "bytes") {
                if (w[2].empty() || w[2].size() > 12 || w[2].find_first_not_of("0123456789") != std::string::npos)
                    throw damaged();
                const size_t length = std::stoull(w[2]);
                if (length > bytes.size() - at || bytes.size() - at - length < 1 || bytes[at + length] != '\n')
                    throw damaged();
                e = Entry{Kind::Bytes, w[1], {}, {}, bytes.substr(at, length)};
                at += length + 1;
            } else {
                throw damaged();
            }
            if (!rt::is_plain_data_name(e.name) || (e.kind == Kind::Copy && !rt::is_plain_data_name(e.copy_name)))
                throw damaged();
            journal.entries.push_back(std::move(e));
        }
        if (at != bytes.size()) throw damaged();
        return journal;
    }

    // Puts every file back as it was before the step. Safe to repeat: a kill
    // in the middle leaves the journal for the next time.
    void restore(const std::string& folder) const {
        // Every copy is read and checked before the first file is touched: a
        // copy that no longer holds what it held then would put the wrong
        // data back, so nothing is put back at all.
        std::vector<std::string> old(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (e.kind == Kind::Bytes) old[i] = e.bytes;
            if (e.kind != Kind::Copy) continue;
            const std::string copy = rt::resolve(folder, e.copy_name);
            old[i] = on_file(e.copy_name, [&] { return rt::read_whole_file(copy); });
            if (content_check(old[i]) != e.check)
                throw UpgradeError(e.copy_name, rt::err::type_mismatch,
                                   e.copy_name + ": no longer the copy " + step_journal_name + " names");
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            const std::string path = rt::resolve(folder, e.name);
            if (e.kind == Kind::Absent) {
                if (rt::exists_file(path)) on_file(e.name, [&] { rt::remove_file(path); });
            } else {
                on_file(e.name, [&] { rt::write_whole_file(path, old[i]); });
            }
        }
    }
};

// The version.dat of a genuine interruption is the step's old one or its new
// one; a journal met beside any other is not this data's.
void check_journal_belongs(const StepJournal& journal, const std::string& folder) {
    const StepJournal::Entry* version = nullptr;
    for (const StepJournal::Entry& e : journal.entries)
        if (rt::same_name(e.name, "version.dat") && e.kind == StepJournal::Kind::Bytes) version = &e;
    const std::string path = rt::resolve(folder, "version.dat");
    const std::string present =
        rt::exists_file(path) ? on_file("version.dat", [&] { return rt::read_whole_file(path); }) : std::string();
    if (!version || journal.to_version.empty() ||
        (present != version->bytes && present != journal.to_version + "\r\n"))
        throw UpgradeError(step_journal_name, rt::err::type_mismatch,
                           std::string(step_journal_name) + ": does not belong to the data version in version.dat");
}

void remove_journal(const std::string& folder) {
    const std::string path = rt::resolve(folder, step_journal_name);
    if (rt::exists_file(path)) on_file(step_journal_name, [&] { rt::remove_file(path); });
}

// A file the commit replaces and what it holds before (none: not there).
struct Replacement {
    std::string name;
    const std::string* bytes;
    std::optional<std::string> present;
};

// How each file the step replaces gets its present content back: kept
// in the journal itself, or removed when it is not there yet. (A journal
// of an earlier build may name a .tmp copy instead; restore() still
// reads those.)
StepJournal journal_for(const std::vector<Replacement>& targets, std::optional<rt::Integer> version) {
    StepJournal journal;
    journal.to_version = version ? std::to_string(*version) : std::string();
    for (const Replacement& t : targets) {
        StepJournal::Entry entry;
        entry.name = t.name;
        if (!t.present) {
            entry.kind = StepJournal::Kind::Absent;
        } else {
            entry.kind = StepJournal::Kind::Bytes;
            entry.bytes = *t.present;
        }
        journal.entries.push_back(std::move(entry));
    }
    return journal;
}

// The folder's names as one listing, taken when a step commits: most of
// the names a step writes are not there yet (its .tmp copies, the journal),
// and each look-up of an absent name would pass over the whole folder again.
// The folder is one program's own (a scenario, the key data), and that
// program does nothing else while a step commits.
class FolderNames {
public:
    explicit FolderNames(const std::string& folder) : folder_(folder), names_(rt::list(folder)) {}

    // The file's path in its on-disk spelling; none when it is not there.
    std::optional<std::string> find(const std::string& name) const {
        const std::string* spelled = rt::spelling_in(names_, name);
        if (!spelled) return std::nullopt;
        return rt::join(folder_, *spelled);
    }
    std::string path_of(const std::string& name) const { return find(name).value_or(rt::join(folder_, name)); }

    // What the file holds now; none when it is not there.
    std::optional<std::string> on_disk(const std::string& name) const {
        const std::optional<std::string> path = find(name);
        if (!path) return std::nullopt;
        return on_file(name, [&] { return rt::read_whole_file(*path); });
    }

    void add_to(rt::SaveUnit& unit, const std::string& name, const std::string& bytes,
                rt::Durability durability = rt::Durability::Synced) const {
        on_file(name, [&] { unit.add(path_of(name), bytes, durability); });
    }

private:
    std::string folder_;
    std::vector<std::string> names_;
};

}  // namespace

// ---- The files of one step ------------------------------------------------------

std::string StepFiles::current(const std::string& name) const {
    for (auto it = writes_.rbegin(); it != writes_.rend(); ++it) {
        if (!it->is_copy && rt::same_name(it->name, name)) return it->bytes;
    }
    return on_file(name, [&] { return rt::read_whole_file(rt::resolve(folder_, name)); });
}

bool StepFiles::has(const std::string& name) const {
    for (auto it = writes_.rbegin(); it != writes_.rend(); ++it) {
        if (!it->is_copy && rt::same_name(it->name, name)) return true;
    }
    return rt::exists_file(rt::resolve(folder_, name));
}

void StepFiles::convert(const std::string& name, Conversion conversion) {
    const std::string old = current(name);
    UpgradeWriter out;
    rt::TextReader in = rt::TextReader::from_bytes(old, name);
    on_file(name, [&] { conversion(in, out); });
    keep_copy(name, old);
    put(name, out.bytes());
}

void StepFiles::create(const std::string& name, void (*fill)(UpgradeWriter&)) {
    UpgradeWriter out;
    fill(out);
    put(name, out.bytes());
}

void StepFiles::keep_copy(const std::string& name, std::string old) {
    writes_.push_back(Write{tmp_name(name), std::move(old), true});
}

void StepFiles::put(const std::string& name, std::string bytes) {
    writes_.push_back(Write{name, std::move(bytes), false});
}

void StepFiles::commit(std::optional<rt::Integer> version) {
    // Several steps may have built the same file: only the last content
    // of each goes to the disk.
    std::vector<const Write*> copies, latest;
    for (size_t i = 0; i < writes_.size(); ++i) {
        const Write& w = writes_[i];
        const bool later = std::any_of(writes_.begin() + static_cast<std::ptrdiff_t>(i) + 1, writes_.end(),
                                       [&](const Write& o) { return o.is_copy == w.is_copy && rt::same_name(o.name, w.name); });
        if (!later) (w.is_copy ? copies : latest).push_back(&w);
    }
    // A file that already holds its new bytes (a conversion that found
    // nothing to change, a copy made by an earlier opening) is left alone.
    // What a target holds now is read once: the journal keeps it too.
    const FolderNames names(folder_);
    std::erase_if(copies, [&](const Write* w) { return names.on_disk(w->name) == w->bytes; });
    std::vector<Replacement> targets;
    for (const Write* w : latest) {
        std::optional<std::string> present = names.on_disk(w->name);
        if (present != w->bytes) targets.push_back(Replacement{w->name, &w->bytes, std::move(present)});
    }
    if (!version && copies.empty() && targets.empty()) return;
    std::string version_bytes;
    if (version) {
        version_bytes = std::to_string(*version) + "\r\n";
        targets.push_back(Replacement{"version.dat", &version_bytes, names.on_disk("version.dat")});
    }
    // One file alone is replaced whole by its writer: nothing to journal.
    if (!version && copies.empty() && targets.size() == 1) {
        const Replacement& only = targets.front();
        on_file(only.name, [&] { rt::write_whole_file(rt::resolve(folder_, only.name), *only.bytes); });
        return;
    }
    const StepJournal journal = journal_for(targets, version);
    // One unit, one sync phase: the .tmp copies, then the journal that
    // says how to put every file back, then the new files and last the
    // version are renamed into place only after all of them are safely
    // on the disk. The copies are only the step's record of what it
    // converted: the journal keeps the old bytes itself, so nothing
    // rests on the copies and they are not synced.
    rt::SaveUnit unit;
    for (const Write* w : copies) names.add_to(unit, w->name, w->bytes, rt::Durability::Staged);
    names.add_to(unit, step_journal_name, journal.to_bytes());
    for (const Replacement& t : targets) names.add_to(unit, t.name, *t.bytes);
    try {
        unit.commit();
    } catch (const rt::RuntimeError& e) {
        // Best effort: the failure being reported is the one that
        // matters, and a journal that stays is honoured at the next
        // start. Nothing may have been renamed at all; putting the
        // old bytes back then changes nothing.
        try {
            if (rt::exists_file(rt::resolve(folder_, step_journal_name))) journal.restore(folder_);
            remove_journal(folder_);
        } catch (const std::runtime_error&) {
        }
        throw upgrade_file_error(bare_name(e.detail()), e);
    }
    remove_journal(folder_);
}

void recover_interrupted_step(const std::string& folder) {
    // A unit of this step that a kill stopped in its renames is settled
    // first, all old or all new; only then does the step's own journal, when
    // it is in place, put every file back as the step found it.
    rt::recover_interrupted_units(folder);
    const std::string path = rt::resolve(folder, step_journal_name);
    if (!rt::exists_file(path)) return;
    const StepJournal journal =
        StepJournal::parse(on_file(step_journal_name, [&] { return rt::read_whole_file(path); }));
    check_journal_belongs(journal, folder);
    journal.restore(folder);
    remove_journal(folder);
}

rt::Integer read_data_version(const std::string& folder) {
    rt::TextReader in(rt::resolve(folder, "version.dat"));
    return in.input_integer();
}

}  // namespace tessaly::common
