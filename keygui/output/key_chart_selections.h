#pragma once
// Ostrina's two chart selections over the shared family
// (common/chart_selections.h): the input lines of the key data
// (KRInputPlots, 32 lines in four groups) and the historical key ratios
// (KRRatioPlots, the 59 titles of keyratio.ttl in eight groups). Each keeps
// its ticks in its own selection file of keydata, labels its quarters back
// from the statement quarter of krdates.dat, and hands what its graph button
// asks for to the graph date dialogs (key_graph_dates.h).
//
// Each window keeps its own titles and quarter labels: the shared tables of
// the chart request are filled from the window whose graph button is
// pressed, at the press, so two open windows never mix their lines.
#include <optional>
#include <string>
#include <vector>

#include "common/chart_selections.h"
#include "keygui/core/key_dates.h"
#include "keygui/core/key_ratio_titles.h"
#include "keygui/core/program_state.h"
#include "keygui/core/screen_module.h"

namespace tessaly::key {

inline constexpr int kr_input_series_count = 32;
inline constexpr int kr_ratio_series_count = 59;
inline constexpr const char* kr_input_selection_file = "kringrf.ctl";
inline constexpr const char* kr_ratio_selection_file = "krratgrf.ctl";
inline constexpr const char* kr_input_graph_file = "krinput.grf";
inline constexpr const char* kr_ratio_graph_file = "krratio.grf";
inline constexpr const char* kr_ratio_titles_file = key_ratio_titles_file;
inline constexpr const char* kr_dates_file = "krdates.dat";

// The quarter labels " Mar-24" of the last `count` quarters up to the one of
// the statement month (the quarter is month / 4, rounded down) in the
// four-digit year, oldest first.
std::vector<std::string> key_quarter_labels(Integer month, Long year, int count);

// The statement date, the first date of krdates.dat in keydata; nullopt
// (with why in `error`) when it cannot be read or holds no month 1-12.
std::optional<KeyDate> read_statement_date(std::string& error);

// The 59 ratio titles of keyratio.ttl in keydata: characters 4 to 33 of lines
// 1 to 59, blanks around them removed; a file of fewer lines leaves the rest
// empty. Throws the runtime's error when the file cannot be opened.
std::vector<std::string> read_kr_ratio_titles();

// One of the two windows; its table of differences is a KeyPlotSpec.
struct KeyPlotSpec;

class KeyChartSelection : public common::ChartSelection {
public:
    // How the program opens the window: when the statement date (or the
    // ratio titles) cannot be read it says so and stays shut, so the ticks
    // saved by an earlier opening are never overwritten by an empty grid.
    void open();
    // Clear Selections: every box unticked; the file waits for the close.
    void clear_selections();
    // The window's own titles (1..N) and quarter labels (1..16 or 1..10) of
    // its opening.
    const std::vector<std::string>& series_titles() const { return titles_; }
    const std::vector<std::string>& quarter_labels() const { return labels_; }

protected:
    KeyChartSelection(const common::ChartSelectionKind& kind, const KeyPlotSpec& spec);
    void A_Locate_Controls() override;
    void fill_titles() override;
    void fill_rows() override;
    // The window's titles, read or fixed; throws when they cannot be read.
    virtual std::vector<std::string> read_titles() const = 0;
    // Line Graph (mode 9) or Pie Chart (mode 8).
    void ask_for_graph(Integer mode);

private:
    void build_quarter_labels();
    const KeyPlotSpec& spec_;
    std::vector<std::string> titles_;
    std::vector<std::string> labels_;
};

class KRInputPlots : public KeyChartSelection {
public:
    KRInputPlots();
    forms::CommandButton& Command4() { return *command4_; }  // "&Close"
    void C_get_kr_input_plot_titles() { fill_titles(); }
    void load_kr_input_selections() { fill_rows(); }

protected:
    std::vector<std::string> read_titles() const override;

private:
    forms::CommandButton* command4_ = nullptr;
};

class KRRatioPlots : public KeyChartSelection {
public:
    KRRatioPlots();
    void C_get_kr_ratio_plot_titles() { fill_titles(); }
    void load_kr_ratio_selections() { fill_rows(); }

protected:
    std::vector<std::string> read_titles() const override;
};

// The window objects (built on first use); nullptr while not built.
KRInputPlots& kr_input_plots();
KRRatioPlots& kr_ratio_plots();
KRInputPlots* built_kr_input_plots();
KRRatioPlots* built_kr_ratio_plots();
// Drops both windows (tests).
void destroy_kr_plots();

KeyScreenModule kr_input_plots_module();
KeyScreenModule kr_ratio_plots_module();

}  // namespace tessaly::key
