#include "modelpunktow.h"

#include "shell/inifile.h"
#include "shell/serwisy.h"
#include "shell/tekst.h"

#include <QColor>
#include <QHash>
#include <algorithm>
#include <numeric>

namespace {

const QString kDane = QStringLiteral("Dane");
const QString kPunkty = QStringLiteral("Punkty");
const QString kPunktow = QStringLiteral("Punktow");

int calkowita(const QString &tekst, int domyslna) {
    return Liczby::calkowita(tekst, domyslna);
}

const QColor kSzary(244, 244, 244);
const QColor kJasnoniebieski(238, 238, 255);

} // namespace

ModelPunktow::ModelPunktow(QObject *parent) : ModelTabeli(parent) {
    m_wiersze.append(Wiersz{});
}

int ModelPunktow::szerokoscKolumny(int kolumna) {
    static constexpr int szerokosci[LiczbaKolumn] = {50, 100, 100, 100, 100, 40, 40,
                                                     40, 40,  40,  40,  90,  170};
    return kolumna >= 0 && kolumna < LiczbaKolumn ? szerokosci[kolumna] : 0;
}

QString ModelPunktow::OpisTypu(const QString &typ) {
    if (typ == QLatin1String("W"))
        return QStringLiteral("Wyliczony");
    if (typ == QLatin1String("R"))
        return QStringLiteral("Ręczny");
    return typ;
}

QString ModelPunktow::kluczPunktu(int numer) {
    return QStringLiteral("P%1").arg(numer, 2, 10, QLatin1Char('0'));
}

KontekstPunktow ModelPunktow::kontekst() const {
    return m_kontekst ? m_kontekst() : KontekstPunktow{};
}

int ModelPunktow::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_wiersze.size());
}

int ModelPunktow::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : LiczbaKolumn;
}

QString ModelPunktow::tekst(int wiersz, int kolumna) const {
    if (wiersz < 0 || wiersz >= m_wiersze.size() || kolumna < 0 || kolumna >= LiczbaKolumn)
        return {};
    return m_wiersze[wiersz][size_t(kolumna)];
}

void ModelPunktow::ustawTekst(int wiersz, int kolumna, const QString &tekst) {
    if (wiersz < 0 || wiersz >= m_wiersze.size() || kolumna < 0 || kolumna >= LiczbaKolumn)
        return;
    QString &komorka = m_wiersze[wiersz][size_t(kolumna)];
    if (komorka == tekst)
        return; // an unchanged cell is not rewritten, nor repainted
    komorka = tekst;
    if (kolumna >= kNSt && kolumna <= kESek)
        m_wiersze[wiersz].wspolrzedne.reset();
    const QModelIndex i = index(wiersz, kolumna);
    emit dataChanged(i, i);
}

QVariant ModelPunktow::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const int w = index.row();
    const int k = index.column();
    const QString &t = m_wiersze[w][size_t(k)];
    const QString typ = m_wiersze[w][kTyp];
    switch (role) {
    case Qt::DisplayRole:
        return k == kTyp ? OpisTypu(t) : t;
    case Qt::ToolTipRole:
        // A long description must not make a hint wider than the screen.
        return ZawinPodpowiedz(k == kTyp ? OpisTypu(t) : t);
    case Qt::EditRole:
        return t;
    case Qt::TextAlignmentRole:
        return k == kOpis ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        if (k == kNr)
            return {};
        if (typ == QLatin1String("W"))
            return (k == kAzymut || k == kDystans) ? QColor(Qt::white) : kSzary;
        if (typ == QLatin1String("R"))
            return kJasnoniebieski;
        return {};
    case Qt::ForegroundRole:
        if (k != kNr && typ == QLatin1String("R") && k == kTyp)
            return QColor(Qt::blue);
        if (k != kNr && (typ == QLatin1String("W") || typ == QLatin1String("R")))
            return QColor(Qt::black);
        return {};
    default:
        return {};
    }
}

