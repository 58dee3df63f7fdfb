#!/usr/bin/env python3
"""Draws the drive and folder pictures of the two folder trees and writes
their style files (one per theme) and widgets.qrc. Uses the glyph drawing of
make_pictures.py. Run it from anywhere; the build does not run it. Commit the
pictures, the style files and app/shell/widgets.qrc.
"""

import os

from make_pictures import GLYPHS, SHELL, draw

GLYPHS["disk"] = ["fill none", "stroke-width 3", "roundrectangle 5,14 43,36 4,4", "fill C", "circle 35,25 35,28",
                  "rectangle 10,23 26,27"]
GLYPHS["folder"] = ["polygon 4,10 18,10 22,15 44,15 44,40 4,40", "fill BG", "rectangle 7,19 41,37"]

# theme: (suffix, colour)
THEMES = [("", "#E3A21A"), ("_1", "#2B5FA8"), ("_2", "#4E8F3A")]


def main():
    common = "Resources/common/"
    pictures = []
    for theme, (suffix, color) in enumerate(THEMES):
        disk = common + "disk%s.png" % suffix
        folder = common + "filefolder%s.png" % suffix
        draw(os.path.join(SHELL, disk), "disk", color)
        draw(os.path.join(SHELL, folder), "folder", color)
        pictures += [disk, folder]
        style = "Resources/qss/XFileSystemModel_%d.qss" % theme
        with open(os.path.join(SHELL, style), "w") as f:
            f.write("diskIcon=:/common/%s;\nfileIcon=:/common/%s;\n" % (disk, folder))

    lines = ["<!-- Written by app/shell/Resources/tools/make_tree_icons.py. -->", "<RCC>",
             '    <qresource prefix="/qss">']
    lines += ["        <file>Resources/qss/XFileSystemModel_%d.qss</file>" % t for t in range(len(THEMES))]
    lines += ["    </qresource>", '    <qresource prefix="/common">']
    lines += ["        <file>%s</file>" % p for p in pictures]
    lines += ["    </qresource>", "</RCC>"]
    with open(os.path.join(SHELL, "widgets.qrc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
