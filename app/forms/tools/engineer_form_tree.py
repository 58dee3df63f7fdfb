"""The engineering page's widget tree, table by table, as the form builds it.

Read by gen_engineer_form.py. Every widget, layout and spacer stands here in
creation order; grid items carry (row, column[, row span, column span]).
Texts: K("key") is an English key of the page's text pass (the form shows its
Chinese text), F("text") is the form's own text, EMPTY an explicit empty text.
"""


class Spacer:
    def __init__(self, orient, w, h, size_type):
        self.orient, self.w, self.h, self.size_type = orient, w, h, size_type


class Widget:
    def __init__(self, cls, name, text=None, title=None, tab=None, props=None,
                 layout=None, pages=None):
        self.cls, self.name = cls, name
        self.text, self.title, self.tab = text, title, tab
        self.props = props or []
        self.layout = layout
        self.pages = pages or []


class Layout:
    def __init__(self, cls, name, items, spacing=None, margins=None):
        self.cls, self.name, self.items = cls, name, items
        self.spacing, self.margins = spacing, margins


class K(str):
    """An English key of the page's text pass."""


class F(str):
    """The form's own text, which no pass changes."""


EMPTY = F("")


# --- small builders ---------------------------------------------------------

def HS(w, h, size_type="Expanding"):
    return Spacer("Horizontal", w, h, size_type)


def VS(w, h, size_type="Expanding"):
    return Spacer("Vertical", w, h, size_type)


def FIX(w=40, h=20):
    return HS(w, h, "Fixed")


def _props(sp=None, minsize=None, extra=()):
    p = []
    if sp:
        h, v = sp.split(",")
        p.append(("sizePolicy", (h.strip(), v.strip())))
    if minsize:
        p.append(("minimumSize", minsize))
    p.extend(extra)
    return p


def L(name, text=None, sp=None, minsize=None):
    if isinstance(text, str) and not isinstance(text, (K, F)):
        text = K(text)
    return Widget("QLabel", name, text=text, props=_props(sp, minsize))


def LF(name, text, sp=None):
    return Widget("QLabel", name, text=F(text), props=_props(sp))


def LE(name, sp=None, minsize=None):
    """A label whose form text is empty."""
    return Widget("QLabel", name, text=EMPTY, props=_props(sp, minsize))


def E(name, sp=None):
    return Widget("QLineEdit", name, props=_props(sp))


def C(name, sp=None):
    return Widget("QComboBox", name, props=_props(sp))


def B(name, key, sp=None, extra=()):
    text = EMPTY if key is None else K(key)
    return Widget("QPushButton", name, text=text, props=_props(sp, extra=extra))


def LAMP(name):
    return Widget("QPushButton", name, text=EMPTY)


def CB(name, key):
    return Widget("QCheckBox", name, text=K(key))


def CBF(name, text):
    return Widget("QCheckBox", name, text=F(text))


def W(name, layout=None, props=()):
    return Widget("QWidget", name, layout=layout, props=list(props))


def GB(name, title, layout, props=()):
    return Widget("QGroupBox", name, title=K(title) if title else None,
                  layout=layout, props=list(props))


def G(name, items, spacing=None, margins=None):
    return Layout("QGridLayout", name, items, spacing, margins)


def H(name, items, spacing=None, margins=None):
    return Layout("QHBoxLayout", name, items, spacing, margins)


def V(name, items, spacing=None, margins=None):
    return Layout("QVBoxLayout", name, items, spacing, margins)


def PAGE(name, layout=None, tab=None):
    return Widget("QWidget", name, layout=layout, tab=tab)


# --- frame (title bar, tool bar, side bar) ----------------------------------

title_bar = W("widget_title", H("horizontalLayout_3", [
    HS(290, 20),
    B("btn_close", None, sp="Minimum,Fixed"),
], spacing=0, margins=(0, 0, 0, 0)))

tool_bar = W("widget_tool", H("horizontalLayout", [
    L("label_selectDivice", "Sel Board:"),
    C("comboBox_DeviceIP"),
    FIX(15, 20),
    B("btn_export", "Export bin"),
    B("btn_inport", "lmport bin"),
    FIX(15, 20),
    B("btn_exportConfig", "Export config"),
    B("btn_inportConfig", "Import config"),
    FIX(15, 20),
    B("btn_exportConfigPack", "Export pack"),
    B("btn_importConfigPack", "Import pack"),
    FIX(15, 20),
    B("btn_loadBoard", "Load board"),
    B("btn_SaveWave", "Save Wave to Flash"),
    HS(237, 20),
    B("btn_save", "Save"),
], spacing=5, margins=(5, 0, 5, 0)))


def NAV(name, key, first=False):
    props = [("sizePolicy", ("Expanding", "Expanding") if first else ("Minimum", "Expanding")),
             ("checkable", True)]
    if first:
        props.append(("checked", True))
    props.append(("autoExclusive", True))
    return Widget("QToolButton", name, text=K(key), props=props)


side_bar = W("widget_Navigation", V("verticalLayout", [
    NAV("btn_MotorCfg", "Motor Cfg", first=True),
    NAV("btn_cleanCfg", "Clean Cfg"),
    NAV("btn_UVSet", "Uvcfg"),
    NAV("btn_headerCfg", "Head Cfg"),
    NAV("btn_advancedSet", "Advanced"),
    NAV("btn_boardSet", "Board Cfg"),
    NAV("btn_boardTest", "Board Test"),
    NAV("btn_softCfg", "Soft Cfg"),
    NAV("btn_boardInfo", "Vision Info"),
    VS(20, 40),
], spacing=0, margins=(0, 0, 0, 0)))


def HLINE(name):
    return Widget("QFrame", name, props=[("frameShape", "QFrame::HLine"),
                                         ("frameShadow", "QFrame::Sunken")])


# --- X motor tab -------------------------------------------------------------

FP = "Fixed,Preferred"
FF = "Fixed,Fixed"
PP = "Preferred,Preferred"
PF = "Preferred,Fixed"

