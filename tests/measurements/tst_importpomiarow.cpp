#include "measurements/importpomiarow.h"
#include "points/modelpunktow.h"
#include "shell/inifile.h"
#include "shell/ustawienia.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>

class TestImportPomiarow : public QObject {
    Q_OBJECT
private slots:
    void odczyt_data();
    void odczyt();
    void plikOdrzucony_data();
    void plikOdrzucony();
    void zaDuzyPlik();
    void bezNumeru_data();
    void bezNumeru();
    void jedenKrokCofania();
    void mapowanieJakoTekst_data();
    void mapowanieJakoTekst();
    void zapamietaneMapowanie();
    void ustawieniaImportu();
};

namespace {

// Three numbered points; point 2 already holds results, so that a field the file does not give
// is seen to stay.
void trzyPunkty(ModelPunktow &m) {
    m.WczytajPunkty(iniZBajtow("[Dane]\r\nPunktow=3\r\n[Punkty]\r\nP01=W;10;100;;;\r\n"
                               "P02=W;20;100;;;\r\nP03=W;30;100;;;\r\n"));
    WynikPomiaru w;
    w.E = QStringLiteral("1.00");
    w.U = QStringLiteral("30");
    w.K = QStringLiteral("1.00");
    w.Czestotliwosc = QStringLiteral("900");
    w.Uwagi = QStringLiteral("stare");
    m.UstawWynik(m.WierszePunktow().at(1), w);
    m.Cofanie().clear();
}

// The new results of each matched point, every non-empty field: "2{E=1 U=30 uw=stare}".
QString opis(const PodgladImportu &p) {
    static const char *const kKrotkie[] = {"h", "E", "U", "k", "f", "pc", "d", "uw"};
    QStringList punkty;
    for (const ZmianaWyniku &z : p.zmiany) {
        QStringList pola;
        for (int f = 0; f < WynikPomiaru::LiczbaPol; ++f) {
            const QString t = z.nowy.pole(WynikPomiaru::Pole(f));
            if (!t.isEmpty())
                pola << (f == WynikPomiaru::pPonizejCzulosci
                             ? QStringLiteral("pc")
                             : QLatin1String(kKrotkie[f]) + u'=' + t);
        }
        punkty << QStringLiteral("%1{%2}").arg(z.numer).arg(pola.join(u' '));
    }
    return punkty.join(u' ');
}

// A spreadsheet's "Unicode text": UTF-16 little-endian with its byte-order mark.
QByteArray utf16le(const QString &t) {
    QByteArray b("\xFF\xFE");
    for (const QChar c : t) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

PodgladImportu podglad(const QByteArray &bajty, const ModelPunktow &m, QString *blad = nullptr) {
    const std::optional<PlikPomiarow> p = PlikPomiarow::zBajtow(bajty, blad);
    if (!p)
        return {};
    return PrzygotujImport(*p, MapowanieZNaglowka(p->naglowek), m);
}

} // namespace

void TestImportPomiarow::odczyt_data() {
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("liniaNaglowka");
    QTest::addColumn<QString>("wyniki");
    // "line:part of the reason" of each refused row, "|" between them.
    QTest::addColumn<QString>("problemy");

    QTest::newRow("średnik, UTF-8 z BOM, przecinek dziesiętny")
        << QByteArray("\xEF\xBB\xBFNr;E [V/m];U [%];k;f [MHz]\n1;3,20;40;1,05;800\n"
                      "3;0.5;40;1;900\n")
        << ";" << 1 << "1{E=3.20 U=40 k=1.05 f=800} 3{E=0.5 U=40 k=1 f=900}"
        << "";
    QTest::newRow("cp1250, nazwy polskie")
        << cp1250(QStringLiteral("PUNKT;Natężenie;Niepewność;Współczynnik;Częstotliwość;"
                                 "Wysokość;Uwagi\r\n2;1,5;30;1;900;2,0;przy płocie\r\n"))
        << ";" << 1 << "2{h=2.0 E=1.5 U=30 k=1 f=900 uw=przy płocie}"
        << "";
    // The header says three columns under ",", so the quoted "3,20" is one field.
    QTest::newRow("przecinek jako separator i w liczbach")
        << QByteArray("Point,E,U,Remarks\n1,\"3,20\",40,\"say \"\"hi\"\", ok\"\n") << "," << 1
        << "1{E=3.20 U=40 uw=say \"hi\", ok}"
        << "";
    QTest::newRow("tabulator, nazwy angielskie, data i godzina osobno")
        << QByteArray("No\tE [V/m]\tUncertainty\tFactor\tFrequency\tHeight\tBelow\tDate\tTime\n"
                      "1\t0,2\t40\t1\t800\t1.5\tyes\t2027-01-04\t9:05\n")
        << "\t" << 1 << "1{h=1.5 E=0.2 U=40 k=1 f=800 pc d=2027-01-04T09:05}"
        << "";
    QTest::newRow("komentarze i puste linie")
        << QByteArray("# NBM-550\n* eksport\n\nnr;E\n\n# w środku\n1;2\n;;\n") << ";" << 4
        << "1{E=2}"
        << "";
    QTest::newRow("wstęp miernika nad nagłówkiem")
        << QByteArray("Miernik;NBM-550\nnr;E;U\n1;2;3\n") << ";" << 2 << "1{E=2 U=3}"
        << "";
    QTest::newRow("data polska z godziną") << QByteArray("nr;data;czas;E\n1;04.01.2027;10:30;1\n")
                                           << ";" << 1 << "1{E=1 d=2027-01-04T10:30}"
                                           << "";
    QTest::newRow("sam czas jest datą") << QByteArray("nr;czas;E\n1;2027-01-04 10:30;1\n") << ";"
                                        << 1 << "1{E=1 d=2027-01-04T10:30}"
                                        << "";
    QTest::newRow("godzina bez daty")
        << QByteArray("nr;data;godzina;E\n1;;10:30;1\n") << ";" << 1 << ""
        << "2:godzina „10:30” bez daty";
    // Point 2's U, k, f and remarks are not in the file, or empty in it: they stay.
    QTest::newRow("pole bez kolumny i puste pole zostają")
        << QByteArray("nr;E;Uwagi\n2;1;\n") << ";" << 1 << "2{E=1 U=30 k=1.00 f=900 uw=stare}"
        << "";
    QTest::newRow("numer z literą P") << QByteArray("nr;E\nP03;1\n") << ";" << 1 << "3{E=1}"
                                      << "";
    QTest::newRow("złe wiersze z numerami linii")
        << QByteArray("nr;E;U\n1;abc;40\n2;1\n9;1;1\nx;1;1\n3;1;1;5\n3;1;1\n3;2;2\n;1;1\n"
                      "1;1;\"2\n")
        << ";" << 1 << "3{E=1 U=1}"
        << "2:„abc” nie jest liczbą|3:za mało pól|4:nie ma punktu nr 9|5:„x” nie jest numerem|"
           "6:więcej pól niż kolumn|8:był już w linii 7|9:brak numeru|10:cudzysłów";
    QTest::newRow("poza zakresem") << QByteArray("nr;E;k\n1;2000000;0\n") << ";" << 1 << ""
                                   << "2:E [V/m]: 2000000 poza zakresem";
    // A hostile field is quoted cut short.
    QTest::newRow("dlugie pole")
        << QByteArray("nr;E\n" + QByteArray(5000, 'x') + ";1\n") << ";" << 1 << ""
        << QStringLiteral("2:„%1…” nie jest numerem punktu").arg(QString(40, u'x'));
    QTest::newRow("ze znakiem") << QByteArray("nr;E\n1;-1\n") << ";" << 1 << ""
                                << "2:„-1” nie jest liczbą";
    QTest::newRow("średniki na końcu wierszy arkusza")
        << QByteArray("nr;E;;\r\n1;7;;\r\n") << ";" << 1 << "1{E=7}"
        << "";
    QTest::newRow("UTF-16 z BOM (tekst Unicode arkusza)")
        << utf16le(QStringLiteral("nr\tE\r\n1\t4,5\r\n")) << "\t" << 1 << "1{E=4.5}"
        << "";
}

void TestImportPomiarow::odczyt() {
    QFETCH(QByteArray, plik);
    QFETCH(QString, separator);
    QFETCH(int, liniaNaglowka);
    QFETCH(QString, wyniki);
    QFETCH(QString, problemy);
    ModelPunktow m;
    trzyPunkty(m);
    QString blad;
    const std::optional<PlikPomiarow> p = PlikPomiarow::zBajtow(plik, &blad);
    QVERIFY2(p, qPrintable(blad));
    QCOMPARE(QString(p->separator), separator);
    QCOMPARE(p->liniaNaglowka, liniaNaglowka);
    const PodgladImportu w = PrzygotujImport(*p, MapowanieZNaglowka(p->naglowek), m);
    QCOMPARE(w.blad, QString());
    QCOMPARE(opis(w), wyniki);
    const QStringList oczekiwane = problemy.split(u'|', Qt::SkipEmptyParts);
    QCOMPARE(w.problemy.size(), oczekiwane.size());
    for (int i = 0; i < oczekiwane.size(); ++i) {
        const QString linia = oczekiwane[i].section(u':', 0, 0);
        const QString powod = oczekiwane[i].section(u':', 1);
        QCOMPARE(QString::number(w.problemy[i].linia), linia);
        QVERIFY2(w.problemy[i].powod.contains(powod), qPrintable(w.problemy[i].powod));
    }
    // The preview changes nothing.
    QCOMPARE(m.Cofanie().count(), 0);
}

void TestImportPomiarow::plikOdrzucony_data() {
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QString>("powod");
    QTest::newRow("pusty") << QByteArray() << "nie ma żadnego wiersza";
    QTest::newRow("same komentarze i puste linie")
        << QByteArray("# a\n\n* b\n   \n") << "nie ma żadnego wiersza";
    QTest::newRow("sam nagłówek") << QByteArray("nr;E;U\n;;\n") << "Pod nagłówkiem";
    QTest::newRow("binarne śmieci")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20) << "znak sterujący";
    QTest::newRow("za dużo kolumn")
        << (QByteArray("nr;E") + QByteArray(";x").repeated(MaksKolumnImportu) + "\n1;2\n")
        << "więcej niż 64 kolumn";
    QTest::newRow("same separatory w jednej linii")
        << QByteArray(8 << 20, ';') << "nie ma żadnego wiersza";
    QTest::newRow("za dużo linii")
        << (QByteArray("nr;E\n1;2\n") + QByteArray(MaksLiniiImportu, '\n')) << "więcej niż";
    QTest::newRow("za dużo wierszy")
        << (QByteArray("nr;E\n") + QByteArray("1;2\n").repeated(MaksWierszyImportu + 1))
        << "wierszy danych";
}

