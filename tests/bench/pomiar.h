#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <limits>

// The shortest of `razy` runs of `f`, in milliseconds: one run on a busy machine says little.
template <typename F> double najlepszyCzas(int razy, F &&f) {
    double wynik = std::numeric_limits<double>::max();
    for (int i = 0; i < razy; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        wynik = std::min(wynik, t.nsecsElapsed() / 1e6);
    }
    return wynik;
}