QVariant ModelPunktow::headerData(int section, Qt::Orientation o, int role) const {
    static const char *const naglowki[LiczbaKolumn] = {
        "Nr", "Azymut", "Dystans", "N", "E", "N°", "N'", "N\"", "E°", "E'", "E\"", "Typ", "Opis"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < LiczbaKolumn)
        return QString::fromUtf8(naglowki[section]);
    if (o == Qt::Horizontal && role == Qt::SizeHintRole)
        return QSize(szerokoscKolumny(section), 22);
    return {};
}

Qt::ItemFlags ModelPunktow::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the azimuth and distance of computed points are typed; the rest changes by commands.
    // A row without a kind is a new one: what is typed there makes it a computed point.
    const QString typ = TypPunktu(index.row());
    if ((index.column() == kAzymut || index.column() == kDystans) &&
        (typ == QLatin1String("W") || typ.isEmpty()))
        f |= Qt::ItemIsEditable;
    return f;
}

QString ModelPunktow::BladWartosci(int kolumna, const QString &tekst) {
    if ((kolumna != kAzymut && kolumna != kDystans) || tekst.trimmed().isEmpty())
        return {};
    const bool azymut = kolumna == kAzymut;
    const int maks = azymut ? MaksAzymut : MaksDystans;
    int wartosc = 0;
    if (Liczby::naCalkowita(tekst, wartosc) && wartosc >= 0 && wartosc <= maks)
        return {};
    return (azymut
                ? QStringLiteral("Azymut musi być liczbą całkowitą od 0 do %1° (wpisano: %2).")
                : QStringLiteral("Dystans musi być liczbą całkowitą od 0 do %1 m (wpisano: %2)."))
        .arg(maks)
        .arg(tekst.trimmed().left(20));
}

bool ModelPunktow::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString nowy = value.toString();
    if (tekst(index.row(), index.column()) == nowy)
        return true;
    if (!BladWartosci(index.column(), nowy).isEmpty())
        return false;
    ustawTekst(index.row(), index.column(), nowy);
    if (!m_wyciszone)
        emit OznaczZmiany();
    return true;
}

bool ModelPunktow::removeRows(int row, int count, const QModelIndex &parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_wiersze.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_wiersze.remove(row, count);
    endRemoveRows();
    if (m_wiersze.isEmpty()) { // the list never has fewer than one data row
        beginInsertRows({}, 0, 0);
        m_wiersze.append(Wiersz{});
        endInsertRows();
    }
    return true;
}

QString ModelPunktow::TypPunktu(int wiersz) const {
    return tekst(wiersz, kTyp);
}

bool ModelPunktow::CzyKompletny(int wiersz) const {
    return !tekst(wiersz, kAzymut).trimmed().isEmpty() &&
           !tekst(wiersz, kDystans).trimmed().isEmpty();
}

QString ModelPunktow::TekstN(int wiersz) const {
    return Formatuj("%s°%s'%s\"", tekst(wiersz, kNSt), tekst(wiersz, kNMin), tekst(wiersz, kNSek));
}

QString ModelPunktow::TekstE(int wiersz) const {
    return Formatuj("%s°%s'%s\"", tekst(wiersz, kESt), tekst(wiersz, kEMin), tekst(wiersz, kESek));
}

const std::pair<TWspolrzedna, TWspolrzedna> &ModelPunktow::wspolrzedneWiersza(int wiersz) const {
    const Wiersz &w = m_wiersze[wiersz];
    if (!w.wspolrzedne)
        w.wspolrzedne.emplace(TekstWspolrzedna(TekstN(wiersz)), TekstWspolrzedna(TekstE(wiersz)));
    return *w.wspolrzedne;
}

TPunkt ModelPunktow::WierszDoPunktu(int wiersz) const {
    TPunkt p;
    p.Azymut = calkowita(tekst(wiersz, kAzymut), 0);
    p.Dystans = calkowita(tekst(wiersz, kDystans), 0);
    if (wiersz >= 0 && wiersz < m_wiersze.size()) {
        const auto &[n, e] = wspolrzedneWiersza(wiersz);
        p.N = n;
        p.E = e;
    }
    p.Opis = tekst(wiersz, kOpis);
    p.Typ = tekst(wiersz, kTyp);
    return p;
}