tab_x = PAGE("tab_XMotor", tab=K("X Motor"), layout=V("verticalLayout_14", [
    GB("groupBox_motorAdjust", "Motor Adjust", G("gridLayout_11", [
        (0, 0, FIX()),
        (0, 1, L("label_XMotorMoveDistance", "Move Distance:", sp=FP)),
        (0, 2, E("lineEdit_label_XMotorMoveDistance", sp=FF)),
        (0, 3, LF("label_15", "pulse", sp=PP)),
        (0, 4, L("label_XMotorGeraRate", "Gear rate:", sp=FP)),
        (0, 5, E("lineEdit_XMotorGeraRate", sp=FF)),
        (0, 6, HS(310, 20)),
        (1, 0, FIX()),
        (1, 1, L("label_XMotorRealMoveDistance", "Autcal Distance:", sp=FP)),
        (1, 2, E("lineEdit_XMotorRealMoveDistance", sp=FF)),
        (1, 3, LF("label_17", "mm", sp=PP)),
        (1, 4, L("label_XMotorRasterRate", "Raster rate:", sp=FP)),
        (1, 5, E("lineEdit_XMotorRasterRate", sp=FF)),
        (1, 6, HS(310, 20)),
        (2, 0, 1, 7, W("widget_21", H("horizontalLayout_14", [
            HS(535, 20),
            B("btn_XMotorAutoCalculation", "Auto Compute", sp=FF),
            B("btn_xCalculate", "Calculate"),
            B("btn_XMotorReset", "X-Reset", sp=FF),
            FIX(),
        ], margins=(0, 0, 0, 0)))),
    ])),
    GB("groupBox", "Test(Uint: pulse)", G("gridLayout_46", [
        (0, 0, FIX()),
        (0, 1, L("label_30", "Acceleration:", sp=FP)),
        (0, 2, E("lineEdit_11", sp=FF)),
        (0, 3, LE("label_309", sp=PP)),
        (0, 4, L("label_31", "Speed:", sp=FP)),
        (0, 5, E("lineEdit_12", sp=FF)),
        (0, 6, LE("label_314", sp=PP)),
        (0, 7, L("label_32", "Distance:", sp=FP)),
        (0, 8, E("lineEdit_13", sp=FF)),
        (0, 9, LE("label_315", sp=PP)),
        (0, 10, HS(254, 20)),
        (1, 0, 1, 11, W("widget_22", H("horizontalLayout_28", [
            FIX(),
            L("label_33", "Status:", sp=FP),
            LE("label_14", sp="Expanding,Preferred", minsize=(200, 0)),
            B("pushButton_4", "Move End", sp=FF),
            B("pushButton_5", "Stop", sp=FF),
            B("pushButton_6", "Move Orign", sp=FF),
            FIX(),
        ], margins=(0, 6, 0, 6)))),
    ])),
    GB("groupBox_moveCfg", "Move config", G("gridLayout_8", [
        (0, 0, FIX()),
        (0, 1, L("label_34", "Slow Speed:", sp=FP)),
        (0, 2, E("lineEdit_14", sp=PF)),
        (0, 3, LF("label_35", "mm/s", sp=PP)),
        (0, 5, L("label_40", "Move Speed:", sp=FP)),
        (0, 6, E("lineEdit_17", sp=FF)),
        (0, 7, LF("label_41", "mm/s", sp=PP)),
        (0, 8, L("label_46", "Acc range:", sp=FP)),
        (0, 9, E("lineEdit_20", sp=FF)),
        (0, 10, LF("label_47", "mm", sp=PP)),
        (0, 11, HS(128, 17)),
        (1, 0, FIX()),
        (1, 1, L("label_36", "Middle Speed:", sp=FP)),
        (1, 2, E("lineEdit_15", sp=FF)),
        (1, 3, LF("label_37", "mm/s")),
        (1, 5, L("label_42", "Reset Speed:", sp=FP)),
        (1, 6, E("lineEdit_18", sp=FF)),
        (1, 7, LF("label_43", "mm/s", sp=PP)),
        (1, 8, L("label_48", "Margin offset:", sp=PP)),
        (1, 9, E("lineEdit_21", sp=FF)),
        (1, 10, LF("label_49", "mm", sp=PP)),
        (1, 11, HS(128, 17)),
        (2, 0, FIX()),
        (2, 1, L("label_38", "Fast Speed:", sp=FP)),
        (2, 2, E("lineEdit_16", sp=FF)),
        (2, 3, LF("label_39", "mm/s")),
        (2, 5, L("label_44", "Return Speed:", sp=FP)),
        (2, 6, E("lineEdit_19", sp=FF)),
        (2, 7, LF("label_45", "mm/s", sp=PP)),
        (2, 8, L("label_50", "AX Mar Off:", sp=FP)),
        (2, 9, E("lineEdit_22", sp=FF)),
        (2, 10, LF("label_51", "mm", sp=PP)),
        (2, 11, HS(128, 17)),
    ])),
    GB("groupBox_10", "Attribute", G("gridLayout_9", [
        (0, 0, FIX()),
        (0, 1, L("label_122", "Dir polariry:", sp=FP)),
        (0, 2, C("comboBox_24", sp=FF)),
        (0, 3, LE("label_305")),
        (0, 4, L("label_121", "Raster polarity:")),
        (0, 5, C("comboBox_26")),
        (0, 6, LE("label_306")),
        (0, 7, L("label_123", "Raster accuracy:")),
        (0, 8, E("lineEdit_52")),
        (0, 9, LE("label_307", sp=PP)),
        (0, 10, HS(125, 20)),
        (1, 0, FIX()),
        (1, 1, L("label_124", "End limit:", sp=FP)),
        (1, 2, C("comboBox_21", sp=FF)),
        (1, 4, L("label_114", "Limit pos:")),
        (1, 5, C("comboBox_22")),
        (1, 7, L("label_116", "Locate mode:")),
        (1, 8, C("comboBox_25", sp=PF)),
        (1, 9, LE("label_308", sp=PP)),
        (1, 10, HS(158, 20)),
        (2, 0, FIX()),
        (2, 1, L("label_120", "Origin limit:", sp=FP)),
        (2, 2, C("comboBox_27", sp=FF)),
        (2, 4, L("label_115", "Raster pos:")),
        (2, 5, C("comboBox_23")),
        (2, 7, L("label_118", "Max trp:")),
        (2, 8, E("lineEdit_51")),
        (2, 9, LF("label_117", "mm", sp=PP)),
        (3, 0, FIX()),
        (3, 1, L("label_119", "Limit enable:", sp=FP)),
        (3, 2, C("comboBox_20")),
        (3, 4, L("label_287", "DC motor P coeff:")),
        (3, 5, E("lineEdit_4")),
        (3, 7, L("label_288", "DC motor I coeff:")),
        (3, 8, E("lineEdit_122")),
        (4, 0, FIX()),
        (4, 1, L("label_289", "DC motor D coeff:", sp=FP)),
        (4, 2, E("lineEdit_123")),
    ])),
    GB("groupBox_4", "Power on(uint: pulse)", props=[("alignment", "Qt::AlignLeft|Qt::AlignVCenter")],
       layout=G("gridLayout_10", [
           (0, 0, FIX()),
           (0, 1, L("label_62", "Action mode:")),
           (0, 2, C("comboBox_9")),
           (0, 4, 1, 2, L("label_63", "Acc distance:")),
           (0, 6, E("lineEdit_26")),
           (0, 7, LE("label_310")),
           (0, 8, L("label_64", "Move speed:")),
           (0, 9, 1, 3, E("lineEdit_27")),
           (0, 12, LE("label_311")),
           (0, 13, HS(155, 20)),
           (1, 0, FIX()),
           (1, 1, L("label_65", "Retum distance:")),
           (1, 2, E("lineEdit_28")),
           (1, 3, LE("label_312")),
           (1, 4, 1, 2, L("label_66", "End distance:")),
           (1, 6, E("lineEdit_29")),
           (1, 7, LE("label_313")),
           (1, 8, 1, 4, W("widget_11", H("horizontalLayout_16", [
               HS(40, 20),
               B("pushButton_7", "Action test", sp=FF),
               B("pushButton_8", "Stop", sp=FF),
           ], spacing=0, margins=(0, 0, 0, 0)))),
       ])),
    VS(20, 40),
]))


# --- Y motor tab -------------------------------------------------------------

def adjust_grid(grid, names, widget, hbox, buttons, end_w):
    """Row 0 of a calibration group (Y, Y2): distance, actual, pulses per mm."""
    l1, e1, u1, l2, e2, u2, l3, e3, u3 = names
    return G(grid, [
        (0, 0, FIX()),
        (0, 1, L(l1, "Move distance:")),
        (0, 2, E(e1)),
        (0, 3, LF(u1, "mm")),
        (0, 4, L(l2, "Actual distance:")),
        (0, 5, E(e2)),
        (0, 6, LF(u2, "mm")),
        (0, 7, LF(l3, "1mm:")),
        (0, 8, E(e3)),
        (0, 9, LF(u3, "pulse")),
        (0, 10, HS(end_w, 20)),
        (1, 0, 1, 11, W(widget, H(hbox, [HS(535, 20)] + buttons + [FIX()], margins=(0, 0, 0, 0)))),
    ])


