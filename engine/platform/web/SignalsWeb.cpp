// The browser has no process signals: nothing is installed and no quit is
// ever requested this way (the page's visibility stands in for pause, see
// SdlPlatform). The answers say so rather than pretend a handler exists.
#include "engine/platform/Signals.h"

namespace engine {

bool Signals::Install() { return false; }
void Signals::Restore() {}
bool Signals::Installed() { return false; }
bool Signals::QuitRequested() { return false; }
int Signals::LastSignal() { return 0; }
void Signals::ClearQuitRequest() {}

}  // namespace engine
