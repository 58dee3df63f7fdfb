#pragma once

// Kind of content of a variable code (stored in documents as its number).
enum BarcodeType : int {
    BarcodeTypeQr = 0,   // QR Code and the other 2-D symbologies
    BarcodeType1D = 1,   // 1-D barcodes
    BarcodeTypeText = 2, // plain variable text, no symbol
};

// Where a variable code takes its content from.
enum BarcodeMode : int {
    BarcodeModeStatic = 0,  // its own data
    BarcodeModeDynamic = 1, // one row of a data file
};
