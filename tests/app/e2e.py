"""The whole program as a user meets it, on a real X server with real input events.

Starts the built program with a fresh settings folder and a local map page as its URL template,
finds the widgets through the desktop's accessibility bus (AT-SPI, as screen readers do) and
drives them with XTest mouse and key events (xdotool): reference point, lock, crop, the point
info balloon of a click on the sheet, computed points in the points window, a manual point from
the sheet's pop-up menu, that menu from the keyboard, the sheet view's zoom keys, save, close;
then starts it again with the project on the command line, saves the picture, exports the
workbook and closes. A third run makes the sheet from a map tile service on 127.0.0.1 served by
this script, crops it, adds points and saves a second project. Each of these runs ends by Ctrl+Q
("Zakończ"); a fourth opens the second project and is closed as a window manager closes it
(WM_DELETE_WINDOW to its main window). The files it made are checked with the program's batch
commands and LibreOffice; a screenshot of every step is kept in OUTPUT_DIR.

Usage: e2e.py PROGRAM SOURCE_DIR OUTPUT_DIR
"""
import http.server
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

import pyatspi
from Xlib import X, display, protocol

PROGRAM, ZRODLA, WYNIKI = sys.argv[1], sys.argv[2], sys.argv[3]
shutil.rmtree(WYNIKI, ignore_errors=True)
os.makedirs(WYNIKI)
DOM = tempfile.mkdtemp(prefix="orvello-e2e-")
PROJEKT = os.path.join(DOM, "Stacja.velm")
OBRAZ = os.path.join(DOM, "arkusz.jpg")
RAPORT = os.path.join(DOM, "raport.xls")
krok_nr = 0


def zrzut(nazwa):
    global krok_nr
    krok_nr += 1
    subprocess.run(["import", "-window", "root",
                    os.path.join(WYNIKI, f"{krok_nr:02d}-{nazwa}.png")], check=True)


def piksele_ekranu(punkty):
    """The colours the screen shows at (x, y) points, as ImageMagick reads the root window."""
    kolory = []
    for x, y in punkty:
        tekst = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8",
                                "txt:-"], capture_output=True, text=True, check=True).stdout
        kolory.append(re.search(r"#[0-9A-Fa-f]{6}", tekst).group(0))
    return kolory


def blad(tekst):
    zrzut("blad")
    raise SystemExit("E2E: " + tekst)


def czekaj(warunek, co, t=30):
    koniec = time.time() + t
    while time.time() < koniec:
        try:
            w = warunek()
        except Exception:
            w = None
        if w:
            return w
        time.sleep(0.2)
    blad("timed out waiting for " + co)


def znajdz_gdzie(korzen, warunek):
    """The first accessible below `korzen` that meets `warunek`, depth first."""
    stos = [korzen]
    while stos:
        a = stos.pop()
        try:
            if warunek(a):
                return a
            stos.extend(a.getChildAtIndex(i) for i in reversed(range(a.childCount)))
        except Exception:
            pass
    return None


def znajdz(korzen, rola, nazwa=None, widoczny=True):
    """The first accessible below `korzen` with this role (and name), depth first."""
    return znajdz_gdzie(korzen, lambda a: a.getRoleName() == rola and (
        nazwa is None or a.name == nazwa) and (
        not widoczny or a.getState().contains(pyatspi.STATE_SHOWING)))


def znajdz_tekst(korzen, poczatek):
    """The first showing accessible below `korzen` whose name starts with `poczatek`."""
    return znajdz_gdzie(korzen, lambda a: (a.name or "").startswith(poczatek) and
                        a.getState().contains(pyatspi.STATE_SHOWING))


def aktywny(a):
    return a is not None and a.getState().contains(pyatspi.STATE_SENSITIVE)


def srodek(a):
    e = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


def mysz(x, y, przycisk=1, razy=1):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "sleep", "0.15", "click",
                    "--repeat", str(razy), "--delay", "80", str(przycisk)], check=True)


def klik(a, przycisk=1, razy=1):
    mysz(*srodek(a), przycisk, razy)


def klawisz(*k):
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(k), check=True)


def pisz(t):
    subprocess.run(["xdotool", "type", "--delay", "40", t], check=True)


def aplikacja():
    def szukaj():
        pulpit = pyatspi.Registry.getDesktop(0)
        for i in range(pulpit.childCount):
            a = pulpit.getChildAtIndex(i)
            if a is not None and a.name == "Orvello":
                return a
    return czekaj(szukaj, "the program on the accessibility bus")


def okno_glowne(app):
    return czekaj(lambda: next(
        (f for f in (app.getChildAtIndex(i) for i in range(app.childCount))
         if f.getRoleName() == "frame" and "Orvello" in f.name), None), "the main window")


def przycisk(app, nazwa, t=30):
    return czekaj(lambda: (lambda b: b if aktywny(b) else None)(
        znajdz(app, "push button", nazwa) or znajdz(app, "check box", nazwa)),
        f"'{nazwa}' to be enabled", t)


def dialog(app, nazwa=None, t=15):
    return czekaj(lambda: znajdz(app, "dialog", nazwa) or (
        znajdz(app, "file chooser", None)), f"dialog {nazwa or ''}", t)


