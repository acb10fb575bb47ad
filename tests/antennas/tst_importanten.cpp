#include "antennas/importanten.h"
#include "output/plikskoroszytu.h"
#include "shell/blad.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kDane = QStringLiteral(ORVELLO_TEST_DATA "/anteny/");

// "azimuth/height/tilt/EIRP/MHz" of each antenna, " | " between them, 6 significant digits.
QString opis(const QList<Antena> &anteny, int od = 0) {
    QStringList t;
    for (int i = od; i < anteny.size(); ++i) {
        const Antena &a = anteny[i];
        QString s = QStringLiteral("%1/%2/%3/%4/%5")
                        .arg(a.Azymut, 0, 'g', 6)
                        .arg(a.Wysokosc, 0, 'g', 6)
                        .arg(a.Pochylenie, 0, 'g', 6)
                        .arg(a.EIRP, 0, 'g', 6)
                        .arg(a.Czestotliwosc, 0, 'g', 6);
        if (a.SzerokoscH || a.SzerokoscV)
            s += QStringLiteral("/%1x%2").arg(a.szerokoscH()).arg(a.szerokoscV());
        if (!a.Opis.isEmpty())
            s += u' ' + a.Opis;
        t << s;
    }
    return t.join(QStringLiteral(" | "));
}

// "azimuth:antennas" of each sector, "|" between them.
QString opisSektorow(const QList<SektorAnten> &sektory) {
    QStringList t;
    for (const SektorAnten &s : sektory) {
        QStringList n;
        for (int i : s.Anteny)
            n << QString::number(i);
        t << QStringLiteral("%1:%2").arg(s.Azymut).arg(n.join(u','));
    }
    return t.join(u'|');
}

PodgladAnten podglad(const TabelaTekstowa &t) {
    return PrzygotujImportAnten(t, MapowanieAntenZNaglowka(t.naglowek, t.liczbaKolumn), {},
                                TrybImportuAnten::Zastap);
}

// Every non-empty cell as "row,column: value" (1-based), as tests/data/anteny/zrzut.py writes it.
QString komorki(const Skoroszyt &s) {
    QStringList t;
    for (int w = 0; w < s.wiersze(); ++w)
        for (int k = 0; k < s.kolumny(); ++k) {
            QString v;
            if (s.rodzaj(w, k) == Komorka::Rodzaj::Tekst)
                v = s.tekst(w, k).toString();
            else if (s.rodzaj(w, k) == Komorka::Rodzaj::Liczba)
                v = QString::number(s.liczba(w, k), 'g', 15);
            if (!v.isEmpty())
                t << QStringLiteral("%1,%2: %3").arg(w + 1).arg(k + 1).arg(v);
        }
    return t.join(u'\n') + u'\n';
}

Skoroszyt czytaj(const QString &plik) {
    return plik.endsWith(u".xlsx") ? WczytajXLSX(kDane + plik) : WczytajXLS(kDane + plik);
}

} // namespace

class TestImportAnten : public QObject {
    Q_OBJECT
private slots:
    void naglowki_data();
    void naglowki();
    void katy_data();
    void katy();
    void pasma_data();
    void pasma();
    void import_data();
    void import();
    void bezPotrzebnejKolumny_data();
    void bezPotrzebnejKolumny();
    void mapowanieWywolujacego();
    void dopiszAlboZastap();
    void sektory();
    void pliki_data();
    void pliki();
    void komorkiSkoroszytow_data();
    void komorkiSkoroszytow();
    void komorkiJakOpenpyxlIXlrd_data();
    void komorkiJakOpenpyxlIXlrd();
    void zlyXlsx_data();
    void zlyXlsx();
};

