#!/usr/bin/env python3
"""Writes the program's bitmap resources (resources/bitmaps/*.bmp) from the pixel grids below.

Usage:
  python3 tools/make-pictures.py              write every bitmap
  python3 tools/make-pictures.py --check      exit 1 when a written bitmap differs from its grid
  python3 tools/make-pictures.py --preview D  also write an 8x enlarged PNG of each into D

Every picture is a 4-bit Windows bitmap (BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up rows
padded to 4 bytes) with the standard 16-colour palette, so the files are the same byte for byte
on every machine. In the grids each character is one palette colour (see PALETTE); '.' stands
for the picture's transparent colour, named next to its grid.
"""

import os
import struct
import sys
import zlib

# The standard 16-colour palette in its usual index order, with the character that names each
# colour in the grids.
PALETTE = [
    ("K", (0, 0, 0)),        # black
    ("r", (128, 0, 0)),      # maroon
    ("g", (0, 128, 0)),      # green
    ("y", (128, 128, 0)),    # olive
    ("b", (0, 0, 128)),      # navy
    ("p", (128, 0, 128)),    # purple
    ("t", (0, 128, 128)),    # teal
    ("s", (192, 192, 192)),  # silver
    ("d", (128, 128, 128)),  # grey
    ("R", (255, 0, 0)),      # red
    ("G", (0, 255, 0)),      # lime
    ("Y", (255, 255, 0)),    # yellow
    ("B", (0, 0, 255)),      # blue
    ("M", (255, 0, 255)),    # fuchsia (magenta)
    ("C", (0, 255, 255)),    # aqua (cyan)
    ("W", (255, 255, 255)),  # white
]
INDEX = {ch: i for i, (ch, _) in enumerate(PALETTE)}

OLIVE = "y"
FUCHSIA = "M"

# name: (transparent colour, grid). Names are the resource names; the build registers every
# resources/bitmaps/<NAME>.bmp as bitmap <NAME>.
PICTURES = {}

# Default icon of a non-visual component's marker. Drawn with transparency on, so its colour at
# the bottom-left pixel (fuchsia) is the transparent one; the other corners are fuchsia as well.
PICTURES["KVXDSGNONVISIBLE"] = (FUCHSIA, """
........................
..WWWWWWWWWWWWWWWWWWWW..
.WWssssssssssssssssssdK.
.WsssssssssssssssssssdK.
.WssssssssbbbbsssssssdK.
.WssssbbssbCBbssbbsssdK.
.WsssbCBbsbCBbsbCBbssdK.
.WssssbCBbbBBbbBBbsssdK.
.WsssssbCCBBBBBBbssssdK.
.WsssssbCBBbbBBBbssssdK.
.WssbbbbCBbssbBBbbbbsdK.
.WssbCCBBbssssbBBBBbsdK.
.WssbBBBBbssssbBBBBbsdK.
.WssbbbbBBbssbCBbbbbsdK.
.WsssssbBBBbbCBBbssssdK.
.WsssssbBBBBBBBBbssssdK.
.WssssbBBbbBBbbBBbsssdK.
.WsssbBBbsbBBbsbBBbssdK.
.WssssbbssbBBbssbbsssdK.
.WssssssssbbbbsssssssdK.
.WsssssssssssssssssssdK.
.WdddddddddddddddddddKK.
..KKKKKKKKKKKKKKKKKKKK..
........................
""")

# Cursor glyph of the inspector's current row: a double chevron pointing right, black on
# magenta (the transparent colour). The black pixels are recoloured at run time.
PICTURES["KVXPICURSOR"] = (FUCHSIA, """
.........
KK..KK...
.KK..KK..
..KK..KK.
...KK..KK
..KK..KK.
.KK..KK..
KK..KK...
.........
""")

# Palette button glyphs: drawn transparently, the olive corner colour being the transparent one.
PICTURES["KVXIDE_COMPPALARROW"] = (OLIVE, """
................
....K...........
....KK..........
....KWK.........
....KWWK........
....KWWWK.......
....KWWWWK......
....KWWWWWK.....
....KWWWWWWK....
....KWWWWKKKK...
....KWKWWK......
....KK.KWWK.....
....K..KWWK.....
........KWWK....
........KWWK....
.........KK.....
""")