void ModelPunktow::WpiszWspolrzedne(int wiersz, const TWspolrzedna &n, const TWspolrzedna &e) {
    const int precyzja = kontekst().precyzja;
    ustawTekst(wiersz, kN, StopnieTekst(float(NaStopnie(n)), precyzja));
    ustawTekst(wiersz, kE, StopnieTekst(float(NaStopnie(e)), precyzja));
    ustawTekst(wiersz, kNSt, QString::number(n.Stopnie));
    ustawTekst(wiersz, kNMin, QString::number(n.Minuty));
    ustawTekst(wiersz, kNSek, LiczbaTekst(n.Sekundy, 2));
    ustawTekst(wiersz, kESt, QString::number(e.Stopnie));
    ustawTekst(wiersz, kEMin, QString::number(e.Minuty));
    ustawTekst(wiersz, kESek, LiczbaTekst(e.Sekundy, 2));
}

void ModelPunktow::PunktDoWiersza(const TPunkt &p, int wiersz) {
    ustawTekst(wiersz, kAzymut, QString::number(p.Azymut));
    ustawTekst(wiersz, kDystans, QString::number(p.Dystans));
    WpiszWspolrzedne(wiersz, p.N, p.E);
    ustawTekst(wiersz, kTyp, p.Typ);
    ustawTekst(wiersz, kOpis, p.Opis);
}

void ModelPunktow::PrzeliczWiersz(int wiersz) {
    TWspolrzedna n;
    TWspolrzedna e;
    if (CzyKompletny(wiersz)) {
        const Odniesienie o = kontekst().odniesienie;
        const int a = calkowita(tekst(wiersz, kAzymut), 0);
        const int d = calkowita(tekst(wiersz, kDystans), 0);
        n = NaWspolrzedna(WspNPunktu(o, a, d));
        e = NaWspolrzedna(WspEPunktu(o, a, d));
    }
    WpiszWspolrzedne(wiersz, n, e);
}

int ModelPunktow::DodajWiersz() {
    const int w = int(m_wiersze.size());
    beginInsertRows({}, w, w);
    m_wiersze.append(Wiersz{});
    endInsertRows();
    return w;
}

void ModelPunktow::UsunNiekompletne() {
    // One pass. As deleting the rows one by one would: the list keeps one (empty) row, and the
    // document is marked changed when a removed row held anything.
    QList<Wiersz> zostaja;
    zostaja.reserve(m_wiersze.size());
    bool usuniete = false;
    bool zmiana = false;
    for (const Wiersz &w : std::as_const(m_wiersze)) {
        if (!w[kAzymut].isEmpty() && !w[kDystans].isEmpty()) {
            zostaja.append(w); // shares the texts, copies nothing
            continue;
        }
        usuniete = true;
        zmiana = zmiana ||
                 std::any_of(w.begin(), w.end(), [](const QString &t) { return !t.isEmpty(); });
    }
    if (!usuniete)
        return;
    zastapWszystko(std::move(zostaja));
    if (zmiana && !m_wyciszone)
        emit OznaczZmiany();
}

bool ModelPunktow::SortujPunkty() {
    struct Klucz {
        int azymut;
        int dystans;
    };
    std::vector<Klucz> klucze;
    klucze.reserve(size_t(m_wiersze.size()));
    for (int w = 0; w < m_wiersze.size(); ++w)
        klucze.push_back({calkowita(tekst(w, kAzymut), 0), calkowita(tekst(w, kDystans), 0)});
    std::vector<int> kolejnosc(klucze.size());
    std::iota(kolejnosc.begin(), kolejnosc.end(), 0);
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(), [&klucze](int a, int b) {
        const Klucz &x = klucze[size_t(a)];
        const Klucz &y = klucze[size_t(b)];
        return x.azymut < y.azymut || (x.azymut == y.azymut && x.dystans < y.dystans);
    });
    bool przesuniete = false;
    for (size_t i = 0; i < kolejnosc.size(); ++i)
        przesuniete = przesuniete || kolejnosc[i] != int(i);
    if (!przesuniete)
        return false;

    PrzestawWiersze(m_wiersze, kolejnosc);
    emit OznaczZmiany();
    return true;
}

