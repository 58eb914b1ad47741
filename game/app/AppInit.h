// The entry the host calls when it loads the game: creates the one application delegate.
#pragma once

// Writes one log line under the tag "main" and creates the application delegate (replacing an earlier one).
void icecream_app_init();
// Destroys the delegate (front ends call it at exit).
void icecream_app_shutdown();
