"""The whole program as a user meets it, on a real X server with real input events.

Starts the built program with a fresh settings folder and a local map page as its URL template,
finds the widgets through the desktop's accessibility bus (AT-SPI, as screen readers do) and
drives them with XTest mouse and key events (xdotool): reference point, lock, crop, the point
info balloon of a click on the sheet, computed points in the points window, a manual point from
the sheet's pop-up menu, save, close; then starts it again with the project on the command line,
saves the picture, exports the workbook and closes. The files it made are checked with the program's batch commands and LibreOffice; a
screenshot of every step is kept in OUTPUT_DIR.

Usage: e2e.py PROGRAM SOURCE_DIR OUTPUT_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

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


def zamknij_okno(tytul_zawiera):
    """Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW)."""
    d = display.Display()
    protokoly = d.intern_atom("WM_PROTOCOLS")
    usun = d.intern_atom("WM_DELETE_WINDOW")

    def szukaj(w):
        try:
            nazwa = w.get_full_property(d.intern_atom("_NET_WM_NAME"),
                                        d.intern_atom("UTF8_STRING"))
            if nazwa and tytul_zawiera in nazwa.value.decode("utf-8") and \
                    w.get_attributes().map_state == X.IsViewable:
                return w
            for dziecko in w.query_tree().children:
                r = szukaj(dziecko)
                if r:
                    return r
        except Exception:
            return None
    okno = szukaj(d.screen().root)
    if okno is None:
        blad("no window titled " + tytul_zawiera)
    okno.send_event(protocol.event.ClientMessage(window=okno, client_type=protokoly,
                                                 data=(32, [usun, X.CurrentTime, 0, 0, 0])))
    d.flush()
    d.close()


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
               XDG_RUNTIME_DIR=os.path.join(DOM, "run"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu")
    env.pop("QT_QPA_PLATFORM", None)
    return subprocess.Popen([PROGRAM, *argumenty], env=env, stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(WYNIKI, "program.log"), "a"))


def skonczyl(proces, t=90):
    try:
        return proces.wait(t)
    except subprocess.TimeoutExpired:
        proces.kill()
        blad("the program did not end after its window was closed")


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

# Three computed points typed into the points window's grid.
klik(punkty_em)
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
for azymut, dystans in (("45", "40"), ("135", "60"), ("270", "50")):
    klik(znajdz(okno_punktow, "push button", "Dodaj"))
    time.sleep(0.6)
    w = tabela.queryTable().nRows - 1
    wpisz(w, 1, azymut)
    wpisz(w, 2, dystans)
czekaj(lambda: znajdz(okno_punktow, "label", "3"), "three points counted")
zrzut("punkty")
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

# Save: a new project asks for its file.
klik(przycisk(app, "Zapisz"))
wybierz_plik(app, PROJEKT)
czekaj(lambda: os.path.exists(PROJEKT), "the project file")
czekaj(lambda: "Stacja" in okno_glowne(app).name and not okno_glowne(app).name.startswith("*"),
       "the title to show the saved project")
zrzut("zapisany")
zamknij_okno("Orvello")
skonczyl(program)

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
zamknij_okno("Orvello")
skonczyl(program)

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
print(f"E2E OK: {krok_nr} screenshots in {WYNIKI}")
shutil.rmtree(DOM, ignore_errors=True)
