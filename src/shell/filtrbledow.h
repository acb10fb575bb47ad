#pragma once

#include <QByteArrayView>
#include <cstdio>
#include <functional>

// Holds what is written to standard error while it lives, then passes on only the lines that
// `przepusc` accepts. Libraries that print their own failures straight to the stream (libpng,
// the .xlsx writer) would otherwise put their lines before the program's message, which already
// names the file and the reason.
class FiltrBledow {
public:
    explicit FiltrBledow(std::function<bool(QByteArrayView linia)> przepusc);
    ~FiltrBledow();
    FiltrBledow(const FiltrBledow &) = delete;
    FiltrBledow &operator=(const FiltrBledow &) = delete;

private:
    void przywroc();

    std::function<bool(QByteArrayView)> m_przepusc;
    std::FILE *m_plik = nullptr;
    int m_stary = -1;
};
