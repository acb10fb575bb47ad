#pragma once

#include "shell/modeltabeli.h"

#include "geo/geodezja.h"
#include "measurements/wynikpomiaru.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IniFile;
struct PlanSektorowy;

// The ranges of a typed azimuth (whole degrees) and distance (whole metres): the grid refuses an
// edit outside them, and the manual point dialog keeps its azimuth to the same range.
inline constexpr int MaksAzymut = 360;
inline constexpr int MaksDystans = 100'000;

// What the coordinate columns are computed and written with: the reference point and Earth
// radius, and the decimals of decimal-degree texts.
struct KontekstPunktow {
    Odniesienie odniesienie;
    int precyzja = 7;
};

// The points of one entry of ListaAzymutow: its MaxDystans and its PunktyAzymutu.
struct PunktyNaAzymucie {
    int Azymut = 0;
    int MaxDystans = 0;
    QList<TPunkt> Punkty;
};

// The points of the open project: the one store of points, shown by the points window's grid.
// 13 columns (column 0 is the fixed "Nr" column); the header row is the view's header. Rows are
// model rows, 0 being the first data row. There is always at least one data row: an empty list is
// one empty row.
//
// Every change of the rows, except loading and clearing, is one step of the undo history
// (Cofanie): a command that changes several things opens a Krok around them so that they are
// undone together; a change made outside any Krok is a step of its own. Loading and clearing
// start a new history. Because nothing changes the rows behind the history's back, each step
// finds the rows as it left them.
class ModelPunktow : public ModelTabeli {
    Q_OBJECT
public:
    // One step of the undo history for as long as it lives; a Krok inside another joins it. A
    // step that changed nothing is not kept.
    class Krok {
    public:
        Krok(ModelPunktow &model, const QString &nazwa);
        ~Krok();
        Krok(const Krok &) = delete;
        Krok &operator=(const Krok &) = delete;

    private:
        ModelPunktow &m_model;
        bool m_otwiera = false;
    };

    enum Kolumna {
        kNr = 0,
        kAzymut,
        kDystans,
        kN,
        kE,
        kNSt,
        kNMin,
        kNSek,
        kESt,
        kEMin,
        kESek,
        kTyp,
        kOpis,
        LiczbaKolumn,
        // The point's results: cells of the row that this grid does not show (the results grid
        // does), so that sorting, numbering, deleting and undo carry them with their point.
        // Field p of WynikPomiaru is cell kWynik + p.
        kWynik = LiczbaKolumn,
        LiczbaPol = kWynik + WynikPomiaru::LiczbaPol
    };

    explicit ModelPunktow(QObject *parent = nullptr);
    ~ModelPunktow() override;

    void ustawKontekst(std::function<KontekstPunktow()> kontekst) {
        m_kontekst = std::move(kontekst);
    }
    static int szerokoscKolumny(int kolumna);
    static QString OpisTypu(const QString &typ);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    // The azimuth and distance of computed points, and of a row with no kind yet (the empty row
    // of a new list), which becomes a computed point when they are typed.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Refuses an azimuth or distance outside its range (BladWartosci); other cells take any text.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    QString tekst(int wiersz, int kolumna) const;
    void ustawTekst(int wiersz, int kolumna, const QString &tekst);

    // Why `tekst` cannot stand in the azimuth or distance column, in the user's words; empty
    // when it can (an empty text can: the row is then incomplete). Other columns take any text.
    static QString BladWartosci(int kolumna, const QString &tekst);

    QString TypPunktu(int wiersz) const;
    bool CzyKompletny(int wiersz) const;
    // The azimuth and the distance are whole numbers, as WierszDoPunktu takes them (a hand-edited
    // "1234.5" reads there as 0, which must not pass for the point's place).
    bool MaPolozenie(int wiersz) const;
    QString TekstN(int wiersz) const;
    QString TekstE(int wiersz) const;
    TPunkt WierszDoPunktu(int wiersz) const;
    void WpiszWspolrzedne(int wiersz, const TWspolrzedna &n, const TWspolrzedna &e);
    void PunktDoWiersza(const TPunkt &p, int wiersz);
    void PrzeliczWiersz(int wiersz);
    int DodajWiersz();
    void UsunNiekompletne();
    // Ascending azimuth, then distance, stable; non-integers count as 0. Marks the document
    // changed exactly when rows move; returns whether they did.
    bool SortujPunkty();
    void NumerujPunkty();
    void DodajPunkt(const TPunkt &p);
    void WyczyscPunkty();
    // The points of [Punkty] and their results of [Pomiary]. A result stays with its point only
    // when the azimuth and distance it names are the point's: a file saved by a program that
    // does not know the results may have renumbered the points under them. What is dropped, and
    // why, goes to `uwagi` for the log.
    void WczytajPunkty(const IniFile &ini, QStringList *uwagi = nullptr);
    void ZapiszPunkty(IniFile &ini) const;

    // WczytajPunkty in two halves, so that the expensive one may run away from the window: the
    // rows of the file built apart from any model (on any thread; the context is the reference
    // point and precision the document will have), then swapped in with one reset of the model
    // and a new history. As with SortujPunkty, ZastapPunkty marks the document changed when the
    // file's rows were out of order. It returns the rows it replaced, to be dropped wherever
    // freeing them costs nothing.
    class PunktyPliku;
    static PunktyPliku CzytajPunkty(const IniFile &ini, const KontekstPunktow &kontekst,
                                    QStringList *uwagi = nullptr);
    PunktyPliku ZastapPunkty(PunktyPliku punkty);