void TestImportAnten::naglowki_data() {
    using namespace PoleAnteny;
    QTest::addColumn<QString>("naglowek");
    QTest::addColumn<int>("pole");
    const std::pair<const char *, int> wiersze[] = {
        {"Azymut [°]", Azymut},
        {"AZYMUT", Azymut},
        {"azimuth", Azymut},
        {"Wysokość zawieszenia [m]", Wysokosc},
        {"Wysokosc", Wysokosc},
        {"H anteny", Wysokosc},
        {"wys.", Wysokosc},
        {"Antenna height [m]", Wysokosc},
        {"Pochylenie [°]", Pochylenie},
        {"Tilt", Pochylenie},
        {"Downtilt", Pochylenie},
        {"Elewacja", Pochylenie},
        {"EIRP [W]", EIRP_W},
        {"eirp", EIRP_W},
        {"ERP [W]", ERP_W},
        {"EIRP [dBm]", EIRP_dBm},
        {"EIRP dBm", EIRP_dBm},
        {"ERP [dBW]", ERP_dBW},
        {"ERP (dBm)", ERP_dBm},
        {"Pasmo", Czestotliwosc},
        {"Częstotliwość [MHz]", Czestotliwosc},
        {"CZESTOTLIWOSC", Czestotliwosc},
        {"f [MHz]", Czestotliwosc},
        {"Frequency", Czestotliwosc},
        {"Szerokość wiązki poziomej [°]", SzerokoscH},
        {"szerokosc wiazki pionowej", SzerokoscV},
        {"Beamwidth H", SzerokoscH},
        {"beamwidth V", SzerokoscV},
        {"Opis", Opis},
        {"Sektor", Opis},
        {"Cell", Opis},
        {"Description", Opis},
        {"Szerokość geograficzna", SzerokoscGeo},
        {"Szer. geogr.", SzerokoscGeo},
        {"Dł. geogr.", DlugoscGeo},
        {"Longitude", DlugoscGeo},
        // Names the import must not guess.
        {"Lp.", Pomin},
        {"EIRP [kW]", Pomin},
        {"Szerokość", Pomin},
        {"Uwagi operatora", Pomin},
    };
    for (const auto &[n, p] : wiersze)
        QTest::newRow(n) << QString::fromUtf8(n) << p;
}

void TestImportAnten::naglowki() {
    QFETCH(QString, naglowek);
    QFETCH(int, pole);
    QCOMPARE(PoleAnteny::Nazwa(PoleZNaglowka(naglowek)), PoleAnteny::Nazwa(pole));
}

void TestImportAnten::katy_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("jest");
    QTest::addColumn<double>("stopnie");
    QTest::newRow("pozwolenie: długość") << "21E00'44''" << true << 21.0 + 44.0 / 3600;
    QTest::newRow("pozwolenie: szerokość")
        << "52N13'47''" << true << 52.0 + 13.0 / 60 + 47.0 / 3600;
    QTest::newRow("znak stopnia i cudzysłów") << "21°00'44\"" << true << 21.0 + 44.0 / 3600;
    QTest::newRow("półkula na końcu")
        << "52°13'47\" S" << true << -(52.0 + 13.0 / 60 + 47.0 / 3600);
    QTest::newRow("azymut w stopniach i minutach") << "40°30'" << true << 40.5;
    QTest::newRow("ułamek sekund z przecinkiem") << "21E00'44,5''" << true << 21.0 + 44.5 / 3600;
    QTest::newRow("dziesiętne z przecinkiem") << "40,5" << true << 40.5;
    QTest::newRow("znak stopnia po liczbie") << "6°" << true << 6.0;
    QTest::newRow("ujemne") << "-2" << true << -2.0;
    QTest::newRow("minuty 60") << "40°60'" << false << 0.0;
    QTest::newRow("dwie półkule") << "21E00'44''N" << false << 0.0;
    QTest::newRow("słowo") << "północ" << false << 0.0;
    QTest::newRow("pusty") << "" << false << 0.0;
}

void TestImportAnten::katy() {
    QFETCH(QString, tekst);
    QFETCH(bool, jest);
    QFETCH(double, stopnie);
    const std::optional<double> v = KatZTekstu(tekst);
    QCOMPARE(v.has_value(), jest);
    if (v)
        QVERIFY2(std::abs(*v - stopnie) < 1e-9, qPrintable(QString::number(*v, 'g', 12)));
}

