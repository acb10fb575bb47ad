#pragma once

#include "geo/punkt.h"

#include <QString>
#include <Qt>

// The address of the live map: the template with "<latitude>", "<longitude>" and "<zoom>"
// replaced wherever they stand (case-sensitive), latitude and longitude as decimal degrees with
// `precyzja` decimals.
QString ZbudujURL(const QString &wzor, const TWspolrzedna &n, const TWspolrzedna &e, int zoom,
                  int precyzja);

// The text of the address box as the browser gets it: blanks and control characters cut from
// both ends; an address with a scheme ("about:", "data:", "file:", "https:", in any case) as it
// is, a local path ("/...") as a file address, and "http://" in front of a bare host or path;
// empty when there is nothing to open.
QString AdresDoNawigacji(const QString &tekst);

// Blanks and control characters cut from both ends.
QString PrzytnijAdres(const QString &tekst);

// Whether the map still shows exactly the document's built address after the browser reported
// `uri`. The address box is no witness: the user may have edited it and navigated.
bool MapaNaWspPoZmianie(bool mapaNaWsp, const QString &uri, const QString &adresDokumentu);

// Key-down in a degree or minute box: Up adds 1 and Down subtracts 1 whatever the modifiers,
// then the value is clamped into [min, max] for every key.
int KrokCalkowity(int wartosc, int klawisz, int min, int max);
// Key-down in a seconds box: Up/Down step 1 with no modifier, 0.1 with Shift, 0.01 with Alt
// (when `zAlt`; otherwise Alt does not step); then the value is clamped into 0..59.9 for every
// key. Works in hundredths.
int KrokSekund(int setne, int klawisz, Qt::KeyboardModifiers modyfikatory, bool zAlt = true);
