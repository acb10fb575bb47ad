#include "shell/blad.h"
#include "shell/inifile.h"
#include "shell/kodowanie.h"
#include "shell/serwisy.h"

#include "dzieckozlimitem.h"
#include "testsupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// Lets expected text be written as readable Unicode and still be compared as code page 1250 bytes.
QByteArray cp(const QString &s) {
    return Kodowanie::naCp1250(s);
}
// ORVELLO_TEST_DATA has to expand to a string literal, because it is joined to "/ini/" by literal
// concatenation.
QString plikDanych(const char *nazwa) {
    return QStringLiteral(ORVELLO_TEST_DATA "/ini/") + nazwa;
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void plikWindowsCzytany();
    void plikWindowsBezZmianBajtWBajt();
    void odczyt_data();
    void odczyt();
    void liczby_data();
    void liczby();
    void zapisRzeczywistej_data();
    void zapisRzeczywistej();
    void zapis_data();
    void zapis();
    void kluczeSekcji();
    void utf8PrzyjetyIZapisanyWCp1250();
    void bezZnacznikaToCp1250_data();
    void bezZnacznikaToCp1250();
    void zapisanyTekstWracaBezZmian();
    void powtorzoneKlucze();
    void znakiSpozaStronyKodowej();
    void zapisNaDyskAtomowy();
    void zapisOdrzucony_data();
    void zapisOdrzucony();
    void brakPlikuToPustyPlik();
    void plikPonad4GiB();
    void duzyPlikLiniowo();
    void krotkieKluczeBezNarzutu_data();
    void krotkieKluczeBezNarzutu();
    void sekcjeBezLiku();
    void wrogieDane_data();
    void wrogieDane();
};

void TestIniFile::plikWindowsCzytany() {
    const IniFile ini(plikDanych("windows.ini"));
    QCOMPARE(ini.czytajTekst("Firma", "Nazwa"), QStringLiteral("Pracownia Pomiarów Łódź"));
    // The same section is asked for here in lower case and on the next line with a capital, so
    // both spellings must reach it.
    QCOMPARE(ini.czytajTekst("nieznana", "KLUCZ"), QStringLiteral("52°7'24.43\""));
    QCOMPARE(ini.czytajTekst("Nieznana", "Inny"), QStringLiteral("z odstępami"));
    // 52.4000015258789 is the single-precision value nearest to 52.4, printed with 15 digits. Read
    // as a double it is measurably different from 52.4; narrowed to float, as on the next line, it
    // is 52.4f again.
    QCOMPARE(ini.czytajReal("Opcje", "DefWspolN", 0), 52.4000015258789);
    QCOMPARE(float(ini.czytajReal("Opcje", "DefWspolN", 0)), 52.4f);
    QCOMPARE(ini.czytajInt("Okno", "Stan", 0), 2);
}

void TestIniFile::plikWindowsBezZmianBajtWBajt() {
    const QByteArray oryginal = czytajPlik(plikDanych("windows.ini"));
    // Guards the test data: without a byte above 0x7F the comparison would prove nothing about
    // non-ASCII text.
    QVERIFY(oryginal.contains('\xB0'));
    QTemporaryDir dir;
    const QString sciezka = dir.filePath("kopia.ini");
    QVERIFY(zapiszPlik(sciezka, oryginal));

    IniFile ini(sciezka);
    // Loading alone must not normalise anything, so the bytes are compared before the first write
    // too.
    QCOMPARE(ini.naBajty(), oryginal);
    // Writing back every value as read changes nothing either.
    for (const char *sekcja : {"Okno", "Interfejs", "Firma", "Opcje", "Ramka", "Nieznana",
                               "SkaleMapy", "EksportDoXLS"}) {
        for (const auto &[klucz, wartosc] : ini.wartosci(sekcja))
            ini.zapiszTekst(sekcja, klucz, wartosc);
    }
    ini.zapisz();
    QCOMPARE(czytajPlik(sciezka), oryginal);
}

