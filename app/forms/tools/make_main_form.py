#!/usr/bin/env python3
"""Writes the main window's Designer form and its English text table.

The widget tree of the operator's main window is described once below:
object names, classes, layouts, cells, spacers, policies, the form's own
(source) texts and the English texts that the window shows after its own
re-texting. From that description this script writes

  app/forms/TrelvoPrinterClassic.ui   the form uic compiles (class
                                      TrelvoPrinterClassicClass)
  app/shell/MainWindowTextTable.cpp   the English texts, titles and tool tips
                                      the window re-texts by object name

Run it from anywhere; the build does not run it. Commit both outputs.
"""

import os
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
UI_OUT = os.path.join(ROOT, "app", "forms", "TrelvoPrinterClassic.ui")
TEXT_OUT = os.path.join(ROOT, "app", "shell", "MainWindowTextTable.cpp")

NOFT = object()  # the form sets no text of its own


class Spacer:
    count = {"h": 0, "v": 0}

    def __init__(self, orient, w, h, size_type):
        self.orient = orient
        self.w, self.h = w, h
        self.size_type = size_type
        Spacer.count[orient] += 1
        n = Spacer.count[orient]
        base = "horizontalSpacer" if orient == "h" else "verticalSpacer"
        self.name = base if n == 1 else "%s_%d" % (base, n)


def hsp(w, h, size_type="Expanding"):
    return Spacer("h", w, h, size_type)


def vsp(w, h, size_type="Expanding"):
    return Spacer("v", w, h, size_type)


class Layout:
    def __init__(self, cls, name, items, spacing=None, margins=None, hspacing=None, vspacing=None,
                 colstretch=None, rowminheight=None):
        self.cls, self.name, self.items = cls, name, items
        self.spacing, self.margins = spacing, margins
        self.hspacing, self.vspacing = hspacing, vspacing
        self.colstretch, self.rowminheight = colstretch, rowminheight


def box(cls, name, items, spacing=0, margins=(0, 0, 0, 0)):
    return Layout(cls, name, items, spacing=spacing, margins=margins)


def hbox(name, items, spacing=0, margins=(0, 0, 0, 0)):
    return box("QHBoxLayout", name, items, spacing, margins)


def vbox(name, items, spacing=0, margins=(0, 0, 0, 0)):
    return box("QVBoxLayout", name, items, spacing, margins)


def grid(name, items, spacing=6, margins=(11, 11, 11, 11), **kw):
    return Layout("QGridLayout", name, items, spacing=spacing, margins=margins, **kw)


def cell(obj, row, col, rs=1, cs=1):
    return (obj, row, col, rs, cs)


class W:
    def __init__(self, cls, name, en=None, ft=NOFT, tt=None, props=None, layout=None, children=None):
        self.cls, self.name = cls, name
        self.en, self.ft, self.tt = en, ft, tt
        self.props = props or []
        self.layout = layout
        self.children = children or []


# ---- property helpers --------------------------------------------------------

def sp(h, v):
    return ("sizePolicy", ("sizepolicy", h, v))


def minsize(w, h):
    return ("minimumSize", ("size", w, h))


def geom(x, y, w, h):
    return ("geometry", ("rect", x, y, w, h))


def enum(name, value):
    return (name, ("enum", value))


def flag(name, value):
    return (name, ("bool", value))


def number(name, value):
    return (name, ("number", value))


def setp(name, value):
    return (name, ("set", value))


def string(name, value):
    return (name, ("string", value))


NOFRAME = enum("frameShape", "QFrame::NoFrame")
LW0 = number("lineWidth", 0)
RESIZABLE = flag("widgetResizable", True)
CHECKABLE = flag("checkable", True)
EXCLUSIVE = flag("autoExclusive", True)


def label(name, en=None, ft=NOFT, props=None):
    return W("QLabel", name, en, ft, props=props)


def unit(name, text):
    return W("QLabel", name, None, text)


def empty(name):
    return W("QLabel", name, None, "")


def edit(name, props=None):
    return W("QLineEdit", name, props=props)


def combo(name, props=None):
    return W("QComboBox", name, props=props)


def push(name, en=None, ft=NOFT, props=None):
    return W("QPushButton", name, en, ft, props=props)


def tool(name, en=None, ft="", tt=None, props=None):
    return W("QToolButton", name, en, ft, tt, props=props)


def check(name, en, ft=NOFT, props=None):
    return W("QCheckBox", name, en, ft, props=props)


def widget(name, layout, props=None, cls="QWidget"):
    return W(cls, name, props=props, layout=layout)


def group(name, en, ft, layout, props=None):
    return W("QGroupBox", name, en, ft, props=props, layout=layout)


def scroll(name, contents_name, contents_geom, layout, props=None):
    contents = W("QWidget", contents_name, props=[geom(*contents_geom)], layout=layout)
    return W("QScrollArea", name, props=(props or []) + [NOFRAME, LW0, RESIZABLE], children=[contents])


# ---- 5.101 frame: title bar, tool bar, parameter bar --------------------------

title_bar = widget("widget_title", hbox("horizontalLayout", [
    label("label_title", ft=""),
    hsp(40, 20),
    label("label_titleComfig", ft="XP600-4号机-配置"),
    hsp(40, 20),
    push("btn_minimize", ft=""),
    push("btn_maximize", ft=""),
    push("btn_close", ft=""),
]))

tool_bar = widget("widget_Toolbar", hbox("horizontalLayout_2", [
    tool("tbtn_print", "Print"),
    tool("tbtn_stop", "Stop"),
    widget("widget_34", vbox("verticalLayout_29", [
        tool("tbtn_pause"),
        label("label_19", "Pause", ""),
    ]), props=[sp("Fixed", "Fixed")]),
    tool("tbtn_adjust", "Check"),
    tool("tbtn_Altimetry", "Altimetry"),
    tool("tbtn_clean", "Clean"),
    widget("widget_35", vbox("verticalLayout_46", [
        tool("tbtn_flash"),
        label("label_59", "Flash", ""),
    ]), props=[sp("Fixed", "Fixed")]),
    tool("tbtn_moveLeft", "Left"),
    tool("tbtn_moveRight", "Right"),
    tool("tbtn_feed", "Feed"),
    tool("tbtn_back", "Back"),
    tool("tbtn_moveUp", "Up"),
    tool("tbtn_moveDown", "Down"),
    tool("tbtn_XReset", "XReset"),
    tool("tbtn_YReset", "YReset"),
    tool("tbtn_ZReset", "ZReset"),
    hsp(40, 20),
    tool("tbtn_load", "Load Board"),
    hsp(10, 20, "Fixed"),
    tool("tbtn_Save", "Save Board"),
    hsp(10, 20, "Fixed"),
    tool("tbtn_SaveConfig", "Save"),
    hsp(40, 20, "Fixed"),
    W("TLLogoLabel", "label_logo", ft="", props=[minsize(60, 0)]),
]))

FP = sp("Fixed", "Preferred")


