#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

// An INI file with the semantics of the Windows private-profile functions, held in memory:
// the file is parsed once and every key is answered from memory; zapisz() puts the whole
// content back on disk in one atomic step.
//
// Sections and keys match without regard to case; values are trimmed and read back cut at
// 2047 characters; the first of duplicate keys (and of duplicate sections) wins; a changed key
// is replaced in its line, a new key goes after the last line of its section, a new section at
// the end of the file. Lines the program does not touch are written back byte for byte.
// On disk: code page 1250 and CR LF. A file that starts with the UTF-8 byte-order mark is read as
// UTF-8 and written back in code page 1250; any other file is code page 1250, as the Windows
// program writes it.
class IniFile {
public:
    static constexpr int MaksDlugoscWartosci = 2047;

    IniFile() = default;
    // Reads the file at the path; a missing or unreadable file reads as empty.
    explicit IniFile(const QString &sciezka);

    QString sciezka() const { return m_sciezka; }
    void ustawSciezke(const QString &sciezka) { m_sciezka = sciezka; }

    // Parses the bytes, which the file then shares rather than copies: unchanged lines stay
    // views into them (give it an owning array, not QByteArray::fromRawData).
    void wczytajBajty(const QByteArray &zawartosc);
    QByteArray naBajty() const;

    // Replaces the file at sciezka() atomically. Throws OrvelloBlad("Unable to write to <path>")
    // when the system refuses the write; the file on disk is then unchanged.
    void zapisz() const;

    bool czySekcja(const QString &sekcja) const;
    bool czyKlucz(const QString &sekcja, const QString &klucz) const;
    // Key names of the section in file order, as written in the file.
    QStringList klucze(const QString &sekcja) const;
    // Key names and values of the section in file order (first of duplicate keys only).
    QList<QPair<QString, QString>> wartosci(const QString &sekcja) const;
    // Every key line of the section in file order, repeated keys included.
    QList<QPair<QString, QString>> wszystkieWiersze(const QString &sekcja) const;

    QString czytajTekst(const QString &sekcja, const QString &klucz,
                        const QString &domyslny = {}) const;
    // The value's bytes as stored, trimmed and cut as czytajTekst cuts them, without decoding:
    // for long ASCII values (the hexadecimal picture of a project). Valid until the next change.
    QByteArrayView czytajSurowe(const QString &sekcja, const QString &klucz) const;
    // Writes a value of ASCII bytes as it stands.
    void zapiszSurowe(const QString &sekcja, const QString &klucz, QByteArrayView wartosc);
    int czytajInt(const QString &sekcja, const QString &klucz, int domyslny) const;
    bool czytajBool(const QString &sekcja, const QString &klucz, bool domyslny) const;
    // Accepts "," or "." as the decimal separator; anything that is not a finite number
    // within the range of a 32-bit float yields the default.
    double czytajReal(const QString &sekcja, const QString &klucz, double domyslny) const;

    void zapiszTekst(const QString &sekcja, const QString &klucz, const QString &wartosc);
    // A new line at the end of the section even when the key is there already (tables whose
    // rows may repeat a key).
    void dopiszTekst(const QString &sekcja, const QString &klucz, const QString &wartosc);
    void zapiszInt(const QString &sekcja, const QString &klucz, int wartosc);
    void zapiszBool(const QString &sekcja, const QString &klucz, bool wartosc);
    // Written with 15 significant digits and the decimal separator of the user's locale, as the
    // Windows program did.
    void zapiszReal(const QString &sekcja, const QString &klucz, double wartosc);

    void usunKlucz(const QString &sekcja, const QString &klucz);
    void usunSekcje(const QString &sekcja);
    // Deletes every key of the section in one pass; its heading and other lines stay.
    void wyczyscSekcje(const QString &sekcja);

private:
    struct Wiersz {
        QByteArray surowy; // the line as on disk without its line end; a run of lines that
                           // are not keys is one entry, its lines joined by CR LF
        QString klucz;     // case-folded key name; empty for anything but a key line
        int poczatekWartosci = -1;
        bool usuniety = false;
    };
    struct Sekcja {
        QByteArray naglowek;
        QString nazwa; // case-folded
        std::vector<Wiersz> wiersze;
        QHash<QString, std::vector<int>> indeks; // key -> lines holding it, in file order
        int usunietych = 0;
        bool usunieta = false;
    };

    template <typename F> void linieNaDysk(F &&pisz) const;
    QString dekoduj(QByteArrayView bajty) const;
    Wiersz zrobWiersz(const QByteArray &surowy) const;
    QString wartoscWiersza(const Wiersz &w) const;
    QString nazwaKlucza(const Wiersz &w) const;
    const Wiersz *znajdz(const QString &sekcja, const QString &klucz) const;
    Sekcja *sekcja(const QString &nazwa);
    const Sekcja *sekcja(const QString &nazwa) const;
    void zindeksujSekcje(Sekcja &s);
    void ustawIndeksSekcji(const QString &nazwa);
    static size_t oddzielPusteNaKoncu(Sekcja &s, size_t blok);
    Sekcja &sekcjaDoZapisu(const QString &nazwa);
    QByteArray liniaKlucza(const QString &klucz, const QString &wartosc) const;
    void wstawNaKoncu(Sekcja &s, const QString &zlozonyKlucz, const QByteArray &linia);

    QString m_sciezka;
    bool m_utf8 = false;
    QByteArray m_bufor;              // the bytes read; unchanged lines point into them
    std::vector<QByteArray> m_wstep; // lines before the first section
    std::vector<Sekcja> m_sekcje;
    QHash<QString, int> m_indeksSekcji; // case-folded name -> first live section
};
