#include "modelwynikow.h"

#include "shell/tekst.h"

#include <QColor>
#include <QSize>
#include <cmath>

namespace {

// Numbers as the program writes them: "." and no more decimals than they need to be read.
QString liczba(const std::optional<double> &v, int miejsca) {
    if (!v || !std::isfinite(*v))
        return {};
    return QString::number(*v, 'f', miejsca);
}

const QColor kSzary(244, 244, 244);
const QColor kCzerwony(190, 30, 30);
const QColor kZielony(30, 120, 50);

} // namespace

ModelWynikow::ModelWynikow(ModelPunktow &punkty, const TabelaLimitow &limity,
                           std::function<QString()> czestotliwosc, QObject *parent)
    : WierszeZaZrodlem(parent), m_punkty(punkty), m_limity(limity),
      m_czestotliwosc(std::move(czestotliwosc)) {
    sledzWiersze(m_punkty);
    connect(&m_punkty, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &od, const QModelIndex &doK) {
                // The number, azimuth and distance, and whether the row is a point to edit.
                emit dataChanged(index(od.row(), 0), index(doK.row(), LiczbaKolumn - 1));
            });
    connect(&m_punkty, &ModelPunktow::wynikZmieniony, this, [this](int w) {
        emit dataChanged(index(w, kPierwszePole), index(w, LiczbaKolumn - 1));
    });
}

std::optional<WynikPomiaru::Pole> ModelWynikow::PoleKolumny(int kolumna) {
    if (kolumna == kUwagi)
        return WynikPomiaru::pUwagi;
    if (kolumna >= kPierwszePole && kolumna < kWynik)
        return WynikPomiaru::Pole(kolumna - kPierwszePole);
    return std::nullopt;
}

int ModelWynikow::KolumnaPola(WynikPomiaru::Pole p) {
    return p == WynikPomiaru::pUwagi ? int(kUwagi) : int(kPierwszePole) + int(p);
}

int ModelWynikow::szerokoscKolumny(int kolumna) {
    static constexpr int szerokosci[LiczbaKolumn] = {40, 55,  60, 50, 60, 50,  50, 60,
                                                     60, 115, 70, 60, 70, 110, 170};
    return kolumna >= 0 && kolumna < LiczbaKolumn ? szerokosci[kolumna] : 0;
}

int ModelWynikow::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_punkty.rowCount();
}

int ModelWynikow::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : LiczbaKolumn;
}

QVariant ModelWynikow::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const int w = index.row();
    const int k = index.column();
    const std::optional<WynikPomiaru::Pole> pole = PoleKolumny(k);
    if (k == kNr || k == kAzymut || k == kDystans) {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_punkty.tekst(w, k == kNr       ? ModelPunktow::kNr
                                     : k == kAzymut ? ModelPunktow::kAzymut
                                                    : ModelPunktow::kDystans);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::BackgroundRole && k != kNr)
            return kSzary;
        return {};
    }
    const WynikPomiaru r = m_punkty.Wynik(w);
    if (pole == WynikPomiaru::pPonizejCzulosci) {
        if (role == Qt::CheckStateRole)
            return r.PonizejCzulosci ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    if (pole) {
        const QString t = r.pole(*pole);
        switch (role) {
        case Qt::DisplayRole:
            return *pole == WynikPomiaru::pData ? QString(t).replace(u'T', u' ') : t;
        case Qt::EditRole:
            return t;
        case Qt::ToolTipRole:
            return *pole == WynikPomiaru::pUwagi ? ZawinPodpowiedz(t) : QVariant();
        case Qt::TextAlignmentRole:
            return *pole == WynikPomiaru::pUwagi ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                 : int(Qt::AlignCenter);
        default:
            return {};
        }
    }
    // The computed columns: nothing at all for a row without results.
    if (r.pusty())
        return {};
    const OcenaPomiaru o = OcenPomiar(r, m_limity);
    switch (role) {
    case Qt::DisplayRole:
        switch (k) {
        case kWynik:
            return liczba(o.Wynik, 3);
        case kLimit:
            return liczba(o.Limit, 2);
        case kStosunek:
            return liczba(o.Stosunek, 5);
        case kOcena:
            return TekstWerdyktu(o.werdykt);
        default:
            return {};
        }
    case Qt::ToolTipRole:
        if (k == kOcena && o.werdykt == Werdykt::BrakDanych)
            return QStringLiteral("Ocena wymaga E, U, k i częstotliwości, dla której plik "
                                  "wartości dopuszczalnych podaje limit.");
        if (k == kLimit && o.Limit)
            return m_limity.Zrodlo();
        return {};
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        return kSzary;
    case Qt::ForegroundRole:
        if (k == kOcena && o.werdykt == Werdykt::Przekroczony)
            return kCzerwony;
        if (k == kOcena && o.werdykt == Werdykt::Dotrzymany)
            return kZielony;
        return {};
    default:
        return {};
    }
}

QVariant ModelWynikow::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal)
        return {};
    if (role == Qt::SizeHintRole)
        return QSize(szerokoscKolumny(section), 22);
    if (role != Qt::DisplayRole)
        return {};
    if (const auto pole = PoleKolumny(section))
        return *pole == WynikPomiaru::pPonizejCzulosci ? QStringLiteral("< czułości")
                                                       : NaglowekPolaWyniku(*pole);
    switch (section) {
    case kNr:
        return QStringLiteral("Nr");
    case kAzymut:
        return QStringLiteral("Azymut");
    case kDystans:
        return QStringLiteral("Dystans");
    case kWynik:
        return QStringLiteral("Wynik [V/m]");
    case kLimit:
        return QStringLiteral("Limit [V/m]");
    case kStosunek:
        return QStringLiteral("Wynik/limit");
    case kOcena:
        return QStringLiteral("Ocena");
    default:
        return {};
    }
}

Qt::ItemFlags ModelWynikow::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const std::optional<WynikPomiaru::Pole> pole = PoleKolumny(index.column());
    if (!pole || !m_punkty.CzyKompletny(index.row()))
        return f;
    return f |
           (*pole == WynikPomiaru::pPonizejCzulosci ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool ModelWynikow::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const WynikPomiaru::Pole pole = *PoleKolumny(index.column());
    QString tekst;
    if (pole == WynikPomiaru::pPonizejCzulosci) {
        if (role != Qt::CheckStateRole)
            return false;
        tekst = value.toInt() == Qt::Checked ? QStringLiteral("1") : QString();
    } else {
        if (role != Qt::EditRole)
            return false;
        QString blad;
        const std::optional<QString> v = NormalizujPoleWyniku(pole, value.toString(), &blad);
        if (!v) {
            emit edycjaOdrzucona(blad);
            return false;
        }
        tekst = *v;
    }
    const int w = index.row();
    WynikPomiaru r = m_punkty.Wynik(w);
    const bool pierwszy = r.pusty();
    r.ustawPole(pole, tekst);
    // A point's first value brings the usual frequency with it, shown and stored, so that the
    // verdict never rests on a setting that may change later.
    if (pierwszy && !r.pusty() && r.Czestotliwosc.isEmpty() && m_czestotliwosc &&
        pole != WynikPomiaru::pCzestotliwosc)
        r.Czestotliwosc = m_czestotliwosc();
    m_punkty.UstawWynik(w, r);
    return true;
}
