// What the host application hands the game: its promotion set-up (more-apps paths, image addresses, rates),
// advertisement and connection events, pausing and resuming the view, and a view-size adjustment. The JNI
// entry points (phone/) copy the Java values and call these functions; tests call them directly.
#pragma once

#include "engine/Inspect.h"

#include <string>
#include <vector>

// ---- values the host fills (process-wide globals; no scene reads them) ----------------------------------
// The callbacks below write them under one lock, since the host may call from several threads at once;
// read them through inspectHostGlobals, or once the host's threads are done.
extern std::string MoreAppPath;
extern bool isMoreAppShowFromService;
extern bool isshowFullAdAtLevelScreenFromService;
extern bool FullAdClosed;
extern std::vector<std::string> MoreAppImgPath;
extern std::vector<std::string> MoreAppImgUrl;
extern std::vector<std::string> MoreAppBTNImgPath;
extern std::vector<std::string> MoreAppBTNImgUrl;
extern std::vector<int> MoreAppExtras;
// Promotion rates, 3 until the host sends its extras.
extern int MoreInterstitialDisplayRate;
extern int MoreInterstitialRefreshRate;
extern int MoreBTNRefreshRate;
extern bool IsScaleWithAnimation;
// Pixels of the last view adjustment plus one (100.0 until the host sends one).
extern float ScalePixels;

namespace bridge {

// Stores the more-apps path.
void getMorePath(const std::string& path);
void isMoreAppShowFromService(bool on);
void isshowFullAdAtLevelScreenFromService(bool on);
void FullAdClosedCallback(bool closed);
// Replaces MoreAppImgPath and MoreAppImgUrl with copies of the two lists.
void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls);
// Replaces MoreAppBTNImgPath and MoreAppBTNImgUrl with copies of the two lists.
void getMoreAppBtnImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls);
// Replaces MoreAppExtras; its first three values (where present) become the three rates.
void getMoreAppExtras(const std::vector<int>& extras);
// Pause / resume the running scene's time (nothing happens before the engine exists).
void PauseView();
void ResumeView();
void InternetTrueCallback();
void InternetFalseCallback();
void SignInSuccessfully();
void SignOutSuccessfully();
// `pixels` is read like C's decimal conversion (leading digits, 0 if none); before the first scene runs
// the host is asked to remove its task bar.
void ScaleMyView(const std::string& pixels);

// The values above, for the state dump.
void inspectHostGlobals(engine::Inspector& out);
// Back to the start values (tests).
void resetHostGlobals();

} // namespace bridge
