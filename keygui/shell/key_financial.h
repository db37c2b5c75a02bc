#pragma once
// The Part 1 financial data screen Key_financial: what the rest of Ostrina
// takes of it (the analysis run's check, the balance-sheet transfer).
#include <optional>

#include "keygui/shell/key_financial_data.h"

namespace tessaly::key {

// The open screen's figures after compute_key_financial_totals has run over
// them (the screen shows the new totals too); nothing while it is closed.
std::optional<KeyFinancialData> key_financial_with_totals();
// The open screen's figures as shown; nothing while it is closed.
std::optional<KeyFinancialData> key_financial_values();
// Shows the figures on the open screen (nothing while it is closed).
void set_key_financial_values(const KeyFinancialData& data);

}  // namespace tessaly::key
