#pragma once

// True when another X client holds Control + Alt + the key (an X keysym name such as "g"):
// our own passive grab of it is refused. Uses $DISPLAY.
bool chordHeldByOtherClient(const char *keysymName);
