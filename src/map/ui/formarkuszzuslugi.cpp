#include "formarkuszzuslugi.h"

#include "geo/geodezja.h"
#include "map/siec/pobieraczkafli.h"
#include "project/dokument.h"
#include "sheet/etapyarkusza.h"
#include "sheet/ramka.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString kTytul = QStringLiteral("Arkusz z usługi mapowej");

// The service's name with its kind, once: a name that already says it ("Ortofotomapa (WMS)")
// keeps it as it is.
QString nazwaNaLiscie(const UslugaMapowa &u) {
    const QString rodzaj = NazwaRodzaju(u.Rodzaj);
    const QRegularExpression slowo(
        QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(rodzaj)),
        QRegularExpression::CaseInsensitiveOption);
    return u.Nazwa.contains(slowo) ? u.Nazwa : QStringLiteral("%1 (%2)").arg(u.Nazwa, rodzaj);
}
} // namespace

TFormArkuszZUslugi::TFormArkuszZUslugi(Dokument &dokument, const QList<WpisUslugi> &uslugi,
                                       QSize rozmiar, const QString &folderCache,
                                       const QMargins &marginesy, QWidget *parent)
    : QDialog(parent), m_dokument(dokument), m_pobieracz(new PobieraczKafli(folderCache, this)),
      m_marginesy(marginesy) {
    pokazBlad = [this](const QString &komunikat) { QMessageBox::warning(this, kTytul, komunikat); };
    setWindowTitle(kTytul);
    setObjectName(QStringLiteral("FormArkuszZUslugi"));
    cbUsluga = new QComboBox(this);
    cbUsluga->setObjectName(QStringLiteral("cbUsluga"));
    for (const WpisUslugi &w : uslugi) {
        if (const auto u = UslugaZWpisu(w)) {
            m_uslugi.append(*u);
            cbUsluga->addItem(nazwaNaLiscie(*u));
        }
    }
    const auto pole = [this](const char *nazwa, int od, int do_, int wartosc) {
        auto *s = new QSpinBox(this);
        s->setObjectName(QLatin1String(nazwa));
        s->setRange(od, do_);
        s->setValue(std::clamp(wartosc, od, do_));
        return s;
    };
    seSzerokosc =
        pole("seSzerokosc", 1, MaksBokArkusza, rozmiar.width() > 0 ? rozmiar.width() : 1000);
    seWysokosc =
        pole("seWysokosc", 1, MaksBokArkusza, rozmiar.height() > 0 ? rozmiar.height() : 800);
    seZoom = pole("seZoom", 0, MaksZoomUslugi, dokument.Zoom());
    seSzerokosc->setSuffix(QStringLiteral(" px"));
    seWysokosc->setSuffix(QStringLiteral(" px"));
    lbOdniesienie = new QLabel(dokument.TekstWspolrzednych(), this);

    auto *formularz = new QFormLayout;
    formularz->addRow(QStringLiteral("Usługa:"), cbUsluga);
    formularz->addRow(QStringLiteral("Szerokość arkusza:"), seSzerokosc);
    formularz->addRow(QStringLiteral("Wysokość arkusza:"), seWysokosc);
    formularz->addRow(QStringLiteral("Zoom:"), seZoom);
    formularz->addRow(QStringLiteral("Środek arkusza:"), lbOdniesienie);
    auto *przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    przyciski->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Pobierz"));
    przyciski->button(QDialogButtonBox::Ok)->setEnabled(!m_uslugi.isEmpty());
    przyciski->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(przyciski, &QDialogButtonBox::accepted, this, &TFormArkuszZUslugi::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &TFormArkuszZUslugi::reject);
    auto *uklad = new QVBoxLayout(this);
    uklad->addLayout(formularz);
    uklad->addWidget(przyciski);

    connect(m_pobieracz, &PobieraczKafli::gotowy, this, &TFormArkuszZUslugi::gotowy);
    connect(m_pobieracz, &PobieraczKafli::blad, this, &TFormArkuszZUslugi::blad);
    connect(m_pobieracz, &PobieraczKafli::postep, this, [this](int gotowe, int potrzebne) {
        // setValue of a modal progress window runs the event loop: the fetch may end inside it.
        const QPointer<QProgressDialog> p = m_postep;
        if (!p)
            return;
        p->setLabelText(QStringLiteral("Pobieranie kafli: %1 z %2").arg(gotowe).arg(potrzebne));
        p->setMaximum(std::max(potrzebne, 1));
        p->setValue(gotowe);
    });
}

