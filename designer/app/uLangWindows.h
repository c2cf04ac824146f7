// Chooses the designer's language at start-up and re-titles its windows in it.
#pragma once

struct TDesignerWindows;

namespace designer {

// Fills Lang once at start-up, after every window exists, and re-titles those windows for the
// Russian interface.
void SetLanguage(TDesignerWindows &windows);

} // namespace designer
