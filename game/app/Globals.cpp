// The globals that the scenes share. Every launch resets check and flavour_global; the rest keep their
// start values for the whole run.
#include "app/Globals.h"

#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"

int check = 1;
int flavour_global = 0;
int temp = 1;
int music = 1;
int effects = 1;
bool isFirstTimeScale = false;

void resetGlobals() {
    check = 1;
    flavour_global = 0;
    temp = 1;
    music = 1;
    effects = 1;
    isFirstTimeScale = false;
    bridge::resetHostGlobals();
    bridge::clearHostCalls();
}