tab_y = PAGE("tab_YMotor", tab=K("Y Motor"), layout=V("verticalLayout_12", [
    GB("groupBox_2", "Motor Adjust", adjust_grid(
        "gridLayout_40",
        ("label_68", "lineEdit_24", "label_69", "label_70", "lineEdit_30", "label_71",
         "label_73", "lineEdit_31", "label_72"),
        "widget_15", "horizontalLayout_18",
        [B("pushButton_9", "Move"), B("pushButton_10", "Print test file"),
         B("pushButton_11", "Compute gear")], 135)),
    GB("groupBox_5", "Y2", adjust_grid(
        "gridLayout_39",
        ("label_74", "lineEdit_32", "label_75", "label_76", "lineEdit_33", "label_77",
         "label_78", "lineEdit_34", "label_79"),
        "widget_14", "horizontalLayout_17",
        [B("pushButton_12", "Move"), B("pushButton_13", "Print test file"),
         B("pushButton_14", "Compute gear")], 18)),
    GB("groupBox_29", "Motor Compensation", G("gridLayout_34", [
        (0, 0, FIX()),
        (0, 1, L("label_389", "Move distance:")),
        (0, 2, E("lineEdit_126")),
        (0, 3, LF("label_292", "mm")),
        (0, 4, L("label_381", "Actual distance:")),
        (0, 5, E("lineEdit_125")),
        (0, 6, LF("label_390", "mm")),
        (0, 7, L("label_293", "Coefficient:")),
        (0, 8, 1, 2, C("comboBox_74")),
        (0, 10, HS(135, 20)),
        (1, 7, B("pushButton_39", "Print test file")),
        (1, 8, B("pushButton_28", "Save")),
        (3, 0, W("widget_23", H("horizontalLayout_29", [], margins=(0, 0, 0, 0)))),
    ])),
    GB("groupBox_3", "Test(Uint: pulse)", G("gridLayout_41", [
        (0, 0, FIX()),
        (0, 1, L("label_80", "Acceleration:")),
        (0, 2, E("lineEdit_35")),
        (0, 3, LE("label_329")),
        (0, 4, L("label_81", "Speed:")),
        (0, 5, E("lineEdit_36")),
        (0, 6, LE("label_330")),
        (0, 7, L("label_82", "Distance:")),
        (0, 8, E("lineEdit_37")),
        (0, 9, LE("label_331")),
        (0, 10, HS(137, 20)),
        (1, 0, 1, 11, W("widget_16", H("horizontalLayout_19", [
            FIX(),
            L("label_83", "Status:"),
            LE("label_16", sp="Expanding,Preferred", minsize=(50, 0)),
            B("pushButton_15", "Move End"),
            B("pushButton_16", "Stop"),
            B("pushButton_17", "Move Orign"),
            FIX(),
        ], margins=(0, 6, 0, 6)))),
    ])),
    GB("groupBox_moveCfg_2", "Move config", G("gridLayout_13", [
        (0, 0, FIX()),
        (0, 1, L("label_52", "Slow Speed:")),
        (0, 2, E("lineEdit_23")),
        (0, 3, LF("label_53", "mm/s")),
        (0, 4, L("label_54", "Move Speed:")),
        (0, 5, E("lineEdit_25")),
        (0, 6, LF("label_55", "mm/s")),
        (0, 7, L("label_56", "Acc range:")),
        (0, 8, E("lineEdit_38")),
        (0, 9, LF("label_57", "mm")),
        (0, 10, HS(128, 17)),
        (1, 0, FIX()),
        (1, 1, L("label_58", "Middle Speed:")),
        (1, 2, E("lineEdit_39")),
        (1, 3, LF("label_59", "mm/s")),
        (1, 4, L("label_60", "Margin offset:")),
        (1, 5, E("lineEdit_40")),
        (1, 6, LF("label_61", "mm")),
        (1, 7, L("label_67", "Margin adjust:")),
        (1, 8, E("lineEdit_41")),
        (1, 9, LF("label_84", "mm")),
        (1, 10, HS(128, 17)),
        (2, 0, FIX()),
        (2, 1, L("label_85", "Fast Speed:")),
        (2, 2, E("lineEdit_42")),
        (2, 3, LF("label_86", "mm/s")),
    ])),
    GB("groupBox_11", "Attribute", G("gridLayout_12", [
        (0, 0, FIX()),
        (0, 1, L("label_125", "Dir polariry:")),
        (0, 2, C("comboBox_28")),
        (0, 3, LE("label_316")),
        (0, 4, L("label_126", "Raster polarity:")),
        (0, 5, C("comboBox_29")),
        (0, 6, LE("label_319")),
        (0, 7, L("label_127", "Limit enable:")),
        (0, 8, C("comboBox")),
        (0, 9, LE("label_322")),
        (0, 10, HS(125, 20)),
        (1, 0, FIX()),
        (1, 1, L("label_128", "End limit:")),
        (1, 2, C("comboBox_30")),
        (1, 3, LE("label_317")),
        (1, 4, L("label_129", "Limit pos:")),
        (1, 5, C("comboBox_31")),
        (1, 6, LE("label_320")),
        (1, 7, L("label_130", "Locate mode:")),
        (1, 8, C("comboBox_32", sp=PF)),
        (1, 9, LE("label_323")),
        (1, 10, HS(158, 20)),
        (2, 0, FIX()),
        (2, 1, L("label_131", "Origin limit:")),
        (2, 2, C("comboBox_33")),
        (2, 3, LE("label_318")),
        (2, 4, L("label_132", "Motor pos:")),
        (2, 5, C("comboBox_34")),
        (2, 6, LE("label_321")),
        (2, 7, L("label_133", "Max trp:")),
        (2, 8, E("lineEdit_54")),
        (2, 9, LF("label_134", "mm", sp=PP)),
        (2, 10, HS(155, 20)),
    ])),
    GB("groupBox_9", "Power on(uint: pulse)", G("gridLayout_6", [
        (0, 0, FIX()),
        (0, 1, L("label_109", "Action mode:")),
        (0, 2, C("comboBox_19")),
        (0, 3, LE("label_324")),
        (0, 4, L("label_110", "Acc distance:")),
        (0, 5, E("lineEdit_47", sp=PF)),
        (0, 6, LE("label_326")),
        (0, 7, L("label_111", "Move speed:")),
        (0, 8, E("lineEdit_48", sp=PF)),
        (0, 9, LE("label_328")),
        (0, 10, HS(137, 20)),
        (2, 0, FIX()),
        (2, 1, L("label_112", "Retum distance:")),
        (2, 2, E("lineEdit_49", sp=PF)),
        (2, 3, LE("label_325")),
        (2, 4, L("label_113", "End distance:")),
        (2, 5, E("lineEdit_50", sp=PF)),
        (2, 6, LE("label_327")),
        (2, 8, B("pushButton_18", "Action test", sp=FF)),
        (2, 10, HS(137, 20)),
    ])),
    VS(20, 40),
]))


# --- Z, IC and SI motor tabs -----------------------------------------------

def test_group(group, grid, names, widget, hbox, hbox_spacing, hbox_margins, state_label,
               state_min, buttons, end_w=150):
    """The "Test(Uint: pulse)" group of the Z, IC and SI tabs."""
    la, ea, ua, ls, es, us, ld, ed, ud, lstat = names
    return GB(group, "Test(Uint: pulse)", G(grid, [
        (0, 0, FIX()),
        (0, 1, L(la, "Acceleration:")),
        (0, 2, E(ea)),
        (0, 3, LE(ua)),
        (0, 4, L(ls, "Speed:")),
        (0, 5, E(es)),
        (0, 6, LE(us)),
        (0, 7, L(ld, "Distance:")),
        (0, 8, E(ed)),
        (0, 9, LE(ud)),
        (0, 10, HS(end_w, 20)),
        (1, 0, 1, 11, W(widget, H(hbox, [
            FIX(),
            L(lstat, "Status:"),
            LE(state_label, sp="Expanding,Preferred", minsize=(state_min, 0)),
            B(buttons[0], "Move End"),
            B(buttons[1], "Stop"),
            B(buttons[2], "Move Orign"),
            FIX(),
        ], spacing=hbox_spacing, margins=hbox_margins))),
    ], spacing=6, margins=(11, 11, 11, 11)))


def move_cfg_short(group, grid, names):
    """"Move config" of the IC and SI tabs: speed and acceleration range."""
    ls, es, us, la, ea, ua = names
    return GB(group, "Move config", G(grid, [
        (0, 0, FIX()),
        (0, 1, L(ls, "Move Speed:")),
        (0, 2, E(es, sp=PF)),
        (0, 3, LF(us, "mm/s")),
        (0, 4, L(la, "Acc range:")),
        (0, 5, E(ea, sp=PF)),
        (0, 6, LF(ua, "mm")),
        (0, 7, HS(128, 17)),
    ], spacing=6, margins=(11, 11, 11, 11)))


def power_on_short(group, grid, label, combo):
    return GB(group, "Power on(uint: pulse)", G(grid, [
        (0, 0, FIX()),
        (0, 1, L(label, "Action mode:")),
        (0, 2, C(combo)),
        (0, 3, HS(131, 20)),
    ], spacing=6, margins=(11, 11, 11, 11)))