void TestImportAnten::pasma_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<double>("mhz"); // 0: none
    QTest::newRow("LTE800") << "LTE800" << 800.0;
    QTest::newRow("GSM900") << "GSM900" << 900.0;
    QTest::newRow("samo 2100") << "2100" << 2100.0;
    QTest::newRow("ze spacją") << "UMTS 2100" << 2100.0;
    QTest::newRow("przecinek") << "1842,5" << 1842.5;
    QTest::newRow("numer pasma obok") << "B20 (800)" << 800.0;
    QTest::newRow("GHz") << "2,1 GHz" << 2100.0;
    QTest::newRow("NR3600") << "NR3600" << 3600.0;
    QTest::newRow("bez liczby") << "LTE" << 0.0;
    // A band's own name is no frequency.
    QTest::newRow("n78") << "n78" << 0.0;
    QTest::newRow("B20") << "B20" << 0.0;
    QTest::newRow("5G") << "5G" << 0.0;
    QTest::newRow("z jednostka i spacja tysiecy") << "1 800 MHz" << 1800.0;
    QTest::newRow("5G z jednostka") << "5G 3600 MHz" << 3600.0;
}

void TestImportAnten::pasma() {
    QFETCH(QString, tekst);
    QFETCH(double, mhz);
    const std::optional<double> v = PasmoNaMHz(tekst);
    QCOMPARE(v.has_value(), mhz > 0);
    if (v)
        QCOMPARE(*v, mhz);
}

