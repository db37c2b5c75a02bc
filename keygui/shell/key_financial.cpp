#include "keygui/shell/key_financial.h"

namespace tessaly::key {

// The screen itself comes with the key-ratio grid base; until then it is
// never open.
std::optional<KeyFinancialData> key_financial_with_totals() { return std::nullopt; }
std::optional<KeyFinancialData> key_financial_values() { return std::nullopt; }
void set_key_financial_values(const KeyFinancialData&) {}

}  // namespace tessaly::key
