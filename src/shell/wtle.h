#pragma once

#include <functional>

// Runs `praca` on a thread of its own and returns when it is done, rethrowing its exception.
// Meanwhile this thread's event loop keeps running without user input: timers fire and windows
// paint, but nobody can change the document under the work. Without an application object the
// work simply runs here.
void WykonajWTle(const std::function<void()> &praca);
