#include "paneluslug.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
enum Kolumna { kNazwa, kRodzaj, kKafel, kWzor, kAtrybucja, kKolumn };
const QStringList kRodzaje = {QStringLiteral("XYZ"), QStringLiteral("TMS"), QStringLiteral("WMTS"),
                              QStringLiteral("WMS")};

// Addresses are mostly longer than their column: the tool tip is the whole address, as edited.
class KomorkaAdresu : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    QVariant data(int role) const override {
        return QTableWidgetItem::data(role == Qt::ToolTipRole ? Qt::DisplayRole : role);
    }
};
} // namespace

PanelUslug::PanelUslug(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanelUslug"));
    tabela = new QTableWidget(0, kKolumn, this);
    tabela->setObjectName(QStringLiteral("tabelaUslug"));
    tabela->setHorizontalHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Rodzaj"),
                                       QStringLiteral("Kafel"), QStringLiteral("Szablon adresu"),
                                       QStringLiteral("Atrybucja")});
    tabela->verticalHeader()->hide();
    // The widths follow the contents and the table's own width.
    tabela->viewport()->installEventFilter(this);
    btnDodaj = new QPushButton(QStringLiteral("Dodaj"), this);
    btnDodaj->setObjectName(QStringLiteral("btnDodajUsluge"));
    btnUsun = new QPushButton(QStringLiteral("Usuń"), this);
    btnUsun->setObjectName(QStringLiteral("btnUsunUsluge"));
    auto *opis = new QLabel(
        QStringLiteral("Szablon: XYZ i TMS z {z}, {x}, {y} (TMS: {-y}); WMTS z kluczami "
                       "TILEMATRIX, TILEROW, TILECOL w siatce GoogleMapsCompatible; WMS 1.3.0 "
                       "GetMap w EPSG:3857 (BBOX, WIDTH i HEIGHT dodaje program)."),
        this);
    opis->setWordWrap(true);
    auto *przyciski = new QHBoxLayout;
    przyciski->addWidget(btnDodaj);
    przyciski->addWidget(btnUsun);
    przyciski->addStretch();
    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(tabela);
    uklad->addLayout(przyciski);
    uklad->addWidget(opis);

    connect(btnDodaj, &QPushButton::clicked, this, [this] {
        dodajWiersz({QStringLiteral("Nowa usługa"), QStringLiteral("XYZ"), 256, {}, {}});
        dopasujKolumny();
        tabela->setCurrentCell(tabela->rowCount() - 1, kNazwa);
        emit zmieniono();
    });
    connect(btnUsun, &QPushButton::clicked, this, [this] {
        const int w = tabela->currentRow();
        if (w < 0)
            return;
        tabela->removeRow(w);
        dopasujKolumny();
        emit zmieniono();
    });
    connect(tabela, &QTableWidget::itemChanged, this, [this] {
        dopasujKolumny();
        emit zmieniono();
    });
}

bool PanelUslug::eventFilter(QObject *o, QEvent *e) {
    if (o == tabela->viewport() && e->type() == QEvent::Resize)
        dopasujKolumny();
    return QWidget::eventFilter(o, e);
}

void PanelUslug::dopasujKolumny() {
    int zajete = 0;
    for (const int k : {kNazwa, kRodzaj, kKafel, kAtrybucja}) {
        tabela->resizeColumnToContents(k);
        zajete += tabela->columnWidth(k);
    }
    // Never narrower than its heading: a window too narrow for all scrolls instead.
    tabela->setColumnWidth(kWzor, std::max(tabela->viewport()->width() - zajete,
                                           tabela->horizontalHeader()->sectionSizeHint(kWzor)));
}

void PanelUslug::dodajWiersz(const WpisUslugi &w) {
    const QSignalBlocker cisza(tabela);
    const int r = tabela->rowCount();
    tabela->insertRow(r);
    tabela->setItem(r, kNazwa, new QTableWidgetItem(w.Nazwa));
    tabela->setItem(r, kWzor, new KomorkaAdresu(w.Wzor));
    tabela->setItem(r, kAtrybucja, new QTableWidgetItem(w.Atrybucja));
    auto *rodzaj = new QComboBox(tabela);
    rodzaj->addItems(kRodzaje);
    rodzaj->setCurrentIndex(std::max(0, int(kRodzaje.indexOf(w.Rodzaj.toUpper()))));
    auto *kafel = new QComboBox(tabela);
    kafel->addItems({QStringLiteral("256"), QStringLiteral("512")});
    kafel->setCurrentIndex(w.Kafel == 512 ? 1 : 0);
    connect(rodzaj, &QComboBox::currentIndexChanged, this, &PanelUslug::zmieniono);
    connect(kafel, &QComboBox::currentIndexChanged, this, &PanelUslug::zmieniono);
    tabela->setCellWidget(r, kRodzaj, rodzaj);
    tabela->setCellWidget(r, kKafel, kafel);
}

void PanelUslug::ustaw(const QList<WpisUslugi> &uslugi) {
    tabela->setRowCount(0);
    for (const WpisUslugi &w : uslugi)
        dodajWiersz(w);
    dopasujKolumny();
}

QList<WpisUslugi> PanelUslug::uslugi() const {
    QList<WpisUslugi> wynik;
    const auto tekst = [this](int r, int k) {
        // A cell without an item gives a null pointer and is read as empty text.
        const QTableWidgetItem *i = tabela->item(r, k);
        return i ? i->text().trimmed() : QString();
    };
    for (int r = 0; r < tabela->rowCount(); ++r) {
        WpisUslugi w;
        w.Nazwa = tekst(r, kNazwa);
        w.Wzor = tekst(r, kWzor);
        w.Atrybucja = tekst(r, kAtrybucja);
        const auto *rodzaj = qobject_cast<const QComboBox *>(tabela->cellWidget(r, kRodzaj));
        const auto *kafel = qobject_cast<const QComboBox *>(tabela->cellWidget(r, kKafel));
        w.Rodzaj = rodzaj ? rodzaj->currentText() : QStringLiteral("XYZ");
        w.Kafel = kafel && kafel->currentIndex() == 1 ? 512 : 256;
        // Texts are already trimmed here, so a name made of spaces counts as missing and its row
        // is dropped.
        if (!w.Nazwa.isEmpty() && !w.Wzor.isEmpty())
            wynik.append(w);
    }
    return wynik;
}
