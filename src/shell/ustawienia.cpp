#include "ustawienia.h"

#include "inifile.h"
#include "tekst.h"

#include <QStringView>

namespace {

const QString kOkno = QStringLiteral("Okno");
const QString kInterfejs = QStringLiteral("Interfejs");
const QString kFirma = QStringLiteral("Firma");
const QString kOpcje = QStringLiteral("Opcje");
const QString kRamka = QStringLiteral("Ramka");
const QString kEksport = QStringLiteral("EksportDoXLS");

const QChar kSeparatorStopki(0x00A6); // "¦"

// The footer's organisation part after the fixed start is neutral; users set their own.
const QString kDomyslnaStopka =
    QStringLiteral("Zał. nr 1 do Sprawozdania 42/  /22/OS  -  Laboratorium Pomiarowe, "
                   "ul. Przykładowa 1, 00-001 Miasto, tel. 22 000 00 00");

QString przytnijLinie(const QString &s) {
    // Blanks and line breaks at both ends, nothing inside.
    return s.trimmed();
}

float rzeczywista(const IniFile &ini, const QString &klucz, float domyslna) {
    return float(ini.czytajReal(kOpcje, klucz, double(domyslna)));
}

} // namespace

Ustawienia Ustawienia::domyslne(const QRect &biezaceOkno, const QString &defMapaURL) {
    Ustawienia u;
    u.Okno = biezaceOkno;
    u.DefMapaURL = defMapaURL;
    u.StopkaStrony = QStringList{kDomyslnaStopka};
    return u;
}

QString MarginesyTekst(int lewy, int gorny, int prawy, int dolny) {
    return Formatuj("%d;%d;%d;%d", lewy, gorny, prawy, dolny);
}

QMargins TekstMarginesy(const QString &tekst) {
    const QStringList czesci = tekst.split(u';');
    auto czesc = [&czesci](int i) {
        int v = 0;
        if (i < czesci.size() && Liczby::naCalkowita(czesci[i], v))
            return v;
        return 0;
    };
    return QMargins(czesc(0), czesc(1), czesc(2), czesc(3));
}

QString StopkaNaTekst(const QStringList &linie) {
    QString t = przytnijLinie(linie.join(QStringLiteral("\r\n")));
    t.replace(QStringLiteral("\r\n"), kSeparatorStopki);
    t.replace(u'\n', kSeparatorStopki);
    t.replace(u'\r', kSeparatorStopki);
    return t;
}

QStringList TekstNaStopke(const QString &tekst) {
    QString t = tekst;
    t.replace(kSeparatorStopki, QStringLiteral("\n"));
    t = przytnijLinie(t);
    if (t.isEmpty())
        return {};
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(u'\n');
}

Ustawienia WczytajUstawienia(const IniFile &ini, const Ustawienia &d) {
    Ustawienia u = d;
    u.Okno = QRect(ini.czytajInt(kOkno, QStringLiteral("OdLewej"), d.Okno.left()),
                   ini.czytajInt(kOkno, QStringLiteral("OdGory"), d.Okno.top()),
                   ini.czytajInt(kOkno, QStringLiteral("Szer"), d.Okno.width()),
                   ini.czytajInt(kOkno, QStringLiteral("Wys"), d.Okno.height()));
    u.Stan = ini.czytajInt(kOkno, QStringLiteral("Stan"), d.Stan);

    u.AE1Width = ini.czytajInt(kInterfejs, QStringLiteral("AE1Width"), d.AE1Width);
    u.SD2DefExt = ini.czytajTekst(kInterfejs, QStringLiteral("SD2DefExt"), d.SD2DefExt);
    u.PokazInfo = ini.czytajBool(kInterfejs, QStringLiteral("PokazInfo"), d.PokazInfo);

    u.NazwaFirmy = ini.czytajTekst(kFirma, QStringLiteral("Nazwa"), d.NazwaFirmy);

    u.DefMapaURL = ini.czytajTekst(kOpcje, QStringLiteral("DefMapaURL"), d.DefMapaURL);
    u.DefWspolN = rzeczywista(ini, QStringLiteral("DefWspolN"), d.DefWspolN);
    u.DefWspolE = rzeczywista(ini, QStringLiteral("DefWspolE"), d.DefWspolE);
    u.DefZoom = ini.czytajInt(kOpcje, QStringLiteral("DefZoom"), d.DefZoom);
    u.PromZiemi = rzeczywista(ini, QStringLiteral("PromZiemi"), d.PromZiemi);

    const QMargins &m = d.Marginesy;
    u.Marginesy =
        TekstMarginesy(ini.czytajTekst(kRamka, QStringLiteral("Marginesy"),
                                       MarginesyTekst(m.left(), m.top(), m.right(), m.bottom())));

    u.OtworzPoEksporcie =
        ini.czytajBool(kEksport, QStringLiteral("OtworzPoEksporcie"), d.OtworzPoEksporcie);
    u.TypStopki = ini.czytajInt(kEksport, QStringLiteral("TypStopki"), d.TypStopki);
    if (ini.czyKlucz(kEksport, QStringLiteral("StopkaStrony")))
        u.StopkaStrony = TekstNaStopke(ini.czytajTekst(kEksport, QStringLiteral("StopkaStrony")));
    return u;
}

void ZapiszUstawienia(IniFile &ini, const Ustawienia &u, int stanTeraz,
                      const std::function<void(IniFile &)> &poRamce) {
    ini.zapiszInt(kOkno, QStringLiteral("Stan"), stanTeraz == 1 ? 0 : stanTeraz);
    if (stanTeraz == 0) {
        ini.zapiszInt(kOkno, QStringLiteral("OdLewej"), u.Okno.left());
        ini.zapiszInt(kOkno, QStringLiteral("OdGory"), u.Okno.top());
        ini.zapiszInt(kOkno, QStringLiteral("Szer"), u.Okno.width());
        ini.zapiszInt(kOkno, QStringLiteral("Wys"), u.Okno.height());
    }

    ini.zapiszInt(kInterfejs, QStringLiteral("AE1Width"), u.AE1Width);
    ini.zapiszTekst(kInterfejs, QStringLiteral("SD2DefExt"), u.SD2DefExt);
    ini.zapiszBool(kInterfejs, QStringLiteral("PokazInfo"), u.PokazInfo);

    ini.zapiszTekst(kFirma, QStringLiteral("Nazwa"), u.NazwaFirmy);

    ini.zapiszTekst(kOpcje, QStringLiteral("DefMapaURL"), u.DefMapaURL);
    ini.zapiszReal(kOpcje, QStringLiteral("DefWspolN"), double(u.DefWspolN));
    ini.zapiszReal(kOpcje, QStringLiteral("DefWspolE"), double(u.DefWspolE));
    ini.zapiszInt(kOpcje, QStringLiteral("DefZoom"), u.DefZoom);
    ini.zapiszReal(kOpcje, QStringLiteral("PromZiemi"), double(u.PromZiemi));

    const QMargins &m = u.Marginesy;
    ini.zapiszTekst(kRamka, QStringLiteral("Marginesy"),
                    MarginesyTekst(m.left(), m.top(), m.right(), m.bottom()));
    if (poRamce)
        poRamce(ini);

    ini.zapiszBool(kEksport, QStringLiteral("OtworzPoEksporcie"), u.OtworzPoEksporcie);
    ini.zapiszInt(kEksport, QStringLiteral("TypStopki"), u.TypStopki);
    ini.zapiszTekst(kEksport, QStringLiteral("StopkaStrony"), StopkaNaTekst(u.StopkaStrony));
}
