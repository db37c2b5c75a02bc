#pragma once
// Looks at eight bytes of text at once: the readers of long reports pass over
// runs of ordinary characters looking for the few bytes that mean something
// to them (a backslash, a brace, a line end), and one word of eight bytes
// tested together costs about what one byte tested alone does.
//
// A mask marks a byte with its top bit (0x80): the byte at p[k] is marked by
// bit 8k + 7, so the first marked byte is countr_zero(mask) / 8 and the
// number of them count(mask). The marks are exact, byte by byte.
#include <bit>
#include <cstdint>
#include <cstring>

namespace tessaly::rt::bytes {

// The word of eight bytes is read with its first byte lowest: elsewhere the
// callers take the bytes one by one.
inline constexpr bool kWordScan = std::endian::native == std::endian::little;

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHighs = 0x8080808080808080u;
inline constexpr std::uint64_t kLows = ~kHighs;

inline std::uint64_t load8(const char* p) {
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// The bytes equal to c.
inline std::uint64_t equal_to(std::uint64_t x, unsigned char c) {
    const std::uint64_t v = x ^ (kOnes * c);
    return ~(((v & kLows) + kLows) | v | kLows);
}

// The same marks for a caller that only wants the first of them: fewer steps,
// but a byte above the first mark may be marked wrongly (a borrow's), so
// these are for first() alone, never for count() or for combining with &.
inline std::uint64_t first_equal_to(std::uint64_t x, unsigned char c) {
    const std::uint64_t v = x ^ (kOnes * c);
    return (v - kOnes) & ~v & kHighs;
}
inline std::uint64_t first_below(std::uint64_t x, unsigned char n) { return (x - kOnes * n) & ~x & kHighs; }

// The bytes from 0x80 up.
inline std::uint64_t high(std::uint64_t x) { return x & kHighs; }

// The offset of the first marked byte of a mask that marks one.
inline int first(std::uint64_t mask) { return std::countr_zero(mask) / 8; }

// A mark is one bit: the marks shifted to the bytes' lowest bits sum in the
// top byte of their product with kOnes (no popcount instruction is assumed).
inline int count(std::uint64_t mask) { return static_cast<int>(((mask >> 7) * kOnes) >> 56); }

}  // namespace tessaly::rt::bytes
