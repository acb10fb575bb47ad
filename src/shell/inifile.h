#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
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
// Hostile sizes stay bounded: the bytes read are kept once and every line is a range of them, so
// a file of 100 MB of short keys takes about 3.5 times its size. A file of 4 GiB or more reads
// as empty, and header lines after the first kMaksSekcji sections read as ordinary lines (a
// settings file or a project has fewer than ten).
// The message of every refused save: the file and the reason, in Polish.
QString BladZapisuPliku(const QString &sciezka, const QString &powod);

class IniFile {
public:
    static constexpr int MaksDlugoscWartosci = 2047;
    static constexpr int kMaksSekcji = 10000;

    IniFile() = default;
    // Reads the file at the path; a missing or unreadable file reads as empty.
    explicit IniFile(const QString &sciezka);

    QString sciezka() const { return m_sciezka; }
    void ustawSciezke(const QString &sciezka) { m_sciezka = sciezka; }

    // Parses the bytes, which the file then shares rather than copies: unchanged lines stay
    // views into them (give it an owning array, not QByteArray::fromRawData).
    void wczytajBajty(const QByteArray &zawartosc);
    QByteArray naBajty() const;

    // Replaces the file at sciezka() atomically. Throws OrvelloBlad(BladZapisuPliku(...)) when
    // the system refuses the write; the file on disk is then unchanged.
    void zapisz() const;

    bool czySekcja(const QString &sekcja) const;
    bool czyKlucz(const QString &sekcja, const QString &klucz) const;
    // Key names of the section in file order, as written in the file.
    QStringList klucze(const QString &sekcja) const;
    // The same names one at a time, without a list of them all: a hostile file may hold millions.
    void dlaKluczy(const QString &sekcja, const std::function<void(const QString &)> &f) const;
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
    // Written with 15 significant digits: the decimal comma when the user's locale has one, as
    // the Windows program writes it, otherwise the point; never another sign or script.
    void zapiszReal(const QString &sekcja, const QString &klucz, double wartosc);

    void usunKlucz(const QString &sekcja, const QString &klucz);
    void usunSekcje(const QString &sekcja);
    // Deletes every key of the section in one pass; its heading and other lines stay.
    void wyczyscSekcje(const QString &sekcja);

private:
    // One entry of a section: a line, or a run of lines that are not keys, kept as a range of the
    // bytes read (or as a line of m_wlasne once the program wrote it). Twelve bytes, so that a
    // file of millions of short keys costs little more than its own size.
    struct Wiersz {
        quint32 poczatek = 0;   // offset in m_bufor, or index in m_wlasne
        quint32 dlugosc = 0;    // bytes in m_bufor, without the last line's end
        quint32 rowna : 29 = 0; // offset of "=" plus one in a key line; 0 for anything else
        quint32 wlasny : 1 = 0; // the bytes are m_wlasne[poczatek]
        quint32 usuniety : 1 = 0;
        quint32 powtorzony : 1 = 0; // the first line of a key that comes again further on
        bool czyKlucz() const { return rowna != 0; }
    };
    struct Sekcja {
        Wiersz naglowek;
        QString nazwa; // case-folded
        std::deque<Wiersz> wiersze;
        // Open addressing, key -> first live line of it: line number + 1, 0 for a free slot,
        // kNagrobek for one freed by a deletion. At most three quarters full.
        std::vector<quint32> sloty;
        std::vector<quint16> znaczniki; // low bits of each slot's key hash
        size_t zajetych = 0;
        int usunietych = 0;
        bool usunieta = false;
    };
    static constexpr quint32 kNagrobek = 0xFFFFFFFFu;

    template <typename F> void linieNaDysk(F &&pisz) const;
    QString dekoduj(QByteArrayView bajty) const;
    QByteArrayView bajty(const Wiersz &w) const;
    static quint32 rownaLinii(QByteArrayView linia, bool utf8);
    Wiersz wlasnyWiersz(const QByteArray &linia);
    void zastapWiersz(Wiersz &w, const QByteArray &linia);
    quint32 skrotKlucza(const Wiersz &w) const;
    QString zlozonyKlucz(const Wiersz &w) const;
    bool kluczRowny(const Wiersz &w, QStringView zlozony) const;
    bool tenSamKlucz(const Wiersz &a, const Wiersz &b) const;
    size_t slotKlucza(const Sekcja &s, QStringView zlozony) const;
    void zbudujIndeks(Sekcja &s) const;
    void dodajDoIndeksu(Sekcja &s, size_t wiersz) const;
    QString wartoscWiersza(const Wiersz &w) const;
    QString nazwaKlucza(const Wiersz &w) const;
    const Wiersz *znajdz(const QString &sekcja, const QString &klucz) const;
    Sekcja *sekcja(const QString &nazwa);
    const Sekcja *sekcja(const QString &nazwa) const;
    void zindeksujSekcje(Sekcja &s);
    void ustawIndeksSekcji(const QString &nazwa);
    size_t oddzielPusteNaKoncu(Sekcja &s, size_t blok);
    Sekcja &sekcjaDoZapisu(const QString &nazwa);
    QByteArray liniaKlucza(const QString &klucz, const QString &wartosc) const;
    void wstawNaKoncu(Sekcja &s, const QByteArray &linia);

    QString m_sciezka;
    bool m_utf8 = false;
    QByteArray m_bufor;                 // the bytes read, shared by every unchanged line
    std::vector<QByteArray> m_wlasne;   // lines the program wrote
    std::vector<Wiersz> m_wstep;        // the lines before the first section, one entry
    std::deque<Sekcja> m_sekcje;        // a deque: a new section never moves the others' lines
    QHash<QString, int> m_indeksSekcji; // case-folded name -> first live section
};
