#pragma once
// Writes the document model as rich text (RTF), in a form parse_rtf() reads
// back to the same model: Windows-1252 text, bytes above 127 as \'hh, and the
// font table, colours, page settings and paragraph formats of the document.
#include <string>

#include "platform/richtext/document.h"

namespace tessaly::richtext {

std::string write_rtf(const Document& doc);

}  // namespace tessaly::richtext
