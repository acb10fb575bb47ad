#include "tabelapodgladu.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

QTableWidget *TabelaPodgladu(const QString &nazwa, const QStringList &naglowki, QWidget *rodzic) {
    auto *t = new QTableWidget(0, int(naglowki.size()), rodzic);
    t->setObjectName(nazwa);
    t->setHorizontalHeaderLabels(naglowki);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void UstawKomorkePodgladu(QTableWidget *t, int wiersz, int kolumna, const QString &tekst) {
    t->setItem(wiersz, kolumna, new QTableWidgetItem(tekst));
}

QWidget *GrupaPodgladu(const QString &tytul, QWidget *w, QWidget *rodzic) {
    auto *g = new QGroupBox(tytul, rodzic);
    auto *u = new QVBoxLayout(g);
    u->addWidget(w);
    return g;
}