PICTURES["KVXIDE_COMPPALDROPDOWN"] = (OLIVE, """
.....
KK.KK
.KKK.
..K..
KK.KK
.KKK.
..K..
.....
""")

# Component tree images, one per sprig image kind in kind order. The tree builds each mask from
# the top-left pixel's colour: fuchsia, which appears nowhere else in these pictures. All
# four corners are fuchsia.
SPRIGS = []

# A placeholder node that stands for no object of its own: a dotted outline around a faded box.
SPRIGS.append(("KVX_SPRIGFAKE", """
................
................
..d.d.d.d.d.d...
.............d..
..d.............
.............d..
..d...WWWWs.....
......WsssdK.d..
..d...WsssdK....
......WsssdK.d..
..d...sdddd.....
.......KKKK..d..
..d.............
.............d..
...d.d.d.d.d.d..
................
"""))

SPRIGS.append(("KVX_SPRIGFAKECOLLECTION", """
................
................
..d.d.d.d.d.d...
.............d..
..d.............
.....ss.dddd.d..
..d..dd.........
.....ss.dddd.d..
..d..dd.........
.....ss.dddd.d..
..d..dd.........
.............d..
..d.............
.............d..
...d.d.d.d.d.d..
................
"""))

# A persistent object: a small cube.
SPRIGS.append(("KVX_SPRIGPERSISTENT", """
................
................
.......KK.......
.....KKCCKK.....
...KKCCCCCCKK...
..KCCCCCCCCCCK..
..KttCCCCCCbbK..
..KttttCCbbbbK..
..KttttttbbbbK..
..KttttttbbbbK..
..KttttttbbbbK..
..KttttttbbbbK..
...KKttttbbKK...
.....KKtbKK.....
.......KK.......
................
"""))

# A collection: a list of items.
SPRIGS.append(("KVX_SPRIGCOLLECTION", """
................
.KKKKKKKKKKKKK..
.KWWWWWWWWWWWK..
.KWbbWKKKKKWWK..
.KWbbWWWWWWWWK..
.KWWWWWWWWWWWK..
.KWbbWKKKKKKWK..
.KWbbWWWWWWWWK..
.KWWWWWWWWWWWK..
.KWbbWKKKKWWWK..
.KWbbWWWWWWWWK..
.KWWWWWWWWWWWK..
.KWbbWKKKKKWWK..
.KWbbWWWWWWWWK..
.KWWWWWWWWWWWK..
.KKKKKKKKKKKKK..
"""))

# A non-visual component: a raised tile with a gear, as on the component's marker.
SPRIGS.append(("KVX_SPRIGCOMPONENT", """
.WWWWWWWWWWWWWW.
WsssssssssssssdK
WsssssbbbbssssdK
WssbbsbCBbsbbsdK
WssbCbbBBbbBbsdK
WsssbCBBBBBbssdK
WsbbbCBbbBBbbbdK
WsbCBBbssbBBBbdK
WsbBBBbssbBBBbdK
WsbbbBBbbCBbbbdK
WsssbBBBBBBbssdK
WssbBbbBBbbBbsdK
WssbbsbBBbsbbsdK
WsssssbbbbssssdK
WddddddddddddddK
.KKKKKKKKKKKKKK.
"""))

# A control without a window of its own: drawn shapes.
SPRIGS.append(("KVX_SPRIGCONTROL", """
................
................
.KKKKKKKK.......
.KBBBBBBK.......
.KBBBBBBK.......
.KBBBBKKKKK.....
.KBBBKRRRRRK....
.KBBKRRRRRRRK...
.KBKRRRRRRRRRK..
.KKKRRRRRRRRRK..
...KRRRRRRRRRK..
...KRRRRRRRRRK..
...KRRRRRRRRRK..
....KRRRRRRRK...
.....KKKKKKK....
................
"""))

