/*
 * Puts the program's messages and file questions to the user and turns the answers into plain
 * result codes and paths. Message calls and shown error reports are packed into one request and go
 * through a single private method, which either hands it to a replacement function or builds a
 * modal box. File questions take a similar path, with the folder settled before either route is
 * chosen. The owner window and the last used folder are kept between calls, so each dialog depends
 * on what was set or chosen before it.
 */
#include "dm.h"

#include "shell/foldery.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// What failed, said by the place that reports it.
QString NaglowekBledu(const QString &miejsce) {
    // The tags are compared as exact text, so a tag changed where an error is reported must be
    // changed here too, or the heading falls back to the general one.
    if (miejsce == QLatin1String("U1.OP.439"))
        return QStringLiteral("Nie udało się otworzyć projektu");
    if (miejsce == QLatin1String("U1.OP.473"))
        return QStringLiteral("Nie udało się zapisać projektu");
    if (miejsce == QLatin1String("U1.WOZP.570"))
        return QStringLiteral("Brak obrazu arkusza");
    if (miejsce == QLatin1String("U1.EX.210"))
        return QStringLiteral("Nie udało się zapisać raportu");
    return QStringLiteral("Wystąpił błąd");
}

// The message box with a text as wide as asked: QMessageBox sizes itself when shown, at a width
// that leaves a long path in four or five lines. A minimum width on its label after that makes it
// size itself again, around the label.
class OknoKomunikatu : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    void ustawSzerokoscTekstu(int szerokosc) { m_szerokosc = szerokosc; }

protected:
    // The base class runs first because it does the sizing that the label's minimum width then
    // overrides. The label is found by Qt's internal object name; if it is not there, the box
    // keeps its own width.
    void showEvent(QShowEvent *e) override {
        QMessageBox::showEvent(e);
        if (auto *etykieta = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            etykieta->setWordWrap(true);
            etykieta->setMinimumWidth(m_szerokosc);
        }
    }

private:
    int m_szerokosc = 0;
};

} // namespace

TDM::TDM(const QString &folderDanych, QObject *parent) : QObject(parent) {
    m_dziennik.otworz(Foldery::plikDziennika(folderDanych));
}

TDM::~TDM() {
    m_dziennik.zamknij();
}

int TDM::Komunikat(const QString &tresc, int ikona, int przyciski, const QString &instrukcja,
                   const QString &weryfikacja, const QString &dodatkowePrzyciski,
                   const QString &rozwiniety) {
    // The last field, the error code, stays empty here, so only error reports carry one.
    return pokaz(
        {tresc, ikona, przyciski, instrukcja, weryfikacja, dodatkowePrzyciski, rozwiniety, {}});
}

// For example, on a 1920-pixel screen with an average character of 7 pixels the slack is 84, the
// upper limit 880 and the lower 280. A longest paragraph of 600 gives 684, on one line; one of 900
// would need 984, so it gets 450 + 84 = 534 and wraps.
int TDM::SzerokoscTekstu(const QFontMetrics &metryka, const QString &tekst, int ekran) {
    int najdluzszy = 0;
    for (const QString &akapit : tekst.split(u'\n'))
        najdluzszy = std::max(najdluzszy, metryka.horizontalAdvance(akapit.trimmed()));
    // One line when it fits, otherwise half the longest paragraph: two lines. A few words of
    // slack, never narrower than a short sentence, never wider than most of the screen, and room
    // left for the icon within the width a message box takes at most (the screen up to 1024
    // pixels, less 480 beyond, at most 1000).
    const int zapas = metryka.averageCharWidth() * 12;
    const int okno = ekran <= 1024 ? ekran : std::min(ekran - 480, 1000);
    const int najwyzej = std::max(0, std::min(ekran * 3 / 5, okno - 120));
    // Capped by the upper limit, because std::clamp requires its lower bound not to exceed the
    // upper one; on a very narrow screen both are equal.
    const int minimum = std::min(metryka.averageCharWidth() * 40, najwyzej);
    const int szerokosc =
        najdluzszy + zapas <= najwyzej ? najdluzszy + zapas : najdluzszy / 2 + zapas;
    return std::clamp(szerokosc, minimum, najwyzej);
}

