// Process-wide values shared by the scenes. Plain globals on the main-loop thread; none is persisted.
#pragma once

// Sound on (1) or off (0); the home screen's sound switch toggles it. Scenes play effects only while 1.
extern int check;
// Flavour id chosen in the making scene (5 chocolate, 7 fuzzy peach; 0 before a choice).
extern int flavour_global;
// Tap permission of the flavour chooser and the decoration buttons; 1 for the whole run.
extern int temp;
// Volume flags used when the game returns to the foreground; always 1.
extern int music;
extern int effects;
// Set by the first home screen of the process once it has scaled the view.
extern bool isFirstTimeScale;

// Every value the game keeps for the whole process back where a new process starts it: the globals above,
// the ones the host fills through its callbacks, and the record of host calls. For runs of the game one
// after another in one process (the tests); a launch itself resets only what it always does.
void resetGlobals();