void TestImportAnten::import_data() {
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QString>("anteny");
    QTest::addColumn<QString>("sektory");
    QTest::addColumn<QString>("problemy"); // "line:part of the reason"
    QTest::addColumn<QString>("polozenie");
    QTest::newRow("polskie nagłówki, średnik, przecinek dziesiętny")
        << QByteArray("Azymut [°];Wysokość [m];Pochylenie [°];EIRP [W];Pasmo;Opis\n"
                      "40;30,5;6;2000;LTE800;S1\n120;30,5;4;1500,5;GSM900;S2\n")
        << "40/30.5/6/2000/800 S1 | 120/30.5/4/1500.5/900 S2"
        << "40:0|120:1"
        << ""
        << "";
    QTest::newRow("bez polskich liter, tabulator")
        << QByteArray("azymut\twysokosc\tpochylenie\tEIRP\tczestotliwosc\n40\t30\t6\t2000\t800\n")
        << "40/30/6/2000/800"
        << "40:0"
        << ""
        << "";
    QTest::newRow("angielskie, przecinek, pola w cudzysłowach")
        << QByteArray("Azimuth,Height,Tilt,EIRP [W],Frequency,Description\n"
                      "40,\"30.5\",6,2000,800,\"Sector 1, LTE\"\n")
        << "40/30.5/6/2000/800 Sector 1, LTE"
        << "40:0"
        << ""
        << "";
    QTest::newRow("ERP w watach: EIRP = 1,64 ERP")
        << QByteArray("azymut;h anteny;tilt;ERP [W];f [MHz]\n40;30;6;1000;800\n")
        << "40/30/6/1640/800"
        << "40:0"
        << ""
        << "";
    QTest::newRow("EIRP w dBm") << QByteArray(
                                       "azymut;wys.;tilt;EIRP [dBm];pasmo\n40;30;6;63;2100\n")
                                << "40/30/6/1995.26/2100"
                                << "40:0"
                                << ""
                                << "";
    QTest::newRow("ERP w dBW") << QByteArray("azymut;wys.;tilt;ERP [dBW];pasmo\n50;30;6;30;800\n")
                               << "50/30/6/1640/800"
                               << "50:0"
                               << ""
                               << "";
    // Two power columns: the first keeps the power, the other is left for the user.
    QTest::newRow("EIRP i ERP: pierwsza kolumna mocy")
        << QByteArray("azymut;wys.;ERP [W];EIRP [W]\n40;30;1000;1640\n50;30;;2000\n")
        << "40/30/0/1640/0"
        << "40:0"
        << "3:brak: moc"
        << "";
    // A permit's electrical and mechanical tilt, in two columns, add up.
    QTest::newRow("pochylenie elektryczne i mechaniczne")
        << QByteArray("azymut;wys.;Tilt el.;Tilt mech.;EIRP [W]\n40;30;4;2;2000\n50;30;;3;2000\n")
        << "40/30/6/2000/0 | 50/30/3/2000/0"
        << "40:0|50:1"
        << ""
        << "";
    QTest::newRow("jednostka w komórce")
        << QByteArray("azymut;wysokość;EIRP [W]\n40;30 m;2 kW\n50;30;63 dBm\n")
        << "40/30/0/2000/0 | 50/30/0/1995.26/0"
        << "40:0|50:1"
        << ""
        << "";
    QTest::newRow("pozwolenie: stopnie i minuty, położenie obiektu")
        << QByteArray("Sektor;Azymut;H anteny [m];Pochylenie;EIRP [W];Szerokość geograficzna;"
                      "Długość geograficzna\nA;40°30';30;6;2000;52N13'47'';21E00'44''\n"
                      "B;160°00';30;6;2000;;\n")
        << "40.5/30/6/2000/0 A | 160/30/6/2000/0 B"
        << "41:0|160:1"
        << ""
        << "52.229722/21.012222";
    QTest::newRow("położenie w wierszu bez anteny")
        << QByteArray("szer. geogr.;dł. geogr.;azymut;wysokosc;eirp\n52°13'47\";21°00'44\";;;\n"
                      ";;40;30;2000\n")
        << "40/30/0/2000/0"
        << "40:0"
        << ""
        << "52.229722/21.012222";
    QTest::newRow("cp1250") << cp1250(QStringLiteral(
                                   "Azymut;Wysokość;EIRP [W];Opis\n40;30;2000;Północ – żółty\n"))
                            << "40/30/0/2000/0 Północ – żółty"
                            << "40:0"
                            << ""
                            << "";
    QTest::newRow("UTF-8 z BOM") << QByteArray("\xEF\xBB\xBF"
                                               "Azymut;Wysokość;EIRP [W];Opis\n40;30;2000;Północ\n")
                                 << "40/30/0/2000/0 Północ"
                                 << "40:0"
                                 << ""
                                 << "";
    QTest::newRow("zły wiersz z numerem linii, dobre wchodzą")
        << QByteArray("# tabela operatora\nazymut;wysokosc;pochylenie;eirp\n40;30;6;2000\n"
                      "120;30;6;dużo\n240;;6;2000\n300;30;95;2000\n330;30;6;2000\n")
        << "40/30/6/2000/0 | 330/30/6/2000/0"
        << "40:0|330:1"
        << "4:moc „dużo” nie jest liczbą|5:brak: wysokość|6:pochylenie musi być"
        << "";
    // A description the project file cannot keep is refused as a typed one is.
    QTest::newRow("opis poza cp1250")
        << QByteArray(
               "azymut;wysokosc;eirp;opis\n40;30;2000;S1\n160;30;2000;\xd0\xa1\xd0\xb5\xd0\xba\n")
        << "40/30/0/2000/0 S1"
        << "40:0"
        << "3:Windows-1250"
        << "";
    QTest::newRow("dwa pasma na jednym azymucie: jeden sektor")
        << QByteArray("azymut;wysokosc;eirp;pasmo\n40;30;2000;LTE800\n40;30;1500;UMTS2100\n"
                      "160;30;2000;LTE800\n")
        << "40/30/0/2000/800 | 40/30/0/1500/2100 | 160/30/0/2000/800"
        << "40:0,1|160:2"
        << ""
        << "";
    QTest::newRow("azymut ujemny i bliski 360: jeden sektor 0°")
        << QByteArray("azymut;wysokosc;eirp\n359,6;30;2000\n0,2;30;2000\n-20;30;2000\n")
        << "359.6/30/0/2000/0 | 0.2/30/0/2000/0 | 340/30/0/2000/0"
        << "0:0,1|340:2"
        << ""
        << "";
    QTest::newRow("za dużo pól") << QByteArray("azymut;wysokosc;eirp\n40;30;2000\n40;30,5;2000;7\n")
                                 << "40/30/0/2000/0"
                                 << "40:0"
                                 << "3:więcej pól niż kolumn"
                                 << "";
}

