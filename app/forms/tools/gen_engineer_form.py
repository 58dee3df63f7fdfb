#!/usr/bin/env python3
"""Writes the engineering page's form and its built-in translation entries.

    gen_engineer_form.py                 writes ../EngineerSetWidget.ui and the
                                         page's contexts of the two .ts files
    gen_engineer_form.py --captions F    also writes the caption tables of the
                                         text pass (C++) to F, for review

It also writes the structure table that the form's tests check the built tree
against (app/engineer/tests/EngineerFormTree.inc).

The build does not run this script; its output is committed. The tree itself
stands in engineer_form_tree.py, the translations in engineer_texts.py.
"""
import argparse
import os
import re
import sys
from collections import Counter, OrderedDict
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import engineer_form_tree as tree  # noqa: E402
import engineer_texts as texts  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
UI_FILE = os.path.normpath(os.path.join(HERE, "..", "EngineerSetWidget.ui"))
TS_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "foundation", "translations"))
TREE_INC = os.path.normpath(os.path.join(HERE, "..", "..", "engineer", "tests", "EngineerFormTree.inc"))
PAGE_CONTEXT = "EngineerSetWidget"
FORM_CONTEXT = "EngineerSetWidgetClass"

ENUM_PROPS = {"frameShape", "frameShadow", "verticalScrollBarPolicy", "horizontalScrollBarPolicy"}
SET_PROPS = {"alignment"}


def form_text(text, tab=False):
    """What the form itself shows for a text of the tree."""
    if isinstance(text, tree.K):
        if tab:
            return texts.FORM_TAB_TITLES[text]
        return texts.CN.get(text, str(text))
    return str(text)


class Writer:
    def __init__(self):
        self.out = []
        self.spacer_names = Counter()
        self.counts = Counter()
        self.captions = OrderedDict((c, []) for c in
                                    ("QLabel", "QPushButton", "QToolButton", "QCheckBox"))
        self.group_titles = []
        self.tab_titles = []
        self.empty_texts = []
        self.form_texts = OrderedDict()  # Chinese form text -> English key

    def line(self, depth, text):
        self.out.append(" " * depth + text)

    def string(self, value, notr=False):
        attr = ' notr="true"' if notr else ""
        if value == "":
            return "<string%s/>" % attr
        return "<string%s>%s</string>" % (attr, escape(value))

    def prop(self, depth, name, value, stdset=True):
        std = "" if stdset else ' stdset="0"'
        if name == "sizePolicy":
            h, v = value
            body = ('<sizepolicy hsizetype="%s" vsizetype="%s"><horstretch>0</horstretch>'
                    '<verstretch>0</verstretch></sizepolicy>' % (h, v))
        elif name == "minimumSize":
            body = "<size><width>%d</width><height>%d</height></size>" % value
        elif name == "geometry":
            body = "<rect><x>%d</x><y>%d</y><width>%d</width><height>%d</height></rect>" % value
        elif name in ENUM_PROPS:
            body = "<enum>%s</enum>" % value
        elif name in SET_PROPS:
            body = "<set>%s</set>" % value
        elif name == "styleSheet":
            body = self.string(value, notr=True)
        elif isinstance(value, bool):
            body = "<bool>%s</bool>" % ("true" if value else "false")
        elif isinstance(value, int):
            body = "<number>%d</number>" % value
        elif isinstance(value, str):
            body = self.string(value)
        else:
            raise ValueError((name, value))
        self.line(depth, '<property name="%s"%s>%s</property>' % (name, std, body))

    def note_text(self, cls, name, text, tab=False):
        shown = form_text(text, tab)
        if isinstance(text, tree.K):
            if re.search("[\u4e00-\u9fff]", shown):
                self.form_texts.setdefault(shown, str(text))
        elif text == "":
            self.empty_texts.append(name)
        elif re.search("[\u4e00-\u9fff]", shown):
            self.form_texts.setdefault(shown, shown)
        return shown

    def widget(self, depth, w):
        self.counts[w.cls] += 1
        self.line(depth, '<widget class="%s" name="%s">' % (w.cls, w.name))
        if w.tab is not None:
            self.tab_titles.append((w.name, str(w.tab)))
            shown = self.note_text("tab", w.name, w.tab, tab=True)
            self.line(depth + 1, '<attribute name="title">%s</attribute>' % self.string(shown))
        for name, value in w.props:
            if isinstance(value, tree.F):
                value = str(value)
            self.prop(depth + 1, name, value)
        if w.title is not None:
            self.group_titles.append((w.name, str(w.title)))
            self.prop(depth + 1, "title", self.note_text(w.cls, w.name, w.title))
        if w.text is not None:
            if isinstance(w.text, tree.K):
                self.captions[w.cls].append((w.name, str(w.text)))
            self.prop(depth + 1, "text", self.note_text(w.cls, w.name, w.text))
        if w.layout is not None:
            self.layout(depth + 1, w.layout)
        for page in w.pages:
            self.widget(depth + 1, page)
        self.line(depth, "</widget>")

    def spacer(self, depth, s):
        base = "horizontalSpacer" if s.orient == "Horizontal" else "verticalSpacer"
        self.spacer_names[base] += 1
        n = self.spacer_names[base]
        name = base if n == 1 else "%s_%d" % (base, n)
        self.counts["QSpacerItem"] += 1
        self.line(depth, '<spacer name="%s">' % name)
        self.line(depth + 1, '<property name="orientation"><enum>Qt::%s</enum></property>' % s.orient)
        self.line(depth + 1, '<property name="sizeType"><enum>QSizePolicy::%s</enum></property>'
                  % s.size_type)
        self.line(depth + 1, '<property name="sizeHint" stdset="0"><size><width>%d</width>'
                  '<height>%d</height></size></property>' % (s.w, s.h))
        self.line(depth, "</spacer>")

    def layout(self, depth, lay):
        self.counts[lay.cls] += 1
        self.line(depth, '<layout class="%s" name="%s">' % (lay.cls, lay.name))
        if lay.spacing is not None:
            self.prop(depth + 1, "spacing", lay.spacing)
        if lay.margins is not None:
            for side, value in zip(("leftMargin", "topMargin", "rightMargin", "bottomMargin"),
                                   lay.margins):
                if value != -1:
                    self.prop(depth + 1, side, value)
        for item in lay.items:
            if lay.cls == "QGridLayout":
                if len(item) == 3:
                    row, col, node = item
                    rs, cs = 1, 1
                else:
                    row, col, rs, cs, node = item
                span = ""
                if rs != 1 or cs != 1:
                    span = ' rowspan="%d" colspan="%d"' % (rs, cs)
                self.line(depth + 1, '<item row="%d" column="%d"%s>' % (row, col, span))
            else:
                node = item
                self.line(depth + 1, "<item>")
            if isinstance(node, tree.Spacer):
                self.spacer(depth + 2, node)
            elif isinstance(node, tree.Layout):
                self.layout(depth + 2, node)
            else:
                self.widget(depth + 2, node)
            self.line(depth + 1, "</item>")
        self.line(depth, "</layout>")

    def document(self, root):
        self.line(0, '<?xml version="1.0" encoding="UTF-8"?>')
        self.line(0, '<ui version="4.0">')
        self.line(1, "<class>%s</class>" % root.name)
        self.widget(1, root)
        self.line(1, '<layoutdefault spacing="6" margin="11"/>')
        self.line(1, "<resources/>")
        self.line(1, "<connections/>")
        self.line(0, "</ui>")
        return "\n".join(self.out) + "\n"