void TestIniFile::odczyt_data() {
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QString>("sekcja");
    QTest::addColumn<QString>("klucz");
    QTest::addColumn<QString>("wartosc"); // "<brak>" for a missing key

    QTest::newRow("case-insensitive") << QByteArray("[Sek]\r\nKlucz=a\r\n") << "sEK"
                                      << "kLUCZ"
                                      << "a";
    QTest::newRow("Polish letters fold") << cp("[ŁÓDŹ]\r\nŻółw=1\r\n") << "łódź"
                                         << "żÓŁW"
                                         << "1";
    // Blanks and tabs go from both ends, but the space between a and b stays.
    QTest::newRow("value trimmed") << QByteArray("[S]\r\nk =  a b \t\r\n") << "S"
                                   << "k"
                                   << "a b";
    QTest::newRow("first duplicate key wins") << QByteArray("[S]\nk=1\nK=2\n") << "S"
                                              << "k"
                                              << "1";
    // [s] is the same name as [S] without regard to case, and the two are not merged: m stands
    // only in the second block, so it can't be found.
    QTest::newRow("first duplicate section wins")
        << QByteArray("[S]\nk=1\n[T]\n[s]\nk=2\nm=3\n") << "S"
        << "m"
        << "<brak>";
    QTest::newRow("line without =") << QByteArray("[S]\nk\nk2=x\n") << "S"
                                    << "k"
                                    << "<brak>";
    QTest::newRow("comment is no key") << QByteArray("[S]\n;k=1\n") << "S"
                                       << ";k"
                                       << "<brak>";
    QTest::newRow("key before any section") << QByteArray("k=1\n[S]\n") << "S"
                                            << "k"
                                            << "<brak>";
    QTest::newRow("LF only") << QByteArray("[S]\nk=v\n") << "S"
                             << "k"
                             << "v";
    QTest::newRow("no final line end") << QByteArray("[S]\r\nk=v") << "S"
                                       << "k"
                                       << "v";
    // An empty value is not a missing key: the text is "" and czyKlucz must still say true.
    QTest::newRow("empty value") << QByteArray("[S]\r\nk=\r\n") << "S"
                                 << "k"
                                 << "";
    // Just the first = separates key from value.
    QTest::newRow("value with =") << QByteArray("[S]\nu=a=b\n") << "S"
                                  << "u"
                                  << "a=b";
    // The explicit length carries the bytes past the embedded NUL into the array; without it the
    // constructor would stop after "ab" and the row would test an ordinary short value.
    QTest::newRow("NUL ends the value") << QByteArray("[S]\nk=ab\0cd\n", 13) << "S"
                                        << "k"
                                        << "ab";
    // [T has no closing bracket, so it opens no section and k still belongs to S.
    QTest::newRow("broken header ignored") << QByteArray("[S]\n[T\nk=1\n") << "S"
                                           << "k"
                                           << "1";
    // If the three mark bytes stayed in the text, the first line would not begin with [ and
    // section S would be lost.
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF[S]\nk=1\n") << "S"
                               << "k"
                               << "1";
    // The 7 is written as \x37 because a hex escape takes in every hex digit that follows; \xB07
    // would be read as a single escape.
    QTest::newRow("degree sign in code page") << QByteArray("[S]\nk=52\xB0\x37'\n") << "S"
                                              << "k"
                                              << "52°7'";
}

void TestIniFile::odczyt() {
    QFETCH(QByteArray, plik);
    QFETCH(QString, sekcja);
    QFETCH(QString, klucz);
    QFETCH(QString, wartosc);
    const IniFile ini = iniZBajtow(plik);
    QCOMPARE(ini.czytajTekst(sekcja, klucz, QStringLiteral("<brak>")), wartosc);
    // czyKlucz has to agree with the default: it is true exactly when the lookup did not fall back
    // to "<brak>".
    QCOMPARE(ini.czyKlucz(sekcja, klucz), wartosc != QStringLiteral("<brak>"));
}

// The two default values differ from every parsed number in the table, so a fallback can't be
// mistaken for a successful read.
void TestIniFile::liczby_data() {
    QTest::addColumn<QString>("wartosc");
    QTest::addColumn<int>("calkowita");      // default 7
    QTest::addColumn<double>("rzeczywista"); // default -1
    QTest::newRow("integer") << "42" << 42 << 42.0;
    QTest::newRow("negative") << "-3" << -3 << -3.0;
    // A comma is accepted as a decimal sign by the real reader, while the integer reader refuses
    // any fraction and returns its default instead of cutting it to 6392.
    QTest::newRow("decimal comma") << "6392,5" << 7 << 6392.5;
    QTest::newRow("decimal point") << "6392.5" << 7 << 6392.5;
    // 4294967296 is 2 to the power 32: too large for the int, which must give the default and not
    // a wrapped 0, yet exact as a double.
    QTest::newRow("beyond 32 bits") << "4294967296" << 7 << 4294967296.0;
    QTest::newRow("empty") << "" << 7 << -1.0;
    QTest::newRow("blank") << "   " << 7 << -1.0;
    QTest::newRow("text") << "abc" << 7 << -1.0;
    QTest::newRow("trailing garbage") << "12x" << 7 << -1.0;
    QTest::newRow("both separators") << "1,234.5" << 7 << -1.0;
    QTest::newRow("nan") << "nan" << 7 << -1.0;
    QTest::newRow("inf") << "inf" << 7 << -1.0;
    // The largest float is about 3.4e38, so 1e39 is refused although a double could hold it.
    QTest::newRow("beyond float") << "1e39" << 7 << -1.0;
    QTest::newRow("exponent") << "1e3" << 7 << 1000.0;
}