M11 = (11, 11, 11, 11)

tab_z = PAGE("tab_ZMotor", tab=K("Z Motor"), layout=V("verticalLayout_17", [
    GB("groupBox_7", "Motor Adjust", G("gridLayout_43", [
        (0, 0, FIX()),
        (0, 1, L("label_93", "Move distance:")),
        (0, 2, E("lineEdit_46")),
        (0, 3, LF("label_94", "mm")),
        (0, 4, L("label_95", "Actual distance:")),
        (0, 5, E("lineEdit_55")),
        (0, 6, LF("label_96", "mm")),
        (0, 7, LF("label_97", "1mm:")),
        (0, 8, E("lineEdit_56")),
        (0, 9, LF("label_98", "pulse")),
        (0, 10, HS(135, 20)),
        (1, 0, 1, 11, W("widget_18", H("horizontalLayout_30", [
            HS(608, 20),
            B("pushButton_22", "Move"),
            B("pushButton_24", "Compute gear"),
            FIX(),
        ], spacing=6, margins=(0, 0, 0, 0)))),
    ], spacing=6, margins=M11)),
    test_group("groupBox_8", "gridLayout_42",
               ("label_99", "lineEdit_57", "label_332", "label_100", "lineEdit_58", "label_333",
                "label_101", "lineEdit_59", "label_334", "label_102"),
               "widget_17", "horizontalLayout_20", 6, (0, 6, 0, 6), "label_20", 50,
               ("pushButton_25", "pushButton_26", "pushButton_27")),
    GB("groupBox_moveCfg_3", "Move config", G("gridLayout_14", [
        (0, 0, FIX()),
        (0, 1, L("label_103", "Move Speed:")),
        (0, 2, E("lineEdit_60")),
        (0, 3, LF("label_104", "mm/s")),
        (0, 4, L("label_105", "Acc range:")),
        (0, 5, E("lineEdit_61")),
        (0, 6, LF("label_106", "mm")),
        (0, 7, L("label_107", "Margin offset:")),
        (0, 8, E("lineEdit_62")),
        (0, 9, LF("label_108", "mm")),
        (0, 10, HS(128, 17)),
    ], spacing=6, margins=M11)),
    GB("groupBox_12", "Attribute", G("gridLayout_15", [
        (0, 0, FIX()),
        (0, 1, L("label_135", "Motor type:")),
        (0, 2, C("comboBox_35")),
        (0, 3, LE("label_335")),
        (0, 4, L("label_136", "Motor pos:")),
        (0, 5, C("comboBox_36")),
        (0, 6, LE("label_340")),
        (0, 7, L("label_137", "Max trp:")),
        (0, 8, E("lineEdit_63", sp=PF)),
        (0, 9, LF("label_151", "mm", sp=PP)),
        (0, 10, HS(40, 20)),
        (1, 0, FIX()),
        (1, 1, L("label_138", "HB dir polarity:")),
        (1, 2, C("comboBox_37")),
        (1, 3, LE("label_336")),
        (1, 4, L("label_139", "HB limit en:")),
        (1, 5, C("comboBox_38")),
        (1, 6, LE("label_341")),
        (1, 7, L("label_140", "HB limt pos:")),
        (1, 8, C("comboBox_39", sp=PF)),
        (1, 9, LE("label_345")),
        (1, 10, HS(40, 20)),
        (2, 0, FIX()),
        (2, 1, L("label_141", "HB XO limt:")),
        (2, 2, C("comboBox_40")),
        (2, 3, LE("label_337")),
        (2, 4, L("label_142", "HB XE limit:")),
        (2, 5, C("comboBox_41")),
        (2, 6, LE("label_342")),
        (3, 0, FIX()),
        (3, 1, L("label_145", "MB dir polarity:")),
        (3, 2, C("comboBox_42")),
        (3, 3, LE("label_338")),
        (3, 4, L("label_160", "MB limt en:")),
        (3, 5, C("comboBox_52")),
        (3, 6, LE("label_343")),
        (3, 7, L("label_161", "MB limt pos:")),
        (3, 8, C("comboBox_53", sp=PF)),
        (3, 10, HS(40, 20)),
        (4, 0, FIX(37, 17)),
        (4, 1, L("label_162", "MB XO limit:")),
        (4, 2, C("comboBox_54")),
        (4, 3, LE("label_339")),
        (4, 4, L("label_163", "MB XE limit:")),
        (4, 5, C("comboBox_55")),
        (4, 6, LE("label_344")),
    ], spacing=6, margins=M11)),
    GB("groupBox_13", "Power on(uint: pulse)", G("gridLayout_7", [
        (0, 0, FIX()),
        (0, 1, L("label_146", "Action mode:")),
        (0, 2, C("comboBox_43")),
        (0, 3, LE("label_346")),
        (0, 4, L("label_147", "Acc distance:")),
        (0, 5, 1, 2, E("lineEdit_65")),
        (0, 8, LE("label_348")),
        (0, 9, L("label_148", "Move speed:")),
        (0, 10, E("lineEdit_66")),
        (0, 11, LE("label_350")),
        (0, 12, HS(207, 20)),
        (1, 0, FIX()),
        (1, 1, L("label_149", "Retum distance:")),
        (1, 2, E("lineEdit_67")),
        (1, 3, LE("label_347")),
        (1, 4, L("label_150", "End distance:")),
        (1, 5, E("lineEdit_68")),
        (1, 8, LE("label_351")),
        (1, 10, B("z", "Action test", sp=FF)),
        (1, 12, HS(207, 20)),
    ], spacing=6, margins=M11)),
    VS(20, 246),
], spacing=6, margins=M11))

tab_ic = PAGE("tab_ICMotor", tab=K("CI Motor"), layout=V("verticalLayout_19", [
    test_group("groupBox_14", "gridLayout_44",
               ("label_164", "lineEdit_69", "label_349", "label_165", "lineEdit_70", "label_352",
                "label_166", "lineEdit_71", "label_353", "label_167"),
               "widget_19", "horizontalLayout_31", 6, (6, 6, 6, 6), "label_21", 40,
               ("pushButton_29", "pushButton_30", "pushButton_31")),
    move_cfg_short("groupBox_moveCfg_4", "gridLayout_16",
                   ("label_171", "lineEdit_74", "label_172", "label_173", "lineEdit_73", "label_358")),
    GB("groupBox_16", "Attribute", G("gridLayout_20", [
        (0, 0, FIX()),
        (0, 1, L("label_178", "Dir polariry:")),
        (0, 2, C("comboBox_58")),
        (0, 3, LE("label_359")),
        (0, 4, L("label_179", "Limit sel:")),
        (0, 5, C("comboBox_59")),
        (0, 6, LE("label_362")),
        (0, 7, L("label_180", "Origin limit:")),
        (0, 8, C("comboBox_66", sp=PF)),
        (0, 9, LE("label_365")),
        (0, 10, HS(125, 20)),
        (1, 0, FIX()),
        (1, 1, L("label_181", "End limit:")),
        (1, 2, C("comboBox_60")),
        (1, 3, LE("label_360")),
        (1, 4, L("label_184", "Inkstack type:")),
        (1, 5, C("comboBox_61")),
        (1, 6, LE("label_363")),
        (1, 7, L("label_188", "Max trp:")),
        (1, 8, E("lineEdit_80", sp=PF)),
        (1, 9, LF("label_366", "pulse")),
        (1, 10, HS(158, 20)),
        (2, 0, FIX()),
        (2, 1, L("label_190", "Limit enable:")),
        (2, 2, C("comboBox_65")),
        (2, 3, LE("label_361")),
        (2, 4, L("label_297", "Detection dist:")),
        (2, 5, E("lineEdit_120", sp=PF)),
        (2, 6, LF("label_364", "pulse")),
    ], spacing=6, margins=M11)),
    power_on_short("groupBox_15", "gridLayout_18", "label_182", "comboBox_56"),
    VS(20, 393),
], spacing=6, margins=M11))