class Structure:
    """Where every object of the tree stands, for the structure test."""

    def __init__(self):
        self.objects = []   # name, class, parent widget, layout, row, column, spans
        self.layouts = []   # name, spacing, margins (-1: the style's default)
        self.spacers = []   # layout, row, column, spans, orientation, w, h, size type
        self.policies = []  # name, horizontal, vertical
        self.min_sizes = []  # name, w, h

    def widget(self, w, parent, layout, cell):
        self.objects.append((w.name, w.cls, parent, layout) + cell)
        for name, value in w.props:
            if name == "sizePolicy":
                self.policies.append((w.name,) + tuple(value))
            elif name == "minimumSize":
                self.min_sizes.append((w.name,) + tuple(value))
        if w.layout is not None:
            self.layout(w.layout, w.name, "", (-1, -1, 1, 1), top=True)
        for index, page in enumerate(w.pages):
            self.widget(page, w.name, "", (index, -1, 1, 1))

    def layout(self, lay, parent, outer, cell, top):
        self.objects.append((lay.name, lay.cls, parent, outer) + cell)
        margins = lay.margins or ((11, 11, 11, 11) if top else (0, 0, 0, 0))
        spacing = 6 if lay.spacing is None else lay.spacing
        self.layouts.append((lay.name, spacing) + tuple(margins))
        owner = parent if top else self.owner_of(outer)
        self._owners[lay.name] = owner
        for index, item in enumerate(lay.items):
            if lay.cls == "QGridLayout":
                node = item[-1]
                cell = (item[0], item[1]) + ((item[2], item[3]) if len(item) == 5 else (1, 1))
            else:
                node = item
                cell = (index, -1, 1, 1)
            if isinstance(node, tree.Spacer):
                self.spacers.append((lay.name,) + cell + (node.orient[0], node.w, node.h,
                                                         node.size_type))
            elif isinstance(node, tree.Layout):
                self.layout(node, "", lay.name, cell, top=False)
            else:
                self.widget(node, owner, lay.name, cell)

    _owners = {}

    def owner_of(self, layout_name):
        return self._owners[layout_name]

    def write(self, path):
        def q(s):
            return '"%s"' % s

        out = ["// Written by app/forms/tools/gen_engineer_form.py from the form's tables;",
               "// regenerate it with the form, never edit it by hand.", "",
               "// name, class, parent widget, layout, row (box index, page index), column",
               "// (-1 in a box), row span, column span", "const ObjectRow kObjects[] = {"]
        for o in self.objects[1:]:  # the root is not in the record
            out.append("    {%s, %s, %s, %s, %d, %d, %d, %d}," % (q(o[0]), q(o[1]), q(o[2]),
                                                              q(o[3]), *o[4:]))
        out += ["};", "", "// name, spacing, left, top, right, bottom margin (-1: the style's)",
                "const LayoutRow kLayouts[] = {"]
        for l in self.layouts:
            out.append("    {%s, %d, %d, %d, %d, %d}," % (q(l[0]), *l[1:]))
        out += ["};", "", "// layout, row (box index), column (-1 in a box), row span, column span,",
                "// orientation, width, height, size type", "const SpacerRow kSpacers[] = {"]
        for sp in self.spacers:
            out.append("    {%s, %d, %d, %d, %d, '%s', %d, %d, QSizePolicy::%s}," % (
                q(sp[0]), *sp[1:6], *sp[6:8], sp[8]))
        out += ["};", "", "const PolicyRow kPolicies[] = {"]
        for p in self.policies:
            out.append("    {%s, QSizePolicy::%s, QSizePolicy::%s}," % (q(p[0]), p[1], p[2]))
        out += ["};", "", "const MinSizeRow kMinSizes[] = {"]
        for m in self.min_sizes:
            out.append("    {%s, %d, %d}," % (q(m[0]), m[1], m[2]))
        out.append("};")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(out) + "\n")