def bar_group(name, layout_name, caption, field, props=None):
    return widget(name, hbox(layout_name, [caption, field]), props=props or [FP])


parameter_bar = widget("widget_margins", hbox("horizontalLayout_23", [
    bar_group("widget_3", "horizontalLayout_3", label("label_GXMargin", "X Margin:", "X白边:"),
              edit("lineEdit", [sp("Expanding", "Fixed")])),
    bar_group("widget_5", "horizontalLayout_10", check("checkBox_GYMargin", "Y Margin:", "Y白边:"),
              edit("lineEdit_2", [sp("Expanding", "Fixed")])),
    bar_group("widget_6", "horizontalLayout_11", label("label_GZMargin", "Z Margin:", "Z白边:"),
              edit("lineEdit_3", [sp("Expanding", "Fixed")])),
    bar_group("widget_7", "horizontalLayout_12", label("label_GPrintSpeed", "Speed:", "打印速度:"),
              combo("comboBox_GYSpeed", [sp("Preferred", "Fixed")])),
    bar_group("widget_11", "horizontalLayout_13", label("label_GPrintDir", "Print Dir:", "打印方向:"),
              combo("comboBox_2", [sp("Preferred", "Fixed")])),
    bar_group("widget_21", "horizontalLayout_24", label("label_SelStation", "Sel Station:"),
              combo("comboBox_SelStation", [sp("Preferred", "Fixed")])),
    check("checkBox_arrayPrint", "Array print", "列印"),
    widget("widget_13", hbox("horizontalLayout_14", [
        check("checkBox_colorInk", "Color", "彩墨"),
        check("checkBox_whiteInk", "White", "白墨"),
        check("checkBox_oilInk", "Oil", "光油"),
        check("checkBox_spotInk", "Spot", "专色"),
    ], spacing=6, margins=(11, 11, 11, 11)), props=[FP]),
    bar_group("widget_16", "horizontalLayout_16",
              label("label_GStep", "Step:", "步进:", [sp("Minimum", "Preferred")]),
              W("QSpinBox", "spinBox_2"), props=[sp("Minimum", "Preferred")]),
    bar_group("widget_17", "horizontalLayout_22",
              label("label_GDoubleDir", "DbDir:", "双向:", [sp("Minimum", "Preferred")]),
              W("QSpinBox", "spinBox_3")),
    widget("widget_37", hbox("horizontalLayout_38", [
        label("label_GDoubleDirHDiff", "Horizontal diff:", "双面横向差:"),
        W("QSpinBox", "spinBox_GDoubleDirHDiff"),
        hsp(20, 20, "Fixed"),
        label("label_GDoubleDirVDiff", "Vertical diff:", "双面纵向差:"),
        W("QSpinBox", "spinBox_GDoubleDirVDiff"),
    ]), props=[FP]),
    hsp(40, 20),
]))

NAV = [sp("Preferred", "Fixed"), CHECKABLE, EXCLUSIVE]
navigation = widget("widget_navigation", vbox("verticalLayout_3", [
    tool("btn_maintopRip", "MainTop Rip", "蒙泰RIP", props=NAV),
    tool("btn_RipLayout", "RIP Layout", "RIP排版", props=NAV),
    tool("btn_taskPreview", "Task browse", "任务浏览", props=NAV + [flag("checked", True)]),
    tool("btn_taskSet", "Task set", "任务设置", props=NAV),
    tool("btn_printSet", "Print set", "打印设置", props=NAV),
    tool("btn_adjustSet", "Adjust set", "校准设置", props=NAV),
    tool("btn_engineer", "System set", "系统维护", props=NAV),
    vsp(20, 40),
]))

# ---- 5.102 preview page -------------------------------------------------------

OFF_BARS = [enum("verticalScrollBarPolicy", "Qt::ScrollBarAlwaysOff"),
            enum("horizontalScrollBarPolicy", "Qt::ScrollBarAlwaysOff"),
            enum("sizeAdjustPolicy", "QAbstractScrollArea::AdjustToContents")]

info_rows = [
    ("label_itemFileName", "File:", "文件:", "label_20"),
    ("label_itemDPI", "Dpi:", "分辨率:", "label_22"),
    ("label_itemColorNum", "Colors:", "颜色数量:", "label_31"),
    ("label_itemInkNum", "Ink:", "墨点数量:", "label_33"),
    ("label_itemWidth", "Width:", "图像宽度:", "label_35"),
    ("label_itemHeight", "Height:", "图像高度:", "label_37"),
    ("label_itemArea", "Area:", "打印面积:", "label_39"),
]
info_items = []
for row, (cap, en, ft, value) in enumerate(info_rows):
    info_items.append(cell(label(cap, en, ft), row, 0))
    info_items.append(cell(empty(value), row, 1))
info_items.append(cell(vsp(20, 40), 7, 0))

page_preview = widget("page_preview", grid("gridLayout", [
    cell(widget("widget_36", vbox("verticalLayout_30", [
        W("QTreeView", "fileTreeView", props=[sp("Preferred", "Preferred")] + OFF_BARS),
        W("CustomTreeView", "treeView", props=OFF_BARS),
    ])), 0, 0),
    cell(widget("widget_itemPreview", vbox("verticalLayout_5", [
        widget("widget_search", hbox("horizontalLayout_8", [
            edit("lineEdit_search"),
            push("btn_search", ft=""),
            widget("widget_23", hbox("horizontalLayout_27", [
                label("label_4", "Preview Mode:", "预览模式:"),
                combo("comboBox_previewMode"),
            ], margins=(6, 0, 0, 0))),
        ])),
        widget("widget_2", vbox("verticalLayout_15", [
            W("XListWidget", "listWidget_itemPreview"),
        ], spacing=6)),
    ], margins=(1, 1, 1, 1))), 0, 1),
    cell(widget("widget_previevInfo", grid("gridLayout_2", info_items, spacing=0, margins=(0, 0, 0, 0),
                                           colstretch="1,5", rowminheight="0,0,0,0,0,0,0,1")), 0, 2),
], spacing=None, margins=(0, 0, 0, 0), hspacing=0, vspacing=6, colstretch="1,4,1"))

# ---- 5.103 / 5.104 / 5.107 print settings page --------------------------------

SLIDERS = ["widget_K", "widget_C", "widget_M", "widget_Y", "widget_LM", "widget_LC", "widget_LY", "widget_LK",
           "widget_White", "widget_Oil", "widget_Spot", "widget_O", "widget_R", "widget_G", "widget_B"]

channel_column = widget("widget_9", vbox("verticalLayout_20", [
    scroll("scrollArea_5", "scrollAreaWidgetContents_5", (0, 0, 399, 328), vbox("verticalLayout_21", [
        group("groupBox_10", "Cut ink enable", "截墨使能", vbox(
            "verticalLayout_12", [W("ColorChannelSlider", n) for n in SLIDERS] + [empty("label_160")],
            spacing=6, margins=(11, 11, 11, 11))),
        vsp(20, 349),
    ], spacing=6, margins=(11, 11, 11, 11))),
], margins=(1, 0, 1, 0)))