void TestImportAnten::import() {
    QFETCH(QByteArray, plik);
    QFETCH(QString, anteny);
    QFETCH(QString, sektory);
    QFETCH(QString, problemy);
    QFETCH(QString, polozenie);
    QString blad;
    const std::optional<TabelaTekstowa> t = TabelaAntenZBajtow(plik, &blad);
    QVERIFY2(t, qPrintable(blad));
    const PodgladAnten p = podglad(*t);
    QCOMPARE(p.blad, QString());
    QCOMPARE(opis(p.anteny), anteny);
    QCOMPARE(opisSektorow(p.sektory), sektory);
    const QStringList oczekiwane = problemy.split(u'|', Qt::SkipEmptyParts);
    QCOMPARE(p.problemy.size(), oczekiwane.size());
    for (int i = 0; i < oczekiwane.size(); ++i) {
        QCOMPARE(QString::number(p.problemy[i].linia), oczekiwane[i].section(u':', 0, 0));
        QVERIFY2(p.problemy[i].powod.contains(oczekiwane[i].section(u':', 1)),
                 qPrintable(p.problemy[i].powod));
    }
    QCOMPARE(p.polozenie.has_value(), !polozenie.isEmpty());
    if (p.polozenie)
        QCOMPARE(QStringLiteral("%1/%2")
                     .arg(p.polozenie->Szerokosc, 0, 'f', 6)
                     .arg(p.polozenie->Dlugosc, 0, 'f', 6),
                 polozenie);
    for (const Antena &a : p.anteny)
        QCOMPARE(BladAnteny(a), QString());
}

void TestImportAnten::bezPotrzebnejKolumny_data() {
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QString>("blad");
    QTest::newRow("bez azymutu") << QByteArray("wysokosc;eirp\n30;2000\n") << "azymutem";
    QTest::newRow("bez wysokości") << QByteArray("azymut;eirp\n40;2000\n") << "wysokością";
    QTest::newRow("bez mocy") << QByteArray("azymut;wysokosc;EIRP [kW]\n40;30;2\n") << "mocą";
}

void TestImportAnten::bezPotrzebnejKolumny() {
    QFETCH(QByteArray, plik);
    QFETCH(QString, blad);
    QString b;
    const std::optional<TabelaTekstowa> t = TabelaAntenZBajtow(plik, &b);
    QVERIFY2(t, qPrintable(b));
    const PodgladAnten p = podglad(*t);
    QVERIFY2(p.blad.contains(blad), qPrintable(p.blad));
    QVERIFY(p.anteny.isEmpty());
}

void TestImportAnten::mapowanieWywolujacego() {
    // "Moc" says no unit: the user says it is EIRP in dBm, and the azimuth column is the other.
    const std::optional<TabelaTekstowa> t =
        TabelaAntenZBajtow("azymut;kierunek;wysokosc;moc\n10;40;30;63\n", nullptr);
    QVERIFY(t);
    MapowanieAnten m = MapowanieAntenZNaglowka(t->naglowek, t->liczbaKolumn);
    QCOMPARE(m.kolumny, (QList<int>{PoleAnteny::Azymut, PoleAnteny::Pomin, PoleAnteny::Wysokosc,
                                    PoleAnteny::Pomin}));
    QVERIFY(!PrzygotujImportAnten(*t, m, {}, TrybImportuAnten::Zastap).blad.isEmpty());
    m.kolumny = {PoleAnteny::Pomin, PoleAnteny::Azymut, PoleAnteny::Wysokosc, PoleAnteny::EIRP_dBm};
    const PodgladAnten p = PrzygotujImportAnten(*t, m, {}, TrybImportuAnten::Zastap);
    QCOMPARE(opis(p.anteny), QStringLiteral("40/30/0/1995.26/0"));
    // A caller's mapping may give the power twice: the first column with a value counts.
    const std::optional<TabelaTekstowa> dwie =
        TabelaAntenZBajtow("azymut;wysokosc;a;b\n40;30;;60\n50;30;1000;60\n", nullptr);
    QVERIFY(dwie);
    m.kolumny = {PoleAnteny::Azymut, PoleAnteny::Wysokosc, PoleAnteny::ERP_W, PoleAnteny::EIRP_dBm};
    QCOMPARE(opis(PrzygotujImportAnten(*dwie, m, {}, TrybImportuAnten::Zastap).anteny),
             QStringLiteral("40/30/0/1000/0 | 50/30/0/1640/0"));
}

