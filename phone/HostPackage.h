// Where the host application's bridge classes live. The Java package is org.icecream.game; change both
// macros (and the host's package) together.
#pragma once

// Class path prefix for FindClass: AppActivity, QelActivity and AndroidJNI live here.
#define ICECREAM_HOST_PACKAGE_PATH "org/icecream/game/"
// Exported name of a static native method of org.icecream.game.AndroidJNI.
#define ICECREAM_ANDROID_JNI(method) Java_org_icecream_game_AndroidJNI_##method
// Exported name of a static native method of org.icecream.game.GameSurface.
#define ICECREAM_GAME_SURFACE_JNI(method) Java_org_icecream_game_GameSurface_##method