void TestImportPomiarow::plikOdrzucony() {
    QFETCH(QByteArray, plik);
    QFETCH(QString, powod);
    QString blad;
    QVERIFY(!PlikPomiarow::zBajtow(plik, &blad));
    QVERIFY2(blad.contains(powod), qPrintable(blad));
}

void TestImportPomiarow::zaDuzyPlik() {
    QTemporaryDir dir;
    const QString sciezka = dir.filePath(QStringLiteral("duzy.csv"));
    QFile f(sciezka);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write("nr;E\n1;2\n") > 0);
    QVERIFY(f.resize(MaksBajtowImportu + 1)); // sparse: no 32 MB written
    f.close();
    QString blad;
    QVERIFY(!PlikPomiarow::wczytaj(sciezka, &blad));
    QVERIFY2(blad.contains(QStringLiteral("większy niż 32 MB")), qPrintable(blad));
    QVERIFY(!PlikPomiarow::wczytaj(dir.filePath(QStringLiteral("brak.csv")), &blad));
    QVERIFY2(blad.contains(QStringLiteral("Nie ma takiego pliku")), qPrintable(blad));
}

void TestImportPomiarow::bezNumeru_data() {
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QString>("blad");
    QTest::newRow("bez nagłówka") << QByteArray("1;2;3\n") << "numerem punktu";
    QTest::newRow("bez kolumny numeru") << QByteArray("E;U\n1;2\n") << "numerem punktu";
    QTest::newRow("sam numer") << QByteArray("nr;cokolwiek\n1;2\n") << "wyniku pomiaru";
}