tab_si = PAGE("tab_SIMotor", tab=K("SI Motor"), layout=V("verticalLayout_25", [
    test_group("groupBox_17", "gridLayout_45",
               ("label_185", "lineEdit_79", "label_354", "label_186", "lineEdit_81", "label_355",
                "label_187", "lineEdit_82", "label_356", "label_189"),
               "widget_20", "horizontalLayout_32", 6, M11, "label_294", 100,
               ("pushButton_35", "pushButton_36", "pushButton_37")),
    move_cfg_short("groupBox_moveCfg_5", "gridLayout_21",
                   ("label_191", "lineEdit_84", "label_192", "label_193", "lineEdit_83", "label_357")),
    GB("groupBox_18", "Attribute", G("gridLayout_22", [
        (0, 0, FIX()),
        (0, 1, L("label_194", "Dir polariry:")),
        (0, 2, C("comboBox_62")),
        (0, 3, LE("label_367")),
        (0, 4, L("label_195", "Limit sel:")),
        (0, 5, C("comboBox_63")),
        (0, 6, LE("label_371")),
        (0, 7, L("label_196", "Origin limit:")),
        (0, 8, C("comboBox_67", sp=PF)),
        (0, 9, LE("label_372")),
        (0, 10, HS(125, 20)),
        (1, 0, FIX()),
        (1, 1, L("label_197", "End limit:")),
        (1, 2, C("comboBox_64")),
        (1, 3, LE("label_368")),
        (1, 4, L("label_198", "SI type:")),
        (1, 5, C("comboBox_68")),
        (1, 6, LE("label_370")),
        (1, 7, L("label_199", "Max trp:")),
        (1, 8, E("lineEdit_85", sp=PF)),
        (1, 9, LF("label_373", "pulse")),
        (1, 10, HS(158, 20)),
        (2, 0, FIX()),
        (2, 1, L("label_200", "Limit enable:")),
        (2, 2, C("comboBox_69")),
        (2, 3, LE("label_369")),
    ], spacing=6, margins=M11)),
    power_on_short("groupBox_19", "gridLayout_23", "label_201", "comboBox_70"),
    VS(20, 393),
], spacing=6, margins=M11))


# --- motor page ----------------------------------------------------------------

page_motor = PAGE("pageMotor", V("verticalLayout_3", [
    Widget("QStackedWidget", "stackedWidget_Motor",
           props=[("frameShape", "QFrame::NoFrame"), ("lineWidth", 0)],
           pages=[
               PAGE("page", V("verticalLayout_8", [
                   Widget("QTabWidget", "tabWidget", props=[("currentIndex", 1)],
                          pages=[tab_x, tab_y, tab_z, tab_ic, tab_si]),
               ], spacing=0, margins=(0, 0, 0, 0))),
               PAGE("page_3"),
           ]),
], spacing=0, margins=(0, 0, 0, 0)))


# --- head configuration page -----------------------------------------------

page_head = PAGE("page_HeaderCfg", V("verticalLayout_32", [
    W("widget_2", V("verticalLayout_34", [
        W("widget_8", H("horizontalLayout_15", [
            FIX(),
            L("label_273", "Wave Select:"),
            C("comboBox_51", sp="Expanding,Fixed"),
            C("comboBox_57"),
            C("comboBox_71"),
            FIX(),
            L("label_274", "Voltage:"),
            E("lineEdit_119", sp=PF),
            LF("label_284", "V"),
            FIX(20, 20),
        ], spacing=6, margins=M11)),
        W("widget_10"),
        W("widget_9", V("verticalLayout_30", [
            Widget("QTableView", "tableView", props=[("styleSheet", "")]),
        ], spacing=0, margins=(0, 0, 0, 0))),
        W("widget_13", V("verticalLayout_31", [
            Widget("QTableView", "tableView_headTemperture", props=[("styleSheet", "")]),
        ], spacing=0, margins=(0, 0, 0, 0))),
    ], spacing=0, margins=(0, 0, 0, 0))),
], spacing=6, margins=(-1, -1, -1, 6)))


# --- cleaning page ---------------------------------------------------------------

def pos(row, col, label, key, edit, unit, unit_text, test=None, edit_sp=None):
    items = [(row, col, L(label, key)), (row, col + 1, E(edit, sp=edit_sp)),
             (row, col + 2, LF(unit, unit_text))]
    if test:
        items.append((row, col + 3, B(test, "Test")))
    return items


page_clean = PAGE("page_Clean", V("verticalLayout_22", [
    GB("groupBox_moveCfg_6", "Base config", G("gridLayout_17", [
        (0, 0, FIX()),
        *pos(0, 1, "label_87", "Pump wast time:", "lineEdit_43", "label_88", "ms", edit_sp=PF),
        *pos(0, 4, "label_89", "Pump wait time:", "lineEdit_44", "label_90", "ms"),
        *pos(0, 7, "label_91", "Pump time:", "lineEdit_45", "label_92", "ms", edit_sp=PF),
        (0, 10, HS(128, 17)),
        (1, 0, FIX()),
        *pos(1, 1, "label_143", "Clean flash time:", "lineEdit_64", "label_144", "ms", edit_sp=PF),
        *pos(1, 4, "label_152", "Clean flash freq:", "lineEdit_72", "label_153", "hz", edit_sp=PF),
        *pos(1, 7, "label_154", "Clean flash gap:", "lineEdit_75", "label_155", "ms", edit_sp=PF),
        (1, 10, HS(128, 17)),
    ], spacing=6, margins=M11)),
    GB("groupBox_moveCfg_7", "X-Motor", G("gridLayout_19", [
        (0, 0, FIX()),
        *pos(0, 1, "label_183", "Flash pos:", "lineEdit_91", "label_177", "mm", "pushButton_32"),
        *pos(0, 5, "label_202", "Protect pos:", "lineEdit_90", "label_158", "mm", "pushButton_33"),
        (0, 9, HS(40, 20)),
        (1, 0, FIX()),
        *pos(1, 1, "label_174", "Scrap x pos 1:", "lineEdit_88", "label_170", "mm", "pushButton_19"),
        *pos(1, 5, "label_168", "Scrap x pos 2:", "lineEdit_86", "label_156", "mm", "pushButton_21"),
        (1, 9, HS(40, 20)),
        (2, 0, FIX()),
        *pos(2, 1, "label_176", "Scrap xpos 3:", "lineEdit_89", "label_175", "mm", "pushButton_20"),
        *pos(2, 5, "label_169", "Scrap x pos 4:", "lineEdit_87", "label_157", "mm", "pushButton_23"),
        (2, 9, HS(40, 20)),
        (3, 0, FIX()),
        *pos(3, 1, "label_216", "Scrap xpos 5:", "lineEdit_99", "label_214", "mm", "pushButton_43"),
    ], spacing=6, margins=M11)),
    GB("groupBox_moveCfg_8", "Z-Motor", G("gridLayout_24", [
        (0, 0, FIX()),
        *pos(0, 1, "label_225", "Flash height:", "lineEdit_102", "label_224", "mm"),
        *pos(0, 4, "label_222", "Pump height:", "lineEdit_100", "label_218", "mm"),
        *pos(0, 7, "label_220", "Scrap ink height:", "lineEdit_76", "label_229", "mm"),
        (0, 10, HS(2, 17)),
        (1, 0, FIX()),
        *pos(1, 1, "label_228", "Protect height:", "lineEdit_101", "label_227", "mm"),
    ], spacing=6, margins=M11)),
    GB("groupBox_moveCfg_9", "IC-Motor", G("gridLayout_25", [
        (0, 0, FIX(37, 17)),
        *pos(0, 1, "label_219", "Flash height:", "lineEdit_103", "label_221", "pulse", "pushButton_45"),
        *pos(0, 5, "label_223", "Pump height:", "lineEdit_104", "label_226", "pulse", "pushButton_46"),
        (0, 9, HS(37, 17)),
        (1, 0, FIX(37, 17)),
        *pos(1, 1, "label_230", "Protect height:", "lineEdit_105", "label_231", "pulse", "pushButton_47"),
        *pos(1, 5, "label_232", "Scrap ink height:", "lineEdit_106", "label_233", "pulse", "pushButton_48"),
        (1, 9, HS(37, 17)),
    ], spacing=6, margins=M11)),
    GB("groupBox_moveCfg_10", "SI-Motor", G("gridLayout_26", [
        (0, 0, FIX(37, 17)),
        *pos(0, 1, "label_234", "Scrap pos 1:", "lineEdit_107", "label_235", "pulse", "pushButton_49"),
        *pos(0, 5, "label_236", "Scrap pos 2:", "lineEdit_108", "label_237", "pulse", "pushButton_50"),
        (0, 9, HS(40, 20)),
        (1, 0, FIX(37, 17)),
        *pos(1, 1, "label_238", "Scrap pos 3:", "lineEdit_109", "label_239", "pulse", "pushButton_51"),
        *pos(1, 5, "label_240", "Scrap pos 4:", "lineEdit_110", "label_241", "pulse", "pushButton_52"),
        (1, 9, HS(40, 20)),
        (2, 0, FIX(37, 17)),
        *pos(2, 1, "label_242", "Scrap pos 5:", "lineEdit_111", "label_243", "pulse", "pushButton_53"),
    ], spacing=6, margins=M11)),
    VS(20, 40),
], spacing=6, margins=M11))


