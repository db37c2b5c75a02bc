#include "keygui/shell/main_window.h"

#include "keygui/core/close_forms.h"
#include "keygui/core/key_commands.h"
#include "keygui/core/program_state.h"
#include "keygui/shell/main_menu.h"
#include "platform/dialogs/dialogs.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"

namespace tessaly::key {

namespace {
void connect_pdf_driver() {
    const bool installed = print::printers().contains(pdf::kPrinterName, print::Match::Exact);
    pdf_driver_handle = installed ? pdf::DriverInit(pdf::kPrinterName) : pdf::PDFDriverInit(pdf::kPrinterName);
    pdf::SetFontEmbedding(pdf_driver_handle, -1);
    pdf::SetDefaultConfig(pdf_driver_handle);
}
}  // namespace

void run_key_startup(forms::Form& main) {
    main.move(0, 0, forms::screen().width(), forms::screen().height());
    data_location = key_data_location;
    connect_pdf_driver();
    main.set_caption(main_window_caption);
}

void exit_key_program() {
    close_key_forms();
    if (close_cancelled) return;
    pdf::DriverEnd(pdf_driver_handle);
    forms::app().end_program();
}

void prepare_key_main_window(forms::Form& main) {
    // Every box of the program carries this title unless it names its own.
    dialogs::set_default_title(app_title);
    main.set_caption(main_window_caption);
    build_key_main_menu(main.menu());
    register_key_command("exit", [] { exit_key_program(); });
    forms::Form* m = &main;
    main.on_load = [m] { run_key_startup(*m); };
    // The close box closes the screens as Exit does; a screen kept open
    // keeps the program running.
    main.on_query_unload = [](bool& cancel, forms::UnloadMode) {
        close_key_forms();
        if (close_cancelled) cancel = true;
    };
    main.on_unload = [](bool&) { pdf::DriverEnd(pdf_driver_handle); };
}

}  // namespace tessaly::key