void TestImportPomiarow::bezNumeru() {
    QFETCH(QByteArray, plik);
    QFETCH(QString, blad);
    ModelPunktow m;
    trzyPunkty(m);
    const PodgladImportu w = podglad(plik, m);
    QVERIFY2(w.blad.contains(blad), qPrintable(w.blad));
    QVERIFY(w.zmiany.isEmpty());
}

void TestImportPomiarow::jedenKrokCofania() {
    ModelPunktow m;
    trzyPunkty(m);
    const WynikPomiaru przed2 = m.Wynik(m.WierszePunktow()[1]);
    const PodgladImportu w =
        podglad("nr;E;f\n1;3.2;800\n2;1.00;900\n3;5;\n", m); // point 2 as it was
    QCOMPARE(w.zmiany.size(), 3);
    QCOMPARE(w.liczbaZmian(), 2);
    QVERIFY(!w.zmiany[1].zmienia());
    QCOMPARE(ZastosujImport(m, w), 2);
    QCOMPARE(m.Cofanie().count(), 1);
    QCOMPARE(m.Wynik(m.WierszePunktow()[0]).E, QStringLiteral("3.2"));
    QCOMPARE(m.Wynik(m.WierszePunktow()[0]).Czestotliwosc, QStringLiteral("800"));
    QCOMPARE(m.Wynik(m.WierszePunktow()[2]).E, QStringLiteral("5"));
    QCOMPARE(m.Wynik(m.WierszePunktow()[1]), przed2);
    m.Cofanie().undo();
    for (int k = 0; k < 3; ++k)
        QCOMPARE(m.Wynik(m.WierszePunktow()[k]), k == 1 ? przed2 : WynikPomiaru{});
    // Nothing to change: no step at all.
    m.Cofanie().clear();
    QCOMPARE(ZastosujImport(m, podglad("nr;E\n2;1.00\n", m)), 0);
    QCOMPARE(m.Cofanie().count(), 0);
}

