#pragma once
// The chart window's "Print to PD&F" (form GraphToPDF, "Select PDF File Name
// for Graph"), which both programs carry: it writes the chart as it is drawn
// when OK is pressed through the PDF printer driver of the program that
// opened it. The chart window closes it when it unloads, so the dialog never
// outlives its chart.
#include <functional>
#include <memory>
#include <string>

#include "platform/chart/chart.h"
#include "platform/pdf/pdf_driver.h"

namespace tessaly::common {

class PdfFileDialog;

// What the dialog takes from the program that shows it.
struct GraphToPdfContext {
    // The caption of its message boxes.
    std::function<std::string()> app_title;
    // The program's connection to the PDF printer driver; a failed print
    // replaces it with a fresh one.
    std::function<pdf::Handle&()> driver_handle;
    // The settings the program gives a new connection.
    void (*start_settings)(pdf::Handle) = nullptr;
};

class GraphToPdf {
public:
    explicit GraphToPdf(GraphToPdfContext context);
    ~GraphToPdf();
    GraphToPdf(const GraphToPdf&) = delete;
    GraphToPdf& operator=(const GraphToPdf&) = delete;

    // Shows the dialog for the chart, starting in the program folder.
    void show(const chart::Chart& chart);
    // Closes it when it is loaded; the chart is forgotten.
    void close();
    PdfFileDialog& dialog();
    // The chart through the chart kit onto the PDF printer. False after
    // "Unable to access printer" or a print that failed.
    bool print_graph(const chart::Chart& chart);

private:
    void ok();

    GraphToPdfContext context_;
    std::unique_ptr<PdfFileDialog> dialog_;
    const chart::Chart* chart_ = nullptr;
};

}  // namespace tessaly::common
