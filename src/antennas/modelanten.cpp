#include "modelanten.h"

#include "shell/inifile.h"
#include "shell/kodowanie.h"
#include "shell/tekst.h"

#include <QColor>
#include <QUndoCommand>
#include <algorithm>
#include <cmath>

namespace {

const char *const kNaglowki[ModelAnten::LiczbaKolumn] = {
    "Nr",           "Azymut [°]",   "Wysokość [m]", "Pochylenie [°]", "EIRP [W]", "f [MHz]",
    "Wiązka H [°]", "Wiązka V [°]", "Opis"};

QString naglowek(int kolumna) {
    return QString::fromUtf8(kNaglowki[kolumna]);
}

QString liczba(double v) {
    return QString::number(v, 'g', 15);
}

// A typed text quoted in a refusal: a pasted page is not repeated whole.
QString cytat(const QString &tekst) {
    const QString t = tekst.trimmed();
    return t.size() > 40 ? t.left(40) + u'…' : t;
}

QString zWielkiej(QString t) {
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t;
}

Antena nowaAntena() {
    Antena a;
    a.Wysokosc = 30;
    a.EIRP = 1000;
    return a;
}

} // namespace

// One step of the window's history: the whole installation before and after. A site has a few
// dozen antennas at most, so copies are cheaper than a step kind per change.
class KrokAnten : public QUndoCommand {
public:
    KrokAnten(ModelAnten &model, Instalacja przed, Instalacja po, const QString &opis)
        : QUndoCommand(opis), m_model(model), m_przed(std::move(przed)), m_po(std::move(po)) {}
    void redo() override { m_model.pokaz(m_po); }
    void undo() override { m_model.pokaz(m_przed); }

private:
    ModelAnten &m_model;
    const Instalacja m_przed;
    const Instalacja m_po;
};

ModelAnten::ModelAnten(const Instalacja &instalacja, QObject *parent)
    : QAbstractTableModel(parent), m_inst(instalacja) {
    if (m_inst.Anteny.size() > MaksAnten)
        m_inst.Anteny.resize(MaksAnten);
}

int ModelAnten::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_inst.Anteny.size());
}

int ModelAnten::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : LiczbaKolumn;
}

QString ModelAnten::tekst(int wiersz, int kolumna) const {
    if (wiersz < 0 || wiersz >= m_inst.Anteny.size())
        return {};
    const Antena &a = m_inst.Anteny[wiersz];
    switch (kolumna) {
    case kNr:
        return QString::number(wiersz + 1);
    case kAzymut:
        return liczba(a.Azymut);
    case kWysokosc:
        return liczba(a.Wysokosc);
    case kPochylenie:
        return liczba(a.Pochylenie);
    case kEIRP:
        return liczba(a.EIRP);
    case kCzestotliwosc:
        return a.Czestotliwosc > 0 ? liczba(a.Czestotliwosc) : QString();
    case kSzerokoscH:
        return a.SzerokoscH ? liczba(*a.SzerokoscH) : QString();
    case kSzerokoscV:
        return a.SzerokoscV ? liczba(*a.SzerokoscV) : QString();
    case kOpis:
        return a.Opis;
    default:
        return {};
    }
}

QVariant ModelAnten::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= LiczbaKolumn)
        return {};
    const int k = index.column();
    // An empty beam width is the model's default: shown greyed, edited as empty.
    const Antena &a = m_inst.Anteny[index.row()];
    const bool domyslna =
        (k == kSzerokoscH && !a.SzerokoscH) || (k == kSzerokoscV && !a.SzerokoscV);
    switch (role) {
    case Qt::DisplayRole:
        return domyslna ? liczba(k == kSzerokoscH ? a.szerokoscH() : a.szerokoscV())
                        : tekst(index.row(), k);
    case Qt::EditRole:
        return tekst(index.row(), k);
    case Qt::ForegroundRole:
        return domyslna ? QVariant(QColor(Qt::gray)) : QVariant();
    case Qt::ToolTipRole:
        return domyslna ? QVariant(QStringLiteral("Domyślna; wpisz, by podać inną")) : QVariant();
    case Qt::TextAlignmentRole:
        return k == kOpis ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModelAnten::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= LiczbaKolumn)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return naglowek(section);
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case kPochylenie:
            return QStringLiteral("Pochylenie w dół (elektryczne i mechaniczne razem)");
        case kEIRP:
            return QStringLiteral("Moc promieniowana izotropowo");
        case kCzestotliwosc:
            return QStringLiteral("Puste: nie podano");
        case kSzerokoscH:
            return QStringLiteral("Szerokość wiązki poziomej (3 dB); puste: %1°")
                .arg(Antena::DomyslnaSzerokoscH);
        case kSzerokoscV:
            return QStringLiteral("Szerokość wiązki pionowej (3 dB); puste: %1°")
                .arg(Antena::DomyslnaSzerokoscV);
        default:
            return {};
        }
    }
    return {};
}

Qt::ItemFlags ModelAnten::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() != kNr)
        f |= Qt::ItemIsEditable;
    return f;
}