    // The results of a row (all empty for a row without).
    WynikPomiaru Wynik(int wiersz) const;
    // Replaces a row's results, as one undo step; the document is marked changed when they
    // change.
    void UstawWynik(int wiersz, const WynikPomiaru &wynik);
    // Whether any numbered point has results.
    bool MaWyniki() const;
    // The rows of the numbered points, in order: the complete rows, at most LiczbaPunktow of
    // them, wherever incomplete rows stand among them. What the project file and the report hold.
    QList<int> WierszePunktow() const;
    // A row belongs to an azimuth when its azimuth text is a whole number of at least 0 equal to
    // it; rows of no azimuth (an empty or unreadable one) belong to none. All three agree.
    QList<int> ListaAzymutow() const;
    int MaxDystans(int azymut) const;
    QList<TPunkt> PunktyAzymutu(int azymut) const;
    // ListaAzymutow with MaxDystans and PunktyAzymutu of each entry, in one pass over the rows:
    // what the sheet draws. An azimuth listed twice shares its points.
    QList<PunktyNaAzymucie> PunktyWedlugAzymutow() const;

    // Adds the plan's computed points that the list does not hold yet (no row of the same azimuth
    // and distance), leaving every other row as it is, then removes the incomplete rows, sorts and
    // numbers, all as one undo step. Returns how many points were added; with none, nothing
    // changes.
    int DodajPlanSektorowy(const PlanSektorowy &plan);

    QUndoStack &Cofanie() { return m_cofanie; }
    const QUndoStack &Cofanie() const { return m_cofanie; }

    int LiczbaPunktow() const { return m_liczbaPunktow; }
    int OstatniAzymut = 0;

    // "P01" … "P99", "P100" …
    static QString kluczPunktu(int numer);

signals:
    // The document changed: a cell was changed (not while loading or clearing), or rows moved.
    void OznaczZmiany();
    void liczbaPunktowZmieniona(int liczba);
    // A row's results changed (they are not cells of this model's columns).
    void wynikZmieniony(int wiersz);

private:
    // A row's cells, and its N and E as WierszDoPunktu reads them from the degree, minute and
    // second cells: kept until one of those cells changes, so that a render does not parse
    // the texts of every point again.
    struct Wiersz : std::array<QString, LiczbaKolumn> {
        // The results' cells (kWynik …), shared by the copies the history keeps and replaced,
        // never changed in place; none for a row without results, which most rows are.
        std::shared_ptr<const std::array<QString, WynikPomiaru::LiczbaPol>> wyniki;
        mutable std::optional<std::pair<TWspolrzedna, TWspolrzedna>> wspolrzedne;
        // The azimuth and distance cells as whole numbers (none where they hold none), read
        // once while the cells stay: every render reads every row.
        struct LiczbyKomorek {
            std::optional<int> azymut;
            std::optional<int> dystans;
        };
        mutable std::optional<LiczbyKomorek> liczby;
    };
    struct Operacja;
    class Polecenie;
    friend class Krok;

    KontekstPunktow kontekst() const;
    // What the history replays: the cells, rows and order as they were or will be. Nothing here
    // is recorded.
    void zapisz(Operacja op);
    void odtworz(const std::vector<Operacja> &operacje, bool naprzod);
    void ustawKomorke(int wiersz, int kolumna, const QString &tekst);
    void ustawWynikKomorki(int wiersz, int pole, const QString &tekst);
    QList<Wiersz> usunWiersze(const QList<int> &wiersze);                     // ascending
    void wstawWiersze(const QList<int> &wiersze, const QList<Wiersz> &tresc); // ascending
    void ustawLiczbe(int liczba);
    const std::pair<TWspolrzedna, TWspolrzedna> &wspolrzedneWiersza(int wiersz) const;
    const Wiersz::LiczbyKomorek &liczbyWiersza(int wiersz) const;
    bool nalezyDoAzymutu(int wiersz, int azymut) const;
    void zastapWszystko(QList<Wiersz> wiersze);
    // The pieces of CzytajPunkty, on rows that belong to no model.
    static const Wiersz::LiczbyKomorek &liczbyKomorek(const Wiersz &w);
    static bool kompletny(const Wiersz &w);
    static void wpiszWspolrzedne(Wiersz &w, const TWspolrzedna &n, const TWspolrzedna &e,
                                 int precyzja);
    // [Pomiary] onto the rows just read, row i holding the point numbered numery[i].
    static void wczytajWyniki(const IniFile &ini, const std::vector<int> &numery,
                              QList<Wiersz> &wiersze, QStringList *uwagi);

    QList<Wiersz> m_wiersze;
    int m_liczbaPunktow = 0;
    bool m_wyciszone = false; // cell changes of loading and clearing do not mark the document
    std::function<KontekstPunktow()> m_kontekst;
    std::optional<std::vector<Operacja>> m_krok; // the open step's changes
    QString m_nazwaKroku;
    bool m_odtwarzanie = false;
    QUndoStack m_cofanie;
};

// The rows CzytajPunkty built: a plain value, moved between threads as it is.
class ModelPunktow::PunktyPliku {
public:
    int LiczbaPunktow() const { return m_liczbaPunktow; }
    int LiczbaWierszy() const { return int(m_wiersze.size()); }

private:
    friend class ModelPunktow;
    QList<Wiersz> m_wiersze;
    int m_liczbaPunktow = 0;
    bool m_przestawione = false; // the sort moved rows
};