TFormArkuszZUslugi::~TFormArkuszZUslugi() = default;

void TFormArkuszZUslugi::accept() {
    const int i = cbUsluga->currentIndex();
    if (i < 0 || i >= m_uslugi.size() || m_pobieracz->WToku())
        return;
    m_biezaca = m_uslugi[i];
    m_zoom = seZoom->value();
    m_blad.clear();
    const double fi = NaStopnie(m_dokument.WspolN());
    if (const QString poza = BladSzerokosciArkusza(fi); !poza.isEmpty()) {
        blad(QStringLiteral("Arkusza z usługi „%1” nie można pobrać: %2.")
                 .arg(m_biezaca.Nazwa, poza));
        return;
    }
    const PlanArkusza plan =
        ZaplanujArkusz(fi, NaStopnie(m_dokument.WspolE()), m_zoom, m_biezaca.Kafel,
                       QSize(seSzerokosc->value(), seWysokosc->value()));
    m_postep = new QProgressDialog(QStringLiteral("Pobieranie kafli…"), QStringLiteral("Anuluj"), 0,
                                   std::max(int(plan.Kafle.size()), 1), this);
    m_postep->setObjectName(QStringLiteral("postepKafli"));
    m_postep->setWindowTitle(kTytul);
    m_postep->setWindowModality(Qt::WindowModal);
    m_postep->setMinimumDuration(0);
    m_postep->setAutoClose(false);
    m_postep->setAutoReset(false);
    connect(m_postep, &QProgressDialog::canceled, this, [this] {
        m_pobieracz->Anuluj();
        zakonczPostep();
    });
    m_postep->show();
    if (!m_pobieracz->Pobierz(m_biezaca, plan, ObszarPrzyciecia(plan.Arkusz, m_marginesy)))
        zakonczPostep();
}

void TFormArkuszZUslugi::zakonczPostep() {
    if (!m_postep)
        return;
    // The member is cleared first, so that a nested call finds nothing left to do. Disconnecting
    // then keeps a late canceled from reaching the fetcher, and deleteLater is used because this
    // can run inside a signal of the window itself.
    QProgressDialog *p = std::exchange(m_postep, nullptr);
    p->disconnect(this);
    p->hide();
    p->deleteLater();
}

void TFormArkuszZUslugi::gotowy(const QImage &arkusz) {
    zakonczPostep();
    if (!PrzyjmijArkuszUslugi(m_dokument, arkusz, m_biezaca.Kafel, m_zoom)) {
        blad(QStringLiteral("Arkusza z usługi „%1” nie można przyjąć: mapa jest już zablokowana.")
                 .arg(m_biezaca.Nazwa));
        return;
    }
    m_dokument.UstawMapaURL(m_biezaca.Wzor);
    QDialog::accept();
}

void TFormArkuszZUslugi::blad(const QString &komunikat) {
    // The progress window goes before the message, because a message box runs its own event loop
    // and would otherwise open beside it. The dialog stays open for another try.
    zakonczPostep();
    m_blad = komunikat;
    if (pokazBlad)
        pokazBlad(komunikat);
}

void TFormArkuszZUslugi::Przywroc(const OstatniArkuszUslugi &ostatni) {
    if (ostatni.Usluga.isEmpty())
        return;
    for (int i = 0; i < m_uslugi.size(); ++i) {
        if (m_uslugi[i].Nazwa == ostatni.Usluga) {
            cbUsluga->setCurrentIndex(i);
            break;
        }
    }
    seSzerokosc->setValue(ostatni.Rozmiar.width());
    seWysokosc->setValue(ostatni.Rozmiar.height());
    seZoom->setValue(ostatni.Zoom);
}

OstatniArkuszUslugi TFormArkuszZUslugi::Wybor() const {
    const int i = cbUsluga->currentIndex();
    return {i >= 0 && i < m_uslugi.size() ? m_uslugi[i].Nazwa : QString(),
            QSize(seSzerokosc->value(), seWysokosc->value()), seZoom->value()};
}
