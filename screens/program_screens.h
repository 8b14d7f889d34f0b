#pragma once

// The program's screens by form name. main() registers them once and shows the start-up screen;
// the screens then open and close one another by name.

namespace pyrelle {

class ScreenRegistry;

// Registers every screen with `registry`. Screens this version does not have yet are registered
// as stand-ins (PendingScreen) so that every close list and every Show that names them works;
// registering the real screen later replaces its stand-in.
void RegisterProgramScreens(ScreenRegistry& registry);

} // namespace pyrelle
