#pragma once

#include <QObject>

#include <functional>

// What the first window needs and workers can get ready while start-up's requests are on their
// way: Qt's font database (the configuration read and every face listed), the sign-in window's
// picture, and the session bus.
namespace VLStartupWarmUp {

// Reads the font configuration on a worker; once per process, before the application is made
// (which takes long enough for it).
void readFontConfiguration();

// Starts the workers; once per process, after the application is made.
void start(qreal devicePixelRatio);

// Runs `run` on the main thread once the font database is ready (in a later turn of the event
// loop, and not at all when `context` is gone by then); in the next turn when no worker started.
// Building a window before then would block the event loop until the worker is through.
void whenFontsReady(QObject *context, std::function<void()> run);

// Waits for the workers; before the application goes, whose fonts and images they use.
void finish();

} // namespace VLStartupWarmUp
