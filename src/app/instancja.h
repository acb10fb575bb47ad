#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

// One running copy per user: the first copy listens on a local socket; a later copy asks the user
// whether to switch to it and, on Yes, tells it to raise its window.
class Instancja : public QObject {
    Q_OBJECT
public:
    explicit Instancja(const QString &nazwa, QObject *parent = nullptr);

    // True when no other copy runs; this copy then listens for later ones. Otherwise asks through
    // `pytanie` (true for Yes), tells the other copy to activate on Yes, and returns false.
    bool sprawdz(const std::function<bool()> &pytanie);

signals:
    void aktywujOkno();

private:
    QString m_nazwa;
    QLocalServer *m_serwer = nullptr;
};