def gsp(w=0):
    return hsp(w, 20)


PP = sp("Preferred", "Preferred")

base_column = widget("widget_8", vbox("verticalLayout_18", [
    scroll("scrollArea_printSet", "scrollAreaWidgetContents_printSet", (0, 0, 387, 569), vbox("verticalLayout_19", [
        group("group_baseConfig", "Base config", "常规配置", grid("gridLayout_28", [
            cell(label("label_144", "Flash(hz):", "闪喷频率:"), 0, 0),
            cell(combo("comboBox_8"), 0, 1),
            cell(gsp(1), 0, 2),
            cell(label("label_145", "Space Mode:", "跳白模式:"), 0, 3),
            cell(combo("comboBox_9"), 0, 4),
            cell(label("label_146", "Y Speed:", "走料速度:"), 1, 0),
            cell(combo("comboBox_10"), 1, 1),
            cell(label("label_147", "Y Distance:", "前后走料:"), 1, 3),
            cell(widget("widget_4", hbox("horizontalLayout_9", [edit("lineEdit_7"), edit("lineEdit_6")])), 1, 4),
            cell(unit("label_21", "mm"), 1, 5),
        ])),
        group("groupBox_8", "Eclosion enable", "羽化使能", grid("gridLayout_29", [
            cell(label("label_148", "Eclosion:", "羽化模式:"), 0, 0),
            cell(combo("comboBox_11"), 0, 1),
            cell(label("label_149", "Percent:", "羽化幅度:"), 1, 0),
            cell(W("QSlider", "horizontalSlider_eclosion",
                   props=[sp("Expanding", "Preferred"), enum("orientation", "Qt::Horizontal")]), 1, 1),
            cell(W("QSpinBox", "spinBox"), 1, 2),
        ])),
        group("groupBox_9", "Color bar", "彩条", grid("gridLayout_30", [
            cell(label("label_150", "Color mode:", "彩条模式:"), 0, 0),
            cell(combo("comboBox_21"), 0, 1),
            cell(gsp(), 0, 2),
            cell(label("label_151", "Deepth:", "彩条深度:"), 0, 3),
            cell(combo("comboBox_22"), 0, 4),
            cell(label("label_152", "Width:", "彩条宽度:"), 1, 0),
            cell(edit("lineEdit_41"), 1, 1),
            cell(unit("label_55", "mm"), 1, 2),
            cell(label("label_153", "Gap:", "与图间距:"), 1, 3),
            cell(edit("lineEdit_42"), 1, 4),
            cell(unit("label_65", "mm"), 1, 5),
        ])),
        group("groupBox_MultyPrint", "Multy ink print", "多倍打印", grid("gridLayout_40", [
            cell(label("label_168", "WhiteInk:", "白墨次数:"), 0, 0),
            cell(W("QSpinBox", "spinBox_nMultyWhiteInk"), 0, 1),
            cell(gsp(), 0, 2),
            cell(label("label_191", "Oil:", "光油次数:"), 0, 3),
            cell(W("QSpinBox", "spinBox_nMultyOil"), 0, 4),
            cell(empty("label_68"), 0, 5),
            cell(label("label_169", "Spot:", "专色次数:"), 1, 0),
            cell(W("QSpinBox", "spinBox_nMultySpot"), 1, 1),
        ])),
        group("groupBox_SpecialPrint", "Special print", "特种打印", grid("gridLayout_33", [
            cell(label("label_166", "Print mode:", "打印模式:"), 0, 0),
            cell(combo("comboBox_23"), 0, 1),
            cell(gsp(), 0, 2),
            cell(label("label_180", "Color order:", "出图顺序:"), 0, 3),
            cell(combo("comboBox_24"), 0, 4),
            cell(empty("label_66"), 0, 5),
            cell(label("label_182", "Print height:", "打印高度:"), 1, 0),
            cell(edit("lineEdit_47"), 1, 1),
        ])),
        group("groupBox_15", "Circle", "高速圆柱", grid("gridLayout_34", [
            cell(label("label_190", "Diameter:", "圆柱直径:"), 0, 0),
            cell(edit("lineEdit_54"), 0, 1),
            cell(push("pushButton", "Sketcher", "打开工具", [PP]), 0, 4),
            cell(label("label_188", "Link Mode:", "衔接羽化模式:"), 1, 0),
            cell(combo("comboBox_25"), 1, 1),
            cell(gsp(), 1, 2),
            cell(label("label_189", "Print mode:", "打印模式:"), 1, 3),
            cell(combo("comboBox_26"), 1, 4),
            cell(label("label_196", "Scan Length:", "扫描长度:"), 2, 0),
            cell(edit("lineEdit_57"), 2, 1),
            cell(unit("label_58", "mm"), 2, 2),
            cell(label("label_197", "Start Pos:", "起始位置:"), 2, 3),
            cell(edit("lineEdit_58"), 2, 4),
            cell(unit("label_63", "mm"), 2, 5),
            cell(label("label_198", "Scan Offset:", "测量偏移:"), 3, 0),
            cell(edit("lineEdit_59"), 3, 1),
            cell(unit("label_60", "mm"), 3, 2),
            cell(label("label_202", "Baud Rate:", "通信速率:"), 3, 3),
            cell(combo("comboBox_27"), 3, 4),
            cell(label("label_199", "Cur Height:", "当前高度:"), 4, 0),
            cell(edit("lineEdit_60"), 4, 1),
            cell(unit("label_61", "mm"), 4, 2),
            cell(push("pushButton_7", "Infrared Test", "计算高度", [PP]), 4, 4),
            cell(label("label_ScanInterval", "Scan Space:", "扫描间隔:"), 5, 0),
            cell(edit("lineEdit_61"), 5, 1),
            cell(push("pushButton_17", "Auto XMargin", "设定白边", [PP]), 5, 4),
            cell(label("label_201", "Data Offset:", "安装偏移值:"), 6, 0),
            cell(edit("lineEdit_62"), 6, 1),
            cell(unit("label_62", "mm"), 6, 2),
            cell(push("pushButton_18", "Data Modify", "数据修正", [PP]), 6, 4),
            cell(label("label_203", "Scan Device:", "扫描设备:"), 7, 0),
            cell(combo("comboBox_28"), 7, 1),
            cell(push("pushButton_19", "Start Scan", "开始扫描", [PP]), 7, 4),
        ])),
        vsp(20, 139),
    ], spacing=6, margins=(11, 11, 11, 11))),
], margins=(1, 0, 1, 0)))


def hgroup_sp(w=40):
    return hsp(w, 20)


