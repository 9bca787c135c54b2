#pragma once
// The game as a browser page (the web build only). What the page adds to the window
// backend (SdlApp on SDL's canvas driver, the software renderer into a 2D canvas):
//
//   layout     the canvas takes the game's own shape inside the page (Letterbox): a
//              phone's screen in portrait is filled at its own aspect (9:16 to 9:21), a
//              desktop window shows it letterboxed and centred. It draws at the page's
//              pixel density, at most kMaxDrawHeight pixels tall (the browser scales up).
//   pacing     a game frame on the display frames that FramePacer picks: 60 per second
//              whatever the display's rate.
//   one thread the background loops (engine::WorkLoop) run after each frame; the page
//              needs no special headers from its host.
//   storage    the persistent-data folder (kPersistentPath) is kept in IndexedDB: the
//              page's script reads it back before main runs and copies it after each
//              write pass (PersistentStorage::Changed) and when the page is hidden.
//   hidden     a hidden tab pauses the game as the background does on a phone: the pause
//              runs at once, in the browser's event, then the writers' passes and a copy
//              of the folder, since a hidden tab may be closed without notice.
//   back key   the browser's back (history, a phone's back button) and Escape are the
//              game's back key.
//   touches    sound starts and addresses open inside the touch handler, as phones'
//              browsers require (page.js).
//   quit       the game's quit (the quit dialog, deleting the player's data) ends the
//              loop, copies the folder and loads the page afresh.
// The page's own script is engine/sdl/web/page.js, linked in as a pre-js.
namespace engine {

class SdlApp;
struct SdlAppConfig;

class SdlWebPage {
  public:
    // The folder that page.js mounts on IndexedDB before main runs.
    static constexpr const char* kPersistentPath = "/persistent";
    // The tallest drawing in pixels: the software renderer's cost grows with the area.
    static constexpr int kMaxDrawHeight = 1280;

    // The window at the size the page will give the canvas, before SdlApp::Init: the
    // game's layout is chosen by the screen's shape when its scenes load.
    static void ConfigureWindow(SdlAppConfig& config);
    // Hooks the page's services (addresses, clipboard, language, vibration, storage);
    // call after SdlApp::Init.
    static void Install(SdlApp& app);
    // Runs the game on the browser's animation frames; never returns.
    [[noreturn]] static void Run(SdlApp& app);
};

}  // namespace engine
