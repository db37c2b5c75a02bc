#pragma once
// What every stand-in engine needs: the folder it works in and a way to leave
// a file there whole. The outside engines take no arguments and work in the
// program folder; since the programs never change their current folder, the
// loader names that folder in TESSALY_PROGRAM_FOLDER before each call, and a
// stand-in started some other way falls back to its working folder.
//
// Header-only so that each engine module stays one self-contained .so.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define TESSALY_ENGINE_ENTRY extern "C" __attribute__((visibility("default")))

namespace tessaly::engines {

inline std::filesystem::path program_folder() {
    const char* named = std::getenv("TESSALY_PROGRAM_FOLDER");
    if (named && *named) return std::filesystem::path(named);
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : here;
}

// Writes `bytes` to a temporary beside `file` and renames it over `file`, so
// a reader never sees half an output.
inline bool write_whole(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::path temp = file;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

// Without the blanks, tabs and carriage returns around it.
inline std::string trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    size_t start = s.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : s.substr(start);
}

// A backslash starts a code in report markup and there is no escape for it,
// so text taken from the inputs must not carry one (nor control characters).
inline std::string plain(std::string s) {
    for (char& c : s)
        if (c == '\\' || static_cast<unsigned char>(c) < 32) c = ' ';
    return s;
}

// First line of a text file without its line end; empty when it is missing.
inline std::string first_line(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Lines without their line ends (CR LF, LF or a lone CR at the end).
inline std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace tessaly::engines
