#pragma once
// The native services in a browser: the desktop backend's local services (simulated
// adverts, the rewarded video as an overlay with its countdown, the local leaderboard,
// notifications kept in a list), with a browser's outputs and inputs:
//   analytics   each line to the browser's console and to a list that the page keeps for
//               its tests (Module.plonkitAnalytics, the last kKeptLines lines)
//   network     the browser's online state (navigator.onLine)
//   addresses   the page opens web and mail addresses in a new tab, inside a touch
//   language    the browser's first language
// (the last two through the platform services that SdlWebPage installs). Its files (the
// leaderboard) live in the persistent-data folder, which the page keeps in IndexedDB.
class DesktopBackend;

constexpr int kKeptLines = 1000;

// Call at start-up, before the first frame. The bridge owns the backend.
DesktopBackend* InstallWebServices();
