#!/usr/bin/env python3
"""Writes the main window's three style sheets from one template.

Theme 0 "Default" (dark), 1 "Gray" (light) and 2 "Custom" (light blue) differ
in their colours and picture folders only. Sizes are written "WSIZE_<n>" (at
scale 1.0) and every font rule names "SimSun": the window scales the sizes
and puts in the configured font when it loads a sheet. Run it from anywhere;
the build does not run it. Commit the three sheets.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "qss"))

THEMES = [
    dict(name="Default", title="#2C2F35", titletext="#FFFFFF", tb0="#2C2C2C", tb1="#4F4F4F", tbtext="#FFFFFF",
         nav="#353535", navtext="#FFFFFF", navchecked="#1E1E1E", status="#2B2B2B", statustext="#FFFFFF",
         preview="#2B2B2B", headertext="#FFFFFF", headerbg="#212121", grouptext="#FFFFFF", page="#232323",
         text="#FFFFFF", border="#4A4A4A", input="#3A3A3A", inputtext="#FFFFFF", button="#4A4D52",
         buttontext="#FFFFFF", disabledtext="#7A7A7A", table="#2B2B2B", alternate="#303030", bar="#2F2F2F",
         hover="#3E4249", pictures="default", statuspictures="default", body="default", icons="dark",
         checkedtext="#FFFFFF"),
    dict(name="Gray", title="#F1F1F1", titletext="#000000", tb0="#FFFFFF", tb1="#EBEBEB", tbtext="#000000",
         nav="qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #C0C0C0)", navtext="#000000",
         navchecked="#DCDCDC", status="#FFFFFF", statustext="#000000", preview="#FFFFFF", headertext="#000000",
         headerbg="#EBEBEB", grouptext="#000000", page="#F7F7F7", text="#000000", border="#C8C8C8",
         input="#FFFFFF", inputtext="#000000", button="#EDEDED", buttontext="#000000", disabledtext="#A0A0A0",
         table="#FFFFFF", alternate="#F5F5F5", bar="#F4F4F4", hover="#DADADA", pictures="gray",
         statuspictures="default", body="gray", icons="white", checkedtext="#000000"),
    dict(name="Custom", title="#AAD5FF", titletext="#000000", tb0="#D5EAFF", tb1="#D5EAFF", tbtext="#000000",
         nav="#D5EAFF", navtext="#000000", navchecked="#AAD5FF", status="#E8F3FF", statustext="#000000",
         preview="#E8F3FF", headertext="#000000", headerbg="#D5EAFF", grouptext="#000000", page="#F2F8FF",
         text="#000000", border="#9CC3EA", input="#FFFFFF", inputtext="#000000", button="#E8F3FF",
         buttontext="#000000", disabledtext="#8CA3BA", table="#FFFFFF", alternate="#F2F8FF", bar="#E8F3FF",
         hover="#BFDFFF", pictures="gray", statuspictures="default", body="custom", icons="white",
         checkedtext="#000000"),
]

# Tool bar buttons and their pictures for the enabled and disabled state.
TOOLBAR = [
    ("tbtn_print", "Print1.png", "Print4.png"),
    ("tbtn_stop", "Stop1.png", "Stop4.png"),
    ("tbtn_adjust", "Adjuest1.png", "Adjuest4.png"),
    ("tbtn_clean", "Clean1.png", "Clean4.png"),
    ("tbtn_Altimetry", "Altimetry1.png", "Altimetry4.png"),
    ("tbtn_moveLeft", "Left1.png", "Left4.png"),
    ("tbtn_moveRight", "right1.png", "right4.png"),
    ("tbtn_feed", "Feed1.png", "Feed4.png"),
    ("tbtn_back", "Back1.png", "Back4.png"),
    ("tbtn_moveUp", "Up1.png", "Up4.png"),
    ("tbtn_moveDown", "Down1.png", "Down4.png"),
    ("tbtn_XReset", "X-Home1.png", "X-Home4.png"),
    ("tbtn_YReset", "Y-Home1.png", "Y-Home4.png"),
    ("tbtn_ZReset", "Z-Home1.png", "Z-Home4.png"),
    ("tbtn_SaveConfig", "Store1.png", "Store4.png"),
    ("tbtn_Save", "Store1.png", "Store4.png"),
    ("tbtn_load", "Load_Normal.png", "Load_Disable.png"),
]

STATES = [
    ("tbtn_pause", "Normal", "title/start1.png"),
    ("tbtn_pause", "Disable", "title/Pause4.png"),
    ("tbtn_pause", "Active", "title/Pause1.png"),
    ("tbtn_flash", "Normal", "title/Flash1.png"),
    ("tbtn_flash", "Active", "title/Flash11.png"),
    ("tbtn_flash", "Disable", "title/Flash4.png"),
]

CONNECTION = [("Unconnect_USB", "usb_error.png"), ("Connect_USB", "usb_ok.png"),
              ("Unconnect_LINK", "link_error.png"), ("Connect_LINK", "link_ok.png")]

VOLTAGE = [("Normal", "success.png"), ("Disable", "normal.png"), ("Active", "error.png")]

LAYOUT_ICONS = [("addImageBtn", "image"), ("addTextBtn", "text"), ("addBarcodeBtn", "barcode"),
                ("deleteBtn", "delete"), ("autoLayoutBtn", "layout"), ("canvasSizeBtn", "canvas"),
                ("splitBtn", "split"), ("matrixBtn", "matrix"), ("printBtn", "print"), ("printBtn_Export", "export"),
                ("printBtn_view", "view"), ("btn_ripParamSet", "settings")]

INKS = [("label_K", "#000000"), ("label_C", "#00AEEF"), ("label_M", "#EC008C"), ("label_Y", "#FFF200"),
        ("label_LC", "#7FD6F7"), ("label_LM", "#F57FC5"), ("label_LY", "#FFF87F"), ("label_LK", "#808080"),
        ("label_W", "#FFFFFF"), ("label_Oil", "#C8B560"), ("label_Spot", "#FF6A00"), ("label_O", "#FF8C00"),
        ("label_R", "#E0201B"), ("label_G", "#2EB135"), ("label_B", "#2450C8"), ("label_RS", "#9B59B6")]

TEMPLATE = """/* Main window, theme {number} "{name}". Sizes are at scale 1.0 and scaled on
   loading; "SimSun" is replaced by the configured font. */
