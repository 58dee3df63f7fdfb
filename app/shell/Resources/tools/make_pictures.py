#!/usr/bin/env python3
"""Draws the main window's pictures with ImageMagick and writes shell.qrc.

Plain geometric glyphs: tool bar commands in an enabled ("1") and a disabled
("4") colour per theme folder, the state pictures the style sheets pick by
"IconState", status bar connection marks, the dark skin's scroll bar arrows,
the layout page's tool bar icons, and the window icon. Run it from anywhere; the build does not run it.
Commit the pictures and app/shell/shell.qrc.
"""

import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.normpath(os.path.join(HERE, ".."))
SHELL = os.path.normpath(os.path.join(RES, ".."))
S = 48  # every picture is drawn on a 48 x 48 canvas

GLYPHS = {
    # printer: paper in, body, paper out
    "print": ["fill none", "stroke-width 3", "rectangle 14,6 34,18", "fill C", "rectangle 6,18 42,34",
              "fill none", "rectangle 14,30 34,42"],
    "stop": ["rectangle 12,12 36,36"],
    "play": ["polygon 15,10 38,24 15,38"],
    "pause": ["rectangle 12,10 20,38", "rectangle 28,10 36,38"],
    "check": ["fill none", "stroke-width 6", "polyline 9,25 20,36 39,12"],
    "clean": ["polygon 24,5 36,26 12,26", "circle 24,30 24,42"],
    "altimetry": ["stroke-width 4", "line 24,10 24,36", "polygon 24,4 16,14 32,14", "polygon 24,42 16,32 32,32",
                  "line 8,44 40,44"],
    "flash": ["polygon 28,4 12,27 23,27 18,44 37,19 26,19 31,4"],
    "left": ["polygon 6,24 24,8 24,17 42,17 42,31 24,31 24,40"],
    "right": ["polygon 42,24 24,8 24,17 6,17 6,31 24,31 24,40"],
    "up": ["polygon 24,6 8,24 17,24 17,42 31,42 31,24 40,24"],
    "down": ["polygon 24,42 8,24 17,24 17,6 31,6 31,24 40,24"],
    "feed": ["rectangle 8,4 40,8", "polygon 24,44 10,28 18,28 18,12 30,12 30,28 38,28"],
    "back": ["rectangle 8,40 40,44", "polygon 24,4 10,20 18,20 18,36 30,36 30,20 38,20"],
    "store": ["fill none", "stroke-width 3", "rectangle 8,8 40,40", "fill C", "rectangle 15,8 33,18",
              "rectangle 14,28 34,40"],
    "load": ["polygon 24,30 12,16 20,16 20,4 28,4 28,16 36,16", "rectangle 6,28 9,42", "rectangle 6,39 42,42",
             "rectangle 39,28 42,42"],
    "minimize": ["rectangle 10,30 38,34"],
    "maximize": ["fill none", "stroke-width 3", "rectangle 11,11 37,37"],
    "search": ["fill none", "stroke-width 4", "circle 20,20 20,32", "stroke-width 6", "line 29,29 42,42"],
    "dot": ["circle 24,24 24,40"],
    "image": ["fill none", "stroke-width 3", "rectangle 6,10 42,38", "fill C", "polygon 9,35 19,22 27,31 32,26 39,35",
              "circle 33,17 33,21"],
    "text": ["rectangle 10,8 38,14", "rectangle 21,8 27,40"],
    "barcode": ["rectangle 6,8 9,40", "rectangle 12,8 13,40", "rectangle 16,8 20,40", "rectangle 23,8 24,40",
                "rectangle 27,8 29,40", "rectangle 32,8 36,40", "rectangle 39,8 41,40"],
    "delete": ["stroke-width 6", "line 12,12 36,36", "line 36,12 12,36"],
    "layout": ["rectangle 6,6 22,22", "rectangle 26,6 42,22", "rectangle 6,26 22,42", "rectangle 26,26 42,42"],
    "canvas": ["fill none", "stroke-width 3", "rectangle 8,8 40,40", "stroke-width 2", "line 8,16 40,16"],
    "split": ["fill none", "stroke-width 3", "rectangle 6,10 42,38", "line 24,6 24,42"],
    "matrix": ["circle 12,12 12,17", "circle 24,12 24,17", "circle 36,12 36,17", "circle 12,24 12,29",
               "circle 24,24 24,29", "circle 36,24 36,29", "circle 12,36 12,41", "circle 24,36 24,41",
               "circle 36,36 36,41"],
    "export": ["rectangle 8,8 30,11", "rectangle 8,8 11,40", "rectangle 8,37 40,40", "rectangle 37,22 40,40",
               "polygon 42,6 42,20 37,15 26,26 22,22 33,11 28,6"],
    "view": ["fill none", "stroke-width 3", "ellipse 24,24 19,11 0,360", "fill C", "circle 24,24 24,30"],
    "settings": ["circle 24,24 24,38", "fill BG", "circle 24,24 24,30", "fill C", "rectangle 21,2 27,10",
                 "rectangle 21,38 27,46", "rectangle 2,21 10,27", "rectangle 38,21 46,27"],
    "usb": ["fill none", "stroke-width 3", "line 24,6 24,40", "line 24,30 14,22", "line 24,24 34,16", "fill C",
            "polygon 24,2 19,10 29,10", "circle 24,41 24,45", "rectangle 11,18 17,24", "circle 34,14 34,18"],
    # scroll bar arrows
    "arrowleft": ["polygon 14,24 32,10 32,38"],
    "arrowright": ["polygon 34,24 16,10 16,38"],
    "arrowup": ["polygon 24,14 10,32 38,32"],
    "arrowdown": ["polygon 24,34 10,16 38,16"],
    "link": ["fill none", "stroke-width 3", "rectangle 8,6 40,30", "line 24,30 24,38", "line 12,40 36,40"],
}


