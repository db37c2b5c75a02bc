#pragma once
// The program-wide state that remains (the forms application, the program's
// shared variables, the registries the screens join): each library that
// keeps some registers, once, how it goes back to its first values, and the
// test runner puts all of it back before every test, in this one place,
// instead of each fixture resetting what it happens to know of.
//
// New per-scenario data goes into structs passed by reference, not here.
namespace tessaly::rt {

// Called from a static initialiser of the library that owns the state.
// Returns true, for `const bool registered = register_state_reset(...)`.
bool register_state_reset(const char* name, void (*reset)());
// Every registered reset, in the order they were registered.
void reset_registered_state();

}  // namespace tessaly::rt
