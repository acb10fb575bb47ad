#pragma once

// Helpers for tests of windows: modal dialogs closed from a timer without hanging, texts that do
// not fit their widgets, and screenshots that really show something.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <functional>

// Inside a ZamykaczModalny action: a failed condition returns its text instead of asserting, so
// that the dialog is still closed and the test fails at once with this message.
#define WYMAGAJ(warunek)                                                                           \
    do {                                                                                           \
        if (!(warunek))                                                                            \
            return QStringLiteral("%1:%2: %3")                                                     \
                .arg(QLatin1String(__FILE__))                                                      \
                .arg(__LINE__)                                                                     \
                .arg(QLatin1String(#warunek));                                                     \
    } while (false)

// Waits for the next modal dialog, runs `akcja` on it (which should close it) and closes it itself
// if the action did not, so a failed check never leaves a test hanging until its time-out. After
// the code that opened the dialog returns: QVERIFY2(z.ok(), z.blad()).
class ZamykaczModalny {
public:
    explicit ZamykaczModalny(std::function<QString(QWidget *)> akcja, int limitMs = 5000)
        : m_akcja(std::move(akcja)) {
        m_czas.start();
        m_zegar.setInterval(10);
        QObject::connect(&m_zegar, &QTimer::timeout, [this, limitMs] {
            QWidget *okno = QApplication::activeModalWidget();
            if (!okno) {
                if (m_czas.elapsed() > limitMs) {
                    m_zegar.stop();
                    m_blad = QStringLiteral("no modal dialog appeared");
                }
                return;
            }
            m_zegar.stop();
            m_wykonane = true;
            QPointer<QWidget> straz(okno);
            m_blad = m_akcja(okno);
            if (straz && straz->isVisible() && QApplication::activeModalWidget() == straz) {
                if (m_blad.isEmpty())
                    m_blad = QStringLiteral("the dialog was left open");
                straz->close();
                if (straz && straz->isVisible())
                    straz->hide();
            }
        });
        m_zegar.start();
    }
    bool ok() const { return m_wykonane && m_blad.isEmpty(); }
    const char *blad() const {
        m_bajty =
            (m_wykonane || !m_blad.isEmpty() ? m_blad : QStringLiteral("no modal dialog")).toUtf8();
        return m_bajty.constData();
    }

private:
    std::function<QString(QWidget *)> m_akcja;
    QTimer m_zegar;
    QElapsedTimer m_czas;
    QString m_blad;
    bool m_wykonane = false;
    mutable QByteArray m_bajty;
};

// The visible labels, text boxes and buttons of `okno` whose text is cut in their current size;
// empty when every text shows whole. `pomin` names boxes meant to scroll (an address box).
inline QString tekstyUciete(const QWidget *okno, const QStringList &pomin = {}) {
    QStringList uciete;
    auto opisz = [&pomin](const QWidget *w, const QString &tekst) {
        return pomin.contains(w->objectName()) ? QString()
                                               : QStringLiteral("%1 \"%2\" (%3 px)")
                                                     .arg(w->objectName(), tekst)
                                                     .arg(w->width());
    };
    for (const QLabel *l : okno->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
            continue;
        if (l->sizeHint().width() > l->width() || l->minimumSizeHint().height() > l->height())
            uciete << opisz(l, l->text());
    }
    for (const QLineEdit *e : okno->findChildren<QLineEdit *>()) {
        if (!e->isVisible())
            continue;
        const QString tekst = e->text().isEmpty() ? e->placeholderText() : e->text();
        const int ramka = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        const QMargins m = e->textMargins();
        const int miejsce = e->width() - 2 * ramka - m.left() - m.right() - 4;
        if (e->fontMetrics().horizontalAdvance(tekst) > miejsce)
            uciete << opisz(e, tekst);
    }
    for (const QAbstractButton *b : okno->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        if (b->sizeHint().width() > b->width())
            uciete << opisz(b, b->text());
    }
    uciete.removeAll(QString());
    return uciete.join(QStringLiteral("; "));
}

// Checks a screenshot of `okno`: the window's size and more than a flat fill (a blank or black
// grab has a handful of colours). Empty when it looks like a real window.
inline QString sprawdzZrzut(const QImage &obraz, const QWidget *okno) {
    if (obraz.isNull())
        return QStringLiteral("empty screenshot");
    const QSize oczekiwany = okno->size() * okno->devicePixelRatio();
    if (obraz.size() != oczekiwany)
        return QStringLiteral("screenshot %1x%2, window %3x%4")
            .arg(obraz.width())
            .arg(obraz.height())
            .arg(oczekiwany.width())
            .arg(oczekiwany.height());
    QSet<QRgb> kolory;
    const QImage rgb = obraz.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height() && kolory.size() < 16; y += 3) {
        const QRgb *wiersz = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); x += 3)
            kolory.insert(wiersz[x]);
    }
    if (kolory.size() < 16)
        return QStringLiteral("screenshot has only %1 colours").arg(kolory.size());
    return {};
}