int TDM::pokaz(const ZapytanieKomunikatu &z) {
    const QString &tresc = z.tresc;
    const int ikona = z.ikona;
    const int przyciski = z.przyciski;
    // The beep comes before the replacement function is asked, so errors sound on both routes.
    if (ikona == IkonaBlad)
        QApplication::beep();
    if (m_odpowiadacz)
        return m_odpowiadacz(z);

    OknoKomunikatu okno(m_wlasciciel);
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
    // Without a heading or code the text is shown as plain text, so "<" or "&" in a message
    // appears as typed and is not read as markup.
    if (z.instrukcja.isEmpty() && z.kod.isEmpty()) {
        okno.setTextFormat(Qt::PlainText);
        okno.setText(tresc);
    } else {
        // The heading in bold, the message as written (paths may hold anything: escaped), the
        // code small and grey at the end.
        QString html = z.instrukcja.isEmpty()
                           ? QString()
                           : QStringLiteral("<p><b>%1</b></p>").arg(z.instrukcja.toHtmlEscaped());
        // Escaping comes before the line breaks are put in, otherwise the <br> tags would be
        // escaped too. CR LF is replaced before the single LF so that no stray CR is left behind.
        // Each piece also has its own arg() call, so a "%1" inside a message is not taken for a
        // placeholder.
        QString tekst = tresc.trimmed().toHtmlEscaped();
        tekst.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        tekst.replace(u'\n', QStringLiteral("<br>"));
        html += QStringLiteral("<p>%1</p>").arg(tekst);
        if (!z.kod.isEmpty())
            html += QStringLiteral("<p><small><font color=\"gray\">%1</font></small></p>")
                        .arg(z.kod.toHtmlEscaped());
        okno.setTextFormat(Qt::RichText);
        okno.setText(html);
    }
    // QMessageBox wraps at a narrow width of its own; a message should read in a line or two.
    if (auto *etykieta = okno.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        // The owner's screen decides, since the box is centred on that window; the primary screen
        // stands in when there is no owner, and 1024 pixels when there is no screen at all.
        const QScreen *ekran = m_wlasciciel && m_wlasciciel->screen()
                                   ? m_wlasciciel->screen()
                                   : QGuiApplication::primaryScreen();
        const int szerokoscEkranu = ekran ? ekran->availableGeometry().width() : 1024;
        okno.ustawSzerokoscTekstu(SzerokoscTekstu(etykieta->fontMetrics(),
                                                  z.instrukcja + u'\n' + tresc, szerokoscEkranu));
    }
    const QString &weryfikacja = z.weryfikacja;
    const QString &dodatkowePrzyciski = z.dodatkowePrzyciski;
    const QString &rozwiniety = z.rozwiniety;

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
    // The buttons keep the order of their lines, because the position in this list becomes the
    // result. Empty lines are skipped and not counted: "A\n\nB" gives A 100 and B 101.
    QList<QPushButton *> dodatkowe;
    for (const QString &napis : dodatkowePrzyciski.split(u'\n', Qt::SkipEmptyParts))
        dodatkowe.append(okno.addButton(napis.trimmed(), QMessageBox::ActionRole));
    // A box asked for with no buttons gets OK, so that the user has a way to answer it.
    if (zestaw == QMessageBox::NoButton && dodatkowe.isEmpty())
        zestaw = QMessageBox::Ok;
    okno.setStandardButtons(zestaw);
    if (!weryfikacja.isEmpty())
        okno.setCheckBox(new QCheckBox(weryfikacja, &okno));
    if (!rozwiniety.isEmpty())
        okno.setDetailedText(rozwiniety);

    okno.exec();
    // The cast pointer is only compared with the list, never dereferenced, so a standard button or
    // none at all simply gives -1.
    const int indeks = int(dodatkowe.indexOf(static_cast<QPushButton *>(okno.clickedButton())));
    if (indeks >= 0)
        return WynikDodatkowy + indeks;
    // The default branch covers Cancel and also a box left without a recognised button, so an
    // unanswered question counts as cancelled.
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
    // Logged before the box opens, since the box blocks until it is closed. The parameter `pokaz`
    // hides the method of the same name, which is why the call below needs `this->`.
    m_dziennik.zapisz(miejsce, komunikat, opis);
    if (pokaz)
        this->pokaz({komunikat,
                     IkonaBlad,
                     PrzyciskOK,
                     NaglowekBledu(miejsce),
                     {},
                     {},
                     {},
                     QStringLiteral("Błąd: ") + miejsce});
}

// The request is taken by value because the folder and the proposed name are rewritten here. An
// absolute proposal is split: "/a/b/c.txt" opens folder "/a/b" with "c.txt" offered.
QString TDM::WybierzPlik(ZapytanieOPlik z) {
    const QFileInfo proponowany(z.proponowany);
    if (!z.proponowany.isEmpty() && proponowany.isAbsolute()) {
        z.folder = proponowany.absolutePath();
        z.proponowany = proponowany.fileName();
    } else {
        z.folder = m_ostatniFolder.isEmpty() ? QDir::homePath() : m_ostatniFolder;
    }
    const QString wybrany = m_wybieracz ? m_wybieracz(z) : pokazOknoPliku(z);
    // A cancelled dialog leaves the remembered folder as it was.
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
    if (!z.wybranyFiltr.isEmpty())
        okno.selectNameFilter(z.wybranyFiltr);
    // In Save As mode Qt appends this suffix to a name typed without one.
    okno.setDefaultSuffix(z.rozszerzenie);
    if (!z.proponowany.isEmpty())
        okno.selectFile(z.proponowany);
    if (okno.exec() != QDialog::Accepted || okno.selectedFiles().isEmpty())
        return {};
    return okno.selectedFiles().constFirst();
}
