#pragma once
// Ostrina's close-all (Exit, the main window's close box): the open screens
// are closed one by one in the order of the window table, each with its own
// save prompt. A Cancel (or a refused save) in one of the first three places
// stops the walk at once; one in a later place keeps that screen open while
// the screens after it are still closed. Either way close_cancelled is set
// and the program keeps running.
#include <functional>
#include <string>
#include <vector>

#include "common/close_loop.h"
#include "common/closing_prompt.h"
#include "keygui/core/program_state.h"

namespace tessaly::key {

using common::CloseResult;
using common::ScreenCloser;

// Registers (or replaces) how a window is closed; a closer without a close
// function removes it. A closer without is_open goes by part_open.
void register_key_closer(KeyWindow w, ScreenCloser closer);
bool is_key_closer_registered(KeyWindow w);
void clear_key_closers();

// The windows with a place in the close-all, in its order.
const std::vector<KeyWindow>& close_key_order();

void close_key_forms();

// Unloads a form through its handlers (common::close_form with Ostrina's
// close_cancelled).
CloseResult close_key_form(forms::Form& form);

// The closing question of a changed screen, under app_title: the screen's
// open and changed flags and close_cancelled are Ostrina's.
void key_closing_prompt(KeyWindow w, const std::string& question, const std::function<bool()>& save, bool& cancel,
                        const std::function<void()>& on_cancel = {});

}  // namespace tessaly::key
