/*
 * Redirects standard error at descriptor level into a temporary file, which also catches output
 * from C libraries, and replays the accepted lines on destruction. If the redirection fails,
 * output simply flows on unfiltered.
 */
#include "filtrbledow.h"

#include <unistd.h>

FiltrBledow::FiltrBledow(std::function<bool(QByteArrayView)> przepusc)
    : m_przepusc(std::move(przepusc)) {
    std::fflush(stderr);
    m_plik = std::tmpfile();
    if (m_plik)
        m_stary = ::dup(STDERR_FILENO);
    if (m_stary < 0 || ::dup2(::fileno(m_plik), STDERR_FILENO) < 0)
        przywroc();
}

FiltrBledow::~FiltrBledow() {
    if (m_stary < 0) {
        if (m_plik)
            std::fclose(m_plik);
        return;
    }
    // Text still buffered must reach the temporary file before the descriptor is switched back.
    std::fflush(stderr);
    przywroc();
    std::rewind(m_plik);
    char linia[4096];
    bool poczatek = true; // at the start of a line
    bool pomijaj = false;
    while (std::fgets(linia, sizeof linia, m_plik)) {
        // A line over 4095 bytes arrives in pieces; the verdict on its first piece holds for the
        // rest.
        if (poczatek)
            pomijaj = !m_przepusc(QByteArrayView(linia));
        if (!pomijaj)
            std::fputs(linia, stderr);
        poczatek = QByteArrayView(linia).endsWith('\n');
    }
    std::fflush(stderr);
    std::fclose(m_plik);
}

void FiltrBledow::przywroc() {
    if (m_stary >= 0) {
        ::dup2(m_stary, STDERR_FILENO);
        ::close(m_stary);
    }
    m_stary = -1;
}