def okno_x(d, pid):
    """The program's main window on the X server: a viewable window of its process titled in the
    main window's way. Its tool tips, balloon and pop-ups are titled "Orvello" too."""
    nazwa, utf8 = d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING")
    proces = d.intern_atom("_NET_WM_PID")
    stos = [d.screen().root]
    while stos:
        w = stos.pop()
        try:
            p = w.get_full_property(proces, X.AnyPropertyType)
            n = w.get_full_property(nazwa, utf8)
            a = w.get_attributes()
            if p and p.value[0] == pid and n and "  -  Orvello  [" in n.value.decode("utf-8") \
                    and not a.override_redirect and a.map_state == X.IsViewable:
                return w
            stos.extend(w.query_tree().children)
        except Exception:
            pass  # gone meanwhile
    return None


def menu_x(d, pid):
    """The top left corner of the program's pop-up window (a menu, with the balloon hidden) while
    it is mapped on the X server, else None. A pop-up menu is an override-redirect window of its
    own at the root, not reached through the accessibility bus."""
    proces = d.intern_atom("_NET_WM_PID")
    for w in d.screen().root.query_tree().children:
        try:
            p = w.get_full_property(proces, X.AnyPropertyType)
            a = w.get_attributes()
            if p and p.value[0] == pid and a.override_redirect and a.map_state == X.IsViewable:
                g = w.get_geometry()
                return g.x, g.y
        except Exception:
            pass  # gone meanwhile
    return None


def zamknij_okno(program, t=30):
    """Closes the main window as a window manager's close button does (WM_DELETE_WINDOW), sending
    again every 2 s until the window unmaps, for at most `t` s; then waits for the program."""
    d = display.Display()
    okno = czekaj(lambda: okno_x(d, program.pid), "the main window on the X server", t=10)
    protokoly = d.intern_atom("WM_PROTOCOLS")
    usun = d.intern_atom("WM_DELETE_WINDOW")

    def zamapowane():
        try:
            return okno.get_attributes().map_state != X.IsUnmapped
        except Exception:
            return False  # destroyed
    poczatek = time.monotonic()
    wyslane = 0
    while zamapowane() and program.poll() is None:
        if time.monotonic() - poczatek > t:
            program.kill()
            blad(f"the main window stayed open {t} s after {wyslane} WM_DELETE_WINDOW messages")
        okno.send_event(protocol.event.ClientMessage(window=okno, client_type=protokoly,
                                                     data=(32, [usun, X.CurrentTime, 0, 0, 0])))
        # A round trip, not only a flush: the X server closes a client that hung up without
        # reading what is still in its socket, and a request sent just before close() is lost.
        d.sync()
        wyslane += 1
        ponownie = time.monotonic() + 2
        while zamapowane() and program.poll() is None and time.monotonic() < ponownie:
            time.sleep(0.05)
    d.close()
    print(f"WM_DELETE_WINDOW sent {wyslane} time(s)")
    skonczyl(program, poczatek, "the first WM_DELETE_WINDOW")


def zakoncz(app, program):
    """Ends the program as its user does: Ctrl+Q, the shortcut of Plik > Zakończ."""
    okno = okno_glowne(app)
    # Without a window manager no window has the keyboard once a dialog has gone: a click on the
    # status bar gives it to the main window.
    klik(czekaj(lambda: znajdz(okno, "status bar"), "the status bar", t=5))
    czekaj(lambda: okno.getState().contains(pyatspi.STATE_ACTIVE), "the main window to be active",
           t=10)
    poczatek = time.monotonic()
    klawisz("ctrl+q")
    skonczyl(program, poczatek, "Ctrl+Q")


def wybierz_plik(app, sciezka):
    """Types the path into the program's file dialog and accepts it."""
    czekaj(lambda: znajdz(app, "file chooser") or znajdz(app, "dialog"), "the file dialog")
    time.sleep(1)
    klawisz("ctrl+a")
    pisz(sciezka)
    time.sleep(0.3)
    zrzut("okno-pliku")
    klawisz("Return")


def uruchom(*argumenty):
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(DOM, "config"),
               XDG_CACHE_HOME=os.path.join(DOM, "cache"),
               XDG_RUNTIME_DIR=os.path.join(DOM, "run"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu")
    env.pop("QT_QPA_PLATFORM", None)
    return subprocess.Popen([PROGRAM, *argumenty], env=env, stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(WYNIKI, "program.log"), "a"))


def skonczyl(proces, od, po_czym, t=60):
    """Waits at most `t` s for the program to end; prints how long it took since `od`."""
    try:
        kod = proces.wait(max(0, od + t - time.monotonic()))
    except subprocess.TimeoutExpired:
        proces.kill()
        proces.wait()
        blad(f"the program did not end within {t} s of {po_czym}")
    print(f"the program ended {time.monotonic() - od:.1f} s after {po_czym}, exit code {kod}")
    if kod != 0:
        blad(f"the program ended with exit code {kod}")
    return kod


