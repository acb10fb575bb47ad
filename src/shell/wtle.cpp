#include "wtle.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>

void WykonajWTle(const std::function<void()> &praca) {
    if (!QCoreApplication::instance()) {
        praca();
        return;
    }
    QEventLoop petla;
    std::atomic_bool gotowe = false;
    std::exception_ptr wyjatek;
    std::unique_ptr<QThread> watek(QThread::create([&] {
        try {
            praca();
        } catch (...) {
            wyjatek = std::current_exception();
        }
        gotowe = true;
        // Queued: the loop quits from its own thread, also when the work ends before it starts.
        QMetaObject::invokeMethod(&petla, &QEventLoop::quit, Qt::QueuedConnection);
    }));
    watek->start();
    if (!gotowe)
        petla.exec(QEventLoop::ExcludeUserInputEvents);
    // A loop ended for another reason (the application quitting) waits here: the work uses what
    // the caller holds.
    watek->wait();
    if (wyjatek)
        std::rethrow_exception(wyjatek);
}