void ModelPunktow::NumerujPunkty() {
    int liczba = 0;
    for (int w = 0; w < m_wiersze.size(); ++w)
        ustawTekst(w, kNr, CzyKompletny(w) ? QString::number(++liczba) : QString());
    if (liczba != m_liczbaPunktow) {
        m_liczbaPunktow = liczba;
        emit liczbaPunktowZmieniona(liczba);
    }
}

void ModelPunktow::DodajPunkt(const TPunkt &p) {
    PunktDoWiersza(p, DodajWiersz());
    SortujPunkty();
    NumerujPunkty();
}

void ModelPunktow::zastapWszystko(QList<Wiersz> wiersze) {
    if (wiersze.isEmpty())
        wiersze.append(Wiersz{});
    beginResetModel();
    m_wiersze = std::move(wiersze);
    endResetModel();
}

void ModelPunktow::WyczyscPunkty() {
    m_wyciszone = true;
    zastapWszystko({});
    NumerujPunkty();
    m_wyciszone = false;
}

void ModelPunktow::WczytajPunkty(const IniFile &ini) {
    // "Punktow" comes from the file and may be anything: rows are made only for the point keys
    // P01 … P<Punktow> that the file really holds, in number order.
    const int zapisane = std::max(0, ini.czytajInt(kDane, kPunktow, 0));
    std::vector<int> numery;
    // One key name at a time: a hand-edited file may hold millions of keys.
    ini.dlaKluczy(kPunkty, [&](const QString &klucz) {
        if (klucz.size() < 3 || klucz.size() > 11 || klucz[0].toUpper() != u'P')
            return;
        const int numer = calkowita(klucz.mid(1), 0);
        if (numer > 0 && numer <= zapisane &&
            kluczPunktu(numer).compare(klucz, Qt::CaseInsensitive) == 0)
            numery.push_back(numer);
    });
    std::sort(numery.begin(), numery.end());
    numery.erase(std::unique(numery.begin(), numery.end()), numery.end());
    const int n = int(numery.size());

    m_wyciszone = true;
    QList<Wiersz> wiersze(n);
    zastapWszystko(std::move(wiersze));
    for (int i = 0; i < n; ++i) {
        const QString linia = ini.czytajTekst(kPunkty, kluczPunktu(numery[size_t(i)]));
        // Five fields, then the description: everything after the fifth ";", which may itself
        // hold ";".
        QStringList pola;
        qsizetype od = 0;
        for (int k = 0; k < 5 && od <= linia.size(); ++k) {
            const qsizetype sr = linia.indexOf(u';', od);
            if (sr < 0) {
                pola << linia.mid(od);
                od = linia.size() + 1;
            } else {
                pola << linia.mid(od, sr - od);
                od = sr + 1;
            }
        }
        while (pola.size() < 5)
            pola << QString();
        const QString opis = od <= linia.size() ? linia.mid(od) : QString();

        ustawTekst(i, kTyp, pola[0]);
        ustawTekst(i, kAzymut, pola[1]);
        ustawTekst(i, kDystans, pola[2]);
        WpiszWspolrzedne(i, TekstWspolrzedna(pola[3]), TekstWspolrzedna(pola[4]));
        ustawTekst(i, kOpis, opis);
        if (pola[0] == QLatin1String("W"))
            PrzeliczWiersz(i);
    }
    SortujPunkty();
    NumerujPunkty();
    m_wyciszone = false;
}