def wpisz_punkty(app, przycisk_punktow, pary, krok):
    """Computed points (azimuth, distance) typed into the points window's grid; then Esc."""
    klik(przycisk_punktow)
    okno_punktow = dialog(app)
    time.sleep(1.5)
    tabela = znajdz(okno_punktow, "table")
    # Without a window manager a new window takes the keyboard once it is clicked.
    klik(znajdz(okno_punktow, "label", "Liczba punktów:"))

    def wpisz(wiersz, kolumna, tekst):
        klik(tabela.queryTable().getAccessibleAt(wiersz, kolumna), razy=2)
        time.sleep(0.4)
        klawisz("ctrl+a")
        pisz(tekst)
        klawisz("Return")
        time.sleep(0.4)

    # "Dodaj" adds a computed row; only such rows take a typed azimuth and distance.
    for azymut, dystans in pary:
        klik(znajdz(okno_punktow, "push button", "Dodaj"))
        time.sleep(0.6)
        w = tabela.queryTable().nRows - 1
        wpisz(w, 1, azymut)
        wpisz(w, 2, dystans)
    czekaj(lambda: znajdz(okno_punktow, "label", str(len(pary))), f"{len(pary)} points counted")
    zrzut(krok)
    klawisz("Escape")
    czekaj(lambda: znajdz(app, "dialog") is None, "the points window to close")


def zapisz_i_zamknij(app, program, sciezka, nazwa, krok):
    """Saves a new project as `sciezka` (the title then shows `nazwa`), closes the program."""
    klik(przycisk(app, "Zapisz"))
    wybierz_plik(app, sciezka)
    czekaj(lambda: os.path.exists(sciezka), "the project file")
    czekaj(lambda: nazwa in okno_glowne(app).name and not okno_glowne(app).name.startswith("*"),
           "the title to show the saved project")
    zrzut(krok)
    zakoncz(app, program)


# A fresh settings folder: the local map page as the template of new projects, and a crop frame
# that leaves a sheet of a good size.
os.makedirs(os.path.join(DOM, "run"), mode=0o700)
os.makedirs(os.path.join(DOM, "config", "Quarnel", "Orvello"))
strona = "file://" + os.path.join(ZRODLA, "tests", "data", "strony", "mapa_e2e.html")
with open(os.path.join(DOM, "config", "Quarnel", "Orvello", "Orvello.ini"), "wb") as f:
    f.write(("[Opcje]\r\nDefMapaURL=" + strona +
             "?lat=<latitude>&lon=<longitude>&z=<zoom>\r\n"
             "[Ramka]\r\nMarginesy=150;60;150;60\r\n").encode("cp1250"))

# --- First run: from the live map to a saved project -------------------------------------------
program = uruchom()
app = aplikacja()
okno = okno_glowne(app)
ref = przycisk(app, "Punkt Referencyjny")
time.sleep(1.5)
zrzut("start")
# The page rewrites its address at start: the lock waits for a reference point.
if aktywny(znajdz(app, "check box", "Zablokuj")):
    blad("the lock was possible before the address matched the coordinates")
klik(ref)
time.sleep(0.7)
pisz("52"); klawisz("Tab"); pisz("10"); klawisz("Tab"); pisz("30.00"); klawisz("Tab")
pisz("21"); klawisz("Tab"); pisz("0"); klawisz("Tab"); pisz("15.50"); klawisz("Tab")
pisz("18")
zrzut("punkt-referencyjny")
klawisz("Return")
zablokuj = przycisk(app, "Zablokuj")
time.sleep(1)
zrzut("mapa-na-punkcie")
klik(zablokuj)
przytnij = przycisk(app, "Przytnij wg ramki")
time.sleep(0.5)
zrzut("zablokowana")
klik(przytnij)
punkty_em = przycisk(app, "Punkty EM")
time.sleep(0.5)
zrzut("arkusz")
# The crop button went with the frame: the keyboard focus is on the sheet area (the page of the
# central stack), not on the next control along the tab chain.
czekaj(lambda: znajdz_gdzie(okno, lambda a: a.getRoleName() == "filler" and
                            a.parent.getRoleName() == "layered pane" and
                            a.getState().contains(pyatspi.STATE_FOCUSED) and
                            a.getState().contains(pyatspi.STATE_SHOWING)),
       "the keyboard focus on the sheet after the crop", t=5)

# A left click on the sheet shows the spot's data in a balloon, which stays while the pointer
# rests on the sheet; Esc hides it.
e = znajdz(okno, "layered pane").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
klik_x, klik_y = e.x + e.width * 35 // 100, e.y + e.height * 60 // 100
mysz(klik_x, klik_y)
czekaj(lambda: znajdz_tekst(app, "Azymut:"), "the point info balloon", t=5)
# Beside the pointer, as a tool tip: the spot clicked stays in view.
b = znajdz_tekst(app, "Azymut:").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
if b.x <= klik_x < b.x + b.width and b.y <= klik_y < b.y + b.height:
    blad(f"the balloon {b.x},{b.y} {b.width}x{b.height} lies under the pointer {klik_x},{klik_y}")
time.sleep(1)
subprocess.run(["xdotool", "mousemove_relative", "--", "4", "-3"], check=True)
time.sleep(0.8)
zrzut("dymek")
dymek = znajdz_tekst(app, "Azymut:")
if dymek is None:
    blad("the point info balloon went while the pointer stayed on the sheet")
