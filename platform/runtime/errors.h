#pragma once
// Failures of the file and number layer carry the old runtime's error numbers,
// so a caller can write "on 53 do this, on 76 do that" exactly as each screen's
// rules are stated, and show the runtime's own description when it has none.
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tessaly::rt {

// The runtime's error numbers that the program tests for.
namespace err {
inline constexpr int overflow = 6;
inline constexpr int division_by_zero = 11;
inline constexpr int type_mismatch = 13;
inline constexpr int bad_file_name = 52;
inline constexpr int file_not_found = 53;
inline constexpr int file_already_open = 55;
inline constexpr int device_io = 57;
inline constexpr int file_already_exists = 58;
inline constexpr int disk_full = 61;
inline constexpr int input_past_end = 62;
inline constexpr int permission_denied = 70;
inline constexpr int path_file_access = 75;
inline constexpr int path_not_found = 76;
inline constexpr int disk_not_ready = 71;
inline constexpr int printer_error = 482;
inline constexpr int printer_not_found = 484;
}  // namespace err

// The runtime's description of an error number ("File not found", "Overflow", ...);
// "Application-defined or object-defined error" for numbers it does not know.
std::string describe(int number);

// A value from a file or a cell as a message quotes it: at most 40
// characters, then the ellipsis (cp1252, as every text of the runtime), so a
// damaged file's 10 MB line cannot fill a box.
std::string quote_for_message(std::string_view text, std::size_t max_chars = 40);

struct Error;

class RuntimeError : public std::runtime_error {
public:
    // what() is the description, followed by ": " and the detail when one is given
    // (usually the path concerned).
    explicit RuntimeError(int number, const std::string& detail = {});
    // Rethrows an error value: what() is its message as it stands.
    explicit RuntimeError(const Error& error);
    int number() const { return number_; }
    // The runtime's description alone, as a message box would show Err.Description.
    std::string description() const { return describe(number_); }
    const std::string& detail() const { return detail_; }

private:
    int number_;
    std::string detail_;
};

// An error as a value: the runtime's number and a text for the user.
struct Error {
    int number = 0;
    std::string message;
};

inline Error to_error(const RuntimeError& e) { return Error{e.number(), e.what()}; }

// Value or error. value() on an error throws the error as a RuntimeError, so a
// caller that cannot handle it still fails loudly instead of reading garbage.
template <class T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& {
        throw_if_error();
        return std::get<0>(state_);
    }
    T& value() & {
        throw_if_error();
        return std::get<0>(state_);
    }
    T&& value() && {
        throw_if_error();
        return std::get<0>(std::move(state_));
    }
    T value_or(T fallback) const { return ok() ? std::get<0>(state_) : std::move(fallback); }

    // Only meaningful when !ok(); an empty Error otherwise.
    Error error() const { return ok() ? Error{} : std::get<1>(state_); }
    int error_number() const { return ok() ? 0 : std::get<1>(state_).number; }

private:
    void throw_if_error() const {
        if (!ok()) {
            throw RuntimeError(std::get<1>(state_));
        }
    }
    std::variant<T, Error> state_;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    void value() const {
        if (error_) throw RuntimeError(*error_);
    }
    Error error() const { return error_.value_or(Error{}); }
    int error_number() const { return error_ ? error_->number : 0; }

private:
    std::optional<Error> error_;
};

// Runs f and turns a RuntimeError it throws into the error of the Result.
// Other exceptions pass through: they are our own faults, not the file's.
template <class F>
auto attempt(F&& f) -> Result<decltype(f())> {
    using T = decltype(f());
    try {
        if constexpr (std::is_void_v<T>) {
            f();
            return Result<void>();
        } else {
            return Result<T>(f());
        }
    } catch (const RuntimeError& e) {
        return Result<T>(to_error(e));
    }
}

}  // namespace tessaly::rt
