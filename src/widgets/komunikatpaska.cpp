#include "komunikatpaska.h"

#include <QEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QWidget>

KomunikatPaska::KomunikatPaska(QStatusBar *pasek, QWidget *okno) : QObject(okno), m_pasek(pasek) {
    okno->installEventFilter(this);
}

void KomunikatPaska::pokaz(const QString &tekst, int milisekundy) {
    m_tekst = tekst;
    m_koniec.setRemainingTime(milisekundy);
    m_pasek->showMessage(tekst, milisekundy);
}

bool KomunikatPaska::eventFilter(QObject *o, QEvent *e) {
    if (e->type() == QEvent::StatusTip && !m_tekst.isEmpty() &&
        static_cast<QStatusTipEvent *>(e)->tip().isEmpty()) {
        const qint64 zostalo = m_koniec.remainingTime();
        if (zostalo <= 0) {
            m_tekst.clear();
            return false;
        }
        m_pasek->showMessage(m_tekst, int(zostalo));
        return true;
    }
    return QObject::eventFilter(o, e);
}
