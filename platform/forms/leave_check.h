#pragma once
// Leave checks: a control that refuses to give up the focus while what it
// holds is not sound. The check runs when the focus is about to move to
// another control of the same form, before the control's LostFocus; when it
// says no, the focus stays (the Qt layer puts it back on the widget) and
// neither LostFocus nor GotFocus fires. The check gives its own beep or
// message.
#include <functional>

namespace tessaly::forms {

class Control;

// True: the focus may go. An empty check removes the control's.
void set_leave_check(Control& control, std::function<bool()> check);
// Whether the control has a check.
bool has_leave_check(const Control& control);
// Runs the control's check; true when it has none.
bool may_leave(Control& control);
// A control that goes away takes its check with it.
void forget_leave_check(const Control* control);

}  // namespace tessaly::forms