device_column = widget("widget_10", vbox("verticalLayout_22", [
    scroll("scrollArea_6", "scrollAreaWidgetContents_6", (0, 0, 387, 528), vbox("verticalLayout_16", [
        group("groupBox_11", "Add ink", "注墨", hbox("horizontalLayout_15", [
            label("label_154", "Add ink:", "强制注墨:"),
            combo("comboBox_AddInk"),
            push("btn_addInkStart", "Start", "", [PP]),
            push("btn_addInkStop", "Stop", "", [PP]),
            push("btn_addInkReset", "Reset", "", [PP]),
            hsp(18, 20),
        ], spacing=6, margins=(11, 11, 11, 11))),
        group("groupBox_12", "Cleaning during printing", "自动清洗", grid("gridLayout_31", [
            cell(label("label_155", "Deepth:", "深度模式:"), 0, 0),
            cell(combo("comboBox_13"), 0, 1),
            cell(hgroup_sp(), 0, 3),
            cell(label("label_156", "Time mode:", "时间模式:"), 0, 4),
            cell(combo("comboBox_14"), 0, 5),
            cell(empty("label_64"), 0, 6),
            cell(hgroup_sp(), 0, 7),
            cell(label("label_157", "Spacing auto:", "自动间隔:"), 1, 0),
            cell(edit("lineEdit_43"), 1, 1),
            cell(unit("label_29", "s"), 1, 2),
        ])),
        group("groupBox_13", "Standby clean", "待机闪喷或清洗", grid("gridLayout_32", [
            cell(label("label_159", "Clean mode:", "清洗方式:"), 0, 0),
            cell(combo("comboBox_15"), 0, 1),
            cell(empty("label_56"), 0, 2),
            cell(hgroup_sp(), 0, 3),
            cell(label("label_158", "Spacing auto:", "自动间隔:"), 0, 4),
            cell(edit("lineEdit_44"), 0, 5),
            cell(unit("label_57", "s"), 0, 6),
            cell(hgroup_sp(), 0, 7),
        ])),
        group("groupBox_14", "ZMotor adjust height", "Z轴调整高度", grid("gridLayout_37", [
            cell(label("label_193", "Speed:", "速度:"), 0, 0),
            cell(edit("lineEdit_8"), 0, 1),
            cell(unit("label", "mm/s"), 0, 2),
            cell(push("pushButton_2", "Up", "上升", [PP]), 0, 3),
            cell(hgroup_sp(), 0, 4),
            cell(label("label_194", "Distance:", "距离:"), 1, 0),
            cell(edit("lineEdit_9"), 1, 1),
            cell(unit("label_2", "mm"), 1, 2),
            cell(push("pushButton_3", "Down", "下降", [PP]), 1, 3),
        ])),
        group("groupBox_16", "Y Motor Adjust", "Y轴材料调整", grid("gridLayout_41", [
            cell(label("label_204", "Speed:", "速度:"), 0, 0),
            cell(edit("lineEdit_15"), 0, 1),
            cell(unit("label_76", "mm/s"), 0, 2),
            cell(push("pushButton_40", "Feed", "进料", [PP]), 0, 3),
            cell(hgroup_sp(), 0, 4),
            cell(label("label_205", "Distance:", "距离:"), 1, 0),
            cell(edit("lineEdit_16"), 1, 1),
            cell(unit("label_77", "mm"), 1, 2),
            cell(push("pushButton_41", "Back", "退料", [PP]), 1, 3),
        ])),
        group("groupBox_configFileSet", "Print Config Set", "配置文件设置", grid("gridLayout_26", [
            cell(label("label_cleanMode_2", "Config:", "配置文件:", [FP]), 0, 0),
            cell(combo("comboBox_configFile", [sp("Fixed", "Fixed")]), 0, 1),
            cell(push("btn_configChang", "Change and reboot", "切换并重启", [sp("Minimum", "Preferred")]), 0, 2),
            cell(hsp(20, 20), 0, 3),
        ])),
        group("groupBox_cuttingKnifeSet", "Cutting Knife Set", "裁刀设置", grid("gridLayout_27", [
            cell(label("label_cuttingKnifeMode", "Cut Mode:", "裁刀模式:", [FP]), 0, 0),
            cell(combo("comboBox_cuttingKnifeMode", [sp("Fixed", "Fixed")]), 0, 1),
            cell(label("label_cuttingKnifeMidpos", "Mid Pos:", "中间位置:", [FP]), 0, 4),
            cell(edit("lineEdit_cuttingKnifeMidpos"), 0, 5),
            cell(unit("label_67", "mm"), 0, 6),
            cell(label("label_cuttingKnifeStartPos", "Start Pos:", "开始位置:", [FP]), 1, 0),
            cell(edit("lineEdit_cuttingKnifeStartPos"), 1, 1),
            cell(unit("label_30", "mm"), 1, 2),
            cell(hsp(0, 20), 1, 3),
            cell(label("label_cuttingKnifeEndpos", "End Pos:", "结束位置:", [FP]), 1, 4),
            cell(edit("lineEdit_cuttingKnifeEndpos"), 1, 5),
            cell(unit("label_32", "mm"), 1, 6),
            cell(hsp(20, 20), 1, 7),
            cell(widget("widget_19", hbox("horizontalLayout_40", [
                hsp(271, 20),
                push("btn_cut", "Execute cut", "手动裁刀", [sp("Preferred", "Fixed")]),
            ])), 2, 0, 1, 6),
        ])),
        group("groupBox_location", "cursor positioning", "光标定位", grid("gridLayout_39", [
            cell(label("label_locationXOffset", "X Offset:", "X偏移值:", [FP]), 0, 0),
            cell(edit("lineEdit_locationXOffset"), 0, 1),
            cell(unit("label_74", "mm"), 0, 2),
            cell(hsp(0, 20), 0, 3),
            cell(label("label_locationYOffset", "Y Offset:", "Y偏移值:", [FP]), 0, 4),
            cell(edit("lineEdit_locationYOffset"), 0, 5),
            cell(unit("label_72", "mm"), 0, 6),
            cell(hsp(20, 20), 0, 7),
            cell(widget("widget_20", hbox("horizontalLayout_41", [
                hsp(10, 20),
                push("btn_printLocationFile", "Print loate file", "打印定位图", [sp("Preferred", "Fixed")]),
                hsp(20, 20, "Fixed"),
                push("btn_locationStart", "Locate", "定位", [sp("Preferred", "Fixed")]),
            ])), 1, 0, 1, 6),
        ])),
        vsp(20, 223),
    ], spacing=6, margins=(11, 11, 11, 11))),
], margins=(1, 0, 1, 0)))

page_print = widget("page_printeSet", grid("gridLayout_5", [
    cell(channel_column, 0, 1),
    cell(base_column, 0, 0),
    cell(device_column, 0, 2),
], spacing=0, margins=(0, 0, 0, 0), colstretch="1,1,1"))

# ---- 5.105 / 5.106 task settings page -----------------------------------------

PF = sp("Preferred", "Fixed")
RIGHT = setp("alignment", "Qt::AlignRight|Qt::AlignTrailing|Qt::AlignVCenter")
RADIO = [sp("Fixed", "Fixed"), flag("autoExclusive", False)]

