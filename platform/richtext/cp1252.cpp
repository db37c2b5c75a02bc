/*
 * Adapts the runtime's encoding functions for single characters, turning their negative result for
 * an unmapped code point into an empty optional.
 */
#include "platform/richtext/cp1252.h"

#include "platform/runtime/encoding.h"

namespace tessaly::richtext {

char32_t cp1252_to_unicode(unsigned char byte) { return rt::cp1252_code_point(byte); }

std::optional<unsigned char> unicode_to_cp1252(char32_t cp) {
    const int byte = rt::cp1252_byte(cp);
    if (byte < 0) return std::nullopt;
    return static_cast<unsigned char>(byte);
}

}  // namespace tessaly::richtext
