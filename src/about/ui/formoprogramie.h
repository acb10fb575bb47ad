#pragma once

#include <QDialog>

class QLabel;

// The About box: product name, description and version read from the program file itself,
// the program icon and the maker's links.
class TForm_OProgramie : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OProgramie(QWidget *parent = nullptr);

    // The file whose version information is shown; empty for the running program.
    void ustawPlik(const QString &plik) { m_plik = plik; }

    QLabel *Label1 = nullptr; // ProductName
    QLabel *Label2 = nullptr; // FileDescription
    QLabel *Label3 = nullptr; // "Wersja aplikacji: " + FileVersion
    QLabel *Label7 = nullptr; // web page link
    QLabel *Label8 = nullptr; // e-mail link

    static const QString AdresWWW;
    static const QString AdresEmail;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void wypelnij();
    QString m_plik;
};
