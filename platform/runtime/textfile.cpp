/*
 * Reads and writes files with the runtime's error numbers. A TextWriter sends its bytes to a
 * temporary through an AtomicFile, holds back a failed write's error until the close, and replaces
 * the target only then; append_to_file writes to the file in place. Writers mark their path until
 * they close or are discarded, and opening a marked path for reading, writing or appending is
 * refused. TextReader holds the whole content and moves a position through it, either leniently
 * or, in the strict methods, refusing a malformed record by line number; LineReader and ByteReader
 * take the file in pieces. Within a ReadOnce scope, whole-file reads after the first come from a
 * kept copy.
 */
#include "platform/runtime/textfile.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

#include "platform/runtime/atomic_file.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/files.h"
#include "platform/runtime/input_delimiter.h"

namespace tessaly::rt {

namespace {

// Print zones start at the 0-based columns 0, 14, 28 and so on; zone() moves to the next of them.
constexpr int zone_width = 14;
// TextReader and LineReader take the first such byte as the end of the data; ByteReader and
// read_whole_file pass it through.
constexpr char ctrl_z = 26;

// Opens an existing file to read, with the runtime's errors: 76 when its
// folder is missing, 53 when the file is, 75 for a folder.
int open_existing(const std::string& located, const std::string& given, struct stat& st) {
    // The stat comes first so that a missing folder can be told from a missing file. A name
    // without a parent part can only give 53.
    if (::stat(located.c_str(), &st) != 0) {
        std::string parent = detail::parent_of(located);
        struct stat pst;
        if (!parent.empty() && (::stat(parent.c_str(), &pst) != 0 || !S_ISDIR(pst.st_mode)))
            throw RuntimeError(err::path_not_found, given);
        throw RuntimeError(err::file_not_found, given);
    }
    // Opening a folder read-only would succeed, so it has to be refused before the open.
    if (S_ISDIR(st.st_mode)) throw RuntimeError(err::path_file_access, given);
    const int fd = ::open(located.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw RuntimeError(detail::error_for_errno(errno, err::file_not_found), given);
    return fd;
}

// Every byte of the open file `fd` (of status `st`), which it closes.
std::string read_open_file(int fd, const struct stat& st, const std::string& given) {
    // Closes the descriptor on every way out, a throw from the read or from growing the string
    // included.
    struct Descriptor {
        int fd;
        ~Descriptor() { ::close(fd); }
    } file{fd};
    // Room for the whole file at once: a long report grown piece by piece
    // would be copied again at each growth.
    std::string bytes;
    // The size is only a hint: the loop below reads until nothing more comes, so a file that
    // reports 0 or has grown since is still read whole.
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    while (const std::size_t n = detail::read_some(file.fd, buf, sizeof buf, given)) bytes.append(buf, n);
    return bytes;
}

// Every byte of a file, for the reader and for Append. Errors as the runtime's.
std::string read_all_bytes(const std::string& located, const std::string& given) {
    struct stat st;
    const int fd = open_existing(located, given, st);
    return read_open_file(fd, st, given);
}

// Opens a file to be read, with the errors of an Open ... For Input: 55
// while this program writes it, then as open_existing. Gives the
// descriptor; the located name and the file's status go to the caller.
// A file there as given (nearly every one: its caller has resolved it) is
// opened at once, as locate() would give it unchanged; any other takes the
// long way, which also gives the runtime's errors.
int open_to_read(const std::string& path, std::string& located, struct stat& st) {
    if (!path.empty()) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // The status is taken from the descriptor, not from the path, so it describes the very
        // file that was opened even if the name is replaced meanwhile.
        if (fd >= 0 && ::fstat(fd, &st) == 0) {
            located = path;
            // Being open for writing wins over being a folder. The folder test is needed here
            // because a read-only open accepts one.
            const int refusal = detail::is_open_for_writing(located) ? err::file_already_open
                                : S_ISDIR(st.st_mode)                ? err::path_file_access
                                                                     : 0;
            if (refusal == 0) return fd;
            ::close(fd);
            throw RuntimeError(refusal, path);
        }
        // Reached with an open descriptor only when fstat failed; it is closed before the path is
        // tried again the long way.
        if (fd >= 0) ::close(fd);
    }
    located = detail::locate(path);
    if (detail::is_open_for_writing(located)) throw RuntimeError(err::file_already_open, path);
    return open_existing(located, path, st);
}

// ---- Files read once ----------------------------------------------------------------

struct KeptRead {
    std::string located, bytes;
};

// The number of ReadOnce scopes alive. Above 0, reads are kept; on the way back to 0, everything
// kept is dropped.
int& read_once_depth() {
    static int n = 0;
    return n;
}

// By the path as the reader was given it.
std::map<std::string, KeptRead>& kept_reads() {
    static std::map<std::string, KeptRead> kept;
    return kept;
}

// Called with the located name after each read that really went to the disk; a read answered from
// a kept copy does not call it.
std::function<void(const std::string&)>& read_watch() {
    static std::function<void(const std::string&)> watch;
    return watch;
}

// Every byte of `path` as a reader takes it, from what a ReadOnce scope
// kept when it has it; the located name goes to `located`. A read that
// fails is never kept: the next one tries the disk again.
std::string read_for_reader(const std::string& path, std::string& located) {
    // The key is the path exactly as given, so two spellings of one file are read and kept
    // separately.
    if (read_once_depth() > 0) {
        const auto kept = kept_reads().find(path);
        if (kept != kept_reads().end()) {
            located = kept->second.located;
            // A kept copy is refused just as the disk file would be: a writer may have opened the
            // file since it was read.
            if (detail::is_open_for_writing(located)) throw RuntimeError(err::file_already_open, path);
            return kept->second.bytes;
        }
    }
    struct stat st;
    const int fd = open_to_read(path, located, st);
    std::string bytes = read_open_file(fd, st, path);
    if (read_watch()) read_watch()(located);
    // Kept only after the whole read succeeded, since a failure has thrown before this line.
    if (read_once_depth() > 0) kept_reads()[path] = KeptRead{located, bytes};
    return bytes;
}

}  // namespace

// ---- TextWriter -------------------------------------------------------------------

struct TextWriter::State {
    State(const std::string& located, Durability durability) : file(located, durability) {}
    detail::AtomicFile file;
    std::string path;
    std::size_t column = 0;  // bytes since the last line end
    // True once a field has been written on the current line; the next write_field then starts
    // with a comma.
    bool record_open = false;
    // Set by prepare_close() and discard() before they touch the file, so that a throw from there
    // leaves the destructor nothing to undo.
    bool closed = false;
    // Whether `path` is still marked as open for writing, so that the mark is taken away once
    // only.
    bool registered = false;
};

TextWriter::TextWriter(const std::string& path, OpenMode mode, Durability durability) {
    const std::string located = detail::locate(path);
    if (detail::is_open_for_writing(located)) throw RuntimeError(err::file_already_open, path);
    std::string old;
    // Append cannot add to the target in place, because the writer fills a temporary that replaces
    // it. The old bytes are read first and written again at the head of the new file; a missing
    // file just starts empty.
    if (mode == OpenMode::Append) {
        struct stat st;
        if (::stat(located.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) old = read_all_bytes(located, path);
    }
    state_ = std::make_unique<State>(located, durability);
    state_->path = located;
    // Marked only after the State exists: if making it throws, no mark is left to block later
    // opens of the path.
    detail::mark_open_for_writing(located);
    state_->registered = true;
    // Going through write_bytes also sets the column, so that tab() and zone() carry on from an
    // unfinished last line of the old file.
    if (!old.empty()) write_bytes(old);
}

TextWriter::~TextWriter() {
    // A writer that goes away without close() leaves the target unreplaced. After a move `state_`
    // is null and nothing is done.
    if (state_ && !state_->closed) discard();
}

TextWriter::TextWriter(TextWriter&& other) noexcept = default;

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
    if (this != &other) {
        // The file this writer still had open is given up, not saved, before it takes over the
        // other's.
        if (state_ && !state_->closed) discard();
        state_ = std::move(other.state_);
    }
    return *this;
}

// Every other output method ends up here, so the column and the error are looked after in one
// place. Writing to a closed or moved-from writer throws; a failed write does not.
TextWriter& TextWriter::write_bytes(std::string_view bytes) {
    if (!state_ || state_->closed) throw RuntimeError(err::bad_file_name, state_ ? state_->path : std::string());
    // After the first failure further output is swallowed. The caller can go on printing, and
    // prepare_close() throws the stored error; failed() tells of it sooner.
    if (state_->file.error()) return *this;
    if (state_->file.write(bytes) != 0) return *this;
    // memrchr: a long record is searched a word at a time, not byte by byte.
    const void* nl = bytes.empty() ? nullptr : ::memrchr(bytes.data(), '\n', bytes.size());
    if (!nl) state_->column += bytes.size();
    else state_->column = static_cast<std::size_t>(bytes.data() + bytes.size() - static_cast<const char*>(nl)) - 1;
    return *this;
}

TextWriter& TextWriter::print(std::string_view text) { return write_bytes(text); }
TextWriter& TextWriter::print(Integer value) { return write_bytes(print_form(value)); }
TextWriter& TextWriter::print(Long value) { return write_bytes(print_form(value)); }
TextWriter& TextWriter::print(std::int64_t value) { return write_bytes(print_form(value)); }
TextWriter& TextWriter::print(Single value) { return write_bytes(print_form(value)); }
TextWriter& TextWriter::print(double value) { return write_bytes(print_form(value)); }

// Moves on by at least one space: from column 5 it writes 9 spaces to reach 14, and from 14
// exactly it writes 14 to reach 28.
TextWriter& TextWriter::zone() {
    std::size_t col = state_ ? state_->column : 0;
    std::size_t next = (col / zone_width + 1) * zone_width;
    return write_bytes(std::string(next - col, ' '));
}

TextWriter& TextWriter::spc(int n) {
    if (n <= 0) return *this;
    return write_bytes(std::string(static_cast<std::size_t>(n), ' '));
}

// `column` counts from 1, the stored column from 0. tab(10) aims at 9: from 4 it writes 5 spaces,
// from 9 nothing, and from 12 it ends the line first and then writes 9. Values below 1 count as 1.
TextWriter& TextWriter::tab(int column) {
    std::size_t target = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
    std::size_t col = state_ ? state_->column : 0;
    if (col > target) {
        end_line();
        col = 0;
    }
    if (target > col) write_bytes(std::string(target - col, ' '));
    return *this;
}

TextWriter& TextWriter::end_line() {
    // The next field starts a new record and must not get a comma. The column goes back to 0 in
    // write_bytes, as the LF is the last byte.
    if (state_) state_->record_open = false;
    return write_bytes("\r\n");
}

TextWriter& TextWriter::write_line(std::string_view text) {
    if (!text.empty()) write_bytes(text);
    return end_line();
}

// Counted from 1, as tab() takes it; a moved-from writer answers 1.
int TextWriter::column() const { return static_cast<int>(state_ ? state_->column : 0) + 1; }

namespace {
// Drops the one blank that str() may put before a number, so that fields follow their comma
// directly.
std::string write_form_number(std::string s) {
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}
}  // namespace

TextWriter& TextWriter::write_field(std::string_view text) {
    // The separator goes before a field and not after it, so a record never ends in a comma: the
    // text a and then the number 5 give "a",5.
    std::string item = (state_ && state_->record_open) ? "," : "";
    item += '"';
    item += text;
    item += '"';
    write_bytes(item);
    if (state_) state_->record_open = true;
    return *this;
}

TextWriter& TextWriter::write_field(double value) {
    std::string item = (state_ && state_->record_open) ? "," : "";
    write_bytes(item + write_form_number(str(value)));
    if (state_) state_->record_open = true;
    return *this;
}

TextWriter& TextWriter::write_field(Single value) {
    std::string item = (state_ && state_->record_open) ? "," : "";
    write_bytes(item + write_form_number(str(value)));
    if (state_) state_->record_open = true;
    return *this;
}

TextWriter& TextWriter::write_field(Long value) {
    std::string item = (state_ && state_->record_open) ? "," : "";
    write_bytes(item + std::to_string(value));
    if (state_) state_->record_open = true;
    return *this;
}

TextWriter& TextWriter::write_field(Integer value) { return write_field(static_cast<Long>(value)); }

// These words are what special_value() turns back into -1 and 0 when the field is read.
TextWriter& TextWriter::write_field_bool(bool value) {
    std::string item = (state_ && state_->record_open) ? "," : "";
    write_bytes(item + (value ? "#TRUE#" : "#FALSE#"));
    if (state_) state_->record_open = true;
    return *this;
}

TextWriter& TextWriter::end_record() { return end_line(); }

void TextWriter::close() {
    // A second close() does nothing, whereas prepare_close() throws on a writer that is closed
    // already.
    if (!state_ || state_->closed) return;
    prepare_close();
    state_->file.publish(true, true);
}

// The first half of a close: it settles the temporary but leaves the target alone. publish_close()
// is the second half, so a group of writers can all be prepared before any target is replaced.
// With `defer_sync` the caller syncs pending_sync_fd() itself and reports the outcome to
// finish_sync().
void TextWriter::prepare_close(bool defer_sync) {
    if (!state_ || state_->closed) throw RuntimeError(err::bad_file_name, state_ ? state_->path : std::string());
    state_->closed = true;
    // The mark goes before the error check, so the path can be opened again even when this close
    // throws.
    if (state_->registered) {
        detail::unmark_open_for_writing(state_->path);
        state_->registered = false;
    }
    // A write that failed earlier surfaces here: the temporary is dropped and the target keeps its
    // old bytes.
    if (int e = state_->file.error()) {
        state_->file.discard();
        throw RuntimeError(e, state_->path);
    }
    state_->file.prepare(defer_sync);
}

int TextWriter::pending_sync_fd() const { return state_ ? state_->file.pending_sync_fd() : -1; }
void TextWriter::finish_sync(int sync_errno) {
    if (state_) state_->file.finish_sync(sync_errno);
}

// To be called after prepare_close() has succeeded; that is not checked here. Returns the target's
// path, or an empty string for a moved-from writer.
std::string TextWriter::publish_close(bool sync_folder_after) {
    if (!state_) return {};
    state_->file.publish(sync_folder_after, false);
    return state_->file.target();
}

// Unlike path(), this and target_path() need a writer that has not been moved from.
const std::string& TextWriter::temporary_path() const { return state_->file.temporary(); }
const std::string& TextWriter::target_path() const { return state_->file.target(); }

void TextWriter::discard() {
    // Does nothing once prepare_close() has run, because the writer counts as closed from then on.
    if (!state_ || state_->closed) return;
    state_->closed = true;
    if (state_->registered) {
        detail::unmark_open_for_writing(state_->path);
        state_->registered = false;
    }
    state_->file.discard();
}

bool TextWriter::is_open() const { return state_ && !state_->closed; }
bool TextWriter::failed() const { return state_ && state_->file.error() != 0; }

const std::string& TextWriter::path() const {
    // Gives a moved-from writer something to return a reference to.
    static const std::string none;
    return state_ ? state_->path : none;
}

void write_whole_file(const std::string& path, std::string_view bytes, Durability durability) {
    TextWriter w(path, OpenMode::Output, durability);
    // A failure here is only stored; close() on the next line throws it, with the target
    // unreplaced.
    w.write_bytes(bytes);
    w.close();
}

void append_to_file(const std::string& path, std::string_view bytes) {
    // Copies kept by a ReadOnce scope would lack the bytes about to be added.
    forget_files_read();
    // A log there as given (each checkpoint after the first) is opened at
    // once, as locate() would give it unchanged; a missing one, or one that
    // cannot be opened so, takes the long way and its errors.
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
        if (detail::is_open_for_writing(path)) {
            ::close(fd);
            throw RuntimeError(err::file_already_open, path);
        }
    } else {
        const std::string located = detail::locate(path);
        if (detail::is_open_for_writing(located)) throw RuntimeError(err::file_already_open, path);
        struct stat st;
        if (::stat(located.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw RuntimeError(err::path_file_access, path);
        fd = ::open(located.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) throw RuntimeError(detail::error_for_errno(errno, err::path_not_found), path);
        // Only this branch can have created the file, so only here does its name have to be noted.
        detail::note_in_listings(located, true);
    }
    // The error is held until the descriptor is closed, and then thrown.
    int error = detail::injected_write_failure() ? err::disk_full : detail::write_fully(fd, bytes);
    // A failed close counts as a failed write, but does not hide an earlier error.
    if (::close(fd) != 0 && !error) error = detail::error_for_errno(errno, err::device_io);
    if (error) throw RuntimeError(error, path);
}

// ---- TextReader -------------------------------------------------------------------

TextReader::TextReader(const std::string& path) {
    std::string located;
    bytes_ = read_for_reader(path, located);
    name_ = located;
    // The bytes from the Ctrl-Z on stay in `bytes_` but are out of reach: for "ab", Ctrl-Z, "cd"
    // `end_` is 2 while length() is 5.
    std::size_t z = bytes_.find(ctrl_z);
    end_ = z == std::string::npos ? bytes_.size() : z;
}

// Opens the file directly, past the ReadOnce copies and the read watch, and reads nothing until
// the first eof() or line_input().
LineReader::LineReader(const std::string& path) {
    struct stat st;
    fd_ = open_to_read(path, name_, st);
}

ByteReader::ByteReader(const std::string& path) {
    struct stat st;
    fd_ = open_to_read(path, name_, st);
    // The size at opening; a file that changes afterwards does not change it.
    size_ = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

ByteReader::~ByteReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t ByteReader::read(char* into, std::size_t room) { return detail::read_some(fd_, into, room, name_); }

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

// Adds the next piece of up to 65536 bytes behind the unread ones. False means that nothing more
// will come.
bool LineReader::fill() {
    if (ended_) return false;
    // Drops what was consumed, so the buffer holds little more than one line and one piece.
    // Positions taken before a fill() are void afterwards.
    buffer_.erase(0, pos_);
    pos_ = 0;
    char piece[65536];
    const std::size_t n = detail::read_some(fd_, piece, sizeof piece, name_);
    if (n == 0) {
        ended_ = true;
        return false;
    }
    const std::string_view got(piece, n);
    const std::size_t z = got.find(ctrl_z);
    buffer_.append(got.substr(0, z));
    // Nothing after a Ctrl-Z is read. The piece still counts as got, even when the Ctrl-Z was its
    // first byte and nothing was added.
    if (z != std::string_view::npos) ended_ = true;
    return true;
}

bool LineReader::eof() {
    // A loop, since a fill() may succeed without adding a byte; the following one then reports the
    // end.
    while (pos_ >= buffer_.size()) {
        if (!fill()) return true;
    }
    return false;
}

namespace {

// The first CR or LF from `from` (find_first_of looks each byte up in the
// set, which costs a long report dearly): memchr for each of the two over a
// short window at a time, so that a file whose lines end in a lone CR is not
// searched to its end for an LF at every line.
std::size_t line_end_in(const std::string& s, std::size_t from) {
    constexpr std::size_t kWindow = 256;
    for (std::size_t at = from; at < s.size(); at += kWindow) {
        const char* const p = s.data() + at;
        const std::size_t n = std::min(kWindow, s.size() - at);
        const void* lf = std::memchr(p, '\n', n);
        const std::size_t before_lf = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - p) : n;
        // The CR is looked for only ahead of the LF, so the earlier of the two wins: in "ab\r\ncd"
        // the LF is at 3, the CR at 2, and 2 is returned.
        if (const void* cr = std::memchr(p, '\r', before_lf))
            return at + static_cast<std::size_t>(static_cast<const char*>(cr) - p);
        if (lf) return at + before_lf;
    }
    return std::string::npos;
}

}  // namespace

std::string LineReader::line_input() {
    std::string line;
    line_input(line);
    return line;
}

// Reuses the caller's string, which spares an allocation per line in a long loop. Throws at the
// end of the data.
void LineReader::line_input(std::string& line) {
    if (eof()) throw RuntimeError(err::input_past_end, name_);
    std::size_t end = line_end_in(buffer_, pos_);
    while (end == std::string::npos && fill()) end = line_end_in(buffer_, pos_);
    // The last line may lack a line end; it then runs to the end of the data.
    if (end == std::string::npos) end = buffer_.size();
    line.assign(buffer_, pos_, end - pos_);
    // Set before the fill() below, which throws away everything ahead of `pos_`.
    pos_ = end;
    if (pos_ < buffer_.size() && buffer_[pos_] == '\r') {
        ++pos_;
        // The LF of a CR LF may be the first byte of the next piece.
        if (pos_ >= buffer_.size()) fill();
        if (pos_ < buffer_.size() && buffer_[pos_] == '\n') ++pos_;
    } else if (pos_ < buffer_.size() && buffer_[pos_] == '\n') {
        ++pos_;
    }
}

// A reader over bytes already in memory; the name serves the error messages and no file is opened.
TextReader TextReader::from_bytes(std::string bytes, std::string name) {
    TextReader r;
    r.bytes_ = std::move(bytes);
    r.name_ = std::move(name);
    std::size_t z = r.bytes_.find(ctrl_z);
    r.end_ = z == std::string::npos ? r.bytes_.size() : z;
    return r;
}

bool TextReader::eof() const { return pos_ >= end_; }

void TextReader::need_more() const {
    if (pos_ >= end_) throw RuntimeError(err::input_past_end, name_);
}

void TextReader::skip_delimiter() { pos_ = rt::past_delimiter(bytes_, pos_, end_); }

// Takes one field and the delimiter after it. A numeric field may lie on a later line and ends at
// a blank; a text field stays on its line, so an empty line gives an empty text.
std::string TextReader::raw_field(bool numeric) {
    for (;;) {
        while (pos_ < end_ && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t')) ++pos_;
        if (numeric && pos_ < end_ && (bytes_[pos_] == '\r' || bytes_[pos_] == '\n')) {
            ++pos_;
            continue;
        }
        break;
    }
    need_more();
    std::string field;
    if (bytes_[pos_] == '"') {
        // A quoted text may hold commas and line ends. Without a closing quote, or with one only
        // after the Ctrl-Z, it runs to the end of the data.
        std::size_t close = bytes_.find('"', pos_ + 1);
        if (close == std::string::npos || close > end_) close = end_;
        field = bytes_.substr(pos_ + 1, close - pos_ - 1);
        // For "a,b" x,5 the field is a,b; the loop below passes over the stray x, and the next
        // field is 5.
        pos_ = close < end_ ? close + 1 : end_;
        // Anything up to the delimiter after a closing quote is dropped.
        while (pos_ < end_ && bytes_[pos_] != ',' && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
        skip_delimiter();
        return field;
    }
    std::size_t start = pos_;
    while (pos_ < end_) {
        char c = bytes_[pos_];
        if (c == ',' || c == '\r' || c == '\n') break;
        if (numeric && (c == ' ' || c == '\t')) break;
        ++pos_;
    }
    field = bytes_.substr(start, pos_ - start);
    // Unquoted text loses its trailing blanks, and text of blanks alone becomes empty; blanks
    // within quotes are kept.
    if (!numeric) {
        std::size_t e = field.find_last_not_of(" \t");
        field.resize(e == std::string::npos ? 0 : e + 1);
    }
    skip_delimiter();
    return field;
}

namespace {
// True is -1, the value it has as a number in the runtime; input_bool() only asks whether the
// value is 0.
std::optional<double> special_value(const std::string& field) {
    if (field == "#TRUE#") return -1.0;
    if (field == "#FALSE#" || field == "#NULL#") return 0.0;
    return std::nullopt;
}
}  // namespace

double TextReader::input_double() {
    std::string field = raw_field(true);
    if (auto v = special_value(field)) return *v;
    return val(field);
}

double TextReader::input_number_strict() {
    std::string field = raw_field(true);
    if (auto v = special_value(field)) return *v;
    // The difference from input_double(), which hands any text to val().
    if (!is_numeric(field)) throw RuntimeError(err::type_mismatch, name_);
    return val(field);
}

int TextReader::line_number() const {
    int line = 1;
    const std::size_t upto = std::min(pos_, end_);
    for (std::size_t i = 0; i < upto; ++i) {
        if (bytes_[i] == '\n') {
            ++line;
        } else if (bytes_[i] == '\r') {
            if (i + 1 < upto && bytes_[i + 1] == '\n') ++i;
            ++line;
        }
    }
    return line;
}

// Names the line `pos_` is on at the moment of the throw, so callers that have read past the
// trouble put `pos_` back first.
void TextReader::refuse(int number, const std::string& what) const {
    throw RuntimeError(number, name_ + ", line " + std::to_string(line_number()) + ": " + what);
}

namespace {
bool line_end_byte(char c) { return c == '\r' || c == '\n'; }
bool field_end_byte(char c) { return c == ' ' || c == '\t' || c == ',' || line_end_byte(c); }
// A damaged file's bytes as a message shows them: control bytes (a NUL would
// end the text in many a widget) as "?".
std::string quoted(std::string_view text) {
    std::string shown = quote_for_message(text);
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and turn
    // into "?" as well.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return "\"" + shown + "\"";
}
}  // namespace

// Returns the field's text after checking that it is a number, and takes one comma after it. With
// Span::Line, "12 , 7\r\n" gives 12, then 7, and the line end is left for end_of_line_strict(); a
// third call is refused. With Span::Lines the record may go on over several lines.
std::string TextReader::number_field_strict(Span span) {
    for (;;) {
        while (pos_ < end_ && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t')) ++pos_;
        if (pos_ < end_ && line_end_byte(bytes_[pos_])) {
            if (span == Span::Line) refuse(err::type_mismatch, "the record ends before all its fields");
            ++pos_;
            continue;
        }
        break;
    }
    if (pos_ >= end_) refuse(err::input_past_end, "the file ends before all its fields");
    const std::size_t start = pos_;
    while (pos_ < end_ && !field_end_byte(bytes_[pos_])) ++pos_;
    const std::string_view field(bytes_.data() + start, pos_ - start);
    // A quoted number is refused even if is_numeric() would accept it.
    if (!is_numeric(field) || field.front() == '"') {
        pos_ = start;
        refuse(err::type_mismatch, quoted(field) + " is not a number");
    }
    std::string out(field);
    while (pos_ < end_ && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t')) ++pos_;
    if (pos_ < end_ && bytes_[pos_] == ',') {
        ++pos_;
    } else if (span == Span::Lines && pos_ < end_ && line_end_byte(bytes_[pos_])) {
        // Both bytes of a CR LF are taken, so that the next read starts on the following line.
        if (bytes_[pos_] == '\r' && pos_ + 1 < end_ && bytes_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    }
    return out;
}

double TextReader::double_strict(Span span) {
    const std::size_t start = pos_;
    const std::string field = number_field_strict(span);
    // val() throws its own error for a number beyond a double; it is replaced by one that names
    // the file, the line and the text.
    try {
        return val(field);
    } catch (const RuntimeError&) {
        pos_ = start;
        refuse(err::overflow, quoted(field) + " is out of range for its field");
    }
}

Single TextReader::single_strict(Span span, std::string* as_written) {
    const std::size_t start = pos_;
    const std::string field = number_field_strict(span);
    // Handed over before the range check, so the caller has the text even when the number is then
    // refused.
    if (as_written) *as_written = field;
    // Infinite from the start: if val() throws, the value stays so and falls to the same range
    // test as one too big for a Single. 1e39 fits a double but exceeds FLT_MAX, about 3.4e38, and
    // is refused there.
    double v = HUGE_VAL;
    try {
        v = val(field);
    } catch (const RuntimeError&) {
        // Beyond a double: beyond a Single too.
    }
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX)) {
        pos_ = start;
        refuse(err::overflow, quoted(field) + " is out of range for its field");
    }
    return static_cast<Single>(v);
}

namespace {
// Shared by long_strict and integer_strict, which pass their own `pos_` by reference so that a
// refused number can be unread.
template <class T>
T whole_strict(TextReader& in, TextReader::Span span, std::size_t& pos) {
    const std::size_t start = pos;
    const std::string field = in.number_field_strict(span);
    double v = 0;
    try {
        v = val(field);
    } catch (const RuntimeError&) {
        pos = start;
        in.refuse(err::overflow, quoted(field) + " is out of range for its field");
    }
    // The value decides, not the spelling: 3.0 passes as 3, while 2.5 is refused.
    if (v != std::trunc(v)) {
        pos = start;
        in.refuse(err::type_mismatch, quoted(field) + " is not a whole number");
    }
    // Compared as doubles before the cast, because casting a double outside the range of T is
    // undefined behaviour.
    if (v < static_cast<double>(std::numeric_limits<T>::min()) ||
        v > static_cast<double>(std::numeric_limits<T>::max())) {
        pos = start;
        in.refuse(err::overflow, quoted(field) + " is out of range for its field");
    }
    return static_cast<T>(v);
}
}  // namespace

Long TextReader::long_strict(Span span) { return whole_strict<Long>(*this, span, pos_); }
Integer TextReader::integer_strict(Span span) { return whole_strict<Integer>(*this, span, pos_); }

std::string TextReader::chars_strict(std::int64_t n) {
    const std::size_t start = pos_;
    // A fixed-width field must lie within its line: 5 characters from "ab\r\ncd" would reach into
    // the next record, so they are refused and the position goes back.
    std::string out = input_chars(n);
    for (char c : out)
        if (line_end_byte(c)) {
            pos_ = start;
            refuse(err::type_mismatch, "the record ends before all its fields");
        }
    return out;
}

void TextReader::end_of_line_strict() {
    while (pos_ < end_ && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t')) ++pos_;
    // The last record of a file need not have a line end.
    if (pos_ >= end_) return;
    if (!line_end_byte(bytes_[pos_])) {
        // Only finds the text to quote; `pos_` stays put, so the message names the right line.
        std::size_t stop = pos_;
        while (stop < end_ && !line_end_byte(bytes_[stop])) ++stop;
        refuse(err::type_mismatch,
               quoted(std::string_view(bytes_.data() + pos_, stop - pos_)) + " follows the last field of the record");
    }
    if (bytes_[pos_] == '\r' && pos_ + 1 < end_ && bytes_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
}

void TextReader::end_of_file_strict() {
    while (pos_ < end_ && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t' || line_end_byte(bytes_[pos_]))) ++pos_;
    // Trailing blanks and empty lines are accepted, and whatever follows a Ctrl-Z is not looked
    // at.
    if (pos_ < end_) {
        std::size_t stop = pos_;
        while (stop < end_ && !line_end_byte(bytes_[stop])) ++stop;
        refuse(err::type_mismatch,
               quoted(std::string_view(bytes_.data() + pos_, stop - pos_)) + " follows the end of the data");
    }
}

Single TextReader::input_single() { return csng(input_double()); }
Long TextReader::input_long() { return clng(input_double()); }
Integer TextReader::input_integer() { return cint(input_double()); }

// Tries the written forms first, then the plain words, and last a number, where anything but 0 is
// true.
bool TextReader::input_bool() {
    std::string field = raw_field(true);
    if (auto v = special_value(field)) return *v != 0.0;
    if (same_name(field, "true")) return true;
    if (same_name(field, "false")) return false;
    return val(field) != 0.0;
}

std::string TextReader::input_string() { return raw_field(false); }

// The line comes back untrimmed and without its line end. An empty line gives an empty string,
// whereas the end of the data throws, so test eof() first.
std::string TextReader::line_input() {
    need_more();
    std::size_t start = pos_;
    while (pos_ < end_ && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
    std::string line = bytes_.substr(start, pos_ - start);
    if (pos_ < end_ && bytes_[pos_] == '\r') {
        ++pos_;
        if (pos_ < end_ && bytes_[pos_] == '\n') ++pos_;
    } else if (pos_ < end_ && bytes_[pos_] == '\n') {
        ++pos_;
    }
    return line;
}

std::string TextReader::input_chars(std::int64_t n) {
    if (n < 0) throw RuntimeError(err::input_past_end, name_);
    // Compared without a sign, which needs `pos_` never to pass `end_`. Line ends count as
    // characters: 4 from "a\r\nb" takes all of it.
    if (static_cast<std::uint64_t>(n) > end_ - pos_) {
        // A request that is too long uses up the rest, so eof() is true after the throw.
        pos_ = end_;
        throw RuntimeError(err::input_past_end, name_);
    }
    std::string out = bytes_.substr(pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return out;
}

// At the end of the data this gives an empty string instead of throwing.
std::string TextReader::rest() {
    std::string out = bytes_.substr(pos_, end_ - pos_);
    pos_ = end_;
    return out;
}

// Counts a Ctrl-Z and what follows it, so position() may never reach it; loops should end on
// eof().
std::int64_t TextReader::length() const { return static_cast<std::int64_t>(bytes_.size()); }
std::int64_t TextReader::position() const { return static_cast<std::int64_t>(pos_); }
const std::string& TextReader::name() const { return name_; }

std::string read_whole_file(const std::string& path) {
    std::string located;
    return read_for_reader(path, located);
}

ReadOnce::ReadOnce() { ++read_once_depth(); }

ReadOnce::~ReadOnce() {
    // Only the end of the outermost scope drops the copies; an inner one leaves them to the scope
    // around it.
    if (--read_once_depth() == 0) kept_reads().clear();
}

// A scope that is alive goes on: the next read takes the disk's bytes and keeps them anew.
void forget_files_read() { kept_reads().clear(); }

// Replaces the watch set before; an empty function switches it off.
void watch_file_reads_for_tests(std::function<void(const std::string& path)> watch) { read_watch() = std::move(watch); }

}  // namespace tessaly::rt