QString ModelAnten::BladPola(int wiersz, int kolumna, const QString &tekst, Antena *wynik) const {
    if (wiersz < 0 || wiersz >= m_inst.Anteny.size() || kolumna <= kNr || kolumna >= LiczbaKolumn)
        return QStringLiteral("Tej komórki nie można zmienić.");
    Antena a = m_inst.Anteny[wiersz];
    if (kolumna == kOpis) {
        // As typed, then trimmed: a line break inside is refused, not cut off.
        a.Opis = tekst;
        if (const QString blad = BladOpisuAnteny(a); !blad.isEmpty())
            return blad;
        a.Opis = tekst.trimmed();
    } else {
        const QString t = tekst.trimmed();
        const bool mozePuste =
            kolumna == kCzestotliwosc || kolumna == kSzerokoscH || kolumna == kSzerokoscV;
        std::optional<double> v;
        if (!t.isEmpty()) {
            double d = 0;
            if (!Liczby::naRzeczywista(t, d))
                return QStringLiteral("Pole „%1” musi być liczbą (wpisano: %2).")
                    .arg(naglowek(kolumna), cytat(tekst));
            v = d;
        } else if (!mozePuste) {
            return QStringLiteral("Pole „%1” nie może być puste.").arg(naglowek(kolumna));
        }
        switch (kolumna) {
        case kAzymut:
            a.Azymut = *v;
            break;
        case kWysokosc:
            a.Wysokosc = *v;
            break;
        case kPochylenie:
            a.Pochylenie = *v;
            break;
        case kEIRP:
            a.EIRP = *v;
            break;
        case kCzestotliwosc:
            a.Czestotliwosc = v.value_or(0);
            break;
        case kSzerokoscH:
            a.SzerokoscH = v;
            break;
        case kSzerokoscV:
            a.SzerokoscV = v;
            break;
        default:
            break;
        }
        if (const QString b = BladAnteny(a); !b.isEmpty())
            return QStringLiteral("%1 (wpisano: %2).").arg(zWielkiej(b), cytat(tekst));
    }
    if (wynik)
        *wynik = NormalizujAntene(a);
    return {};
}

bool ModelAnten::odmow(const QString &powod) {
    emit odmowa(powod);
    return false;
}

bool ModelAnten::ustawTekst(int wiersz, int kolumna, const QString &tekst) {
    Antena a;
    if (const QString b = BladPola(wiersz, kolumna, tekst, &a); !b.isEmpty())
        return odmow(b);
    Instalacja nowa = m_inst;
    nowa.Anteny[wiersz] = a;
    zmien(nowa, QStringLiteral("zmianę: %1").arg(naglowek(kolumna)));
    return true;
}

bool ModelAnten::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    return ustawTekst(index.row(), index.column(), value.toString());
}

int ModelAnten::Dodaj() {
    if (m_inst.Anteny.size() >= MaksAnten) {
        odmow(QStringLiteral("Instalacja może mieć najwyżej %1 anten.").arg(MaksAnten));
        return -1;
    }
    Instalacja nowa = m_inst;
    nowa.Anteny.append(nowa.Anteny.isEmpty() ? nowaAntena() : nowa.Anteny.constLast());
    zmien(nowa, QStringLiteral("dodanie anteny"));
    return int(m_inst.Anteny.size()) - 1;
}

void ModelAnten::Usun(QList<int> wiersze) {
    std::sort(wiersze.begin(), wiersze.end());
    wiersze.erase(std::unique(wiersze.begin(), wiersze.end()), wiersze.end());
    Instalacja nowa = m_inst;
    // From the last, so that the rows before keep their numbers.
    for (auto w = wiersze.crbegin(); w != wiersze.crend(); ++w) {
        if (*w >= 0 && *w < nowa.Anteny.size())
            nowa.Anteny.removeAt(*w);
    }
    zmien(nowa, wiersze.size() == 1 ? QStringLiteral("usunięcie anteny")
                                    : QStringLiteral("usunięcie anten"));
}

int ModelAnten::DodajAnteny(const QList<Antena> &anteny) {
    const int bylo = int(m_inst.Anteny.size());
    return ZastapAnteny(m_inst.Anteny + anteny) - bylo;
}

int ModelAnten::ZastapAnteny(const QList<Antena> &anteny) {
    Instalacja nowa = m_inst;
    nowa.Anteny.clear();
    for (const Antena &a : anteny) {
        if (nowa.Anteny.size() >= MaksAnten)
            break;
        const Antena n = NormalizujAntene(a);
        if (BladAnteny(n).isEmpty())
            nowa.Anteny.append(n);
    }
    zmien(nowa, QStringLiteral("import anten"));
    return int(nowa.Anteny.size());
}

QString ModelAnten::BladWysokosciPomiaru(const QString &tekst) const {
    double h = 0;
    if (!Liczby::naRzeczywista(tekst.trimmed(), h) || h < 0 || h > 1000)
        return QStringLiteral("Wysokość pomiaru musi być liczbą od 0 do 1000 m (wpisano: %1).")
            .arg(cytat(tekst));
    return {};
}

bool ModelAnten::UstawWysokoscPomiaru(const QString &tekst) {
    if (const QString b = BladWysokosciPomiaru(tekst); !b.isEmpty())
        return odmow(b);
    Instalacja nowa = m_inst;
    Liczby::naRzeczywista(tekst.trimmed(), nowa.WysokoscPomiaru);
    zmien(nowa, QStringLiteral("wysokość pomiaru"));
    return true;
}

void ModelAnten::UstawOdbicie(bool odbicie) {
    Instalacja nowa = m_inst;
    nowa.OdbicieOdGruntu = odbicie;
    zmien(nowa, QStringLiteral("odbicie od gruntu"));
}

void ModelAnten::zmien(const Instalacja &nowa, const QString &opis) {
    if (nowa == m_inst)
        return;
    m_cofanie.push(new KrokAnten(*this, m_inst, nowa, opis));
}

void ModelAnten::pokaz(const Instalacja &nowa) {
    if (nowa.Anteny.size() == m_inst.Anteny.size()) {
        m_inst = nowa;
        if (!m_inst.Anteny.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, LiczbaKolumn - 1));
    } else {
        beginResetModel();
        m_inst = nowa;
        endResetModel();
    }
    emit instalacjaZmieniona();
}