if "Dystans:" not in dymek.name:
    blad("the balloon lacks the distance: " + dymek.name)
klawisz("Escape")
czekaj(lambda: znajdz_tekst(app, "Azymut:") is None, "Esc to hide the balloon", t=5)

# Three computed points typed into the points window's grid. The window covers the sheet, which
# shows again once it closes: spots up and to the left, where none of the new rays goes.
e = znajdz(okno, "layered pane").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
plamki = [(e.x + e.width * px // 100, e.y + e.height * py // 100)
          for px, py in ((20, 20), (30, 15), (12, 35))]
przed = piksele_ekranu(plamki)
wpisz_punkty(app, punkty_em, (("45", "40"), ("135", "60"), ("270", "50")), "punkty")
time.sleep(0.8)
po = piksele_ekranu(plamki)
if po != przed:
    zrzut("arkusz-po-oknie-punktow")
    blad(f"the sheet was not painted again where the points window had been: {po}, before {przed}")

# A measured value on the tab of results, typed with a decimal comma: the grid keeps it with a
# point and the first value brings no frequency here (none in the settings).
klik(punkty_em)
okno_punktow = dialog(app)
time.sleep(1.0)
klik(znajdz(okno_punktow, "label", "Liczba punktów:"))
klik(znajdz(okno_punktow, "page tab", "Wyniki pomiarów"))
time.sleep(0.6)
czekaj(lambda: znajdz(okno_punktow, "table") is not None, "the grid of results")
siatka_wynikow = znajdz(okno_punktow, "table").queryTable()
naglowki = [siatka_wynikow.getColumnDescription(k) for k in range(siatka_wynikow.nColumns)]
if "E [V/m]" not in naglowki:
    blad("the tab of results has no column E [V/m]: " + str(naglowki))
kolumna_e = naglowki.index("E [V/m]")
klik(siatka_wynikow.getAccessibleAt(0, kolumna_e), razy=2)
time.sleep(0.4)
klawisz("ctrl+a")
pisz("3,20")
klawisz("Return")
czekaj(lambda: siatka_wynikow.getAccessibleAt(0, kolumna_e).name == "3.20", "the value in the grid")
zrzut("wyniki-pomiarow")
klawisz("Escape")
czekaj(lambda: znajdz(app, "dialog") is None, "the points window to close")

# A manual point: right click on the sheet, "Dodaj punkt ręczny", a description, OK.
# Up and to the right of the reference point, inside the sheet.
e = znajdz(okno, "layered pane").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
mysz(e.x + e.width * 68 // 100, e.y + e.height * 28 // 100, przycisk=3)
time.sleep(0.8)
zrzut("menu-arkusza")
klawisz("Down", "Return")
reczny = dialog(app, "Punkt ręczny")
time.sleep(0.8)
pola = [a for a in (reczny.getChildAtIndex(i) for i in range(reczny.childCount))
        if a.getRoleName() == "text"]
klik(pola[-1])  # "Opis:"
pisz("Slup przy drodze")
zrzut("punkt-reczny")
# Enter on the focused button presses it: Tab along to OK, then Return.
ok = znajdz(reczny, "push button", "OK")
for _ in range(8):
    if ok.getState().contains(pyatspi.STATE_FOCUSED):
        break
    klawisz("Tab")
    time.sleep(0.2)
if not ok.getState().contains(pyatspi.STATE_FOCUSED):
    blad("Tab never reached the OK button of the manual point dialog")
klawisz("Return")
czekaj(lambda: znajdz(app, "dialog", "Punkt ręczny") is None, "the manual point dialog to close")
time.sleep(0.8)
zrzut("arkusz-z-punktami")

# Undo and redo from the main window's keyboard ("Edycja"): the manual point leaves the sheet and
# comes back.
mx, my = e.x + e.width * 68 // 100, e.y + e.height * 28 // 100
plamki_punktu = [(mx + dx, my + dy) for dx in (-4, 0, 4) for dy in (-4, 0, 4)]
z_punktem = piksele_ekranu(plamki_punktu)
# Without a window manager nothing gives the window back its activation when the dialog closes;
# a click on the status bar does, as the user's click would.
klik(czekaj(lambda: znajdz(okno, "status bar"), "the status bar", t=5))
czekaj(lambda: okno.getState().contains(pyatspi.STATE_ACTIVE), "the main window to be active",
       t=10)
klawisz("ctrl+z")
czekaj(lambda: piksele_ekranu(plamki_punktu) != z_punktem,
       "Ctrl+Z to take the manual point off the sheet", t=10)
zrzut("cofniety-punkt")
klawisz("ctrl+y")
czekaj(lambda: piksele_ekranu(plamki_punktu) == z_punktem,
       "Ctrl+Y to bring the manual point back", t=10)

# The sheet's menu from the keyboard: the sheet has the focus; Shift+F10 and the Menu key open the
# menu at the pointer's last spot on the sheet, Escape closes it.
klik(czekaj(lambda: znajdz(okno, "status bar"), "the status bar", t=5))
czekaj(lambda: okno.getState().contains(pyatspi.STATE_ACTIVE), "the main window to be active",
       t=10)
czekaj(lambda: znajdz_gdzie(okno, lambda a: a.getRoleName() == "filler" and
                            a.parent.getRoleName() == "layered pane" and
                            a.getState().contains(pyatspi.STATE_FOCUSED)),
       "the keyboard focus on the sheet", t=5)
mx, my = e.x + e.width * 40 // 100, e.y + e.height * 65 // 100
subprocess.run(["xdotool", "mousemove", str(mx), str(my)], check=True)
time.sleep(0.5)
ekran_x = display.Display()
for klawisze in ("shift+F10", "Menu"):
    klawisz(klawisze)
    m = czekaj(lambda: menu_x(ekran_x, program.pid), f"{klawisze} to open the sheet's menu", t=5)
    if abs(m[0] - mx) > 3 or abs(m[1] - my) > 3:
        blad(f"{klawisze} opened the menu at {m[0]},{m[1]}, not at the spot {mx},{my}")
    zrzut("menu-z-klawiatury")
    klawisz("Escape")
    czekaj(lambda: menu_x(ekran_x, program.pid) is None,
           f"Escape to close the menu of {klawisze}", t=5)
ekran_x.close()



# The view's zoom from the keyboard: Ctrl+- shows the sheet at 67 %, Ctrl++ back at 100 %.
def szerokosc_arkusza():
    return znajdz(okno, "filler", "Arkusz").queryComponent().getExtents(
        pyatspi.DESKTOP_COORDS).width


pelna = szerokosc_arkusza()
klawisz("ctrl+minus")
czekaj(lambda: abs(szerokosc_arkusza() - round(pelna * 0.67)) <= 1,
       f"Ctrl+- to show the sheet {pelna} pixels wide at 67 %", t=5)
zrzut("arkusz-67")
klawisz("ctrl+plus")
czekaj(lambda: szerokosc_arkusza() == pelna, "Ctrl++ to show the sheet at 100 % again", t=5)

# Save: a new project asks for its file.
zapisz_i_zamknij(app, program, PROJEKT, "Stacja", "zapisany")

# --- Second run: the project from the command line ---------------------------------------------
program = uruchom(PROJEKT)
app = aplikacja()
czekaj(lambda: "Stacja" in okno_glowne(app).name, "the project to open")
jpg = przycisk(app, "Zapisz do JPG")
time.sleep(1.5)
zrzut("otwarty-ponownie")
klik(jpg)
wybierz_plik(app, OBRAZ)
czekaj(lambda: os.path.exists(OBRAZ) and os.path.getsize(OBRAZ) > 0, "the picture file")

klik(przycisk(app, "Punkty EM"))
okno_punktow = dialog(app)
czekaj(lambda: znajdz(okno_punktow, "label", "4"), "the four points of the project")
time.sleep(0.5)
zrzut("punkty-po-otwarciu")
klik(przycisk(okno_punktow, "Eksport"))
eksport = dialog(app, "Eksport do XLS")
time.sleep(1)
otworz = znajdz(eksport, "check box", "Otwórz po eksporcie")
if otworz.getState().contains(pyatspi.STATE_CHECKED):
    klik(otworz)  # no spreadsheet program on this machine to open it with
zrzut("eksport")
klik(znajdz(eksport, "push button", "Zapisz"))
wybierz_plik(app, RAPORT)
czekaj(lambda: os.path.exists(RAPORT), "the workbook")
czekaj(lambda: znajdz(app, "dialog", "Eksport do XLS") is None, "the export window to close")
klik(znajdz(okno_punktow, "label", "Liczba punktów:"))
klawisz("Escape")
czekaj(lambda: znajdz(app, "dialog") is None, "the points window to close")
zrzut("koniec")
zakoncz(app, program)

# --- The files --------------------------------------------------------------------------------
wsadowe = dict(os.environ, XDG_CONFIG_HOME=os.path.join(DOM, "config"))
wsadowe.pop("DISPLAY", None)
punkty = subprocess.run([PROGRAM, "--points", PROJEKT], env=wsadowe, capture_output=True,
                        text=True, check=True).stdout.splitlines()
print("\n".join(punkty))
if len(punkty) != 5:
    blad(f"the project holds {len(punkty) - 1} points, not 4")
azymuty = sorted(int(w.split("\t")[1]) for w in punkty[1:])
if [a for a in azymuty if a in (45, 135, 270)] != [45, 135, 270]:
    blad("the computed points did not come back: " + str(azymuty))
if not any(w.endswith("\tRęczny\tSlup przy drodze") for w in punkty):
    blad("the manual point with its description did not come back")
with open(PROJEKT, "rb") as f:
    projekt = f.read().decode("cp1250")
if "[Pomiary]" not in projekt or not re.search(r"P\d+=45;40;3\.20;;;;;0;;", projekt):
    blad("the measured value is not in the project's [Pomiary]: " +
         projekt[projekt.find("[Pomiary]"):][:200])
png = os.path.join(DOM, "render.png")
subprocess.run([PROGRAM, "--render", PROJEKT, png], env=wsadowe, check=True)
rozmiar = lambda p: subprocess.run(["identify", "-format", "%wx%h", p], capture_output=True,
                                   text=True, check=True).stdout
if rozmiar(OBRAZ) != rozmiar(png):
    blad(f"the saved picture is {rozmiar(OBRAZ)}, the sheet {rozmiar(png)}")
szer, wys = (int(v) for v in rozmiar(png).split("x"))
if szer < 600 or wys < 300:
    blad("the sheet is smaller than the crop frame: " + rozmiar(png))
profil = tempfile.mkdtemp(prefix="lo-")
subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{profil}",
                "--infilter=MS Excel 97", "--convert-to",
                "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", DOM, RAPORT],
               capture_output=True, timeout=180)