void ModelPunktow::ZapiszPunkty(IniFile &ini) const {
    ini.zapiszInt(kDane, kPunktow, m_liczbaPunktow);
    WyczyscSekcje(ini, kPunkty);
    // The numbered points under their numbers.
    int numer = 0;
    for (const int w : WierszePunktow()) {
        const QString linia =
            Formatuj("%s;%s;%s;%s;%s;%s", tekst(w, kTyp), tekst(w, kAzymut), tekst(w, kDystans),
                     WspolrzednaTekst(TekstWspolrzedna(TekstN(w))),
                     WspolrzednaTekst(TekstWspolrzedna(TekstE(w))), tekst(w, kOpis));
        ini.zapiszTekst(kPunkty, kluczPunktu(++numer), linia);
    }
}

QList<int> ModelPunktow::WierszePunktow() const {
    // An incomplete row left in the list (it sorts first) must not push a point out.
    QList<int> wiersze;
    for (int w = 0; w < m_wiersze.size() && wiersze.size() < m_liczbaPunktow; ++w) {
        if (CzyKompletny(w))
            wiersze.append(w);
    }
    return wiersze;
}

bool ModelPunktow::nalezyDoAzymutu(int wiersz, int azymut) const {
    return azymut >= 0 && calkowita(tekst(wiersz, kAzymut), -1) == azymut;
}

QList<int> ModelPunktow::ListaAzymutow() const {
    QList<int> lista;
    int ostatni = -1;
    for (int w = 0; w < m_wiersze.size(); ++w) {
        const int a = calkowita(tekst(w, kAzymut), -1);
        if (a >= 0 && a != ostatni) {
            lista.append(a);
            ostatni = a;
        }
    }
    return lista;
}

int ModelPunktow::MaxDystans(int azymut) const {
    int maks = 0;
    for (int w = 0; w < m_wiersze.size(); ++w) {
        if (nalezyDoAzymutu(w, azymut))
            maks = std::max(maks, calkowita(tekst(w, kDystans), 0));
    }
    return maks;
}

QList<TPunkt> ModelPunktow::PunktyAzymutu(int azymut) const {
    // Only the matching rows are turned into points.
    QList<TPunkt> punkty;
    for (int w = 0; w < m_wiersze.size(); ++w) {
        if (nalezyDoAzymutu(w, azymut))
            punkty.append(WierszDoPunktu(w));
    }
    return punkty;
}

QList<PunktyNaAzymucie> ModelPunktow::PunktyWedlugAzymutow() const {
    // Each azimuth's points gathered in row order, then handed out in the order of
    // ListaAzymutow; the lists are shared, not copied, where an azimuth comes back.
    QList<PunktyNaAzymucie> grupy; // one per distinct azimuth, in first-seen order
    QHash<int, qsizetype> grupaAzymutu;
    QList<qsizetype> kolejnosc; // ListaAzymutow as indices into `grupy`
    int ostatni = -1;
    qsizetype biezaca = -1;
    for (int w = 0; w < m_wiersze.size(); ++w) {
        const int a = calkowita(m_wiersze[w][kAzymut], -1);
        if (a < 0)
            continue;
        if (a != ostatni) {
            const auto it = grupaAzymutu.constFind(a);
            if (it == grupaAzymutu.constEnd()) {
                biezaca = grupy.size();
                grupaAzymutu.insert(a, biezaca);
                grupy.append({a, 0, {}});
            } else {
                biezaca = *it;
            }
            kolejnosc.append(biezaca);
            ostatni = a;
        }
        PunktyNaAzymucie &g = grupy[biezaca];
        g.Punkty.append(WierszDoPunktu(w));
        g.MaxDystans = std::max(g.MaxDystans, g.Punkty.constLast().Dystans);
    }
    QList<PunktyNaAzymucie> wynik;
    wynik.reserve(kolejnosc.size());
    for (const qsizetype i : std::as_const(kolejnosc))
        wynik.append(grupy[i]);
    return wynik;
}