void TestImportPomiarow::mapowanieJakoTekst_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("poprawne");
    QTest::newRow("wszystkie cele")
        << "Nr;Wysokosc;E;U;K;Czestotliwosc;PonizejCzulosci;Data;Godzina;Uwagi;-" << true;
    QTest::newRow("pominięte kolumny") << "-;Nr;-;E" << true;
    QTest::newRow("pusty") << "" << false;
    QTest::newRow("nieznane słowo") << "Nr;Foo" << false;
    QTest::newRow("cel dwa razy") << "Nr;E;E" << false;
    QTest::newRow("za wiele kolumn")
        << (QStringLiteral("Nr;E") + QStringLiteral(";-").repeated(MaksKolumnImportu)) << false;
}

void TestImportPomiarow::mapowanieJakoTekst() {
    QFETCH(QString, tekst);
    QFETCH(bool, poprawne);
    const std::optional<MapowanieImportu> m = MapowanieImportu::zTekstu(tekst);
    QCOMPARE(bool(m), poprawne);
    if (m) {
        QCOMPARE(m->naTekst(), tekst);
        QCOMPARE(MapowanieImportu::zTekstu(tekst.toLower()), m);
    }
}

void TestImportPomiarow::zapamietaneMapowanie() {
    const std::optional<PlikPomiarow> p =
        PlikPomiarow::zBajtow("Punkt;Wartość [V/m];Ł\n1;2;3\n", nullptr);
    QVERIFY(p);
    QCOMPARE(p->kluczUkladu(), QStringLiteral("punkt;wartosc;l"));
    QCOMPARE(MapowanieDlaPliku(*p, {}).naTekst(), QStringLiteral("Nr;-;-"));
    QList<QPair<QString, QString>> zapamietane;
    ZapamietajMapowanie(zapamietane, QStringLiteral("inny"), *MapowanieImportu::zTekstu("Nr"));
    ZapamietajMapowanie(zapamietane, p->kluczUkladu(), *MapowanieImportu::zTekstu("Nr;E;U"));
    QCOMPARE(MapowanieDlaPliku(*p, zapamietane).naTekst(), QStringLiteral("Nr;E;U"));
    QCOMPARE(zapamietane.first().first, p->kluczUkladu());
    // A remembered mapping of another width, or one that does not parse, is not used.
    zapamietane.first().second = QStringLiteral("Nr;E");
    QCOMPARE(MapowanieDlaPliku(*p, zapamietane).naTekst(), QStringLiteral("Nr;-;-"));
    zapamietane.first().second = QStringLiteral("Nr;E;Bzdura");
    QCOMPARE(MapowanieDlaPliku(*p, zapamietane).naTekst(), QStringLiteral("Nr;-;-"));
    // Newest first, the oldest dropped beyond the limit, a layout once.
    for (int i = 0; i < MaksZapamietanychUkladow + 5; ++i)
        ZapamietajMapowanie(zapamietane, QString::number(i), *MapowanieImportu::zTekstu("Nr"));
    ZapamietajMapowanie(zapamietane, QStringLiteral("7"), *MapowanieImportu::zTekstu("-;Nr"));
    QCOMPARE(zapamietane.size(), MaksZapamietanychUkladow);
    QCOMPARE(zapamietane.first(), qMakePair(QStringLiteral("7"), QStringLiteral("-;Nr")));
    QCOMPARE(std::count_if(zapamietane.begin(), zapamietane.end(),
                           [](const auto &w) { return w.first == u"7"; }),
             1);
}