csv = os.path.join(DOM, "raport.csv")
if not os.path.exists(csv):
    blad("LibreOffice could not open the workbook")
tekst = open(csv, encoding="utf-8").read()
if "Slup przy drodze" not in tekst or "natężenia" not in tekst:
    blad("the workbook lacks the template or the points")

# --- Third run: a sheet from a local tile server -----------------------------------------------
# The service's tiles say where they belong: red and green are the pixel's column and row in the
# tile, blue the tile's column and row mod 8 and the zoom mod 4. A sheet made of them can be
# checked pixel by pixel against the world pixel it must show.
KAFLE = os.path.join(DOM, "Kafle.velm")
ZOOM = 17
N_ST, E_ST = (50, 3, 41.0), (19, 56, 18.0)  # the reference point, as typed
ARKUSZ = (900, 700)
MARGINESY = (150, 60, 150, 60)  # left, top, right, bottom of the crop frame
ODPOWIEDZ_OD_RAZU = 3  # tiles answered before the test has seen the progress window


def kolor_kafla(z, x, y, u, v):
    return u & 255, v & 255, ((x & 7) << 5) | ((y & 7) << 2) | (z & 3)


def png_kafla(z, x, y):
    niebieski = kolor_kafla(z, x, y, 0, 0)[2]
    surowe = bytearray()
    for v in range(256):
        wiersz = bytearray(3 * 256)
        wiersz[0::3] = bytes(range(256))
        wiersz[1::3] = bytes([v]) * 256
        wiersz[2::3] = bytes([niebieski]) * 256
        surowe += b"\0" + wiersz

    def kawalek(typ, dane):
        return (struct.pack(">I", len(dane)) + typ + dane +
                struct.pack(">I", zlib.crc32(typ + dane)))
    return (b"\x89PNG\r\n\x1a\n" +
            kawalek(b"IHDR", struct.pack(">IIBBBBB", 256, 256, 8, 2, 0, 0, 0)) +
            kawalek(b"IDAT", zlib.compress(bytes(surowe))) + kawalek(b"IEND", b""))