void TestImportAnten::dopiszAlboZastap() {
    const std::optional<TabelaTekstowa> t =
        TabelaAntenZBajtow("azymut;wysokosc;eirp\n40;30;2000\n160;30;2000\n", nullptr);
    QVERIFY(t);
    Antena stara;
    stara.Azymut = 40;
    stara.Wysokosc = 25;
    stara.EIRP = 500;
    const MapowanieAnten m = MapowanieAntenZNaglowka(t->naglowek, t->liczbaKolumn);
    const PodgladAnten d = PrzygotujImportAnten(*t, m, {stara}, TrybImportuAnten::Dopisz);
    QCOMPARE(opis(d.anteny), QStringLiteral("40/25/0/500/0 | 40/30/0/2000/0 | 160/30/0/2000/0"));
    QCOMPARE(d.pierwszaNowa, 1);
    QCOMPARE(d.liczbaNowych(), 2);
    QCOMPARE(d.linie, (QList<int>{2, 3}));
    QCOMPARE(opisSektorow(d.sektory), QStringLiteral("40:0,1|160:2"));
    const PodgladAnten z = PrzygotujImportAnten(*t, m, {stara}, TrybImportuAnten::Zastap);
    QCOMPARE(opis(z.anteny), QStringLiteral("40/30/0/2000/0 | 160/30/0/2000/0"));
    QCOMPARE(z.pierwszaNowa, 0);
    QCOMPARE(opisSektorow(z.sektory), QStringLiteral("40:0|160:1"));
}

void TestImportAnten::sektory() {
    Instalacja inst;
    for (double az : {200.4, 39.5, 40.4, 359.5, 200.0}) {
        Antena a;
        a.Azymut = az;
        inst.Anteny << a;
    }
    Antena zla;
    zla.Azymut = qQNaN();
    inst.Anteny << zla;
    // 39.5 rounds up to 40 with 40.4; 359.5 to 360, which is 0.
    QCOMPARE(opisSektorow(SektoryAnten(inst)), QStringLiteral("0:3|40:1,2|200:0,4"));
    QVERIFY(SektoryAnten(Instalacja{}).isEmpty());
}

void TestImportAnten::pliki_data() {
    QTest::addColumn<QString>("plik");
    QTest::addColumn<QString>("anteny");
    QTest::addColumn<QString>("sektory");
    QTest::addColumn<QString>("problemy");
    QTest::addColumn<bool>("polozenie");
    const QString pozwolenie =
        QStringLiteral("40/30.5/6/2000/800 S1 | 40/30.5/4/1500/900 S1 | 160/30.5/6/2500/2100 S2");
    QTest::newRow("CSV") << "anteny.csv" << pozwolenie << "40:0,1|160:2"
                         << "5" << true;
    QTest::newRow("pozwolenie: cp1250, tabulator, wstęp nad nagłówkiem, ERP")
        << "pozwolenie_cp1250.csv"
        << "40.5/30.5/6/1999.98/800 Sektor północny – LTE800 | "
           "160/30.5/4/1999.98/800 Sektor południowy"
        << "41:0|160:1"
        << "6" << true;
    QTest::newRow(".xls z LibreOffice") << "anteny.xls" << pozwolenie << "40:0,1|160:2"
                                        << "5" << true;
    QTest::newRow(".xlsx z LibreOffice") << "anteny.xlsx" << pozwolenie << "40:0,1|160:2"
                                         << "5" << true;
    QTest::newRow(".xlsx z openpyxl: ERP w dBm, wstęp nad nagłówkiem")
        << "anteny_openpyxl.xlsx"
        << "40/30.5/6/1640/800/65x7.5 WAW42A_L8 | 40/30.5/4/3272.23/2100/60x7 WAW42A_L21 | "
           "40.5/28/2/1461.65/800 WAW42B_L8 | 359.6/28/2/1640/800 WAW42C_L8"
        << "0:3|40:0,1|41:2"
        << "" << false;
    QTest::newRow(".xlsx ręczny: arkusz pod inną nazwą, teksty w komórkach")
        << "reczny.xlsx"
        << "120/25/0/2000/0 S2 | 240/25/0/1500/0"
        << "120:0|240:1"
        << "" << false;
}