void TestIniFile::liczby() {
    QFETCH(QString, wartosc);
    const IniFile ini = iniZBajtow(cp("[S]\r\nk=" + wartosc + "\r\n"));
    QTEST(ini.czytajInt("S", "k", 7), "calkowita");
    QTEST(ini.czytajReal("S", "k", -1.0), "rzeczywista");
    // A bool follows the integer reader: 42 is true because it is not zero, and text that is no
    // integer, such as "abc", gives the default, which is true on both sides here.
    QCOMPARE(ini.czytajBool("S", "k", true), ini.czytajInt("S", "k", 1) != 0);
}

// The decimal sign follows the default locale when that is a comma, while the Arabic and Persian
// rows expect a plain point and ASCII digits, a form that czytajReal can read back.
void TestIniFile::zapisRzeczywistej_data() {
    QTest::addColumn<QString>("jezyk");
    QTest::addColumn<double>("wartosc");
    QTest::addColumn<QString>("zapisana");
    QTest::newRow("Polish comma") << "pl_PL" << 6400.25 << "6400,25";
    QTest::newRow("English point") << "en_US" << 6400.25 << "6400.25";
    QTest::newRow("Arabic decimal sign") << "ar_EG" << 6400.25 << "6400.25";
    QTest::newRow("Persian decimal sign") << "fa_IR" << 6400.25 << "6400.25";
    // With grouping this would be "1,234,567.5", and text holding both separators is refused on
    // reading.
    QTest::newRow("no group separator") << "en_US" << 1234567.5 << "1234567.5";
    QTest::newRow("Arabic, whole") << "ar_EG" << 52.0 << "52";
    QTest::newRow("Polish, negative") << "pl_PL" << -0.125 << "-0,125";
}

void TestIniFile::zapisRzeczywistej() {
    QFETCH(QString, jezyk);
    QFETCH(double, wartosc);
    const QLocale przed;
    QLocale::setDefault(QLocale(jezyk));
    IniFile ini;
    ini.zapiszReal("Opcje", "PromZiemi", wartosc);
    // Restored before the checks because a failed check returns from the function at once and
    // would leave the foreign locale to later tests. It also means the value is read back under a
    // different default than it may have been written with.
    QLocale::setDefault(przed);
    QTEST(ini.czytajTekst("Opcje", "PromZiemi"), "zapisana");
    QCOMPARE(ini.czytajReal("Opcje", "PromZiemi", -1), wartosc);
}