# --- UV page -------------------------------------------------------------------

def uv_row(name, controls, end_w, end_h):
    return H(name, [FIX()] + controls + [HS(end_w, end_h)], spacing=6)


page_uv = PAGE("page_UVCfg", V("verticalLayout_26", [
    GB("groupBox_UVEnable", "UV Enable", V("verticalLayout_4", [
        uv_row("horizontalLayout_10", [
            L("label_159", "Left lamp:"),
            CB("checkBox", "Print to Left Tum on"),
            CB("checkBox_2", "Print to Right Tum on"),
        ], 49, 20),
        uv_row("horizontalLayout_9", [
            L("label_203", "Right lamp:"),
            CB("checkBox_3", "Print to Left Tum on"),
            CB("checkBox_4", "Print to Right Tum on"),
        ], 49, 17),
        uv_row("horizontalLayout_8", [
            L("label_204", "UV left distance:"), E("lineEdit_77"), LF("label_205", "mm"),
            B("btn_uvStartPoint", "Confirm location"),
        ], 54, 13),
        uv_row("horizontalLayout_7", [
            L("label_206", "Between distance:"), E("lineEdit_78"), LF("label_207", "mm"),
            B("btn_uvEndFile", "Confirm location"),
        ], 54, 13),
        uv_row("horizontalLayout_6", [
            L("label_208", "lmage add distance:"), E("lineEdit_92"), LF("label_209", "mm"),
        ], 54, 20),
        uv_row("horizontalLayout_5", [
            L("label_210", "Before OpenUV distance:"), E("lineEdit_93"), LF("label_211", "mm"),
        ], 54, 20),
        uv_row("horizontalLayout_34", [
            L("label_394", "Irradiation modes:"), C("comboBox_88"),
        ], 54, 20),
        uv_row("horizontalLayout_4", [
            L("label_212", "Test UV:"),
            B("pushButton_34", "Left lamp"),
            B("pushButton_38", "Right lamp"),
            B("btn_printUVTestFile", "Test file"),
        ], 110, 20),
        uv_row("horizontalLayout_33", [
            L("label_391", "Action:"),
            B("btn_xleft", "Left"),
            B("btn_right", "Right"),
            B("btn_feed", "Feed"),
            B("btn_back", "Back"),
        ], 110, 20),
    ], spacing=6, margins=M11)),
    VS(20, 346),
], spacing=6, margins=M11))


# --- board test page -----------------------------------------------------------

def io_header(name, label, key):
    return H(name, [L(label, key), HS(40, 20)], spacing=6)


def lamp_grid(widget, grid, labels, buttons, end_col, extra=()):
    """Captions in row 0, lamps below them in row 1 (cells as given)."""
    items = [(0, col, LF(name, text)) for col, name, text in labels]
    items += [(1, col, LAMP(name)) for col, name in buttons]
    items += list(extra)
    items.append((1, end_col, HS(40, 20)))
    return W(widget, G(grid, items, spacing=6, margins=M11))


V24_COLS = [0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14, 16, 17, 18]
V5 = [(0, "O1"), (1, "O2"), (2, "O3"), (3, "O4"), (4, "HO1"), (5, "HO2"), (7, "HO3"), (9, "HO4")]
MBL = ["XO", "XE", "YO", "YE", "ZO", "ZE", "M", "P", "IC", "SI", "Ip"]
HBL = [(0, "HM"), (1, "HAX"), (2, "HBX"), (3, "HXO"), (5, "HXE"), (6, "HZO"), (7, "HZE"),
       (8, "DBX"), (9, "K"), (10, "C"), (12, "M"), (13, "Y"), (14, "LK"), (16, "LC"),
       (17, "LM"), (18, "LY"), (19, "RS")]

widget_24v = lamp_grid(
    "widget_4", "gridLayout",
    [(c, "label_24v_%d" % (i + 1), str(i + 1)) for i, c in enumerate(V24_COLS)],
    [(c, "btn_24v_%d" % (i + 1)) for i, c in enumerate(V24_COLS)],
    21, extra=[(1, 19, B("btn_on", "on")), (1, 20, B("btn_off", "off"))])
widget_5v = lamp_grid(
    "widget_5", "gridLayout_2",
    [(c, "label_5v_" + s, s) for c, s in V5],
    [(c, "btn_5v_" + s) for c, s in V5], 10)
widget_mbl = lamp_grid(
    "widget_6", "gridLayout_3",
    [(i, "label_MBL_" + s, s) for i, s in enumerate(MBL)],
    [(i, "btn_MBL_" + s) for i, s in enumerate(MBL)], 11)
widget_hbl = lamp_grid(
    "widget_7", "gridLayout_4",
    [(c, "label_HBL_" + s, s) for c, s in HBL],
    [(c, "btn_HBL_" + s) for c, s in HBL], 20)

page_board_test = PAGE("page_BoardTest", V("verticalLayout_5", [
    Widget("QScrollArea", "scrollArea", props=[
        ("frameShape", "QFrame::NoFrame"), ("lineWidth", 0),
        ("verticalScrollBarPolicy", "Qt::ScrollBarAlwaysOn"),
        ("horizontalScrollBarPolicy", "Qt::ScrollBarAsNeeded"),
        ("widgetResizable", True),
    ], pages=[
        Widget("QWidget", "scrollAreaWidgetContents", props=[
            ("geometry", (0, 0, 794, 676)), ("sizePolicy", ("Preferred", "Preferred")),
        ], layout=V("verticalLayout_10", [
            GB("groupBox_register", "Register", G("gridLayout_5", [
                (0, 0, 1, 2, L("label_address", "Reg Address:")),
                (0, 2, E("lineEdit_address")),
                (0, 4, CB("checkBox_twoRegister", "Two register")),
                (0, 5, B("btn_read", "Read")),
                (0, 6, B("btn_write", "Write")),
                (0, 7, B("btn_flashTest", "Flash Test")),
                (0, 8, HS(196, 20)),
                (1, 0, 1, 2, L("label_data", "Data:")),
                (1, 2, E("lineEdit_data_1")),
                (1, 4, E("lineEdit_data_2")),
                (1, 6, 1, 3, HS(76, 20)),
            ], spacing=6, margins=M11)),
            GB("groupBox_speedTest", "Speed Test", G("gridLayout_35", [
                (1, 0, L("label_speed", "Speed:")),
                (1, 1, 1, 6, E("lineEdit_5")),
                (1, 7, LF("label_rate", "MB/s")),
                (1, 10, B("btn_startTest", "Start Test")),
                (2, 0, L("label_packTotal", "Pack total:")),
                (2, 1, 1, 6, E("lineEdit_6")),
                (2, 7, HS(40, 20)),
                (2, 8, L("label_boardError", "Board eror:")),
                (2, 10, E("lineEdit_7")),
                (2, 11, HS(40, 20)),
                (3, 0, L("label_DDRError", "DDR error:")),
                (3, 1, 1, 6, E("lineEdit_8")),
                (3, 8, L("label_FibreError", "Fibre error:")),
                (3, 10, E("lineEdit_9")),
            ], spacing=6, margins=M11)),
            GB("groupBox_boardIO", "Board IO test", V("verticalLayout_11", [
                io_header("horizontalLayout_21", "label_24v_out", "24V out"),
                widget_24v,
                io_header("horizontalLayout_22", "label_5v_out", "5V out"),
                widget_5v,
                io_header("horizontalLayout_23", "label_mainBoardLevel", "Main board level"),
                widget_mbl,
                io_header("horizontalLayout_24", "label_headerBoardLevel", "Head board leve"),
                widget_hbl,
            ], spacing=6, margins=M11)),
            GB("groupBox_firmwareUpdata", "Firmware Update", V("verticalLayout_7", [
                H("horizontalLayout_25", [
                    L("label_binFile", "bin File"),
                    LE("label_295", minsize=(200, 0)),
                    HS(40, 20),
                ], spacing=6),
                H("horizontalLayout_26", [
                    L("label_divice", "Device:"),
                    LE("label_296", minsize=(200, 0)),
                    HS(40, 20),
                ], spacing=6),
                Widget("QProgressBar", "progressBar", props=[("value", 24)]),
                H("horizontalLayout_27", [
                    HS(40, 20),
                    B("btn_mainBoardUpdata", "Main Board Update"),
                    B("btn_headBoardUpdata", "Head Board Update"),
                    B("btn_stop", "Stop Board Update"),
                    HS(40, 20),
                ], spacing=6),
                VS(20, 40),
            ], spacing=6, margins=M11)),
        ], spacing=6, margins=M11)),
    ]),
], spacing=0, margins=(0, 0, 0, 0)))