QWidget {{
    font: normal WSIZE_13 "SimSun";
    color: {text};
}}
#TrelvoPrinterClassicClass, #widget_center, #stackedWidget_content, #widget_work {{
    background-color: {page};
}}
QScrollArea, QScrollArea > QWidget > QWidget, QStackedWidget > QWidget {{
    background-color: transparent;
}}
QSplitter::handle {{
    background-color: {border};
    height: WSIZE_3;
}}

/* title bar */
#widget_title {{
    background-color: {title};
    min-height: WSIZE_34;
    max-height: WSIZE_34;
}}
#label_title {{
    min-width: WSIZE_8;
}}
#label_titleComfig {{
    color: {titletext};
    font: normal WSIZE_15 "SimSun";
}}
#btn_minimize, #btn_maximize, #btn_close {{
    background-color: transparent;
    border: none;
    padding: WSIZE_7;
    min-width: WSIZE_40;
    max-width: WSIZE_40;
    min-height: WSIZE_34;
    max-height: WSIZE_34;
}}
#btn_minimize {{
    image: url(":/{pictures}/Resources/{pictures}/img/title/min.png");
}}
#btn_maximize {{
    image: url(":/{pictures}/Resources/{pictures}/img/title/max.png");
}}
#btn_close {{
    image: url(":/{pictures}/Resources/{pictures}/img/title/close.png");
}}
#btn_minimize:hover, #btn_maximize:hover {{
    background-color: {hover};
}}
#btn_close:hover {{
    background-color: #E81123;
}}