def draw(path, glyph, color, badge=None, background="none"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    cmd = ["convert", "-size", "%dx%d" % (S, S), "xc:%s" % background, "-fill", color, "-stroke", color,
           "-strokewidth", "1"]
    for primitive in GLYPHS[glyph]:
        if primitive == "fill none":
            cmd += ["-fill", "none"]
        elif primitive == "fill C":
            cmd += ["-fill", color]
        elif primitive == "fill BG":
            cmd += ["-fill", "#808080" if background == "none" else background]
        elif primitive.startswith("stroke-width"):
            cmd += ["-strokewidth", primitive.split()[1]]
        else:
            cmd += ["-draw", primitive]
    if badge:
        text, badge_color = badge
        cmd += ["-strokewidth", "1", "-fill", badge_color, "-stroke", badge_color, "-font", "DejaVu-Sans-Bold",
                "-pointsize", "15", "-gravity", "southeast", "-annotate", "+1+0", text]
    cmd.append("PNG32:" + path)
    subprocess.run(cmd, check=True)


def dot(path, color):
    draw(path, "dot", color)


THEMES = {
    # folder: (enabled colour, disabled colour, active colour)
    "default": ("#E8E8E8", "#6E6E6E", "#FFA033"),
    "gray": ("#2B5FA8", "#A8A8A8", "#E87A14"),
}

TOOLBAR = [
    ("Print", "print"), ("Stop", "stop"), ("Adjuest", "check"), ("Clean", "clean"), ("Altimetry", "altimetry"),
    ("Left", "left"), ("right", "right"), ("Feed", "feed"), ("Back", "back"), ("Up", "up"), ("Down", "down"),
    ("Store", "store"),
]
HOMES = [("X-Home", "X"), ("Y-Home", "Y"), ("Z-Home", "Z")]

LAYOUT_ICONS = ["image", "text", "barcode", "delete", "layout", "canvas", "split", "matrix", "print", "export",
                "view", "settings"]


def main():
    files = {}  # prefix -> list of paths relative to the qrc

    def add(prefix, rel):
        files.setdefault(prefix, []).append(rel)

    for theme, (on, off, active) in THEMES.items():
        title = "Resources/%s/img/title/" % theme
        for name, glyph in TOOLBAR:
            draw(os.path.join(SHELL, title + name + "1.png"), glyph, on)
            draw(os.path.join(SHELL, title + name + "4.png"), glyph, off)
            add(theme, title + name + "1.png")
            add(theme, title + name + "4.png")
        for name, letter in HOMES:
            for suffix, color in (("1", on), ("4", off)):
                draw(os.path.join(SHELL, title + name + suffix + ".png"), "back", color, badge=(letter, color))
                add(theme, title + name + suffix + ".png")
        for name, glyph, color in (("Load_Normal", "load", on), ("Load_Disable", "load", off),
                                   ("start1", "play", on), ("Pause1", "pause", active), ("Pause4", "pause", off),
                                   ("Flash1", "flash", on), ("Flash11", "flash", active), ("Flash4", "flash", off),
                                   ("min", "minimize", on), ("max", "maximize", on)):
            draw(os.path.join(SHELL, title + name + ".png"), glyph, color)
            add(theme, title + name + ".png")
        status = "Resources/%s/img/statusbar/" % theme
        for name, glyph, color in (("usb_ok", "usb", "#2FB344"), ("usb_error", "usb", "#D9342B"),
                                   ("link_ok", "link", "#2FB344"), ("link_error", "link", "#D9342B")):
            draw(os.path.join(SHELL, status + name + ".png"), glyph, color)
            add(theme, status + name + ".png")
        body = "Resources/%s/img/body/search.png" % theme
        draw(os.path.join(SHELL, body), "search", on)
        add(theme, body)

    # The dark skin draws its scroll bars itself; the light skins keep the platform's.
    for name in ("left", "right", "up", "down"):
        rel = "Resources/default/img/scroll/%s.png" % name
        draw(os.path.join(SHELL, rel), "arrow" + name, THEMES["default"][0])
        add("default", rel)

    custom = "Resources/custom/img/body/search.png"
    draw(os.path.join(SHELL, custom), "search", "#1F4E8C")
    add("custom", custom)

    common = "Resources/common/"
    for name, color in (("success", "#2FB344"), ("normal", "#9A9A9A"), ("error", "#D9342B")):
        dot(os.path.join(SHELL, common + name + ".png"), color)
        add("common", common + name + ".png")
    logo_png = os.path.join(SHELL, common + "logo.png")
    draw(logo_png, "text", "#FFFFFF", background="#1F6FD1")
    subprocess.run(["convert", logo_png, "-define", "icon:auto-resize=48,32,16",
                    os.path.join(SHELL, common + "logo.ico")], check=True)
    os.remove(logo_png)
    add("common", common + "logo.ico")

    for folder, color in (("dark", "#F0F0F0"), ("white", "#303030")):
        for icon in LAYOUT_ICONS:
            rel = "Resources/icons/%s/%s.png" % (folder, icon)
            draw(os.path.join(SHELL, rel), icon, color)
            add("icons", rel)

    for theme in range(3):
        add("qss", "Resources/qss/TrelvoPrinterClassic_%d.qss" % theme)

    lines = ["<!-- Written by app/shell/Resources/tools/make_pictures.py. -->", "<RCC>"]
    for prefix in ("qss", "default", "gray", "custom", "common", "icons"):
        lines.append('    <qresource prefix="/%s">' % prefix)
        for rel in files.get(prefix, []):
            lines.append("        <file>%s</file>" % rel)
        lines.append("    </qresource>")
    lines.append("</RCC>")
    with open(os.path.join(SHELL, "shell.qrc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
