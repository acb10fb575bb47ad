#pragma once

#include "map/uslugamapowa.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <functional>

class Dokument;
class PobieraczKafli;
class QComboBox;
class QLabel;
class QProgressDialog;
class QSpinBox;

// "Arkusz z usługi mapowej": the service, the sheet's size and zoom; OK fetches the tiles with a
// progress window and Cancel, and hands the sheet to the document as a capture. The window stays
// responsive: the fetch runs on the event loop. On failure the message names the service and the
// tile, and the document is left as it was.
class TFormArkuszZUslugi : public QDialog {
    Q_OBJECT
public:
    // `rozmiar`: the size offered (the browser area's), brought within 8000 × 8000. `marginesy`:
    // the crop frame's, so that the attribution stays on the cropped sheet.
    TFormArkuszZUslugi(Dokument &dokument, const QList<WpisUslugi> &uslugi, QSize rozmiar,
                       const QString &folderCache, const QMargins &marginesy = QMargins(),
                       QWidget *parent = nullptr);
    ~TFormArkuszZUslugi() override;

    PobieraczKafli &pobieracz() { return *m_pobieracz; }
    // The last failure's message, empty when none.
    QString ostatniBlad() const { return m_blad; }
    // Shows a failure; a message box unless replaced (tests answer no box).
    std::function<void(const QString &)> pokazBlad;

    // The service (found by its name, when still listed), size and zoom the dialog was last
    // accepted with, from the settings, instead of those it offers first.
    void Przywroc(const OstatniArkuszUslugi &ostatni);
    // The service, size and zoom chosen, for the settings.
    OstatniArkuszUslugi Wybor() const;

    QComboBox *cbUsluga;
    QSpinBox *seSzerokosc;
    QSpinBox *seWysokosc;
    QSpinBox *seZoom;
    QLabel *lbOdniesienie;

public slots:
    void accept() override;

private:
    void gotowy(const QImage &arkusz);
    void blad(const QString &komunikat);
    void zakonczPostep();

    Dokument &m_dokument;
    QList<UslugaMapowa> m_uslugi;
    PobieraczKafli *m_pobieracz;
    QProgressDialog *m_postep = nullptr;
    UslugaMapowa m_biezaca;
    int m_zoom = 0;
    QMargins m_marginesy;
    QString m_blad;
};