void TestImportAnten::pliki() {
    QFETCH(QString, plik);
    QFETCH(QString, anteny);
    QFETCH(QString, sektory);
    QFETCH(QString, problemy);
    QFETCH(bool, polozenie);
    QString blad;
    const std::optional<TabelaTekstowa> t = WczytajTabeleAnten(kDane + plik, &blad);
    QVERIFY2(t, qPrintable(blad));
    const PodgladAnten p = podglad(*t);
    QCOMPARE(p.blad, QString());
    QCOMPARE(opis(p.anteny), anteny);
    QCOMPARE(opisSektorow(p.sektory), sektory);
    QStringList linie;
    for (const ProblemImportu &pr : p.problemy)
        linie << QString::number(pr.linia);
    QCOMPARE(linie.join(u'|'), problemy);
    QCOMPARE(p.polozenie.has_value(), polozenie);
    if (polozenie) {
        QVERIFY(std::abs(p.polozenie->Szerokosc - 52.2297222) < 1e-6);
        QVERIFY(std::abs(p.polozenie->Dlugosc - 21.0122222) < 1e-6);
    }
}

void TestImportAnten::komorkiSkoroszytow_data() {
    QTest::addColumn<QString>("plik");
    for (const char *p : {"anteny.xls", "anteny.xlsx", "anteny_openpyxl.xlsx", "reczny.xlsx"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void TestImportAnten::komorkiSkoroszytow() {
    // The cells as openpyxl (.xlsx) and xlrd (.xls) read them when the fixtures were made.
    QFETCH(QString, plik);
    QCOMPARE(komorki(czytaj(plik)), QString::fromUtf8(czytajPlik(kDane + plik + ".komorki")));
}

void TestImportAnten::komorkiJakOpenpyxlIXlrd_data() {
    komorkiSkoroszytow_data();
}

void TestImportAnten::komorkiJakOpenpyxlIXlrd() {
    QFETCH(QString, plik);
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        QSKIP("/usr/bin/python3 is not installed");
    const char *modul = plik.endsWith(u".xls") ? "xlrd" : "openpyxl";
    if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import ") + modul}) != 0)
        QSKIP(qPrintable(QStringLiteral("python3's %1 is not installed").arg(modul)));
    QProcess p;
    p.start(python, {kDane + QStringLiteral("zrzut.py"), kDane + plik});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(komorki(czytaj(plik)), QString::fromUtf8(p.readAllStandardOutput()));
}

void TestImportAnten::zlyXlsx_data() {
    QTest::addColumn<QString>("plik");
    QTest::addColumn<QString>("powod");
    QTest::newRow("bomba: część 70 MB") << "bomba.xlsx"
                                        << "więcej niż 64 MB";
    QTest::newRow("brak arkusza") << "brak_arkusza.xlsx"
                                  << "nie ma arkusza";
    QTest::newRow("śmieci w XML") << "smieci.xlsx"
                                  << "nie jest poprawnym XML";
    QTest::newRow("tekst, którego nie ma") << "zly_tekst.xlsx"
                                           << "tekst, którego nie ma";
    QTest::newRow("wiersz 100001") << "za_wiele_wierszy.xlsx"
                                   << "więcej niż 100000 wierszy";
    QTest::newRow("arkusz poza plikiem") << "poza_plikiem.xlsx"
                                         << "poza plik";
    QTest::newRow("urwany zip") << "urwany.xlsx"
                                << "zip";
}

void TestImportAnten::zlyXlsx() {
    QFETCH(QString, plik);
    QFETCH(QString, powod);
    try {
        (void)WczytajXLSX(kDane + plik);
        QFAIL("the file was read");
    } catch (const OrvelloBlad &b) {
        QVERIFY2(b.komunikat().contains(powod), qPrintable(b.komunikat()));
        QVERIFY2(b.komunikat().contains(plik), qPrintable(b.komunikat()));
    }
    QString blad;
    QVERIFY(!WczytajTabeleAnten(kDane + plik, &blad));
    QVERIFY2(blad.contains(powod), qPrintable(blad));
}

QTEST_GUILESS_MAIN(TestImportAnten)
#include "tst_importanten.moc"
