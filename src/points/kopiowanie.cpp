#include "kopiowanie.h"

#include "geo/geodezja.h"
#include "geo/ukladypl.h"
#include "points/modelpunktow.h"
#include "shell/tekst.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

QString WspolrzedneDziesietnie(const TWspolrzedna &n, const TWspolrzedna &e) {
    // The decimals of the point's balloon on the sheet.
    return Formatuj("%.7f, %.7f", NaStopnie(n), NaStopnie(e));
}

QString WspolrzedneDziesietnie(const TPunkt &p) {
    return WspolrzedneDziesietnie(p.N, p.E);
}

QString WspolrzedneStopnie(const TWspolrzedna &n, const TWspolrzedna &e) {
    return QStringLiteral("N %1,  E %2").arg(WspolrzednaTekst(n), WspolrzednaTekst(e));
}

QString WspolrzedneStopnie(const TPunkt &p) {
    return WspolrzedneStopnie(p.N, p.E);
}

QStringList WspolrzedneUkladow(const TWspolrzedna &n, const TWspolrzedna &e, int strefaPL2000) {
    QStringList linie;
    // A point beyond the pole (a hand-edited file) has no grid line rather than "nan".
    for (const UkladPL uklad : {UkladPL::PL1992, UkladPL::PL2000}) {
        const WspolrzednePL w = DoUkladu(uklad, n, e, strefaPL2000);
        if (std::isfinite(w.X) && std::isfinite(w.Y))
            linie << TekstUkladu(uklad, w);
    }
    return linie;
}

QString TekstWierszy(const ModelPunktow &punkty, QList<int> wiersze) {
    static const QRegularExpression odstepy(QStringLiteral("[\\t\\r\\n]"));
    const auto komorka = [](QString t) { return t.replace(odstepy, QStringLiteral(" ")); };
    // Sorting must come first, as unique only drops neighbouring repeats: 4, 1, 4 becomes 1, 4.
    std::sort(wiersze.begin(), wiersze.end());
    wiersze.erase(std::unique(wiersze.begin(), wiersze.end()), wiersze.end());
    QStringList linie;
    QStringList pola;
    for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
        pola << komorka(punkty.headerData(k, Qt::Horizontal).toString());
    linie << pola.join(u'\t');
    for (const int w : std::as_const(wiersze)) {
        // Row numbers outside the list are skipped; with none left the text is still the header
        // line.
        if (w < 0 || w >= punkty.rowCount())
            continue;
        pola.clear();
        for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
            pola << komorka(punkty.data(punkty.index(w, k)).toString());
        linie << pola.join(u'\t');
    }
    return linie.join(u'\n') + u'\n';
}
