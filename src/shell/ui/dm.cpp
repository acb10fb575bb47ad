#include "dm.h"

#include "shell/foldery.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

TDM::TDM(const QString &folderDanych, QObject *parent) : QObject(parent) {
    m_dziennik.otworz(Foldery::plikDziennika(folderDanych));
}

TDM::~TDM() {
    m_dziennik.zamknij();
}

int TDM::Komunikat(const QString &tresc, int ikona, int przyciski, const QString &instrukcja,
                   const QString &weryfikacja, const QString &dodatkowePrzyciski,
                   const QString &rozwiniety) {
    if (ikona == IkonaBlad)
        QApplication::beep();
    if (m_odpowiadacz)
        return m_odpowiadacz(
            {tresc, ikona, przyciski, instrukcja, weryfikacja, dodatkowePrzyciski, rozwiniety});

    QMessageBox okno(m_wlasciciel);
    okno.setWindowTitle(QLatin1String(Tytul));
    switch (ikona) {
    case IkonaOstrzezenie:
    case IkonaTarcza:
        okno.setIcon(QMessageBox::Warning);
        break;
    case IkonaPytanie:
        okno.setIcon(QMessageBox::Question);
        break;
    case IkonaBlad:
        okno.setIcon(QMessageBox::Critical);
        break;
    case IkonaInformacja:
        okno.setIcon(QMessageBox::Information);
        break;
    default:
        okno.setIcon(QMessageBox::NoIcon);
    }
    if (instrukcja.isEmpty()) {
        okno.setText(tresc);
    } else {
        okno.setText(QStringLiteral("<b>%1</b>").arg(instrukcja.toHtmlEscaped()));
        okno.setInformativeText(tresc);
    }
    okno.setTextFormat(instrukcja.isEmpty() ? Qt::PlainText : Qt::RichText);

    struct Standard {
        int bit;
        QMessageBox::StandardButton przycisk;
    };
    const Standard standardowe[] = {
        {PrzyciskOK, QMessageBox::Ok},       {PrzyciskTak, QMessageBox::Yes},
        {PrzyciskNie, QMessageBox::No},      {PrzyciskAnuluj, QMessageBox::Cancel},
        {PrzyciskPonow, QMessageBox::Retry}, {PrzyciskZamknij, QMessageBox::Close},
    };
    QMessageBox::StandardButtons zestaw;
    for (const auto &s : standardowe) {
        if (przyciski & s.bit)
            zestaw |= s.przycisk;
    }
    QList<QPushButton *> dodatkowe;
    for (const QString &napis : dodatkowePrzyciski.split(u'\n', Qt::SkipEmptyParts))
        dodatkowe.append(okno.addButton(napis.trimmed(), QMessageBox::ActionRole));
    if (zestaw == QMessageBox::NoButton && dodatkowe.isEmpty())
        zestaw = QMessageBox::Ok;
    okno.setStandardButtons(zestaw);
    if (!weryfikacja.isEmpty())
        okno.setCheckBox(new QCheckBox(weryfikacja, &okno));
    if (!rozwiniety.isEmpty())
        okno.setDetailedText(rozwiniety);

    okno.exec();
    const int indeks = int(dodatkowe.indexOf(static_cast<QPushButton *>(okno.clickedButton())));
    if (indeks >= 0)
        return WynikDodatkowy + indeks;
    switch (okno.standardButton(okno.clickedButton())) {
    case QMessageBox::Ok:
        return WynikOK;
    case QMessageBox::Yes:
        return WynikTak;
    case QMessageBox::No:
        return WynikNie;
    case QMessageBox::Retry:
        return WynikPonow;
    case QMessageBox::Close:
        return WynikZamknij;
    default:
        return WynikAnuluj;
    }
}

void TDM::ZglosBlad(const QString &miejsce, const QString &komunikat, const QString &opis,
                    bool pokaz) {
    m_dziennik.zapisz(miejsce, komunikat, opis);
    if (pokaz)
        Komunikat(komunikat, IkonaBlad, PrzyciskOK, QStringLiteral("Błąd: ") + miejsce);
}

QString TDM::WybierzPlik(ZapytanieOPlik z) {
    const QFileInfo proponowany(z.proponowany);
    if (!z.proponowany.isEmpty() && proponowany.isAbsolute()) {
        z.folder = proponowany.absolutePath();
        z.proponowany = proponowany.fileName();
    } else {
        z.folder = m_ostatniFolder.isEmpty() ? QDir::homePath() : m_ostatniFolder;
    }
    const QString wybrany = m_wybieracz ? m_wybieracz(z) : pokazOknoPliku(z);
    if (!wybrany.isEmpty())
        m_ostatniFolder = QFileInfo(wybrany).absolutePath();
    return wybrany;
}

QString TDM::pokazOknoPliku(const ZapytanieOPlik &z) {
    QFileDialog okno(m_wlasciciel);
    okno.setDirectory(z.folder);
    okno.setAcceptMode(z.zapis ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    okno.setFileMode(z.zapis ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    okno.setNameFilters(z.filtr.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    okno.setDefaultSuffix(z.rozszerzenie);
    if (!z.proponowany.isEmpty())
        okno.selectFile(z.proponowany);
    if (okno.exec() != QDialog::Accepted || okno.selectedFiles().isEmpty())
        return {};
    return okno.selectedFiles().constFirst();
}
