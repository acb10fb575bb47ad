#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A file replaced in one step. The content goes into an unnamed file in the target's folder;
// only when every write, the sync and the close have succeeded does it take the target's name, so
// a failure at any point (a full disk, a size limit, a killed program) leaves the old file exactly
// as it was and no temporary file behind. (The unnamed file is given a hidden name of its own for
// the moment of the rename; one that a kill in that moment leaves is removed by a later save of
// the same file once it is an hour old.) The new file keeps the replaced file's mode (a new one
// follows the umask). A read-only target, a folder, and a symbolic link planted by another user in
// a folder everyone may write to (as /tmp) are refused before anything is written.
class ZapisAtomowy : public QIODevice {
public:
    explicit ZapisAtomowy(const QString &cel);
    ~ZapisAtomowy() override; // discards whatever was not committed

    // Checks the target and opens the unnamed file for writing. False with `powod()` set.
    bool otworz();
    // Writes what is buffered, syncs, closes and puts the file in place of the target. False with
    // `powod()` set, and the old file untouched.
    bool zatwierdz();
    // Drops the new content; the target stays as it was.
    void porzuc();

    // Why the save failed, in Polish ("brak miejsca na dysku"); empty while nothing failed.
    QString powod() const { return m_powod; }
    // The file that is replaced: the target, or where its symbolic links lead.
    QString celRzeczywisty() const { return m_cel; }
    // A path under which a library that opens files by name writes into the unnamed file; the
    // library must open it for writing and close it before `zatwierdz`.
    QString sciezkaDlaBiblioteki() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *dane, qint64 ile) override;

private:
    bool sprawdzCel();
    bool otworzTymczasowy();
    bool wypisz(const char *dane, qint64 ile);
    bool oprozniej();
    bool niepowodzenie(const QString &powod);
    bool niepowodzenieErrno(int kod);

    QString m_cel;            // absolute, symbolic links resolved
    QString m_nazwaWFolderze; // the temporary name once the unnamed file has been given one
    int m_fd = -1;
    bool m_nienazwany = false;
    bool m_istnial = false;
    unsigned m_tryb = 0; // the replaced file's permission bits
    QByteArray m_bufor;
    QString m_powod;
};

// The Polish reason for a failed write or open with this errno value.
QString PowodBleduZapisu(int kodErrno);

// The whole content into the file in one step. Empty on success, else the reason (see above).
QString ZapiszAtomowo(const QString &cel, QByteArrayView dane);
