#include "panelwynikow.h"

#include "measurements/limity.h"
#include "points/modelwynikow.h"
#include "points/ui/formpunktyem.h"
#include "widgets/delegatbiezacej.h"

#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

PanelWynikow::PanelWynikow(ModelPunktow &punkty, const TabelaLimitow &limity,
                           const QString &bladLimitow, std::function<QString()> czestotliwosc,
                           QWidget *parent)
    : QWidget(parent), m_punkty(punkty), m_limity(limity) {
    m_model = new ModelWynikow(punkty, limity, std::move(czestotliwosc), this);
    m_siatka = new SiatkaPunktow(this);
    m_siatka->setObjectName(QStringLiteral("SG2"));
    m_siatka->setModel(m_model);
    m_siatka->setItemDelegate(new DelegatBiezacejKomorki(m_siatka));
    QFont pismo = m_siatka->font();
    pismo.setPointSize(8);
    m_siatka->setFont(pismo);
    m_siatka->verticalHeader()->hide();
    m_siatka->verticalHeader()->setDefaultSectionSize(22);
    m_siatka->horizontalHeader()->setFixedHeight(22);
    m_siatka->horizontalHeader()->setSectionsClickable(false);
    m_siatka->horizontalHeader()->setStretchLastSection(true);
    // No heading cut off, whatever the face and its size on this desktop.
    const QFontMetrics miara(m_siatka->horizontalHeader()->font());
    for (int k = 0; k < ModelWynikow::LiczbaKolumn; ++k) {
        const QString naglowek = m_model->headerData(k, Qt::Horizontal).toString();
        m_siatka->setColumnWidth(
            k, std::max(ModelWynikow::szerokoscKolumny(k), miara.horizontalAdvance(naglowek) + 16));
    }
    m_siatka->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_siatka->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    m_siatka->setStyleSheet(
        QStringLiteral("QTableView { selection-background-color: rgb(135,206,235); "
                       "selection-color: black; }"));

    auto *limityNapis = new QLabel(this);
    limityNapis->setObjectName(QStringLiteral("lblLimity"));
    limityNapis->setWordWrap(true);
    limityNapis->setContentsMargins(6, 3, 6, 0);
    if (!bladLimitow.isEmpty() || limity.pusta()) {
        limityNapis->setText(QStringLiteral("Brak wartości dopuszczalnych: %1. Ocena każdego "
                                            "punktu: „brak danych”.")
                                 .arg(bladLimitow));
        limityNapis->setStyleSheet(QStringLiteral("color: rgb(190, 30, 30);"));
    } else {
        limityNapis->setText(QStringLiteral("Wartości dopuszczalne: %1. Wynik = E·k·(1 + U/100).")
                                 .arg(limity.Zrodlo().toHtmlEscaped()));
    }
    m_wniosek = new QLabel(this);
    m_wniosek->setObjectName(QStringLiteral("lblWniosek"));
    m_wniosek->setWordWrap(true);
    m_wniosek->setContentsMargins(6, 0, 6, 0);
    m_uwaga = new QLabel(this);
    m_uwaga->setObjectName(QStringLiteral("UwagaWynikow"));
    m_uwaga->setStyleSheet(QStringLiteral("color: rgb(190, 30, 30);"));
    m_uwaga->setContentsMargins(6, 0, 6, 3);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(2);
    uklad->addWidget(m_siatka, 1);
    uklad->addWidget(limityNapis);
    uklad->addWidget(m_wniosek);
    uklad->addWidget(m_uwaga);

    connect(m_model, &ModelWynikow::edycjaOdrzucona, m_uwaga, &QLabel::setText);
    connect(m_model, &QAbstractItemModel::dataChanged, m_uwaga, &QLabel::clear);
    // The conclusion reads every point: once per burst of changes (an import, a sort), after
    // it.
    m_odswiez = new QTimer(this);
    m_odswiez->setSingleShot(true);
    m_odswiez->setInterval(0);
    connect(m_odswiez, &QTimer::timeout, this, &PanelWynikow::odswiezWniosek);
    const auto pozniej = [this] { m_odswiez->start(); };
    connect(&m_punkty, &ModelPunktow::wynikZmieniony, this, pozniej);
    connect(&m_punkty, &ModelPunktow::liczbaPunktowZmieniona, this, pozniej);
    connect(&m_punkty, &QAbstractItemModel::modelReset, this, pozniej);
    connect(&m_punkty, &QAbstractItemModel::layoutChanged, this, pozniej);
    connect(&m_punkty, &QAbstractItemModel::rowsRemoved, this, pozniej);
    odswiezWniosek();
}

void PanelWynikow::odswiezWniosek() {
    QList<std::pair<int, Werdykt>> werdykty;
    int numer = 0;
    for (const int w : m_punkty.WierszePunktow()) {
        ++numer;
        const WynikPomiaru r = m_punkty.Wynik(w);
        werdykty.append({numer, r.pusty() ? Werdykt::BrakDanych : OcenPomiar(r, m_limity).werdykt});
    }
    // Nothing to conclude before anything was measured.
    const QString wniosek = m_punkty.MaWyniki() ? WniosekPomiarow(werdykty) : QString();
    m_wniosek->setText(wniosek.isEmpty() ? QString() : QStringLiteral("Wniosek: ") + wniosek);
    const bool przekroczenie = std::any_of(werdykty.begin(), werdykty.end(), [](const auto &p) {
        return p.second == Werdykt::Przekroczony;
    });
    m_wniosek->setStyleSheet(przekroczenie ? QStringLiteral("color: rgb(190, 30, 30);")
                                           : QString());
}