task_group = group("groupBox_taskSet", "Task set", "任务设置", grid("gridLayout_8", [
    cell(label("label_Pass", "Pass:", "pass数:"), 0, 0),
    cell(combo("comboBox_Pass"), 0, 1),
    cell(label("label_YPage", "Y Page:", "纵向幅数:"), 1, 3),
    cell(edit("lineEdit_nPage"), 0, 4),
    cell(edit("lineEdit_YSpace"), 2, 4),
    cell(label("label_nPage", "Page:", "打印幅数:"), 0, 3),
    cell(label("label_XPage", "X Page:", "横向幅数:"), 1, 0),
    cell(label("label_YSpace", "Y Space:", "纵向间隔:"), 2, 3),
    cell(hsp(10, 20), 0, 2),
    cell(edit("lineEdit_XPage"), 1, 1),
    cell(label("label_XSpace", "X Space:", "横向间隔:"), 2, 0),
    cell(edit("lineEdit_YPage"), 1, 4),
    cell(edit("lineEdit_XSpace"), 2, 1),
    cell(hsp(5, 20, "Fixed"), 0, 5),
    cell(unit("label_23", "mm"), 2, 5),
    cell(unit("label_24", "mm"), 2, 2),
], spacing=None, margins=(6, 6, 6, 6), hspacing=4, vspacing=6))

margin_group = group("groupBox_MarginEnable", "Margin Enable", "Margin Config", grid("gridLayout_11", [
    cell(label("label_XMargin", "XMargin:", "X Margin:", [FP, RIGHT]), 0, 0),
    cell(unit("label_27", "mm"), 3, 6),
    cell(edit("lineEdit_AYMargin", [PF]), 3, 5),
    cell(W("QRadioButton", "checkBox_AYMargin", "AYMargin:", "AY Margin:", props=RADIO), 3, 4),
    cell(W("QRadioButton", "checkBox_YMargin", "YMargin:", "Y Margin:", props=RADIO), 0, 4),
    cell(edit("lineEdit_YMargin", [PF]), 0, 5),
    cell(unit("label_25", "mm"), 0, 2),
    cell(edit("lineEdit_XMargin", [PF]), 0, 1),
    cell(edit("lineEdit_AXMargin", [PF]), 3, 1),
    cell(label("label_AXMargin", "AXMargin:", "AX Margin:", [FP, RIGHT]), 3, 0),
    cell(unit("label_34", "mm"), 0, 6),
    cell(unit("label_26", "mm"), 3, 2),
    cell(hsp(10, 20), 0, 3),
], spacing=4, margins=(6, 6, 6, 6)))

flip_group = group("groupBox_flip", "Flip", "翻转", grid("gridLayout_10", [
    cell(hsp(5, 20), 0, 0),
    cell(check("checkBox_HMirror", "H Mirror", "水平镜像"), 0, 3),
    cell(hsp(5, 20), 0, 4),
    cell(check("checkBox_reverse", "Reverse", "反向"), 0, 1),
    cell(hsp(5, 20), 0, 2),
]))

region_group = group("groupBox_Rio", "Roi enable", "区域打印使能", Layout("QGridLayout", "gridLayout_14", [
    cell(edit("lineEdit_RioX"), 0, 1),
    cell(edit("lineEdit_RioY"), 0, 4),
    cell(empty("label_36"), 1, 5),
    cell(edit("lineEdit_RioHeight"), 1, 4),
    cell(label("label_RioWidth", "Width:", "width:"), 1, 0),
    cell(label("label_RioY", "Y:", "Y:"), 0, 3),
    cell(label("label_RioX", "X:", "X:"), 0, 0),
    cell(hsp(10, 20), 0, 2),
    cell(widget("widget_22", vbox("verticalLayout_27", [])), 3, 0, 1, 5),
    cell(label("label_RioHeight", "Height:", "height:"), 1, 3),
    cell(hsp(5, 20, "Fixed"), 0, 5),
    cell(edit("lineEdit_RioWidth"), 1, 1),
    cell(label("label_RioRealWidth", "real width:", "real width:"), 2, 0),
    cell(edit("lineEdit_RioRealWidth"), 2, 1),
    cell(label("label_RioRealHeight", "real height:", "real height:"), 2, 3),
    cell(edit("lineEdit_RioRealHeight"), 2, 4),
], hspacing=4, vspacing=6, margins=(6, None, 6, None)))

qr_group = group("groupBox_QR", "QR Code", "条码与二维码", grid("gridLayout_38", [
    cell(edit("lineEdit_QR_width", [PF]), 0, 1),
    cell(hsp(16, 17), 0, 2),
    cell(push("pushButton_24", "Browse", "浏览", [PF]), 5, 4),
    cell(edit("lineEdit_QR_XPos", [PF]), 2, 1),
    cell(label("label_ColorbarGap_4", "Y(mm):", "Y(mm):", [FP]), 2, 3),
    cell(W("QLabel", "label_ColorBarWidth_7", None, "logo:", props=[FP]), 5, 0),
    cell(hsp(16, 17), 2, 2),
    cell(edit("lineEdit_QR_YPos", [PF]), 2, 4),
    cell(label("label_ColorBarWidth_8", "Data:", "数据:", [FP]), 3, 0),
    cell(label("label_ColorBarDepth_3", "Height(mm):", "高(mm):", [FP]), 0, 3),
    cell(label("label_ColorBarWidth_9", "Width(mm):", "宽(mm):", [FP]), 0, 0),
    cell(hsp(16, 17), 3, 2),
    cell(edit("lineEdit_QR_Data", [PF]), 3, 1),
    cell(push("pushButton_25", "Set", "设置", [PF]), 6, 4),
    cell(edit("lineEdit_QR_height", [PF]), 0, 4),
    cell(label("label_ColorBarWidth_10", "X(mm):", "X(mm):", [FP]), 2, 0),
    cell(edit("lineEdit_QR_LogoPath", [PF]), 5, 1),
    cell(hsp(20, 20, "Fixed"), 0, 5),
    cell(label("label_ColorbarGap_6", "Add:", "步长:", [FP]), 3, 3),
    cell(edit("lineEdit_QR_Add", [PF]), 3, 4),
    cell(empty("label_38"), 2, 5),
]))

task_info = widget("widget_printTaskInfo", grid("gridLayout_3", [
    cell(empty("label_printCapacity_data"), 7, 1),
    cell(label("label_printTimer", "Time:", "耗时:"), 9, 0),
    cell(empty("label_printTimer_data"), 9, 1),
    cell(empty("label_printeLength_data"), 8, 1),
    cell(label("label_printCapacity", "Capacity:", "产能:"), 7, 0),
    cell(label("label_51", "Height:", "图像高度:"), 5, 0),
    cell(label("label_53", "Area:", "打印面积:"), 6, 0),
    cell(label("label_47", "Ink:", "墨点数量:"), 3, 0),
    cell(empty("label_54"), 6, 1),
    cell(label("label_printeLength", "Length:", "长度:"), 8, 0),
    cell(label("label_49", "Width:", "图像宽度:"), 4, 0),
    cell(empty("label_42"), 0, 1),
    cell(vsp(20, 40), 10, 1),
    cell(label("label_41", "File:", "文件:"), 0, 0),
    cell(label("label_45", "Colors:", "颜色数量:"), 2, 0),
    cell(empty("label_50"), 4, 1),
    cell(empty("label_44"), 1, 1),
    cell(label("label_43", "Dpi:", "分辨率:"), 1, 0),
    cell(empty("label_46"), 2, 1),
    cell(empty("label_52"), 5, 1),
    cell(empty("label_48"), 3, 1),
]))