void TestImportPomiarow::ustawieniaImportu() {
    Ustawienia u = Ustawienia::domyslne();
    u.MapowaniaImportu = {{QStringLiteral("nr;e;uwagi"), QStringLiteral("Nr;E;Uwagi")},
                          {QStringLiteral("punkt;wartosc"), QStringLiteral("Nr;E")}};
    IniFile ini;
    ZapiszUstawienia(ini, u, 0);
    QCOMPARE(WczytajUstawienia(iniZBajtow(ini.naBajty()), Ustawienia::domyslne()).MapowaniaImportu,
             u.MapowaniaImportu);
    // A settings file without the section writes none.
    IniFile bez;
    ZapiszUstawienia(bez, Ustawienia::domyslne(), 0);
    QVERIFY(!bez.czySekcja(QStringLiteral("ImportPomiarow")));

    // Hand-edited: a half missing, a layout twice, numbers beyond the limit.
    QByteArray reczny = "[ImportPomiarow]\r\nUklad1=a\r\nMapowanie1=Nr;E\r\nUklad2=b\r\n"
                        "Uklad3=a\r\nMapowanie3=Nr\r\nUklad4=c\r\nMapowanie4=E;Nr\r\n";
    reczny += QStringLiteral("Uklad%1=d\r\nMapowanie%1=Nr\r\n")
                  .arg(Ustawienia::MaksMapowanImportu + 1)
                  .toLatin1();
    QStringList uwagi;
    const Ustawienia w = WczytajUstawienia(iniZBajtow(reczny), Ustawienia::domyslne(), &uwagi);
    const QList<QPair<QString, QString>> oczekiwane = {
        {QStringLiteral("a"), QStringLiteral("Nr;E")},
        {QStringLiteral("c"), QStringLiteral("E;Nr")}};
    QCOMPARE(w.MapowaniaImportu, oczekiwane);
    QCOMPARE(uwagi.size(), 2);
}

QTEST_GUILESS_MAIN(TestImportPomiarow)
#include "tst_importpomiarow.moc"
