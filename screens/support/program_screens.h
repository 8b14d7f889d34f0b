#pragma once

// The program's screens by form name. main() registers them once and shows the start-up screen;
// the screens then open and close one another by name.

namespace pyrelle {

class ScreenRegistry;

// Registers every screen with `registry`.
void RegisterProgramScreens(ScreenRegistry& registry);

} // namespace pyrelle