page_task = widget("page_taskSet", hbox("horizontalLayout_26", [
    widget("widget_taskSetWid", vbox("verticalLayout_6", [
        scroll("scrollArea", "scrollAreaWidgetContents_taskSet", (0, 0, 330, 760), vbox("verticalLayout_7", [
            task_group,
            margin_group,
            flip_group,
            region_group,
            qr_group,
            widget("widget_18", hbox("horizontalLayout_25", [
                hsp(257, 20),
                push("btn_singleTaskSet", "Current task set", "单任务设置"),
            ], spacing=4, margins=(6, 6, 6, 6))),
            vsp(20, 178),
            push("btn_taskSetSave", "Save", "保存"),
        ], spacing=6, margins=(11, 11, 11, 11))),
    ]), props=[FP]),
    widget("widget_taskPreview", vbox("verticalLayout_4", [
        W("ResizableLabel", "label_40", ft=""),
    ], spacing=6, margins=(11, 11, 11, 11)), props=[sp("Expanding", "Preferred")]),
    task_info,
]))

# ---- 5.108 adjust page --------------------------------------------------------

page_adjust = widget("page_adjustSet", grid("gridLayout_6", [
    cell(widget("widget", vbox("verticalLayout_24", [
        widget("widget_39", grid("gridLayout_9", [
            cell(label("label_161", "Material:", "材料选择:"), 0, 0),
            cell(combo("comboBox_16", [PP]), 0, 1),
            cell(push("pushButton_20", "Print vertical file", "垂直状态图"), 0, 4),
            cell(label("label_162", "Dbdir correct:", "双向校准:"), 1, 0),
            cell(combo("comboBox_17", [PP]), 1, 1),
            cell(W("QDoubleSpinBox", "doubleSpinBox_dbDir", props=[PP]), 1, 2, 1, 2),
            cell(push("pushButton_8", "Print test file", "打印测试图"), 1, 4),
            cell(hsp(100, 20), 1, 7),
            cell(widget("widget_55", None, props=[sp("Expanding", "Fixed"), minsize(0, 1)]), 2, 0, 1, 8),
            cell(label("label_167", "Step correct:", "齿轮比:"), 4, 0),
            cell(edit("lineEdit_12", [sp("Expanding", "Preferred")]), 4, 1),
            cell(W("QDoubleSpinBox", "doubleSpinBox_stepCorrect_2", props=[PP]), 4, 2),
            cell(push("pushButton_9", "Print test file", "打印测试图"), 4, 4),
            cell(push("pushButton_21", "Confirm", "确定", [sp("Minimum", "Preferred")]), 4, 5),
            cell(hsp(100, 20), 4, 7),
        ], spacing=0, margins=(0, 0, 0, 0))),
        widget("widget_41", vbox("verticalLayout_13", [
            W("QTableView", "tableView_headCorrect", props=[flag("showGrid", False)]),
        ]), props=[sp("Preferred", "Expanding")]),
        widget("widget_40", hbox("horizontalLayout_17", [
            hsp(53, 20),
            push("pushButton_10", "Left correct", "向左间距校准"),
            push("pushButton_11", "Right correct", "向右间距校准"),
            push("pushButton_12", "Vertical correct", "标准校准"),
            hsp(52, 20),
        ], spacing=6, margins=(11, 11, 11, 11))),
    ], spacing=6, margins=(11, 11, 11, 11))), 0, 0),
    cell(widget("widget_12", vbox("verticalLayout_25", [
        widget("widget_42", hbox("horizontalLayout_18", [
            hsp(40, 20),
            label("label_164", "Color correct:", "套色校准:"),
            push("pushButton_13", "Left color", "左校准"),
            push("pushButton_14", "Right color", "右校准"),
            hsp(135, 20),
        ], spacing=6, margins=(11, 11, 11, 11))),
        widget("widget_43", vbox("verticalLayout_14", [
            W("CustomTableView", "tableView_colorMatch", props=[flag("showGrid", True)]),
        ]), props=[sp("Preferred", "Expanding")]),
    ], spacing=6, margins=(11, 11, 11, 11))), 0, 1),
], spacing=0, margins=(0, 0, 0, 0), colstretch="2,3"))

# ---- 5.109 engineer page ------------------------------------------------------

page_engineer = widget("page_engineer", grid("gridLayout_7", [
    cell(widget("widget_14", Layout("QVBoxLayout", "verticalLayout_26", [
        widget("widget_45", hbox("horizontalLayout_20", [
            label("label_165", "Task dir:", "任务默认目录:"),
            edit("lineEdit_48", [sp("Expanding", "Preferred")]),
            push("pushButton_16", "Browse", "浏览"),
        ], spacing=6, margins=(11, 11, 11, 11))),
        widget("widget_48", hbox("horizontalLayout_21", [
            label("label_183", "Password:", "管理员密码:"),
            edit("lineEdit_49", [sp("Expanding", "Preferred")]),
            push("btn_login", "Login", "登录"),
        ], spacing=6, margins=(11, 11, 11, 11))),
        widget("widget_49", grid("gridLayout_36", [
            cell(label("label_184", "Select Mac:", "选择网卡:"), 0, 0),
            cell(combo("comboBox_19"), 0, 1, 1, 2),
            cell(label("label_185", "IP Address:", "IP地址:"), 1, 0),
            cell(edit("lineEdit_50"), 1, 1),
            cell(check("checkBox_11", "Enable DHCP", "自动获取IP"), 1, 2),
            cell(label("label_186", "Net Mask:", "子网掩码:"), 2, 0),
            cell(edit("lineEdit_51"), 2, 1),
            cell(label("label_187", "Gateway:", "默认网关:"), 3, 0),
            cell(edit("lineEdit_52", [sp("Expanding", "Fixed")]), 3, 1),
            cell(push("pushButton_22", "Set", "设置"), 3, 2),
        ])),
        vsp(20, 40),
    ], spacing=6, margins=(None, 0, None, None))), 0, 0),
    cell(widget("widget_15", vbox("verticalLayout_11", [
        W("QTableView", "tableView_log", props=[flag("showGrid", False)]),
    ])), 0, 1),
], spacing=0, margins=(0, 0, 0, 0), colstretch="1,3"))

# ---- 5.110 MainTop RIP page ---------------------------------------------------


def rip_row(name, layout_name, items):
    return widget(name, hbox(layout_name, items, spacing=6, margins=(11, 11, 11, 11)))