# --- board information page ------------------------------------------------------

INFO_ROWS = [
    ("label_2", "Address:", E("lineEdit")),
    ("label_12", "Connected:", LF("label_13", "脱机")),
    ("label", "Main board:", LF("label_3", "否")),
    ("label_4", "Main board ID:", LF("label_5", "0000")),
    ("label_18", "Main Bord Type:", LF("label_19", "0000")),
    ("label_6", "Main logic:", LF("label_7", "0.0.0.0")),
    ("label_8", "Head ID:", LF("label_9", "0000")),
    ("label_24", "Head Type:", LF("label_25", "0000")),
    ("label_10", "Head logic:", LF("label_11", "0.0.0.0")),
    ("label_22", "Head board:", LF("label_23", "0")),
    ("label_26", "Company Code:", LF("label_27", "0")),
    ("label_28", "ID:", LF("label_29", "0000000000")),
]


def info_items():
    items = []
    for row, (caption, key, value) in enumerate(INFO_ROWS):
        items.append((row, 0, FIX(20, 20)))
        items.append((row, 1, L(caption, key)))
        if row == 11:
            items.append((row, 2, FIX(5, 20)))
        items.append((row, 3, value))
        items.append((row, 4, HS(171, 20)))
    items.append((12, 1, L("label_290", "Software version:")))
    items.append((12, 3, LE("label_291")))
    return items


page_info = PAGE("PageBorderInfo", V("verticalLayout_6", [
    GB("groupBox_111", None, G("gridLayout_36", info_items(), spacing=6, margins=M11)),
    VS(20, 40),
], spacing=6, margins=(-1, -1, -1, 20)))


# --- board settings page ----------------------------------------------------------

def pair_grid(name, rows, w2, w5, rows2, rows5):
    """Label, field, spacer, label, field, spacer in every row."""
    items = []
    for row, cells in enumerate(rows):
        cells = list(cells)
        if row in rows2:
            cells.append((2, HS(w2, 20)))
        if row in rows5:
            cells.append((5, HS(w5, 20)))
        items += [(row, col, node) for col, node in sorted(cells, key=lambda c: c[0])]
    return G(name, items)


page_board_cfg = PAGE("page_BorderCfg", V("verticalLayout_29", [
    GB("groupBox_23", "Base config", pair_grid("gridLayout_32", [
        [(0, L("label_251", "Ip address:")), (1, E("lineEdit_112")),
         (3, L("label_252", "Mac address:")), (4, E("lineEdit_113"))],
        [(0, L("label_253", "Power on mode:")), (1, C("comboBox_10")),
         (3, L("label_254", "XOrign pos:")), (4, C("comboBox_11"))],
        [(0, L("label_255", "Raster:")), (1, C("comboBox_12")),
         (3, L("label_256", "Modulus:")), (4, C("comboBox_13"))],
        [(0, L("label_257", "Flash switch:")), (1, C("comboBox_14")),
         (3, L("label_258", "Flash(hz):")), (4, C("comboBox_15"))],
        [(0, L("label_269", "Panel direction:")), (1, C("comboBox_16")),
         (3, L("label_270", "Plan type:")), (4, C("comboBox_17"))],
        [(0, L("label_271", "Plan language:")), (1, C("comboBox_18")),
         (3, L("label_272", "Offline auto cleaning:")), (4, C("comboBox_44"))],
    ], 130, 131, range(6), range(6))),
    GB("groupBox_24", "Other config", pair_grid("gridLayout_33", [
        [(0, L("label_277", "MB M Polarity:")), (1, C("comboBox_45")),
         (3, L("label_278", "HB M Polarity:")), (4, C("comboBox_46"))],
        [(0, L("label_279", "Safety bottle polarity:")), (1, C("comboBox_47")),
         (3, L("label_280", "P Polarity:")), (4, C("comboBox_48"))],
        [(0, L("label_281", "Feed ink mode:")), (1, C("comboBox_49")),
         (3, L("label_282", "Ink polarity:")), (4, C("comboBox_50"))],
        [(0, L("label_283", "Loop feed ink:")), (1, E("lineEdit_114"))],
        [(0, L("label_285", "Optical fiber cnt:")), (1, E("lineEdit_115")),
         (3, CB("checkBox_5", "Anti collision en"))],
        [(3, B("btn_backupBoard", "Backup board")), (4, B("btn_restoreBoard", "Restore board"))],
    ], 43, 108, range(5), (0, 1, 2, 4))),
    VS(20, 351),
]))


# --- advanced page -------------------------------------------------------------------