/* tool bar */
#widget_Toolbar {{
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {tb0}, stop:1 {tb1});
    border-top: WSIZE_1 solid {border};
    border-bottom: WSIZE_1 solid {border};
}}
#widget_Toolbar QToolButton {{
    color: {tbtext};
    background-color: transparent;
    border: none;
    border-radius: WSIZE_4;
    min-width: WSIZE_58;
    min-height: WSIZE_26;
    padding: WSIZE_52 WSIZE_4 WSIZE_4 WSIZE_4;
    margin: WSIZE_2;
    background-repeat: no-repeat;
    background-position: center top;
}}
#widget_Toolbar QToolButton:hover {{
    background-color: #016CDE;
}}
#widget_Toolbar QToolButton:disabled {{
    color: {disabledtext};
}}
#widget_34 QToolButton, #widget_35 QToolButton {{
    padding: 0px;
    margin: WSIZE_2 WSIZE_2 0px WSIZE_2;
    min-height: WSIZE_52;
    max-height: WSIZE_52;
    background-position: center center;
}}
#label_19, #label_59 {{
    color: {tbtext};
    qproperty-alignment: AlignCenter;
    padding-bottom: WSIZE_6;
}}
#label_logo {{
    min-width: WSIZE_60;
}}
{toolbar}
{states}

/* parameter bar */
#widget_margins {{
    background-color: {bar};
    border-bottom: WSIZE_1 solid {border};
}}
#widget_margins QWidget {{
    font: normal WSIZE_12 "SimSun";
}}
#widget_margins QLineEdit {{
    min-width: WSIZE_40;
    max-width: WSIZE_50;
}}
#widget_margins QSpinBox {{
    min-width: WSIZE_40;
    max-width: WSIZE_52;
}}
#widget_margins QComboBox {{
    min-width: WSIZE_40;
    max-width: WSIZE_70;
}}
#widget_margins QCheckBox {{
    spacing: WSIZE_2;
}}

/* navigation */
#widget_navigation {{
    background: {nav};
    min-width: WSIZE_128;
    max-width: WSIZE_128;
    border-right: WSIZE_1 solid {border};
}}
#widget_navigation QToolButton {{
    color: {navtext};
    background-color: transparent;
    border: none;
    min-width: WSIZE_128;
    min-height: WSIZE_48;
    font: normal WSIZE_15 "SimSun";
}}
#widget_navigation QToolButton:hover {{
    color: #FA6312;
}}
#widget_navigation QToolButton:checked {{
    background-color: {navchecked};
    border-left: WSIZE_4 solid #016CDE;
    color: {checkedtext};
}}

/* controls */
QGroupBox {{
    color: {grouptext};
    border: WSIZE_1 solid {border};
    border-radius: WSIZE_4;
    margin-top: WSIZE_10;
}}
QGroupBox::title {{
    subcontrol-origin: margin;
    left: WSIZE_10;
    padding: 0px WSIZE_4;
}}
QLabel {{
    background-color: transparent;
}}
QPushButton {{
    color: {buttontext};
    background-color: {button};
    border: WSIZE_1 solid {border};
    border-radius: WSIZE_3;
    padding: WSIZE_4 WSIZE_12;
    min-height: WSIZE_20;
}}
QPushButton:hover {{
    color: #FA6312;
}}
QPushButton:pressed {{
    background-color: #478FD8;
}}
QPushButton:checked {{
    color: #FFFFFF;
    background-color: #016CDE;
}}
QPushButton:disabled {{
    color: {disabledtext};
}}
QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox {{
    color: {inputtext};
    background-color: {input};
    border: WSIZE_1 solid {border};
    border-radius: WSIZE_2;
    min-height: WSIZE_22;
    padding: 0px WSIZE_4;
}}
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled {{
    color: {disabledtext};
}}
QComboBox QAbstractItemView {{
    color: {inputtext};
    background-color: {input};
    selection-background-color: #016CDE;
}}
QCheckBox, QRadioButton {{
    color: {text};
    spacing: WSIZE_4;
}}
QCheckBox:disabled, QRadioButton:disabled {{
    color: {disabledtext};
}}

/* lists, trees, tables */
#widget_itemPreview, #listWidget_itemPreview {{
    background-color: {preview};
}}
QTreeView, QListView {{
    color: {text};
    background-color: {table};
    border: none;
    selection-background-color: #016CDE;
}}
QTableView {{
    color: {text};
    background-color: {table};
    alternate-background-color: {alternate};
    gridline-color: {border};
    selection-background-color: #016CDE;
    selection-color: #FFFFFF;
    border: none;
}}
QHeaderView::section {{
    color: {headertext};
    background-color: {headerbg};
    border: none;
    border-right: WSIZE_1 solid {border};
    border-bottom: WSIZE_1 solid {border};
    padding: WSIZE_4;
}}
QHeaderView {{
    background-color: {headerbg};
    border: none;
}}
QTableCornerButton::section {{
    background-color: {headerbg};
    border: none;
}}
#widget_taskControl {{
    background-color: {bar};
}}
#btn_search {{
    image: url(":/{body}/Resources/{body}/img/body/search.png");
    background-color: transparent;
    border: none;
    padding: WSIZE_3;
    min-width: WSIZE_28;
    max-width: WSIZE_28;
}}

