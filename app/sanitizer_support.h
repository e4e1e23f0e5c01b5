// What the sanitizer build's program needs for a clean exit. The leak checker runs when the program ends,
// after SDL has unloaded the video and sound drivers it loaded for the window: what such a library still
// held then looks leaked and cannot be traced to it. So the sanitizer build keeps every library loaded to
// the end, and the leaks that system libraries really keep are suppressed by library name in
// tools/sanitizers/lsan.supp, which the leak checker reads by default. Other builds do nothing here.
#pragma once

// Keeps every library loaded so far in memory until the program ends (call it once the window and the
// sound are open).
void keepLibrariesLoaded();