page_advanced = PAGE("page_Advanced", V("verticalLayout_28", [
    GB("groupBox_moveCfg_11", "White ink mix", G("gridLayout_28", [
        (0, 0, FIX()),
        (0, 1, L("label_213", "Port:")),
        (0, 2, C("comboBox_2")),
        (0, 3, L("label_217", "Mix time:")),
        (0, 4, E("lineEdit_95")),
        (0, 5, LF("label_244", "s")),
        (0, 6, L("label_245", "Space time:")),
        (0, 7, E("lineEdit_96")),
        (0, 8, LF("label_246", "s")),
        (0, 9, HS(128, 17)),
    ])),
    GB("groupBox_moveCfg_12", "White ink loop", G("gridLayout_29", [
        (0, 0, FIX()),
        (0, 1, L("label_215", "Port:")),
        (0, 2, C("comboBox_3")),
        (0, 3, L("label_248", "Loop time:")),
        (0, 4, E("lineEdit_98")),
        (0, 5, LF("label_250", "s")),
        (0, 6, L("label_247", "Space time:")),
        (0, 7, E("lineEdit_97")),
        (0, 8, LF("label_249", "s")),
        (0, 9, HS(128, 17)),
    ])),
    GB("groupBox_moveCfg_13", "Heating nozzle", G("gridLayout_38", [
        (0, 0, FIX()),
        (0, 1, L("label_304", "Port:")),
        (0, 2, C("comboBox_72")),
        (0, 3, L("label_299", "Temperature:")),
        (0, 4, E("lineEdit_121")),
        (0, 5, LF("label_303", "℃")),
        (0, 6, HS(128, 17)),
    ])),
    GB("groupBox_22", "Flash", G("gridLayout_30", [
        (0, 0, FIX()),
        (0, 1, 1, 2, CB("checkBox_21", "Before print flash")),
        (1, 0, FIX()),
        (1, 1, L("label_264", "Flash(hz):")),
        (1, 2, E("lineEdit_117")),
        (1, 3, LF("label_275", "hz")),
        (1, 5, L("label_266", "Flash count:")),
        (1, 6, E("lineEdit_94")),
        (1, 8, HS(125, 20)),
        (2, 0, FIX(37, 17)),
        (2, 1, L("label_265", "Flash time:")),
        (2, 2, E("lineEdit_118")),
        (2, 3, LF("label_276", "ms")),
        (2, 5, L("label_267", "Flash space:")),
        (2, 6, E("lineEdit_116")),
        (2, 7, LF("label_268", "ms")),
        (2, 8, HS(122, 17)),
    ])),
    GB("groupBox_6", "Other", G("gridLayout_31", [
        (1, 0, FIX()),
        (1, 1, 1, 3, CB("checkBox_6", "Array print enable")),
        (1, 4, 1, 2, CB("checkBox_7", "Check paper enable")),
        (1, 7, HS(244, 20)),
        (2, 0, FIX()),
        (2, 1, 1, 3, CB("checkBox_8", "Print end X reset")),
        (2, 4, 1, 3, CB("checkBox_9", "Print complete task delete from task list")),
        (2, 7, HS(244, 20)),
        (3, 0, FIX()),
        (3, 1, CB("checkBox_22", "Print wait for Y motor")),
        (4, 0, FIX()),
        (4, 1, L("label_286", "DbDir Rectify:", sp=PP)),
        (4, 2, Widget("QSpinBox", "spinBox")),
        (5, 0, FIX()),
        (5, 1, L("label_259", "Heat Port:")),
        (5, 2, C("comboBox_4", sp=PP)),
        (5, 3, HS(40, 20)),
        (5, 7, HS(244, 20)),
        (6, 0, FIX()),
        (6, 1, L("label_261", "Skin type:", sp=PP)),
        (6, 2, C("comboBox_6", sp=PP)),
        (7, 0, FIX()),
        (7, 1, L("label_260", "Language select:")),
        (7, 2, 1, 2, C("comboBox_5", sp="Expanding,Preferred")),
        (7, 4, B("btn_exportTS", "Export TS", sp=PF)),
        (7, 7, HS(244, 20)),
        (8, 0, FIX()),
        (8, 1, L("label_262", "Param config:")),
        (8, 2, 1, 2, C("comboBox_7", sp=PP)),
        (8, 4, B("btn_saveToBoard", "Save bord", sp=PP)),
        (8, 7, HS(244, 20)),
        (9, 0, FIX()),
        (9, 1, L("label_263", "Clean config:")),
        (9, 2, 1, 2, C("comboBox_8", sp=PP)),
        (9, 7, HS(244, 20)),
    ])),
    GB("groupBox_20", "Test lmage", V("verticalLayout_27", [
        H("horizontalLayout_12", [
            HS(40, 20),
            GB("groupBox_21", "Test image ink out enable", H("horizontalLayout_11", [
                CBF("checkBox_10", "1"),
                CBF("checkBox_11", "2"),
                CBF("checkBox_12", "3"),
                CBF("checkBox_17", "4"),
                CBF("checkBox_13", "5"),
                CBF("checkBox_18", "6"),
                CBF("checkBox_14", "7"),
                CBF("checkBox_15", "8"),
            ])),
            HS(40, 20),
        ]),
        H("horizontalLayout_13", [
            HS(40, 20),
            CB("checkBox_16", "Test lmage Enable Before Print"),
            CB("checkBox_19", "Test lmage shrink enable"),
            CB("checkBox_20", "State diagram color block enable"),
            HS(40, 20),
        ]),
    ])),
    VS(20, 40),
]))


# --- software options page ---------------------------------------------------------

page_soft = PAGE("page_softCfg", V("verticalLayout_9", [
    GB("groupBox_25", "Software", G("gridLayout_27", [
        (0, 0, FIX()),
        (0, 1, L("label_301", "Preview Size:")),
        (0, 2, E("lineEdit_2")),
        (0, 3, HS(232, 20)),
        (0, 4, L("label_300", "Close Reminders:")),
        (0, 5, C("comboBox_75")),
        (0, 6, HS(40, 20)),
        (1, 0, FIX()),
        (1, 1, L("label_298", "Auto Run:")),
        (1, 2, C("comboBox_73")),
        (1, 4, L("label_302", "Load Config Mode:")),
        (1, 5, C("comboBox_76")),
        (2, 1, L("label_385", "Clena dialog:")),
        (2, 2, C("comboBox_78")),
        (2, 4, L("label_386", "Print wall icon:")),
        (2, 5, C("comboBox_80")),
        (3, 1, L("label_392", "Rip layout")),
        (3, 2, C("comboBox_86")),
        (3, 4, L("label_393", "Config show")),
        (3, 5, C("comboBox_87")),
        (4, 1, L("label_388", "Software font:")),
        (4, 2, 1, 2, C("comboBox_85")),
        (4, 4, L("label_387", "Remember tasks:")),
        (4, 5, C("comboBox_84")),
    ], spacing=6, margins=M11)),
    GB("groupBox_27", "WebSocket Client", G("gridLayout_47", [
        (0, 0, FIX()),
        (0, 1, L("label_376", "Client show:")),
        (0, 2, C("comboBox_79")),
        (0, 3, HS(232, 20)),
        (0, 4, L("label_377", "Client enable:")),
        (0, 5, C("comboBox_77")),
        (0, 6, HS(40, 20)),
        (1, 1, L("label_378", "Heartbeat:")),
        (1, 2, E("lineEdit_53")),
        (1, 3, LF("label_380", "s")),
        (2, 0, FIX()),
        (2, 1, L("label_375", "Server addr:")),
        (2, 2, 1, 5, E("lineEdit_3")),
    ], spacing=6, margins=M11)),
    GB("groupBox_28", "WebSocket Server", G("gridLayout_50", [
        (0, 0, FIX()),
        (0, 1, L("label_383", "Server show:")),
        (0, 2, C("comboBox_83")),
        (0, 3, HS(232, 20)),
        (0, 4, L("label_384", "Server enable:")),
        (0, 5, C("comboBox_81")),
        (0, 6, HS(40, 20)),
        (1, 0, FIX()),
        (1, 1, L("label_382", "Server port:")),
        (1, 2, E("lineEdit_10")),
    ], spacing=6, margins=M11)),
    GB("groupBox_26", "Print log", G("gridLayout_48", [
        (0, 0, FIX()),
        (0, 1, L("label_379", "Log mode:")),
        (0, 2, C("comboBox_82")),
        (0, 3, 1, 2, HS(232, 20)),
        (0, 6, B("pushButton", "Export")),
        (0, 7, B("pushButton_2", "Clean")),
        (0, 8, HS(40, 20)),
        (1, 0, FIX()),
        (1, 1, L("label_374", "Area Count:")),
        (1, 2, LE("label_printAreaCount", minsize=(50, 0))),
        (1, 3, 1, 6, HS(40, 20)),
    ], spacing=6, margins=M11)),
    VS(20, 588),
], spacing=6, margins=M11))


# --- root ------------------------------------------------------------------------------

ROOT = Widget("QWidget", "EngineerSetWidgetClass",
              props=[("geometry", (0, 0, 872, 734)), ("windowTitle", F("EngineerSetWidget"))],
              layout=V("verticalLayout_2", [
                  W("widget", V("verticalLayout_33", [
                      title_bar,
                      HLINE("line"),
                      tool_bar,
                      HLINE("line_2"),
                      W("widget_3", H("horizontalLayout_2", [
                          side_bar,
                          W("widget_12", V("verticalLayout_35", [
                              Widget("QStackedWidget", "stackedWidget",
                                     props=[("lineWidth", 0), ("currentIndex", 8)],
                                     pages=[page_motor, page_head, page_clean, page_uv,
                                            page_board_test, page_info, page_board_cfg,
                                            page_advanced, page_soft]),
                          ], spacing=0, margins=(5, 5, 5, 5))),
                      ], spacing=0, margins=(0, 0, 0, 0))),
                  ], spacing=0, margins=(1, 1, 1, 1))),
              ], spacing=0, margins=(0, 0, 0, 0)))