zapytania = []  # (path, User-Agent) in the order they came
zamek = threading.Lock()
pusc = threading.Event()  # the held tiles may go


class SerwerKafli(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with zamek:
            zapytania.append((self.path, self.headers.get("User-Agent", "")))
            kolejne = len(zapytania)
        m = re.fullmatch(r"/(\d+)/(\d+)/(\d+)\.png", self.path)
        if not m:
            self.send_error(404)
            return
        # The rest waits until the test has seen the progress window, so that it is there to see.
        if kolejne > ODPOWIEDZ_OD_RAZU:
            pusc.wait(60)
        dane = png_kafla(*(int(g) for g in m.groups()))
        self.send_response(200)
        self.send_header("Content-Type", "image/png")
        self.send_header("Content-Length", str(len(dane)))
        self.end_headers()
        self.wfile.write(dane)

    def log_message(self, *argumenty):
        pass


serwer = http.server.ThreadingHTTPServer(("127.0.0.1", 0), SerwerKafli)
serwer.daemon_threads = True
threading.Thread(target=serwer.serve_forever, daemon=True).start()
port = serwer.server_address[1]
WZOR = f"http://127.0.0.1:{port}/{{z}}/{{x}}/{{y}}.png"

# The tiles the sheet needs: its centre pixel on the reference point, no resampling.
fi = N_ST[0] + N_ST[1] / 60 + N_ST[2] / 3600
la = E_ST[0] + E_ST[1] / 60 + E_ST[2] / 3600
swiat = 256 * 2 ** ZOOM
swiat_x = swiat * (la + 180) / 360
swiat_y = swiat * (0.5 - math.log(math.tan(math.pi / 4 + math.radians(fi) / 2)) / (2 * math.pi))
x0 = math.floor(swiat_x + 1e-6) - ARKUSZ[0] // 2
y0 = math.floor(swiat_y + 1e-6) - ARKUSZ[1] // 2
potrzebne = {f"/{ZOOM}/{x}/{y}.png"
             for y in range(y0 // 256, (y0 + ARKUSZ[1] - 1) // 256 + 1)
             for x in range(x0 // 256, (x0 + ARKUSZ[0] - 1) // 256 + 1)}

# The settings as before, with two services: the first has no tiles, so the pick must count.
with open(os.path.join(DOM, "config", "Quarnel", "Orvello", "Orvello.ini"), "wb") as f:
    f.write(("[Opcje]\r\nDefMapaURL=" + strona +
             "?lat=<latitude>&lon=<longitude>&z=<zoom>\r\n"
             "[Ramka]\r\nMarginesy=" + ";".join(map(str, MARGINESY)) + "\r\n"
             "[UslugiMapowe]\r\n"
             "Nazwa1=Pusty serwer\r\nRodzaj1=XYZ\r\nKafel1=256\r\n"
             f"Wzor1=http://127.0.0.1:{port}/brak/{{z}}/{{x}}/{{y}}.png\r\nAtrybucja1=\r\n"
             "Nazwa2=Serwer testowy\r\nRodzaj2=XYZ\r\nKafel2=256\r\n"
             f"Wzor2={WZOR}\r\nAtrybucja2=Kafle testowe\r\n").encode("cp1250"))


def komunikat_bledu(app):
    """The text of a message box the program shows, if any."""
    okno = znajdz(app, "alert")
    if okno is None:
        return None
    teksty = []
    stos = [okno]
    while stos:
        a = stos.pop()
        if a.getRoleName() == "label" and a.name:
            teksty.append(a.name)
        stos.extend(a.getChildAtIndex(i) for i in range(a.childCount))
    return " | ".join(teksty) or okno.name or "(a message box without text)"


def bez_bledu(app, warunek):
    """`warunek`, failing at once when the program shows a message box instead."""
    def sprawdz():
        k = komunikat_bledu(app)
        if k:
            blad("the program showed a message: " + k)
        return warunek()
    return sprawdz


def wartosc(a):
    return a.queryValue().currentValue


program = uruchom()
app = aplikacja()
okno = okno_glowne(app)
klik(przycisk(app, "Punkt Referencyjny"))
time.sleep(0.7)
for p in N_ST + E_ST:
    pisz(f"{p:.2f}" if isinstance(p, float) else str(p))
    klawisz("Tab")
pisz(str(ZOOM))
zrzut("kafle-punkt-referencyjny")
klawisz("Return")
czekaj(lambda: znajdz(app, "dialog") is None, "the reference point dialog to close")

# The service sheet needs no browser: the action is there at the live map.
klik(przycisk(app, "Arkusz z usługi mapowej"))
uslugi = dialog(app, "Arkusz z usługi mapowej")
time.sleep(1)
srodek_arkusza = znajdz_tekst(uslugi, "N ")
if srodek_arkusza is None or srodek_arkusza.name != "N 50°3'41.00\",  E 19°56'18.00\"":
    blad("the service dialog does not show the reference point as the sheet's centre: " +
         (srodek_arkusza.name if srodek_arkusza else "no text"))
lista = znajdz(uslugi, "combo box")
klik(lista)
pozycja = czekaj(lambda: znajdz(lista, "list item", "Serwer testowy (XYZ)"), "the service list")
time.sleep(0.5)
klik(pozycja)
czekaj(lambda: lista.name == "Serwer testowy (XYZ)", "the local service to be picked", t=5)
for nazwa, liczba in (("Szerokość arkusza:", ARKUSZ[0]), ("Wysokość arkusza:", ARKUSZ[1])):
    pole = znajdz(uslugi, "spin button", nazwa)
    klik(pole)
    klawisz("ctrl+a")
    pisz(str(liczba))
    klawisz("Tab")
    czekaj(lambda: wartosc(pole) == liczba, f"{nazwa} {liczba}", t=5)
# The zoom comes from the reference point's dialog.
if wartosc(znajdz(uslugi, "spin button", "Zoom:")) != ZOOM:
    blad(f"the service dialog offers zoom {wartosc(znajdz(uslugi, 'spin button', 'Zoom:'))}, "
         f"not the document's {ZOOM}")
zrzut("kafle-usluga")
klik(znajdz(uslugi, "push button", "Pobierz"))
postep = f"Pobieranie kafli: {ODPOWIEDZ_OD_RAZU} z {len(potrzebne)}"
czekaj(bez_bledu(app, lambda: znajdz(app, "label", postep)), "'" + postep + "'", t=15)
zrzut("kafle-postep")
pusc.set()
przytnij = czekaj(bez_bledu(app, lambda: (lambda b: b if aktywny(b) else None)(
    znajdz(app, "push button", "Przytnij wg ramki"))), "the sheet from the tiles", t=30)
czekaj(lambda: znajdz(app, "dialog", "Arkusz z usługi mapowej") is None,
       "the service dialog to close", t=5)
time.sleep(0.8)
zrzut("kafle-arkusz")
klik(przytnij)
punkty_em = przycisk(app, "Punkty EM")
time.sleep(0.5)
zrzut("kafle-przyciety")

wpisz_punkty(app, punkty_em, (("90", "30"), ("200", "45")), "kafle-punkty")
time.sleep(0.8)
zrzut("kafle-arkusz-z-punktami")
zapisz_i_zamknij(app, program, KAFLE, "Kafle", "kafle-zapisany")
serwer.shutdown()

# What the program asked the server for: the sheet's tiles of the picked service, each once.
sciezki = [s for s, _ in zapytania]
print(f"{len(sciezki)} tile requests, {len(potrzebne)} tiles in the sheet")
if any(s.startswith("/brak/") for s in sciezki):
    blad("the program asked the service that was not picked")
obce = [s for s in sciezki if not re.fullmatch(rf"/{ZOOM}/\d+/\d+\.png", s)]
if obce:
    blad(f"tiles other than zoom {ZOOM} were asked for: {obce[:5]}")
if len(set(sciezki)) != len(sciezki):
    blad("a tile was asked for twice: " + str(sorted(s for s in set(sciezki)
                                                     if sciezki.count(s) > 1)))
if set(sciezki) != potrzebne:
    blad(f"the tiles asked for are not those of the sheet: extra "
         f"{sorted(set(sciezki) - potrzebne)}, missing {sorted(potrzebne - set(sciezki))}")
agenci = {a for _, a in zapytania}
if not all(a.startswith("Orvello/") for a in agenci):
    blad("the requests do not name the program: " + str(agenci))

punkty = subprocess.run([PROGRAM, "--points", KAFLE], env=wsadowe, capture_output=True,
                        text=True, check=True).stdout.splitlines()
print("\n".join(punkty))
if sorted(int(w.split("\t")[1]) for w in punkty[1:]) != [90, 200]:
    blad("the project's points are not the two added: " + str(punkty[1:]))

# How the sheet was made, as the project file says it.
with open(KAFLE, encoding="cp1250", newline="") as f:
    tekst = f.read()
dane = {}
sekcja = None
for linia in tekst.split("\r\n"):
    if linia.startswith("["):
        sekcja = linia.strip()
    elif sekcja == "[Dane]" and "=" in linia:
        klucz, _, w = linia.partition("=")
        dane[klucz] = w
oczekiwane = {"Odwzorowanie": "WebMercator", "Kafel": "256", "Zoom": str(ZOOM), "Etap": "2",
              "MapaURL": WZOR, "OdnX": str(ARKUSZ[0] // 2 - MARGINESY[0]),
              "OdnY": str(ARKUSZ[1] // 2 - MARGINESY[1])}
rozne = {k: dane.get(k) for k, w in oczekiwane.items() if dane.get(k) != w}
if rozne:
    blad(f"the project's [Dane] has {rozne}, not {oczekiwane}")

# The picture of the cropped sheet: the crop's size, and pixel for pixel the served tiles at the
# world pixels the reference pixel puts there (points and their labels cover a few).
png = os.path.join(DOM, "kafle.png")
subprocess.run([PROGRAM, "--render", KAFLE, png], env=wsadowe, check=True)
szer = ARKUSZ[0] - MARGINESY[0] - MARGINESY[2]
wys = ARKUSZ[1] - MARGINESY[1] - MARGINESY[3]
if rozmiar(png) != f"{szer}x{wys}":
    blad(f"the rendered sheet is {rozmiar(png)}, the crop {szer}x{wys}")
piksele = subprocess.run(["stream", "-map", "rgb", "-storage-type", "char", png, "-"],
                         capture_output=True, check=True).stdout
if len(piksele) != 3 * szer * wys:
    blad(f"ImageMagick gave {len(piksele)} bytes for a {szer}x{wys} picture")
lewy = math.floor(swiat_x + 1e-6) - int(dane["OdnX"])
gorny = math.floor(swiat_y + 1e-6) - int(dane["OdnY"])
probki = zgodne = 0
for j in range(0, wys, 7):
    for i in range(0, szer, 7):
        wx, wy = lewy + i, gorny + j
        probki += 1
        k = 3 * (j * szer + i)
        zgodne += tuple(piksele[k:k + 3]) == kolor_kafla(ZOOM, wx // 256, wy // 256,
                                                          wx % 256, wy % 256)
print(f"{zgodne} of {probki} samples of the rendered sheet show their tile's pixel")
if zgodne < 0.9 * probki:
    blad(f"only {zgodne} of {probki} samples of the rendered sheet show the served tiles")
# The service's attribution was drawn inside the crop frame: the cropped sheet still shows it in
# its lower right corner (inside the black outline).
rog = [(i, j) for j in range(wys - 10, wys - 1) for i in range(szer - 40, szer - 1)]
obce = sum(tuple(piksele[3 * (j * szer + i):3 * (j * szer + i) + 3]) !=
           kolor_kafla(ZOOM, (lewy + i) // 256, (gorny + j) // 256, (lewy + i) % 256,
                       (gorny + j) % 256) for i, j in rog)
if obce < len(rog) // 2:
    blad(f"the cropped sheet's lower right corner shows no attribution ({obce} of {len(rog)} "
         "pixels differ from the tiles)")

# --- Fourth run: closed by the window manager --------------------------------------------------
# A desktop's close button asks by WM_DELETE_WINDOW; that ends the program as "Zakończ" does.
program = uruchom(KAFLE)
app = aplikacja()
czekaj(lambda: "Kafle" in okno_glowne(app).name, "the project to open")
przycisk(app, "Punkty EM")
zrzut("zamykany-przez-menedzera-okien")
zamknij_okno(program)

print(f"E2E OK: {krok_nr} screenshots in {WYNIKI}")
shutil.rmtree(DOM, ignore_errors=True)