void TestIniFile::zapis_data() {
    // Each operation is "set S K V", "del S K" or "erase S"; the output is the whole file.
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QStringList>("operacje");
    QTest::addColumn<QByteArray>("wynik");

    // The line keeps its place but takes the caller's spelling of the key: x=1 becomes X=9.
    QTest::newRow("replaced in place")
        << QByteArray("[A]\r\nx=1\r\ny=2\r\n") << QStringList{"set a X 9"}
        << QByteArray("[A]\r\nX=9\r\ny=2\r\n");
    QTest::newRow("new key after the last line of its section, before blank lines")
        << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n") << QStringList{"set A y 2"}
        << QByteArray("[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    QTest::newRow("new key after a trailing comment")
        << QByteArray("[A]\r\nx=1\r\n;uwaga\r\n[B]\r\n") << QStringList{"set A y 2"}
        << QByteArray("[A]\r\nx=1\r\n;uwaga\r\ny=2\r\n[B]\r\n");
    // The last line has no line end, so one must be added before the new header; otherwise the
    // result would be x=1[B]. The second write then finds the section made by the first.
    QTest::newRow("new section at the end")
        << QByteArray("[A]\r\nx=1") << QStringList{"set B k v", "set B m w"}
        << QByteArray("[A]\r\nx=1\r\n[B]\r\nk=v\r\nm=w\r\n");
    QTest::newRow("into an empty file")
        << QByteArray() << QStringList{"set S k v"} << QByteArray("[S]\r\nk=v\r\n");
    QTest::newRow("only the first duplicate is replaced")
        << QByteArray("[A]\r\nx=1\r\nx=2\r\n") << QStringList{"set A x 3"}
        << QByteArray("[A]\r\nx=3\r\nx=2\r\n");
    // Deleting an unknown key, or a key of an unknown section, changes nothing and creates
    // nothing.
    QTest::newRow("delete a key") << QByteArray("[A]\r\nx=1\r\ny=2\r\n")
                                  << QStringList{"del A x", "del A nic", "del Z x"}
                                  << QByteArray("[A]\r\ny=2\r\n");
    // After x=1 is gone the lookup must move on to x=2, so the following write replaces that line
    // and does not add another.
    QTest::newRow("delete uncovers the next duplicate")
        << QByteArray("[A]\r\nx=1\r\nx=2\r\n") << QStringList{"del A x", "set A x 5"}
        << QByteArray("[A]\r\nx=5\r\n");
    // Erasing takes the header along with the keys, which is why the rewritten section M comes
    // after B.
    QTest::newRow("erase a section, write it anew at the end")
        << QByteArray("[M]\r\nPNG1=AA\r\n[B]\r\nk=1\r\n") << QStringList{"erase M", "set M PNG1 BB"}
        << QByteArray("[B]\r\nk=1\r\n[M]\r\nPNG1=BB\r\n");
    // A line is rebuilt only when its value differs; the trimmed value is already 1, so the blanks
    // around it survive.
    QTest::newRow("unchanged value keeps its spacing")
        << QByteArray("[A]\r\n x = 1 \r\n") << QStringList{"set A x 1"}
        << QByteArray("[A]\r\n x = 1 \r\n");
    // The line feed becomes a space. Kept as it is, it would turn b=c into a key of its own on the
    // next load.
    QTest::newRow("line breaks in a value cannot split the line")
        << QByteArray("[A]\r\n") << QStringList{"set A x a\nb=c"}
        << QByteArray("[A]\r\nx=a b=c\r\n");
    QTest::newRow("comments and unknown lines survive")
        << QByteArray("; top\r\n[A]\r\n# hash\r\nbez rownosci\r\nx=1\r\n")
        << QStringList{"set A x 2"}
        << QByteArray("; top\r\n[A]\r\n# hash\r\nbez rownosci\r\nx=2\r\n");
    // The first deletion uncovers X=2, which becomes x=9; the second uncovers x=3, which becomes
    // x=8; the third leaves no x at all, so x=7 is added as a new key after the comment.
    QTest::newRow("repeated key uncovered again and again among others")
        << QByteArray("[A]\r\nx=1\r\ny=0\r\nX=2\r\n;c\r\nx=3\r\n")
        << QStringList{"del A x", "set A x 9", "del A x", "set A x 8", "del A x", "set A x 7"}
        << QByteArray("[A]\r\ny=0\r\n;c\r\nx=7\r\n");
    // After the edit the lone LF ends come out as CR LF, and y goes in after ;b, ahead of both
    // blank lines.
    QTest::newRow("LF and CR LF lines of a block, blank ones stay last")
        << QByteArray("[A]\r\nx=1\r\n;a\n;b\r\n\n\r\n") << QStringList{"set A y 2"}
        << QByteArray("[A]\r\nx=1\r\n;a\r\n;b\r\ny=2\r\n\r\n\r\n");
    // The bytes A3 D3 44 8F are ŁÓDŹ and B3 F3 64 9F are łódź. D is written as \x44 and d as \x64
    // because both are hex digits and would extend the escape before them.
    QTest::newRow("key of code page letters matched without regard to case")
        << QByteArray("[A]\r\n\xA3\xD3\x44\x8F=1\r\n") << QStringList{"set a łódź 2"}
        << QByteArray("[A]\r\n\xB3\xF3\x64\x9F=2\r\n");
    QTest::newRow("Polish text written in code page 1250")
        << QByteArray("[A]\r\n") << QStringList{"set A n Łódź 52°"}
        << QByteArray("[A]\r\nn=\xA3\xF3\x64\x9F 52\xB0\r\n");
}

void TestIniFile::zapis() {
    QFETCH(QByteArray, plik);
    QFETCH(QStringList, operacje);
    IniFile ini = iniZBajtow(plik);
    for (const QString &op : operacje) {
        // Splitting at single spaces also cuts a value that holds spaces, so everything from the
        // fourth part on is joined again: "set A n Łódź 52°" writes the value "Łódź 52°".
        const QStringList c = op.split(u' ');
        if (c[0] == "set")
            ini.zapiszTekst(c[1], c[2], c.mid(3).join(u' '));
        else if (c[0] == "del")
            ini.usunKlucz(c[1], c[2]);
        else
            ini.usunSekcje(c[1]);
    }
    QTEST(ini.naBajty(), "wynik");
}

void TestIniFile::kluczeSekcji() {
    IniFile ini = iniZBajtow("[S]\r\nB=1\r\n;c\r\na=2\r\nb=3\r\n[T]\r\nx=1\r\n");
    // klucze gives one entry per key line in file order and in the file's spelling, so the
    // repeated b is listed beside B and the comment is not. wartosci, checked below, leaves the
    // repeat out.
    QCOMPARE(ini.klucze("s"), (QStringList{"B", "a", "b"}));
    QStringList jedenPoDrugim;
    ini.dlaKluczy("S", [&jedenPoDrugim](const QString &k) { jedenPoDrugim << k; });
    QCOMPARE(jedenPoDrugim, (QStringList{"B", "a", "b"}));
    QCOMPARE(ini.wartosci("S").size(), 2); // the duplicate b is not a second entry
    QVERIFY(ini.klucze("nic").isEmpty());

    WyczyscSekcje(ini, "S");
    QVERIFY(ini.klucze("S").isEmpty());
    // Unlike usunSekcje, WyczyscSekcje keeps the header and the comments, so the section still
    // exists with no keys in it.
    QVERIFY(ini.czySekcja("S"));
    QCOMPARE(ini.naBajty(), QByteArray("[S]\r\n;c\r\n[T]\r\nx=1\r\n"));
}

// A byte-order mark makes the file UTF-8 on input. Once a key is written, the whole text comes out
// in code page 1250 with CR LF ends and no mark, lines that were not edited included.
void TestIniFile::utf8PrzyjetyIZapisanyWCp1250() {
    IniFile ini =
        iniZBajtow("\xEF\xBB\xBF" + QStringLiteral("[Firma]\nNazwa=Łódź 52°\n[Ż]\nk=ą\n").toUtf8());
    QCOMPARE(ini.czytajTekst("Firma", "Nazwa"), QStringLiteral("Łódź 52°"));
    QCOMPARE(ini.czytajTekst("ż", "K"), QStringLiteral("ą"));
    ini.zapiszTekst("Firma", "Nowy", "ś");
    QCOMPARE(ini.naBajty(), cp("[Firma]\r\nNazwa=Łódź 52°\r\nNowy=ś\r\n[Ż]\r\nk=ą\r\n"));
}

void TestIniFile::bezZnacznikaToCp1250_data() {
    QTest::addColumn<QString>("wartosc");
    // Code page 1250 texts whose bytes happen to be valid UTF-8 as well ("ÓŁ" is D3 A3, the UTF-8
    // of U+04E3): without the byte-order mark a file is what the Windows program writes.
    QTest::newRow("PÓŁNOC") << QStringLiteral("PÓŁNOC");
    // Here the pair ÓĄ, D3 A5, would pass as UTF-8, while the A3 F3 of "Łó" would not.
    QTest::newRow("Łódź") << QStringLiteral("ÓĄ Łódź");
    QTest::newRow("degree sign") << QStringLiteral("52°7'24.43\"");
}

void TestIniFile::bezZnacznikaToCp1250() {
    QFETCH(QString, wartosc);
    const QByteArray bajty = cp("[Dane]\r\nNazwa=" + wartosc + "\r\n");
    QCOMPARE(iniZBajtow(bajty).czytajTekst("Dane", "Nazwa"), wartosc);
}

// Whatever the class writes reads back as it was written: random sections, keys and values with
// Polish letters, separators and blanks inside.
void TestIniFile::zapisanyTekstWracaBezZmian() {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    QRandomGenerator los(20261215);
    // Names are drawn without =, ;, #, brackets or blanks, which could change what a line means.
    // Values may contain them, since after the first = they are plain text.
    const QString literyKlucza = QStringLiteral("abcxyzABCŻółćęśąźńŁ0123456789_.-");
    const QString znakiWartosci = literyKlucza + QStringLiteral(" =;:'\"°/\\[]#€–");
    auto losowy = [&](const QString &alfabet, int min, int max) {
        QString t;
        // The upper bound of bounded is exclusive; the added 1 lets the length reach max.
        const int n = int(los.bounded(min, max + 1));
        for (int i = 0; i < n; ++i)
            t.append(alfabet[int(los.bounded(alfabet.size()))]);
        return t;
    };
    for (int proba = 0; proba < 200; ++proba) {
        IniFile ini;
        QList<std::tuple<QString, QString, QString>> zapisane;
        for (int i = 0; i < 20; ++i) {
            const QString sekcja = losowy(literyKlucza, 1, 8);
            const QString klucz = losowy(literyKlucza, 1, 12);
            // Reading trims the value, so blanks at its ends could not come back and are removed
            // before the write.
            const QString wartosc = losowy(znakiWartosci, 0, 40).trimmed();
            ini.zapiszTekst(sekcja, klucz, wartosc);
            // A later write of the same key (in any case) replaces the earlier one.
            zapisane.removeIf([&](const auto &z) {
                return std::get<0>(z).compare(sekcja, Qt::CaseInsensitive) == 0 &&
                       std::get<1>(z).compare(klucz, Qt::CaseInsensitive) == 0;
            });
            zapisane.append({sekcja, klucz, wartosc});
        }
        // Goes through the bytes into a new object, so nothing kept in memory by the writer can
        // hide a loss.
        const IniFile odczytany = iniZBajtow(ini.naBajty());
        for (const auto &[sekcja, klucz, wartosc] : zapisane) {
            // Values may be empty, so the marker is needed to tell an empty value from a lost key.
            QVERIFY2(odczytany.czytajTekst(sekcja, klucz, QStringLiteral("<brak>")) == wartosc,
                     qPrintable(QStringLiteral("[%1] %2=%3").arg(sekcja, klucz, wartosc)));
        }
    }
}

void TestIniFile::powtorzoneKlucze() {
    IniFile ini = iniZBajtow("[S]\r\n10=a\r\n20=b\r\n10=c\r\n;uwaga\r\n");
    QCOMPARE(ini.czytajTekst("S", "10"), QStringLiteral("a")); // the first one wins
    QCOMPARE(ini.wartosci("S").size(), 2);
    // wszystkieWiersze keeps the repeats in file order, so entry 2 is the second line of key 10,
    // which plain lookups never reach.
    const QList<QPair<QString, QString>> wszystkie = ini.wszystkieWiersze("S");
    QCOMPARE(wszystkie.size(), 3);
    QCOMPARE(wszystkie[2], qMakePair(QStringLiteral("10"), QStringLiteral("c")));

    // Erasing the keys of a section removes every line of every key, repeated ones too.
    WyczyscSekcje(ini, "S");
    QVERIFY(ini.wszystkieWiersze("S").isEmpty());
    // dopiszTekst adds a line without looking for the key. zapiszTekst would have replaced x by y
    // and left a single line.
    ini.dopiszTekst("S", "10", "x");
    ini.dopiszTekst("S", "10", "y");
    QCOMPARE(ini.naBajty(), QByteArray("[S]\r\n;uwaga\r\n10=x\r\n10=y\r\n"));
}

void TestIniFile::znakiSpozaStronyKodowej() {
    IniFile ini;
    ini.zapiszTekst("S", "k", QStringLiteral("a€b\u4E2Dc\U0001F600d"));
    // The euro sign has the byte 80 in the code page. The other two characters have none and
    // become one ? each, even U+1F600, which is two UTF-16 units. \x62 is b, written so that it
    // does not extend \x80.
    QCOMPARE(ini.naBajty(), QByteArray("[S]\r\nk=a\x80\x62?c?d\r\n"));
}

void TestIniFile::zapisNaDyskAtomowy() {
    QTemporaryDir dir;
    const QString sciezka = dir.filePath("a.ini");
    // The file does not exist yet; loading must accept that, and zapisz creates it.
    IniFile ini(sciezka);
    ini.zapiszInt("S", "k", 5);
    ini.zapisz();
    QCOMPARE(czytajPlik(sciezka), QByteArray("[S]\r\nk=5\r\n"));
    // Nothing but the target may remain in the folder, so a temporary file used during the save
    // would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.ini"});
    QCOMPARE(IniFile(sciezka).czytajInt("s", "K", 0), 5);
}

void TestIniFile::zapisOdrzucony_data() {
    QTest::addColumn<QString>("wzgledna");
    QTest::addColumn<QString>("powod");
    QTest::newRow("folder missing") << "brak/a.ini"
                                    << "folder nie istnieje";
    QTest::newRow("path is a folder") << "folder"
                                      << "to jest folder, nie plik";
}

void TestIniFile::zapisOdrzucony() {
    QFETCH(QString, wzgledna);
    QFETCH(QString, powod);
    QTemporaryDir dir;
    // This is the target of the second row; the folder "brak" of the first row is deliberately not
    // made.
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const QString sciezka = dir.filePath(wzgledna);
    // Construction and the write stay outside the try block: a path that can't be saved to must
    // still load as empty, and the refusal may come only from zapisz.
    IniFile ini(sciezka);
    ini.zapiszInt("S", "k", 1);
    try {
        ini.zapisz();
        // Without this line a save that returned normally would pass as a refused one.
        QFAIL("the write should have been refused");
    } catch (const OrvelloBlad &b) {
        QCOMPARE(b.komunikat(),
                 QStringLiteral("Nie można zapisać pliku ") + sciezka + ": " + powod);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

// A missing file is no error: reads give their defaults and the text is empty.
void TestIniFile::brakPlikuToPustyPlik() {
    QTemporaryDir dir;
    const IniFile ini(dir.filePath("nie-ma.ini"));
    QCOMPARE(ini.czytajInt("S", "k", 17), 17);
    QVERIFY(ini.naBajty().isEmpty());
}

// A file of 4 GiB or more reads as empty, and without being read: in a child process that may not
// take a fraction of it in memory, and in moments. The file is sparse.
void TestIniFile::plikPonad4GiB() {
    QTemporaryDir dir;
    const QString plik = dir.filePath("ogromny.ini");
    {
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("[Dane]\r\nZoom=5\r\n") > 0);
        QVERIFY(f.resize(qint64(5) << 30));
    }
    const WynikDziecka w = WykonajWDziecku(RLIMIT_AS, PamiecDziecka(qint64(768) << 20), [&] {
        ::alarm(30); // a read of the whole file is a failure too, not a wait
        const IniFile ini(plik);
        return ini.czySekcja(QStringLiteral("Dane")) || !ini.naBajty().isEmpty()
                   ? QStringLiteral("read")
                   : QString();
    });
    QCOMPARE(w.kod, 0);
}

void TestIniFile::duzyPlikLiniowo() {
    // A project keeps its picture as thousands of keys: 30 MB, 30,000 keys of 1000 bytes.
    const int n = 30000;
    QByteArray dane("[Mapa]\r\n");
    const QByteArray wartosc(1000, 'A');
    for (int i = 1; i <= n; ++i)
        dane += "PNG" + QByteArray::number(i) + '=' + wartosc + "\r\n";

    IniFile ini = iniZBajtow(dane);
    qint64 suma = 0;
    for (int i = 1; i <= n; ++i)
        suma += ini.czytajTekst("Mapa", "PNG" + QString::number(i)).size();
    // The lengths are added up so that a lost or shortened value shows in a single comparison.
    QCOMPARE(suma, qint64(n) * 1000);
    // Rewriting the section as the project writer does: erase, then one key after another.
    WyczyscSekcje(ini, "Mapa");
    for (int i = 1; i <= n; ++i)
        ini.zapiszTekst("Mapa", "PNG" + QString::number(i), "BB");
    QCOMPARE(ini.czytajTekst("Mapa", "PNG30000"), QStringLiteral("BB"));
    // The header takes 8 bytes and a line such as PNG1=BB with its CR LF takes 9. Keys from 10,
    // 100, 1000 and 10000 upwards add one digit at each step, which makes 378902 bytes in all.
    QCOMPARE(ini.naBajty().size(), qsizetype(8 + 30000 * 9 + (30000 - 9) + (30000 - 99) +
                                             (30000 - 999) + (30000 - 9999)));
}

namespace {
// Bytes the C library has handed out and not taken back; -1 where it does not tell. Unlike the
// resident size it does not count memory freed by an earlier test and kept for reuse.
qint64 pamiec() {
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    // glibc counts blocks served from its heap and blocks mapped directly from the system
    // separately. Large buffers usually take the second way, so both figures are needed.
    return qint64(m.uordblks + m.hblkhd);
#else
    return -1;
#endif
}
} // namespace

void TestIniFile::krotkieKluczeBezNarzutu_data() {
    QTest::addColumn<bool>("rozne"); // distinct keys, or one key again and again
    QTest::newRow("two million distinct keys") << true;
    QTest::newRow("one key four million times") << false;
}

// A file of millions of short keys costs a few times its size, not the tens of times that a
// string, a hash node and a list per line cost.
void TestIniFile::krotkieKluczeBezNarzutu() {
    QFETCH(bool, rozne);
    QByteArray dane("[S]\r\n");
    const int n = rozne ? 2'000'000 : 4'000'000;
    // The longest line, k1999999= with CR LF, is 11 bytes, so 12 per line leaves room and the
    // buffer need not grow while it is filled.
    dane.reserve(n * 12);
    for (int i = 0; i < n; ++i)
        dane += rozne ? "k" + QByteArray::number(i) + "=\r\n" : QByteArray("a=1\r\n");
    // Taken once the input is complete, so the difference covers what loading adds and not the
    // input itself.
    const qint64 przed = pamiec();
    if (przed < 0)
        QSKIP("the C library does not tell its allocations");
    const IniFile ini = iniZBajtow(dane);
    const qint64 narzut = pamiec() - przed;
    // With the repeated key a line is 5 bytes long, so the limit comes to about 15 bytes of memory
    // per line.
    QVERIFY2(narzut < 3 * dane.size(),
             qPrintable(QStringLiteral("%1 bytes for a file of %2").arg(narzut).arg(dane.size())));
    QVERIFY(ini.czyKlucz("S", rozne ? "K1999999" : "A"));
    QCOMPARE(ini.czytajTekst("S", rozne ? "k1234567" : "a"), rozne ? QString() : "1");
    // One past the last distinct key, and absent from the repeated-key file as well.
    QVERIFY(!ini.czyKlucz("S", "k2000000"));
}

// Every section costs far more than its header line: past kMaksSekcji, headers are plain lines
// of the last section, and the file still goes back as it came.
void TestIniFile::sekcjeBezLiku() {
    QByteArray dane;
    // The <= makes one section more than the limit, numbered from 0, so the last accepted one is
    // kMaksSekcji - 1.
    for (int i = 0; i <= IniFile::kMaksSekcji; ++i)
        dane += "[s" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
    IniFile ini = iniZBajtow(dane);
    const QString ostatnia = QStringLiteral("s%1").arg(IniFile::kMaksSekcji - 1);
    QVERIFY(ini.czySekcja(ostatnia));
    QVERIFY(!ini.czySekcja(QStringLiteral("s%1").arg(IniFile::kMaksSekcji)));
    QCOMPARE(ini.czytajTekst(ostatnia, "k"), QString::number(IniFile::kMaksSekcji - 1));
    // The refused header has no = and is no key, but the k line below it now belongs to the last
    // section. That makes two k lines, and the first still wins the lookup above.
    QCOMPARE(ini.wszystkieWiersze(ostatnia).size(), 2);
    QCOMPARE(ini.naBajty(), dane);
}

void TestIniFile::wrogieDane_data() {
    QTest::addColumn<QByteArray>("plik");
    QTest::newRow("50 MB in one line") << QByteArray(50 * 1024 * 1024, 'x');
    QTest::newRow("50 MB of line ends") << QByteArray(50 * 1024 * 1024, '\n');
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0');
    QTest::newRow("lone brackets") << QByteArray("[\n]\n[]\n=\n==\n[=]\n");
    QTest::newRow("value far over 2047") << QByteArray("[S]\nk=") + QByteArray(100000, 'v');
    // C3 followed by 28 is a broken UTF-8 pair, and the five bytes after it are those that code
    // page 1250 leaves undefined.
    QTest::newRow("invalid UTF-8 and code page bytes")
        << QByteArray("[S]\nk=\xC3\x28\x81\x83\x88\x90\x98\n");
}

void TestIniFile::wrogieDane() {
    QFETCH(QByteArray, plik);
    IniFile ini = iniZBajtow(plik);
    // No row has a key x, so the default must come back whatever the input looks like.
    QCOMPARE(ini.czytajInt("S", "x", 3), 3);
    QVERIFY(ini.czytajTekst("S", "k").size() <= IniFile::MaksDlugoscWartosci);
    ini.zapiszTekst("S", "nowy", "1");
    // The new key must survive a save and a load even where the input has no section S or ends
    // without a line end; glued to the old last line it would be lost.
    QCOMPARE(iniZBajtow(ini.naBajty()).czytajTekst("S", "nowy"), QStringLiteral("1"));
}

// The Q_OBJECT class is defined in this source file, so the code that moc generates for it is
// included below, after the class.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
