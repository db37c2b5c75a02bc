/*
 * Hands out CSV lines one by one, from memory or from a file read in pieces. For a file, next()
 * scans buffer_ from pos_ and calls fill() whenever no line end is in sight; fill() discards the
 * consumed bytes and appends the next piece. Indexes into the buffer therefore do not survive a
 * fill.
 */
#include "almgui/import/csv_source.h"

#include <string_view>

#include "common/csv_text.h"

namespace tessaly::alm::import {

bool CsvLinesOf::next(std::string& line) {
    if (at_ >= lines_.size()) return false;
    line = lines_[at_++];
    return true;
}

CsvFileLines::CsvFileLines(const std::string& path) : file_(path) {}

bool CsvFileLines::fill() {
    if (ended_) return false;
    buffer_.erase(0, pos_);
    pos_ = 0;
    char piece[65536];
    const std::size_t n = file_.read(piece, sizeof piece);
    if (n == 0) {
        ended_ = true;
        return false;
    }
    const std::string_view got(piece, n);
    // The sink gets the piece before the Ctrl-Z cut below, so the copy keeps bytes the lines leave
    // out.
    if (sink_) sink_(got);
    const std::size_t z = got.find('\x1A');
    buffer_.append(got.substr(0, z));
    if (z != std::string_view::npos) ended_ = true;
    return true;
}

// Reads on even after a Ctrl-Z has set ended_. The bytes bypass buffer_, so they can no longer
// come back as lines.
void CsvFileLines::read_rest() {
    char piece[65536];
    for (std::size_t n; (n = file_.read(piece, sizeof piece)) > 0;)
        if (sink_) sink_(std::string_view(piece, n));
    ended_ = true;
}

bool CsvFileLines::next(std::string& line) {
    if (!started_) {
        // The mark is three bytes: a first piece shorter than that is read on.
        while (buffer_.size() < 3 && fill()) {
        }
        buffer_.erase(0, buffer_.size() - common::skip_byte_order_mark(buffer_).size());
        started_ = true;
    }
    for (;;) {
        std::size_t end = pos_;
        while (end < buffer_.size() && buffer_[end] != '\r' && buffer_[end] != '\n') ++end;
        if (end == buffer_.size()) {
            if (fill()) continue;
            // A file that ends with a line end yields no extra empty line.
            if (pos_ >= buffer_.size()) return false;
            line.assign(buffer_, pos_, std::string::npos);
            pos_ = buffer_.size();
            return true;
        }
        // The LF of a CR LF may be the first byte of the next piece.
        if (buffer_[end] == '\r' && end + 1 == buffer_.size() && !ended_) {
            // fill() moves pos_ even when it finds no more data, so the CR is remembered relative
            // to it.
            const std::size_t offset = end - pos_;
            if (fill()) continue;
            end = pos_ + offset;
        }
        line.assign(buffer_, pos_, end - pos_);
        pos_ = end + 1;
        if (buffer_[end] == '\r' && pos_ < buffer_.size() && buffer_[pos_] == '\n') ++pos_;
        return true;
    }
}

std::vector<std::string> first_csv_lines(const std::string& path, std::size_t count) {
    CsvFileLines in(path);
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < count && in.next(line)) lines.push_back(line);
    return lines;
}

}  // namespace tessaly::alm::import
