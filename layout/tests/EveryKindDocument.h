#pragma once
// A layout document as the canvas wrote it, holding every item kind: texts
// (one of them after a group, on top), a variable code with rows, a picture
// beside the document ("pic.png") and one that is missing ("gone.png"), and
// a group of a picture and a group of a code and a text. Written by the
// canvas's own save of such a page; only the picture paths were made
// relative, one missing picture added and the last text put on top.
constexpr char kEveryKindDocument[] = R"({
    "canvas": {
        "heightMM": 200,
        "widthMM": 300
    },
    "items": [
        {
            "mirrorH": false,
            "mirrorV": true,
            "pos": [
                100,
                20
            ],
            "rotation": -15,
            "text": {
                "bold": true,
                "color": "#800a141e",
                "content": "Lot 42",
                "font": "DejaVu Sans",
                "fontSizePt": 12,
                "italic": true
            },
            "type": "text",
            "z": -1
        },
        {
            "barcode": {
                "bgColor": "#ffffffff",
                "bold": true,
                "codeType": 0,
                "currentRow": 2,
                "data": "SN1002",
                "fgColor": "#ff0000c8",
                "filePath": "",
                "font": "",
                "fontSizePt": 9.5,
                "heightMM": 15,
                "italic": false,
                "mode": 1,
                "rowData": {
                    "0": "SN1000",
                    "1": "SN1001",
                    "2": "SN1002",
                    "3": "SN1003",
                    "4": "SN1004",
                    "5": "SN1005",
                    "6": "SN1006",
                    "7": "SN1007",
                    "8": "SN1008",
                    "9": "SN1009"
                },
                "rowOffset": 3,
                "showHRI": true,
                "symbology": 58,
                "widthMM": 25
            },
            "mirrorH": true,
            "mirrorV": false,
            "pos": [
                150,
                40
            ],
            "rotation": 90,
            "type": "barcode",
            "z": 0
        },
        {
            "mirrorH": false,
            "mirrorV": false,
            "pos": [
                10,
                150
            ],
            "rotation": 0,
            "text": {
                "bold": false,
                "color": "#ff000000",
                "content": "same z",
                "font": "DejaVu Sans",
                "fontSizePt": 12,
                "italic": false
            },
            "type": "text",
            "z": 0
        },
        {
            "image": {
                "crop": {
                    "h": 15,
                    "w": 20,
                    "x": 5,
                    "y": 2.5
                },
                "heightMM": 22.5,
                "source": {
                    "dpiX": 299.999,
                    "dpiY": 299.999,
                    "path": "gone.png"
                },
                "widthMM": 30
            },
            "mirrorH": false,
            "mirrorV": false,
            "pos": [
                60,
                120
            ],
            "rotation": 0,
            "type": "image",
            "z": 0
        },
        {
            "image": {
                "crop": {
                    "h": 15,
                    "w": 20,
                    "x": 5,
                    "y": 2.5
                },
                "heightMM": 22.5,
                "source": {
                    "dpiX": 299.999,
                    "dpiY": 299.999,
                    "path": "pic.png"
                },
                "widthMM": 30
            },
            "mirrorH": true,
            "mirrorV": false,
            "pos": [
                12.346,
                7.25
            ],
            "rotation": 30,
            "type": "image",
            "z": 2
        },
        {
            "group": {
                "children": [
                    {
                        "image": {
                            "crop": {
                                "h": 9.991,
                                "w": 9.991,
                                "x": 0,
                                "y": 0
                            },
                            "heightMM": 9.991,
                            "source": {
                                "dpiX": 299.999,
                                "dpiY": 299.999,
                                "path": "pic.png"
                            },
                            "widthMM": 9.991
                        },
                        "mirrorH": false,
                        "mirrorV": false,
                        "pos": [
                            200,
                            100
                        ],
                        "rotation": 0,
                        "type": "image",
                        "z": 0
                    },
                    {
                        "group": {
                            "children": [
                                {
                                    "barcode": {
                                        "bgColor": "#ffffffff",
                                        "bold": false,
                                        "codeType": 0,
                                        "currentRow": 0,
                                        "data": "SN1000",
                                        "fgColor": "#ff000000",
                                        "filePath": "",
                                        "font": "",
                                        "fontSizePt": 12,
                                        "heightMM": 20,
                                        "italic": false,
                                        "mode": 1,
                                        "rowData": {
                                            "0": "SN1000",
                                            "1": "SN1001",
                                            "2": "SN1002",
                                            "3": "SN1003",
                                            "4": "SN1004",
                                            "5": "SN1005",
                                            "6": "SN1006",
                                            "7": "SN1007",
                                            "8": "SN1008",
                                            "9": "SN1009"
                                        },
                                        "rowOffset": 0,
                                        "showHRI": false,
                                        "symbology": 58,
                                        "widthMM": 20
                                    },
                                    "mirrorH": false,
                                    "mirrorV": false,
                                    "pos": [
                                        220,
                                        120
                                    ],
                                    "rotation": 0,
                                    "type": "barcode",
                                    "z": 0
                                },
                                {
                                    "mirrorH": false,
                                    "mirrorV": false,
                                    "pos": [
                                        220,
                                        100
                                    ],
                                    "rotation": 0,
                                    "text": {
                                        "bold": false,
                                        "color": "#ff000000",
                                        "content": "inside",
                                        "font": "DejaVu Sans",
                                        "fontSizePt": 12,
                                        "italic": false
                                    },
                                    "type": "text",
                                    "z": 0
                                }
                            ],
                            "heightMM": 40,
                            "widthMM": 47.313
                        },
                        "mirrorH": false,
                        "mirrorV": false,
                        "pos": [
                            0,
                            0
                        ],
                        "rotation": 0,
                        "type": "group",
                        "z": 0
                    }
                ],
                "heightMM": 40,
                "widthMM": 67.313
            },
            "mirrorH": false,
            "mirrorV": false,
            "pos": [
                0,
                0
            ],
            "rotation": 0,
            "type": "group",
            "z": 3
        },
        {
            "mirrorH": false,
            "mirrorV": false,
            "pos": [
                250,
                180
            ],
            "rotation": 0,
            "text": {
                "bold": false,
                "color": "#ff000000",
                "content": "last",
                "font": "DejaVu Sans",
                "fontSizePt": 12,
                "italic": false
            },
            "type": "text",
            "z": 5
        }
    ],
    "version": 1
}
)";
