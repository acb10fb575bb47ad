#!/usr/bin/env python3
"""Draws the three marker pictures of the sheet into Pliki/ (run once; the PNGs are committed).

Plain Python: shapes given as coverage functions, sampled 8 x 8 per pixel, layers composited
over transparency, written as 8-bit RGBA PNG.
"""
import math
import os
import struct
import zlib

PROBKI = 8


def png(sciezka, szer, wys, piksele):
    def kawalek(typ, dane):
        c = struct.pack(">I", len(dane)) + typ + dane
        return c + struct.pack(">I", zlib.crc32(typ + dane) & 0xFFFFFFFF)

    surowe = b"".join(b"\x00" + bytes(piksele[y * szer * 4:(y + 1) * szer * 4]) for y in range(wys))
    with open(sciezka, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(kawalek(b"IHDR", struct.pack(">IIBBBBB", szer, wys, 8, 6, 0, 0, 0)))
        f.write(kawalek(b"IDAT", zlib.compress(surowe, 9)))
        f.write(kawalek(b"IEND", b""))


def rysuj(szer, wys, warstwy):
    """warstwy: list of (inside(x, y) -> bool, (r, g, b, a)) painted in order."""
    piksele = []
    for py in range(wys):
        for px in range(szer):
            r = g = b = a = 0.0  # premultiplied
            for wewnatrz, (cr, cg, cb, ca) in warstwy:
                pokrycie = 0
                for sy in range(PROBKI):
                    for sx in range(PROBKI):
                        if wewnatrz(px + (sx + 0.5) / PROBKI, py + (sy + 0.5) / PROBKI):
                            pokrycie += 1
                alfa = ca / 255.0 * pokrycie / (PROBKI * PROBKI)
                r = cr / 255.0 * alfa + r * (1 - alfa)
                g = cg / 255.0 * alfa + g * (1 - alfa)
                b = cb / 255.0 * alfa + b * (1 - alfa)
                a = alfa + a * (1 - alfa)
            if a > 0:
                piksele += [round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a * 255)]
            else:
                piksele += [0, 0, 0, 0]
    return piksele


def kolo(cx, cy, promien):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= promien ** 2


def trojkat(a, b, c):
    def strona(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def wewnatrz(x, y):
        s1, s2, s3 = strona(a, b, x, y), strona(b, c, x, y), strona(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    return wewnatrz


def prostokat(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


CZERWONY = (220, 0, 0, 255)
CIEMNY = (110, 0, 0, 255)
BIALY = (255, 255, 255, 255)
GRANAT = (20, 40, 140, 255)

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Pliki")
os.makedirs(folder, exist_ok=True)

# Measurement point: a white disc with a red ring, room for a black number up to three digits.
w = 26
png(os.path.join(folder, "PunktPomiar.png"), w, w,
    rysuj(w, w, [(kolo(13, 13, 12.5), CZERWONY), (kolo(13, 13, 10.5), BIALY)]))

# Reference point: a dark blue ring around a red centre, with a white gap between them.
w = 25
png(os.path.join(folder, "PunktReferenc.png"), w, w,
    rysuj(w, w, [(kolo(12.5, 12.5, 12.0), GRANAT), (kolo(12.5, 12.5, 9.5), BIALY),
                 (kolo(12.5, 12.5, 6.0), CZERWONY), (prostokat(11.5, 0.5, 13.5, 24.5), GRANAT),
                 (prostokat(0.5, 11.5, 24.5, 13.5), GRANAT), (kolo(12.5, 12.5, 2.5), CZERWONY)]))

# Arrowhead pointing up, its tip at the top: the renderer turns it along the ray.
png(os.path.join(folder, "Grot.png"), 17, 21,
    rysuj(17, 21, [(trojkat((8.5, 0.5), (16.5, 20.5), (0.5, 20.5)), CIEMNY),
                   (trojkat((8.5, 3.5), (14.5, 19.0), (2.5, 19.0)), CZERWONY)]))
