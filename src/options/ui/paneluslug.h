#pragma once

#include "shell/ustawienia.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QTableWidget;

// The options page "Usługi mapowe": the map services a sheet can be made from, one row each
// (name, kind, tile size, address template, attribution), with rows to add and remove.
class PanelUslug : public QWidget {
    Q_OBJECT
public:
    explicit PanelUslug(QWidget *parent = nullptr);

    void ustaw(const QList<WpisUslugi> &uslugi);
    // The rows with a name and a template; others are left out.
    QList<WpisUslugi> uslugi() const;

    QTableWidget *tabela;
    QPushButton *btnDodaj;
    QPushButton *btnUsun;

signals:
    void zmieniono();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void dodajWiersz(const WpisUslugi &w);
    // Every column as wide as its contents and its heading, the address taking the rest.
    void dopasujKolumny();
};
