#pragma once
// The two PDF dialogs of Palvera's output: "Select PDF File Name" writes the
// report viewer's document, "Select PDF File Name for Graph" the chart of a
// chart window. Each is tied to its window and closes with it.
#include "platform/chart/chart.h"
#include "platform/print/printer.h"

namespace tessaly::common {
class PdfFileDialog;
}

namespace tessaly::alm {

// The viewer's "Print to PDF" (form view_to_PDF, not modal).
void show_view_to_pdf();
void close_view_to_pdf();
common::PdfFileDialog& view_to_pdf_dialog();

// Gives the current printer the orientation, prints every page of the
// report viewer's document on it and ends the job (common::print_doc over
// Palvera's viewer).
void print_doc(print::Orientation orientation);

// The chart window's "Print to PD&F" (form GraphToPDF, not modal): writes the
// chart as it is drawn when OK is pressed. The chart window calls
// close_graph_to_pdf when it unloads, so the dialog never outlives its chart.
void show_graph_to_pdf(const chart::Chart& chart);
void close_graph_to_pdf();
common::PdfFileDialog& graph_to_pdf_dialog();

// The chart through the chart kit onto the PDF printer. False after
// "Unable to access printer" or a print that failed.
bool print_graph(const chart::Chart& chart);

}  // namespace tessaly::alm