page_maintop = widget("page_mainTopRip", hbox("horizontalLayout_37", [
    W("QLabel", "label_5", ft="", props=[sp("Expanding", "Expanding")]),
    widget("widget_24", vbox("verticalLayout_28", [
        rip_row("widget_25", "horizontalLayout_28", [
            label("label_6", "Picture Path:", "选择图片:"), edit("lineEdit_11"),
            push("pushButton_4", "Browse", "浏览"), hsp(95, 20)]),
        rip_row("widget_26", "horizontalLayout_29", [
            label("label_7", "Output Path:", "输出目录:"), edit("lineEdit_10"),
            push("pushButton_6", "Browse", "浏览"), hsp(40, 20)]),
        rip_row("widget_27", "horizontalLayout_30", [
            label("label_8", "Head Type:", "喷头类型:"), combo("comboBox"), hsp(40, 20)]),
        rip_row("widget_28", "horizontalLayout_31", [
            label("label_10", "Print Dpi:", "打印精度:"), combo("comboBox_3"), hsp(40, 20)]),
        rip_row("widget_29", "horizontalLayout_32", [
            label("label_11", "Ink:", "墨水:"), combo("comboBox_4"), hsp(40, 20)]),
        rip_row("widget_30", "horizontalLayout_33", [
            label("label_13", "Paper:", "ICC曲线:"), combo("comboBox_5"), hsp(40, 20)]),
        rip_row("widget_31", "horizontalLayout_34", [
            label("label_16", "Information:", "RIP消息:"), empty("label_15")]),
        rip_row("widget_32", "horizontalLayout_35", [
            label("label_17", "Progress:", "RIP进度:"), empty("label_18")]),
        rip_row("widget_33", "horizontalLayout_36", [
            hsp(67, 20), push("pushButton_5", "Rip Start", "RIP开始"), hsp(66, 20)]),
        vsp(20, 40),
    ], spacing=6, margins=(11, 11, 11, 11)), props=[sp("Fixed", "Expanding")]),
], spacing=6, margins=(11, 11, 11, 11)))

# ---- 5.115 RIP layout page ----------------------------------------------------

page_layout = widget("page_RipLayout", vbox("verticalLayout_31", [
    widget("widget_38", vbox("verticalLayout_17", [
        widget("widget_ripLayoutToolBar", hbox("horizontalLayout_19", [
            tool("addImageBtn", "Image", tt="Add image to canvas"),
            tool("addTextBtn", "Text", tt="Add text to canvas"),
            tool("addBarcodeBtn", "Barcode", tt="Add a barcode, QR code, or variable text item"),
            tool("deleteBtn", "Delete", tt="Delete selected items"),
            tool("autoLayoutBtn", "Layout", tt="Auto-arrange items"),
            tool("canvasSizeBtn", "Canvas", tt="Canvas size"),
            tool("splitBtn", "Split", tt="Split into N pieces"),
            tool("matrixBtn", "Matrix", tt="Matrix duplicate"),
            tool("printBtn", "Print"),
            tool("printBtn_Export", "Export"),
            tool("printBtn_view", "View"),
            hsp(0, 0),
            tool("btn_ripParamSet", "RIP Settings"),
        ]), props=[minsize(0, 50)]),
        widget("widget_canvasSwitchBar", hbox("horizontalLayout_canvasSwitch", [
            push("btn_canvasView", "Canvas", "Canvas"),
            push("btn_taskView", "Task", "Task"),
            hsp(0, 0),
        ], spacing=6)),
        W("QStackedWidget", "stackedWidget_canvas", props=[number("currentIndex", 1)], children=[
            widget("stackedWidget_canvasPage1", vbox("verticalLayout_23", [
                widget("widget_canvas", None, props=[sp("Expanding", "Expanding"), string("styleSheet", "")]),
            ])),
            widget("stackedWidget_canvasPage2", vbox("verticalLayout_32", [
                W("QTableView", "tableView_canvastasks"),
            ])),
        ]),
    ])),
]))

# ---- 5.116 task lists, 5.117 status bar ---------------------------------------

work = widget("widget_work", vbox("verticalLayout_8", [
    widget("widget_taskControl", hbox("horizontalLayout_5", [
        push("btn_taskTable", "Print task", "打印任务", [CHECKABLE, EXCLUSIVE]),
        push("btn_historyTaskTable", "History task", "历史任务", [CHECKABLE, EXCLUSIVE]),
        hsp(959, 20),
    ])),
    W("QStackedWidget", "stackedWidget_task", props=[number("currentIndex", 1)], children=[
        widget("page_printTask", vbox("verticalLayout_9", [
            W("QTableView", "tableView_task", props=[NOFRAME, LW0, flag("showGrid", False)]),
        ])),
        widget("page_historyTask", vbox("verticalLayout_10", [
            W("QTableView", "tableView_historyTask", props=[NOFRAME, flag("showGrid", False)]),
        ])),
    ]),
]), props=[minsize(0, 60)])

INK_LABELS = ["label_K", "label_C", "label_M", "label_Y", "label_LC", "label_LM", "label_LY", "label_LK",
              "label_W", "label_Oil", "label_Spot", "label_O", "label_R", "label_G", "label_B", "label_RS"]

status_bar = widget("widget_statusbar", hbox("horizontalLayout_7", [
    empty("label_connectPicture"),
    unit("label_connectInfo", "脱机"),
    unit("label_9", "X:"),
    unit("label_XPos", "mm"),
    W("Line", "line", props=[enum("orientation", "Qt::Vertical")]),
    unit("label_12", "Y:"),
    unit("label_YPos", "mm"),
    W("Line", "line_2", props=[enum("orientation", "Qt::Vertical")]),
    unit("label_14", "Z:"),
    unit("label_ZPos", "mm"),
    hsp(304, 20),
    widget("widget_lack", hbox("horizontalLayout_6",
                               [W("QLabel", n, ft="" if n == "label_K" else NOFT) for n in INK_LABELS]),
           props=[minsize(60, 0)]),
    hsp(150, 20),
    unit("label_28", "G:72"),
    hsp(150, 20),
    empty("label_connectStateInfo"),
    push("btn_42vInfo", ft="", props=[PP]),
], spacing=4, margins=(4, 0, 4, 0)), props=[minsize(0, 60)])

content = widget("widget_content", hbox("horizontalLayout_4", [
    navigation,
    W("QStackedWidget", "stackedWidget_content", props=[number("currentIndex", 1)], children=[
        page_preview, page_print, page_task, page_adjust, page_engineer, page_maintop, page_layout,
    ]),
]))

splitter = W("QSplitter", "splitter", props=[enum("orientation", "Qt::Vertical")], children=[content, work])

center = widget("widget_center", vbox("verticalLayout_2", [
    title_bar, tool_bar, parameter_bar, splitter, status_bar,
]))

root = W("QWidget", "TrelvoPrinterClassicClass", ft="TrelvoPrinterClassic",
         props=[geom(0, 0, 1258, 524)], layout=vbox("verticalLayout", [center]))