def page_keys(w):
    """Every key of the page pass, in order of first use."""
    keys = OrderedDict()
    for cls in w.captions:
        for _, key in w.captions[cls]:
            keys[key] = None
    for _, key in w.group_titles:
        keys[key] = None
    for _, key in w.tab_titles:
        keys[key] = None
    for key in texts.ITEM_KEYS:
        keys[key] = None
    return list(keys)


def ts_context(name, pairs):
    out = ["<context>", "    <name>%s</name>" % name]
    for source, translation in pairs:
        out.append("    <message>")
        out.append("        <source>%s</source>" % escape(source))
        out.append("        <translation>%s</translation>" % escape(translation))
        out.append("    </message>")
    out.append("</context>")
    return "\n".join(out) + "\n"


def update_ts(path, contexts):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for name, _ in contexts:
        text = re.sub(r"<context>\s*<name>%s</name>.*?</context>\n" % re.escape(name), "", text,
                      flags=re.S)
    block = "".join(ts_context(name, pairs) for name, pairs in contexts)
    text = text.replace("</TS>", block + "</TS>")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_captions(path, w):
    with open(path, "w", encoding="utf-8") as f:
        for cls, rows in list(w.captions.items()) + [("QGroupBox", w.group_titles)]:
            f.write("// %s\n" % cls)
            for name, key in rows:
                f.write('    {&Ui::%s, "%s"},\n' % (name, key.replace('"', '\\"')))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--captions")
    args = ap.parse_args()

    w = Writer()
    ui = w.document(tree.ROOT)
    with open(UI_FILE, "w", encoding="utf-8") as f:
        f.write(ui)

    keys = page_keys(w)
    missing = [k for k in keys if k not in texts.CN and k not in texts.CN_UNTRANSLATED]
    unused = [k for k in texts.CN if k not in keys and k not in texts.LIST_ONLY_KEYS]
    stray_en = [k for k in texts.EN if k not in keys]
    if missing or unused or stray_en:
        sys.exit("missing %s\nunused %s\nstray English %s" % (missing, unused, stray_en))

    cn_page = [(k, texts.CN[k]) for k in keys if k in texts.CN]
    cn_page += [(k, texts.CN[k]) for k in texts.LIST_ONLY_KEYS]
    cn_form = [(zh, zh) for zh in w.form_texts]
    en_page = [(k, texts.EN[k]) for k in keys if k in texts.EN]
    en_form = [(zh, en) for zh, en in w.form_texts.items() if zh != en]
    update_ts(os.path.join(TS_DIR, "Translation_cn.ts"),
              [(PAGE_CONTEXT, cn_page), (FORM_CONTEXT, cn_form)])
    update_ts(os.path.join(TS_DIR, "Translation_en.ts"),
              [(PAGE_CONTEXT, en_page), (FORM_CONTEXT, en_form)])

    if args.captions:
        write_captions(args.captions, w)

    st = Structure()
    st.widget(tree.ROOT, "", "", (-1, -1, 1, 1))
    st.write(TREE_INC)

    named = sum(v for k, v in w.counts.items() if k != "QSpacerItem") - 1  # the root
    captions = sum(len(v) for v in w.captions.values())
    print("objects %d (named %d, spacers %d)" % (named + w.counts["QSpacerItem"], named,
                                                  w.counts["QSpacerItem"]))
    for cls, n in sorted(w.counts.items(), key=lambda kv: -kv[1]):
        print("  %-16s %d" % (cls, n))
    print("captions %d, group titles %d, tab titles %d, empty texts %d, page keys %d"
          % (captions, len(w.group_titles), len(w.tab_titles), len(w.empty_texts), len(keys)))


if __name__ == "__main__":
    main()
