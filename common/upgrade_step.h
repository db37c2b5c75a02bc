#pragma once
// The machinery of one in-place data upgrade step over a data folder (a
// Palvera scenario, Ostrina's keydata), shared by both programs; each program
// keeps its own steps and driver.
//
// A step never leaves a folder half converted: it reads every file it needs
// and builds every new file in memory first (StepFiles); only when all of that
// succeeded are the .tmp copies of the old files written, then the step's
// journal (upgrade.jnl: how to put every file it replaces back), then the new
// files and, last, version.dat, as one rt::SaveUnit; then the journal goes. A
// write that fails puts back what was already replaced. A step that was killed
// leaves its journal: recover_interrupted_step at the next start puts the old
// files back, so the folder is always at the version of the last step that
// completed, with that version's files.
//
// Paths are built from the folder given; nothing here changes the process's
// current folder.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

// In the data folder while a step replaces files.
inline constexpr const char* step_journal_name = "upgrade.jnl";

// A step, or a file of it, that could not be completed.
class UpgradeError : public std::runtime_error {
public:
    // `number` is the runtime's error number, 0 for a missing conversion.
    UpgradeError(std::string file, int number, const std::string& what);
    const std::string& file() const { return file_; }
    int number() const { return number_; }

private:
    std::string file_;
    int number_;
};

// The error of a runtime failure on `file`, named by it.
UpgradeError upgrade_file_error(const std::string& file, const rt::RuntimeError& e);

// Runs f and names `file` in the error of any runtime failure inside it.
template <class F>
auto on_file(const std::string& file, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const rt::RuntimeError& e) {
        throw upgrade_file_error(file, e);
    }
}

// The new content of one file, built in memory so that nothing reaches the
// data folder before the whole step has succeeded. The calls mirror the
// print list of rt::TextWriter: print() adds one item, end_line() ends the line.
class UpgradeWriter {
public:
    UpgradeWriter& print(std::string_view text);
    UpgradeWriter& print(const char* text) { return print(std::string_view(text)); }
    UpgradeWriter& print(const std::string& text) { return print(std::string_view(text)); }
    UpgradeWriter& print(rt::Integer value);
    UpgradeWriter& print(rt::Long value);
    UpgradeWriter& print(rt::Single value);
    UpgradeWriter& print(bool) = delete;
    UpgradeWriter& print(char) = delete;
    UpgradeWriter& end_line();
    // The text and a line end.
    UpgradeWriter& write_line(std::string_view text = {});
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A conversion of one existing file: old content in, new content out.
using Conversion = void (*)(rt::TextReader& in, UpgradeWriter& out);

// Everything a step reads comes from here and everything it writes goes here;
// the data folder sees the writes only in commit(), all of them or none.
class StepFiles {
public:
    // `folder`: a full path.
    explicit StepFiles(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }

    // The content of a file as this step sees it: what the step already built
    // for it, else the file in the data folder.
    std::string current(const std::string& name) const;

    // Whether the file is there as this step sees it.
    bool has(const std::string& name) const;

    // Runs `read` over the file's current content; a runtime failure names the file.
    template <class F>
    auto read(const std::string& name, F&& read_fn) const {
        rt::TextReader in = rt::TextReader::from_bytes(current(name), name);
        return on_file(name, [&] { return read_fn(in); });
    }

    // The common form of a step: the old content is kept in the .tmp copy, and
    // the conversion turns it into the file's new content.
    void convert(const std::string& name, Conversion conversion);

    // A file the step creates outright, whatever it held before.
    void create(const std::string& name, void (*fill)(UpgradeWriter&));

    // The old content kept in the file's .tmp copy ("frbonds.dat" ->
    // "frbonds.tmp").
    void keep_copy(const std::string& name, std::string old);

    void put(const std::string& name, std::string bytes);

    // Runs one step's body on these files: what it built stays only when the
    // whole body ran through.
    template <class F>
    void run_body(F&& body) {
        const std::size_t mark = writes_.size();
        try {
            body();
        } catch (...) {
            writes_.resize(mark);
            throw;
        }
    }

    // The step as one unit: the .tmp copies first, then the journal that says
    // how to put every file back, then the new files in the step's order and
    // the version (written into version.dat, when given), then the journal
    // goes. A write that fails puts the old files back from the journal; a
    // kill anywhere leaves the journal, and the next start does the same
    // (recover_interrupted_step). Throws UpgradeError naming the file.
    void commit(std::optional<rt::Integer> version);

private:
    struct Write {
        std::string name;
        std::string bytes;
        bool is_copy = false;
    };

    std::string folder_;
    std::vector<Write> writes_;
};

// Settles a step that a kill stopped in the folder: its unit's renames first,
// then, when upgrade.jnl is there, every file put back as the step found it,
// and the journal removed. Throws UpgradeError for a journal that is not one of
// this data's or a copy that no longer holds what it names; then nothing is
// put back.
void recover_interrupted_step(const std::string& folder);

// The first value of version.dat in `folder` (a full path) as a 16-bit
// integer. Throws rt::RuntimeError (53 when there is no version.dat, 62 when
// it is empty, 6 when too large).
rt::Integer read_data_version(const std::string& folder);

}  // namespace tessaly::common
