#pragma once

// Start-up of the console: application, plug-in path, style, data folder as the working
// directory, crash handler, translators, fonts, then the application frame shows the login.
// Options: --data-dir DIR, --portable, --screenshot FILE [--screenshot-delay MS] (save a PNG of
// the first window shown, then keep running); --help and --version are answered before the GUI
// application exists, so they need no display. Returns the event loop's exit code.
namespace ConsoleApp {
int Run(int &argc, char **argv);
}
