#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

class QStatusBar;
class QWidget;

// A timed message of a window's status bar that outlasts the status tips: the tip of a button
// under the pointer shows over it, and when the pointer leaves (an empty tip, which would clear
// the bar) the message comes back for the rest of its time. Without this a zoom note of fifteen
// seconds went the moment the pointer crossed the tool bar on its way to the map.
class KomunikatPaska : public QObject {
    Q_OBJECT
public:
    // `okno`: the window whose status tips reach `pasek` (the main window).
    KomunikatPaska(QStatusBar *pasek, QWidget *okno);

public slots:
    void pokaz(const QString &tekst, int milisekundy = 15000);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QStatusBar *m_pasek;
    QString m_tekst;
    QDeadlineTimer m_koniec;
};