CUSTOM = [
    ("XListWidget", "QListWidget", "XListWidget.h"),
    ("CustomTreeView", "QTreeView", "CustomTreeView.h"),
    ("ColorChannelSlider", "QWidget", "ColorChannelSlider.h"),
    ("ResizableLabel", "QLabel", "ResizableLabel.h"),
    ("CustomTableView", "QTableView", "CustomTableView.h"),
    ("TLLogoLabel", "QLabel", "TLLogoLabel.h"),
]

# ---- writers ------------------------------------------------------------------


def value_xml(v):
    kind = v[0]
    if kind == "string":
        return "<string>%s</string>" % escape(v[1]) if v[1] else "<string/>"
    if kind == "bool":
        return "<bool>%s</bool>" % ("true" if v[1] else "false")
    if kind == "enum":
        return "<enum>%s</enum>" % v[1]
    if kind == "set":
        return "<set>%s</set>" % v[1]
    if kind == "number":
        return "<number>%d</number>" % v[1]
    if kind == "size":
        return "<size><width>%d</width><height>%d</height></size>" % (v[1], v[2])
    if kind == "rect":
        return "<rect><x>%d</x><y>%d</y><width>%d</width><height>%d</height></rect>" % v[1:]
    if kind == "sizepolicy":
        return ('<sizepolicy hsizetype="%s" vsizetype="%s"><horstretch>0</horstretch>'
                '<verstretch>0</verstretch></sizepolicy>' % (v[1], v[2]))
    raise ValueError(kind)


def prop_xml(out, ind, name, v, stdset=True):
    attr = "" if stdset else ' stdset="0"'
    out.append('%s<property name="%s"%s>%s</property>' % (ind, name, attr, value_xml(v)))


def text_prop_name(w):
    if w is root:
        return "windowTitle"
    return "title" if w.cls == "QGroupBox" else "text"


NAMES = set()


def check_name(name):
    if name in NAMES:
        sys.exit("duplicate object name: " + name)
    NAMES.add(name)


def write_widget(out, w, ind):
    check_name(w.name)
    out.append('%s<widget class="%s" name="%s">' % (ind, w.cls, w.name))
    for name, v in w.props:
        prop_xml(out, ind + " ", name, v)
    if w.ft is not NOFT:
        prop_xml(out, ind + " ", text_prop_name(w), ("string", w.ft))
    if w.layout is not None:
        write_layout(out, w.layout, ind + " ")
    for child in w.children:
        write_widget(out, child, ind + " ")
    out.append("%s</widget>" % ind)


def write_spacer(out, s, ind):
    out.append('%s<spacer name="%s">' % (ind, s.name))
    prop_xml(out, ind + " ", "orientation", ("enum", "Qt::Horizontal" if s.orient == "h" else "Qt::Vertical"))
    prop_xml(out, ind + " ", "sizeType", ("enum", "QSizePolicy::" + s.size_type))
    prop_xml(out, ind + " ", "sizeHint", ("size", s.w, s.h), stdset=False)
    out.append("%s</spacer>" % ind)


def write_layout(out, lay, ind):
    check_name(lay.name)
    attrs = ""
    if lay.colstretch:
        attrs += ' columnstretch="%s"' % lay.colstretch
    if lay.rowminheight:
        attrs += ' rowminimumheight="%s"' % lay.rowminheight
    out.append('%s<layout class="%s" name="%s"%s>' % (ind, lay.cls, lay.name, attrs))
    if lay.spacing is not None:
        prop_xml(out, ind + " ", "spacing", ("number", lay.spacing))
    if lay.hspacing is not None:
        prop_xml(out, ind + " ", "horizontalSpacing", ("number", lay.hspacing))
    if lay.vspacing is not None:
        prop_xml(out, ind + " ", "verticalSpacing", ("number", lay.vspacing))
    if lay.margins is not None:
        # A side left to the style is written as -1, which the layout reads
        # as "the style's default".
        for side, m in zip(("leftMargin", "topMargin", "rightMargin", "bottomMargin"), lay.margins):
            prop_xml(out, ind + " ", side, ("number", -1 if m is None else m))
    for it in lay.items:
        if isinstance(it, tuple):
            obj, r, c, rs, cs = it
            span = ""
            if rs != 1 or cs != 1:
                span = ' rowspan="%d" colspan="%d"' % (rs, cs)
            out.append('%s <item row="%d" column="%d"%s>' % (ind, r, c, span))
        else:
            obj = it
            out.append("%s <item>" % ind)
        if isinstance(obj, Spacer):
            write_spacer(out, obj, ind + "  ")
        else:
            write_widget(out, obj, ind + "  ")
        out.append("%s </item>" % ind)
    out.append("%s</layout>" % ind)


def write_ui():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Written by app/forms/tools/make_main_form.py; edit the description there. -->",
           '<ui version="4.0">', " <class>TrelvoPrinterClassicClass</class>"]
    write_widget(out, root, " ")
    out.append(" <customwidgets>")
    for cls, base, header in CUSTOM:
        out.append("  <customwidget>")
        out.append("   <class>%s</class>" % cls)
        out.append("   <extends>%s</extends>" % base)
        out.append("   <header>%s</header>" % header)
        out.append("  </customwidget>")
    out.append(" </customwidgets>")
    out.append(" <resources/>")
    out.append(" <connections/>")
    out.append("</ui>")
    return "\n".join(out) + "\n"


def walk(w, found):
    found.append(w)
    if w.layout is not None:
        walk_layout(w.layout, found)
    for c in w.children:
        walk(c, found)


def walk_layout(lay, found):
    for it in lay.items:
        obj = it[0] if isinstance(it, tuple) else it
        if isinstance(obj, W):
            walk(obj, found)


def c_string(s):
    return '"%s"' % s.replace("\\", "\\\\").replace('"', '\\"')


def write_text_table():
    widgets = []
    walk(root, widgets)
    rows = []
    for w in widgets:
        if w.en is not None:
            kind = "Title" if w.cls == "QGroupBox" else "Text"
            rows.append((w.name, kind, w.en))
        if w.tt is not None:
            rows.append((w.name, "ToolTip", w.tt))
    out = ["// Written by app/forms/tools/make_main_form.py from the form description;",
           "// edit there and run the script again.",
           '#include "MainWindowTexts.h"',
           "",
           "const MainWindowTexts::Entry MainWindowTexts::kEntries[] = {"]
    for name, kind, en in rows:
        out.append("    {%s, MainWindowTexts::%s, %s}," % (c_string(name), kind, c_string(en)))
    out.append("};")
    out.append("")
    out.append("const int MainWindowTexts::kEntryCount = int(sizeof kEntries / sizeof kEntries[0]);")
    return "\n".join(out) + "\n", rows


def main():
    ui = write_ui()
    table, rows = write_text_table()
    with open(UI_OUT, "w", encoding="utf-8") as f:
        f.write(ui)
    with open(TEXT_OUT, "w", encoding="utf-8") as f:
        f.write(table)
    kinds = {}
    for _, kind, _ in rows:
        kinds[kind] = kinds.get(kind, 0) + 1
    print("%d objects; texts: %s" % (len(NAMES), kinds))


if __name__ == "__main__":
    main()
