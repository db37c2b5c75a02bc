#pragma once
// An open or changed flag per window of a program, indexed by the program's
// own window enum (its values run from 0 to Count - 1).
#include <algorithm>
#include <array>
#include <cstddef>

namespace tessaly::common {

template <class Window, std::size_t Count>
class WindowFlags {
public:
    bool& operator[](Window w) { return flags_[static_cast<std::size_t>(w)]; }
    bool operator[](Window w) const { return flags_[static_cast<std::size_t>(w)]; }
    void clear() { flags_.fill(false); }
    bool any() const { return std::any_of(flags_.begin(), flags_.end(), [](bool f) { return f; }); }

private:
    std::array<bool, Count> flags_{};
};

}  // namespace tessaly::common
