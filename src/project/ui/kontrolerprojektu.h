#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Dokument;
class Konfiguracja;
class TDM;

// The project commands: new, open, save, save as, the recent projects, the files of the command
// line and of a second copy, and the unsaved-changes question before any of them and before the
// window closes. It talks to the user only through the message service and knows nothing of the
// window: what the view does around the document it is told by the signals.
class KontrolerProjektu : public QObject {
    Q_OBJECT
public:
    KontrolerProjektu(Konfiguracja &konfiguracja, Dokument &dokument, TDM &dm,
                      QObject *parent = nullptr);

    // True when the caller may go on: nothing to save, "Nie", or "Tak" and the save succeeded.
    bool PytajOZapis();

    // The commands of the menu and the tool bar; each ends with polecenieZakonczone.
    void Nowy();   // the question, then a new document
    void Otworz(); // the question, the file dialog, the file read
    bool Zapisz(); // in place; a new document, or one whose file has gone, through Save As
    bool ZapiszJako();

    // The project file into the document, and the document into it, with their reports and the
    // recent list; true when the document now holds the file, or was written. Each runs the
    // event loop without user input meanwhile: the file is read, and its picture decoded, on a
    // thread of their own and only handed over to the document here. A read asked for during a
    // read is refused; a close during a read is let through at once and the read dropped.
    bool WczytajProjekt(const QString &sciezka);
    bool ZapiszProjekt(const QString &sciezka);
    // A new document from the configuration's defaults, without asking.
    void NowyProjekt();

    // An entry of the recent list: opened after the question; one that has gone is dropped from
    // the list with a word.
    void OtworzOstatni(const QString &plik);
    // The command-line paths that name files, opened in turn; a new document when none did.
    void OtworzZParametrow(const QStringList &argumenty);
    // Project files handed over by a second copy: opened after the question; during a save or a
    // read, once it is over (unless the window was let close meanwhile).
    void OtworzPrzekazane(const QStringList &pliki);

    // The window's close: true when it may close now, after the question. During a save it may
    // not, but the request is kept: zamknijOkno follows once the save is over. During a read it
    // may, without the question, which came before the read; the read is then dropped. Once the
    // window was let close, nothing more is read.
    bool ZamknieciePozwolone();
    // A save is writing its file, or a read reading one; the event loop runs meanwhile.
    bool ZapisWToku() const { return m_zapisWToku; }
    bool OdczytWToku() const { return m_odczytWToku; }

    // The recent projects, newest first, as the menu lists them.
    QStringList Ostatnie() const;
    // The menu text of the recent entry at `indeks` (from 0): "&1 name", an "&" of the name
    // doubled so that it shows.
    static QString NapisOstatniego(int indeks, const QString &plik);

signals:
    // Around a new document and around a file read, so that the view can hide its area meanwhile
    // instead of flickering through every change of the document. The busy cursor is on between
    // them.
    void wczytywanieRozpoczete();
    void wczytywanieZakonczone();
    // A new document (after wczytywanieZakonczone), or a project was read (before it; not sent
    // when the read failed): the view shows the document's coordinates and address. `naMapie`
    // when it should take its live map to that address: a new document, or a project saved at
    // the live map.
    void dokumentOtwarty(bool naMapie);
    // A command is over: the caption and the actions follow the document.
    void polecenieZakonczone();
    // A close asked for during a save is due now: sent from the event loop once the save is over.
    void zamknijOkno();

private:
    Konfiguracja &m_konfiguracja;
    Dokument &m_dokument;
    TDM &m_dm;
    // What came during a read or a save, carried out from the event loop.
    void poZajeciu();
    bool m_zapisWToku = false;
    bool m_odczytWToku = false;
    bool m_zamknijPoZapisie = false;    // a close asked for during a save
    bool m_zamknieciePozwolone = false; // the window was let close: nothing more is opened
    QStringList m_przekazanePoZapisie; // files from a second copy that came during a save or a read
};