/* layout page tool bar */
#widget_ripLayoutToolBar {{
    background-color: {bar};
    border-bottom: WSIZE_1 solid {border};
}}
#widget_ripLayoutToolBar QToolButton {{
    color: {text};
    background-color: transparent;
    border: none;
    border-radius: WSIZE_4;
    padding: WSIZE_2 WSIZE_6;
    qproperty-toolButtonStyle: ToolButtonTextUnderIcon;
    qproperty-iconSize: WSIZE_24 WSIZE_24;
}}
#widget_ripLayoutToolBar QToolButton:hover {{
    background-color: #016CDE;
}}
{layout}

/* status bar */
#widget_statusbar {{
    background-color: {status};
    border-top: WSIZE_1 solid {border};
}}
#widget_statusbar QLabel {{
    color: {statustext};
}}
#line, #line_2 {{
    border: none;
    background-color: {border};
    min-width: WSIZE_1;
    max-width: WSIZE_1;
    margin: WSIZE_14 WSIZE_4;
}}
#label_connectPicture {{
    min-width: WSIZE_26;
    max-width: WSIZE_26;
    min-height: WSIZE_26;
    max-height: WSIZE_26;
}}
{connection}
#btn_42vInfo {{
    background-color: transparent;
    border: none;
    padding: 0px;
    min-width: WSIZE_22;
    max-width: WSIZE_22;
    min-height: WSIZE_22;
    max-height: WSIZE_22;
}}
{voltage}
#widget_lack QLabel {{
    min-width: WSIZE_10;
    max-width: WSIZE_10;
    min-height: WSIZE_20;
    max-height: WSIZE_20;
    margin: 0px WSIZE_1;
    border: WSIZE_1 solid {border};
    border-radius: WSIZE_2;
}}
{inks}
#widget_lack QLabel:disabled {{
    background-color: transparent;
    border: WSIZE_1 solid #D9342B;
}}
"""


def main():
    for number, theme in enumerate(THEMES):
        pictures = theme["pictures"]
        title = ":/%s/Resources/%s/img/title/" % (pictures, pictures)
        toolbar = []
        for button, on, off in TOOLBAR:
            toolbar.append('#%s {\n    background-image: url("%s%s");\n}' % (button, title, on))
            toolbar.append('#%s:disabled {\n    background-image: url("%s%s");\n}' % (button, title, off))
        states = []
        for widget, value, picture in STATES:
            path = ":/%s/Resources/%s/img/%s" % (pictures, pictures, picture)
            states.append('#%s[IconState="%s"] {\n    background-image: url("%s");\n}' % (widget, value, path))
        status_folder = ":/%s/Resources/%s/img/statusbar/" % (theme["statuspictures"], theme["statuspictures"])
        connection = ['#label_connectPicture[IconState="%s"] {\n    image: url("%s%s");\n}'
                      % (value, status_folder, picture) for value, picture in CONNECTION]
        voltage = ['#btn_42vInfo[IconState="%s"] {\n    image: url(":/common/Resources/common/%s");\n}'
                   % (value, picture) for value, picture in VOLTAGE]
        layout = ['#%s {\n    qproperty-icon: url(":/icons/Resources/icons/%s/%s.png");\n}'
                  % (button, theme["icons"], icon) for button, icon in LAYOUT_ICONS]
        inks = ['#%s {\n    background-color: %s;\n}' % (label, color) for label, color in INKS]
        text = TEMPLATE.format(number=number, toolbar="\n".join(toolbar), states="\n".join(states),
                               connection="\n".join(connection), voltage="\n".join(voltage),
                               layout="\n".join(layout), inks="\n".join(inks), **theme)
        with open(os.path.join(OUT, "TrelvoPrinterClassic_%d.qss" % number), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