# A windowed control: a text box with a caret.
SPRIGS.append(("KVX_SPRIGWINCONTROL", """
................
................
dddddddddddddddW
dKKKKKKKKKKKKKsW
dKWWWWWWWWWKWKsW
dKWWWWWKWWWWKWsW
dKWKKWWKWWWWKWsW
dKWWWKWKKWWWKWsW
dKWWKKWKWKWWKWsW
dKWKWKWKWKWWKWsW
dKWWKKWKKWWWKWsW
dKWWWWWWWWWKWKsW
dKWWWWWWWWWWWWsW
dssssssssssssssW
WWWWWWWWWWWWWWWW
................
"""))

# A container: a raised panel holding two controls.
SPRIGS.append(("KVX_SPRIGCONTAINER", """
................
WWWWWWWWWWWWWWWK
WsssssssssssssdK
WsKKKKKKKKKKKsdK
WsKWWWWWWWWWWsdK
WsKWKKKKKWWWWsdK
WsKWWWWWWWWWWsdK
WsKWWWWWWWWWWsdK
WsssssssssssssdK
WsWWWWWWWWWWKsdK
WsWssKKKKssdKsdK
WsWdddddddddKsdK
WsKKKKKKKKKKKsdK
WdddddddddddddKK
KKKKKKKKKKKKKKKK
................
"""))

# A form: a window with its title bar.
SPRIGS.append(("KVX_SPRIGFORM", """
................
sssssssssssssssK
sWWWWWWWWWWWWWdK
sWbbbbbbbBBKsKdK
sWbWWbWWWBBsKsdK
sWbbbbbbbBBKsKdK
sWssssssssssssdK
sWssssssssssssdK
sWssssssssssssdK
sWssssssssssssdK
sWssssssssssssdK
sWssssssssssssdK
sWssssssssssssdK
sddddddddddddddK
KKKKKKKKKKKKKKKK
................
"""))

for name, grid in SPRIGS:
    PICTURES[name] = (FUCHSIA, grid)


def rows_of(name):
    transparent, text = PICTURES[name]
    rows = [line for line in text.split("\n") if line]
    width = len(rows[0])
    for y, row in enumerate(rows):
        if len(row) != width:
            sys.exit(f"{name}: row {y} is {len(row)} pixels wide, not {width}")
        for ch in row:
            if ch != "." and ch not in INDEX:
                sys.exit(f"{name}: row {y} has the unknown colour {ch!r}")
        if transparent in row:
            # Only '.' may show the transparent colour, or the picture would have holes.
            sys.exit(f"{name}: row {y} uses the transparent colour outside '.'")
    return [[INDEX[transparent if ch == "." else ch] for ch in row] for row in rows]


def bmp_bytes(pixels):
    height = len(pixels)
    width = len(pixels[0])
    stride = ((width * 4 + 31) // 32) * 4
    body = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray(stride)
        for x, index in enumerate(row):
            if x % 2 == 0:
                line[x // 2] |= index << 4
            else:
                line[x // 2] |= index
        body += line
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for _, (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(body), 2835, 2835, 16, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    return header + info + palette + bytes(body)


def png_bytes(pixels, scale):
    height = len(pixels) * scale
    width = len(pixels[0]) * scale
    raw = bytearray()
    for row in pixels:
        line = bytearray(b"\0")
        for index in row:
            line += bytes(PALETTE[index][1]) * scale
        raw += bytes(line) * scale

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = os.path.join(root, "resources", "bitmaps")
    check = "--check" in argv
    preview = None
    if "--preview" in argv:
        i = argv.index("--preview")
        if i + 1 >= len(argv):
            sys.exit("--preview needs a folder")
        preview = argv[i + 1]
        os.makedirs(preview, exist_ok=True)
    os.makedirs(out_dir, exist_ok=True)
    stale = []
    for name in PICTURES:
        pixels = rows_of(name)
        data = bmp_bytes(pixels)
        path = os.path.join(out_dir, name + ".bmp")
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
        if preview:
            with open(os.path.join(preview, name + ".png"), "wb") as f:
                f.write(png_bytes(pixels, 8))
    if stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
