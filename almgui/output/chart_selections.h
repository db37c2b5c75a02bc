#pragma once
// Palvera's two chart selections over the shared family
// (common/chart_selections.h). The statement pie selection (FinancePlots)
// lists the 119 statement lines under their group titles; the income line
// selection (IncomePlots) the six lines of the income simulation. The ticks
// are kept per scenario in a selection file that closing the window writes
// and opening it reads back.
#include "almgui/core/screen_module.h"
#include "common/chart_selections.h"

namespace tessaly::alm {

using common::ChartSelection;
using common::ChartSelectionKind;
using common::graph_limit_message;
using common::graph_title_max_length;
using common::no_graphs_selected_message;

// The statement pie selection (window FinancePlots).
class FinancePlots : public ChartSelection {
public:
    FinancePlots();
    void A_Locate_Controls() override;
    void C_get_financial_plot_titles();
    void load_finance_selections();
    void clear_selections();

protected:
    void fill_titles() override { C_get_financial_plot_titles(); }
    void fill_rows() override { load_finance_selections(); }
};

inline constexpr int finance_plot_rows = 137;

// The income line selection (window IncomePlots): up to six lines of the
// engine's income.grf over 3 or 5 years.
class IncomePlots : public ChartSelection {
public:
    IncomePlots();
    void A_Locate_Controls() override;
    void C_get_income_plot_titles();
    void E_set_income_plot_info();
    void load_income_selections();
    void plot_years(int years);

protected:
    void fill_titles() override { C_get_income_plot_titles(); }
    void fill_rows() override {
        E_set_income_plot_info();
        load_income_selections();
    }
};

inline constexpr int income_plot_rows = 6;
inline constexpr const char* shocked_income_note = "* = Shocked Income";

IncomePlots& income_plots();
void destroy_income_plots();

// The window object (built on first use), and dropping it (tests).
FinancePlots& finance_plots();
void destroy_finance_plots();

ScreenModule finance_plots_module();
ScreenModule income_plots_module();

}  // namespace tessaly::alm
