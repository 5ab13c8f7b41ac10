#!/usr/bin/env python3
"""Writes the program's bitmap resources (resources/bitmaps/*.bmp) from the pixel grids below.

Usage:
  python3 tools/make-pictures.py                write every bitmap
  python3 tools/make-pictures.py --check        exit 1 when a written bitmap differs from its grid
  python3 tools/make-pictures.py --preview D    also write an 8x enlarged PNG of each into D
  python3 tools/make-pictures.py --strip F      also write the palette pictures side by side at
                                                2x into the PNG file F
  python3 tools/make-pictures.py --imagelist F  also write the palette pictures as the data of
                                                an image list's Bitmap property into F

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

# Pictures of the component palette's buttons, one per class in the order the main window
# registers them, so that position i in this list is image index i of the palette's image list.
# 24 x 24, drawn flat on fuchsia, which the image list makes transparent (it masks each picture
# by its bottom-left pixel; all four corners are fuchsia). The classes registered after these
# have no picture.
PALETTE_IMAGES = []

# A label: a bold letter over a text baseline.
PALETTE_IMAGES.append(("KVXPAL_TLABEL", """
........................
........................
........................
..........bbbb..........
..........bbbb..........
.........bbbbbb.........
.........bbbbbb.........
........bbb..bbb........
........bbb..bbb........
.......bbb....bbb.......
.......bbb....bbb.......
......bbbbbbbbbbbb......
......bbbbbbbbbbbb......
.....bbb........bbb.....
.....bbb........bbb.....
....bbb..........bbb....
....bbb..........bbb....
........................
........................
...dddddddddddddddddd...
........................
........................
........................
........................
"""))

# An edit box: one line of text and the text caret.
PALETTE_IMAGES.append(("KVXPAL_TEDIT", """
........................
........................
........................
........................
........................
........................
.dddddddddddddddddddddd.
.dWWWWWWWWWWWWWWWWWWWWd.
.dWWWWWWKWWWWWWWWWKKKWd.
.dWWWWWWKWWWWWWWWWWKWWd.
.dWWKKKWKKKKWWWWWWWKWWd.
.dWWWWKWKWWWKWWWWWWKWWd.
.dWWKKKWKWWWKWWWWWWKWWd.
.dWKWWKWKWWWKWWWWWWKWWd.
.dWWKKKWKKKKWWWWWWWKWWd.
.dWWWWWWWWWWWWWWWWKKKWd.
.dWWWWWWWWWWWWWWWWWWWWd.
.dddddddddddddddddddddd.
........................
........................
........................
........................
........................
........................
"""))

# A memo: several lines of text and a vertical scroll bar.
PALETTE_IMAGES.append(("KVXPAL_TMEMO", """
........................
........................
.dddddddddddddddddddddd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWWWWWWWWWWWWWWWWWsdsd.
.dWKKKKKKKKKKKKKWWWsssd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWWWWWWWWWWWWWWWWWsddd.
.dWKKKKKKKKKKKWWWWWsddd.
.dWWWWWWWWWWWWWWWWWsddd.
.dWWWWWWWWWWWWWWWWWsddd.
.dWKKKKKKKKKKKKKKWWsssd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWKKKKKKKKWWWWWWWWsssd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWKKKKKKKKKKKKWWWWsssd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWWWWWWWWWWWWWWWWWsdsd.
.dWWWWWWWWWWWWWWWWWsssd.
.dddddddddddddddddddddd.
........................
........................
"""))

# A push button: a raised face with a short caption.
PALETTE_IMAGES.append(("KVXPAL_TBUTTON", """
........................
........................
........................
........................
........................
..dddddddddddddddddddd..
.dWWWWWWWWWWWWWWWWWWWWd.
.dWssssssssssssssssssdd.
.dWssssssssssssssssssdd.
.dWssssKKKsssKssKssssdd.
.dWsssKsssKssKsKsssssdd.
.dWsssKsssKssKKssssssdd.
.dWsssKsssKssKKssssssdd.
.dWsssKsssKssKsKsssssdd.
.dWssssKKKsssKssKssssdd.
.dWssssssssssssssssssdd.
.dWssssssssssssssssssdd.
.dddddddddddddddddddddd.
..dddddddddddddddddddd..
........................
........................
........................
........................
........................
"""))

# A check box: a ticked box and its caption.
PALETTE_IMAGES.append(("KVXPAL_TCHECKBOX", """
........................
........................
........................
........................
........................
........................
.bbbbbbbbbb.............
.bBBBBBBBBb.............
.bBBBBBBWWb.............
.bBBBBBBWWb.............
.bBBBBBWWBb.............
.bBWWBBWWBb..KKKKKKKKKK.
.bBWWBWWBBb.............
.bBBWWWWBBb.............
.bBBBWWBBBb.............
.bBBBBBBBBb.............
.bbbbbbbbbb.............
........................
........................
........................
........................
........................
........................
........................
"""))

# A radio button: a round button with its dot and its caption.
PALETTE_IMAGES.append(("KVXPAL_TRADIOBUTTON", """
........................
........................
........................
........................
........................
........................
....dddd................
..ddWWWWdd..............
.dWWWWWWWWd.............
.dWWWBBWWWd.............
dWWWBBBBWWWd............
dWWBBBBBBWWd.KKKKKKKKKK.
dWWBBBBBBWWd............
dWWWBBBBWWWd............
.dWWWBBWWWd.............
.dWWWWWWWWd.............
..ddWWWWdd..............
....dddd................
........................
........................
........................
........................
........................
........................
"""))

# A list box: rows of text, one of them selected, and a scroll bar.
PALETTE_IMAGES.append(("KVXPAL_TLISTBOX", """
........................
........................
.dddddddddddddddddddddd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWKKKKKKKKKKWWWWWWsdsd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWWWWWWWWWWWWWWWWWsddd.
.dWKKKKKKKKWWWWWWWWsddd.
.dWWWWWWWWWWWWWWWWWsddd.
.dBBBBBBBBBBBBBBBBBsddd.
.dBWWWWWWWWWWWBBBBBsssd.
.dBBBBBBBBBBBBBBBBBsssd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWKKKKKKKKKKKKWWWWsssd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWKKKKKKKKKWWWWWWWsssd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWWWWWWWWWWWWWWWWWsssd.
.dWKKKKKKKKKKKWWWWWsdsd.
.dWWWWWWWWWWWWWWWWWsssd.
.dddddddddddddddddddddd.
........................
........................
"""))

# A combo box: a text field with its drop-down button.
PALETTE_IMAGES.append(("KVXPAL_TCOMBOBOX", """
........................
........................
........................
........................
........................
........................
.dddddddddddddddddddddd.
.dWWWWWWWWWWWWWBBBBBBBd.
.dWWWWWWWWWWWWWBBBBBBBd.
.dWWWWWWWWWWWWWBBBBBBBd.
.dWKKKKKKKKKWWWBBBBBBBd.
.dWWWWWWWWWWWWWBWWWWWBd.
.dWWWWWWWWWWWWWBBWWWBBd.
.dWWWWWWWWWWWWWBBBWBBBd.
.dWWWWWWWWWWWWWBBBBBBBd.
.dWWWWWWWWWWWWWBBBBBBBd.
.dWWWWWWWWWWWWWBBBBBBBd.
.dddddddddddddddddddddd.
........................
........................
........................
........................
........................
........................
"""))

# A group box: a frame whose caption breaks the top edge.
PALETTE_IMAGES.append(("KVXPAL_TGROUPBOX", """
........................
.........K..............
.........K..............
.....KKK.KKKK...........
.......K.K...K..........
.dd..KKK.K...K.dddddddd.
.d..K..K.K...K........d.
.d...KKK.KKKK.........d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.d....................d.
.dddddddddddddddddddddd.
"""))

# A radio group: the group frame holding two radio buttons, the first chosen.
PALETTE_IMAGES.append(("KVXPAL_TRADIOGROUP", """
........................
.........K..............
.........K..............
.....KKK.KKKK...........
.......K.K...K..........
.dd..KKK.K...K.dddddddd.
.d..K..K.K...K........d.
.d...KKK.KKKK.........d.
.d....................d.
.d....dd..............d.
.d...dWWd.............d.
.d..dWBBWd..KKKKKKKK..d.
.d..dWBBWd............d.
.d...dWWd.............d.
.d....dd..............d.
.d....................d.
.d....dd..............d.
.d...dWWd.............d.
.d..dWWWWd..KKKKKK....d.
.d..dWWWWd............d.
.d...dWWd.............d.
.d....dd..............d.
.d....................d.
.dddddddddddddddddddddd.
"""))

# A panel: a plain raised face.
PALETTE_IMAGES.append(("KVXPAL_TPANEL", """
........................
........................
........................
..WWWWWWWWWWWWWWWWWWWW..
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WssssssssssssssssssdK.
..WddddddddddddddddddKK.
...KKKKKKKKKKKKKKKKKKK..
........................
........................
........................
"""))

# An action list: a list of coloured actions with a lightning bolt.
PALETTE_IMAGES.append(("KVXPAL_TACTIONLIST", """
........................
........................
.ddddddddddddddddddd....
.dWWWWWWWWWWWWWWWWWd....
.dWRRRWWWWWWWWWWWWWd....
.dWRRRWKKKKKKKKKWWWd....
.dWRRRWWWWWWWWWWWWWd....
.dWWWWWWWWWWWWWWWWWd....
.dWgggWWWWWWWWWWWWWd....
.dWgggWKKKKKKKWWWWWd....
.dWgggWWWWWWWWWWWWWd....
.dWWWWWWWWWWWWWWWWWd....
.dWBBBWWWWWWWWWWWKKKKK..
.dWBBBWKKKKKKKKWKYYYK...
.dWBBBWWWWWWWWWKYYYK....
.dWWWWWWWWWWWWKYYYKKKKK.
.ddddddddddddKYYYYYYYK..
............KKKKKYYYK...
...............KYYK.....
..............KYYK......
.............KYK........
............KKK.........
........................
........................
"""))

for name, grid in PALETTE_IMAGES:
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


def png_of_colours(colours, scale):
    """An RGB PNG of rows of (r, g, b), each pixel enlarged to a scale x scale square."""
    height = len(colours) * scale
    width = len(colours[0]) * scale
    raw = bytearray()
    for row in colours:
        line = bytearray(b"\0")
        for colour in row:
            line += bytes(colour) * scale
        raw += bytes(line) * scale

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def png_bytes(pixels, scale):
    return png_of_colours([[PALETTE[index][1] for index in row] for row in pixels], scale)


# The face colour of the palette's buttons, shown where a picture is transparent in the strip.
BUTTON_FACE = (240, 240, 240)


def strip_png(names, scale, gap):
    """The pictures side by side as the palette shows them: transparent pixels in the button
    face colour, gap pixels of face around and between the pictures, then enlarged."""
    pictures = [rows_of(name) for name in names]
    height = max(len(p) for p in pictures) + 2 * gap
    width = sum(len(p[0]) for p in pictures) + gap * (len(pictures) + 1)
    colours = [[BUTTON_FACE] * width for _ in range(height)]
    left = gap
    for name, pixels in zip(names, pictures):
        transparent = INDEX[PICTURES[name][0]]
        for y, row in enumerate(pixels):
            for x, index in enumerate(row):
                if index != transparent:
                    colours[gap + y][left + x] = PALETTE[index][1]
        left += len(pixels[0]) + gap
    return png_of_colours(colours, scale)


def image_list_stream(names):
    """The pictures as the data of an image list's binary Bitmap property: the 28-byte header,
    then a 24-bit colour bitmap holding the pictures four to a row (picture i at column i mod 4,
    row i div 4; unused cells black), then a 1-bit mask of the same size, white where a picture
    shows its transparent colour and in unused cells. All pictures must share one size."""
    pictures = [rows_of(name) for name in names]
    width, height = len(pictures[0][0]), len(pictures[0])
    if any(len(p) != height or len(p[0]) != width for p in pictures):
        sys.exit("the pictures of one image list must have one size")
    columns = 4
    rows = max(1, (len(pictures) + columns - 1) // columns)
    total_w, total_h = width * columns, height * rows
    colour = [[(0, 0, 0)] * total_w for _ in range(total_h)]
    mask = [[1] * total_w for _ in range(total_h)]
    for i, (name, pixels) in enumerate(zip(names, pictures)):
        transparent = INDEX[PICTURES[name][0]]
        left, top = (i % columns) * width, (i // columns) * height
        for y, row in enumerate(pixels):
            for x, index in enumerate(row):
                colour[top + y][left + x] = PALETTE[index][1]
                mask[top + y][left + x] = 1 if index == transparent else 0

    def bmp(bits, palette, pixel_rows):
        stride = ((total_w * bits + 31) // 32) * 4
        body = bytearray()
        for row in reversed(pixel_rows):  # bottom-up
            line = bytearray(stride)
            for x, value in enumerate(row):
                if bits == 24:
                    r, g, b = value
                    line[3 * x:3 * x + 3] = bytes((b, g, r))
                elif value:
                    line[x // 8] |= 0x80 >> (x % 8)
            body += line
        pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
        offset = 14 + 40 + len(pal)
        # No resolution, as the program itself writes these bitmaps.
        info = struct.pack("<IiiHHIIiiII", 40, total_w, total_h, 1, bits, 0, len(body), 0, 0,
                           len(palette), 0)
        return (struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset) + info + pal
                + bytes(body))

    # magic "IL", version, count, capacity (whole rows of four), growth 4, size, no background
    # colour, flags: mask present and 24-bit colour, no overlay images.
    head = struct.pack("<HHHHHHHIH4h", 0x4C49, 0x0101, len(pictures), rows * columns, 4, width,
                       height, 0xFFFFFFFF, 0x0001 | 0x0018, -1, -1, -1, -1)
    return head + bmp(24, [], colour) + bmp(1, [(0, 0, 0), (255, 255, 255)], mask)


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
    strip = None
    if "--strip" in argv:
        i = argv.index("--strip")
        if i + 1 >= len(argv):
            sys.exit("--strip needs a file name")
        strip = argv[i + 1]
    image_list = None
    if "--imagelist" in argv:
        i = argv.index("--imagelist")
        if i + 1 >= len(argv):
            sys.exit("--imagelist needs a file name")
        image_list = argv[i + 1]
    os.makedirs(out_dir, exist_ok=True)
    if image_list:
        with open(image_list, "wb") as f:
            f.write(image_list_stream([name for name, _ in PALETTE_IMAGES]))
    if strip:
        with open(strip, "wb") as f:
            f.write(strip_png([name for name, _ in PALETTE_IMAGES], 2, 4))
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
